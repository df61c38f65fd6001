/*
 * Formats values as fixed-width text: four hexadecimal digits, and a day, month abbreviation, year
 * and time.
 */
#include "core/format.h"

#include "core/text_helpers.h"

namespace core {

static const char16_t kDigits[] = u"0123456789ABCDEF";
static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

String FormatHex4(long long v) {
  // Negative values wrap, so -1 gives "FFFF", and 0x12345 gives "2345".
  unsigned w = static_cast<unsigned>(v) & 0xFFFFu;
  String out(4, u'0');
  for (int i = 3; i >= 0; --i, w >>= 4) out[static_cast<size_t>(i)] = kDigits[w & 15u];
  return out;
}

// 7 gives "07"; 12 gives "012", cut to "12".
static String TwoDigits(int v) { return RightText(u"0" + IntToText(v), 2); }

String FormatDateTime(const platform::LocalDateTime& t) {
  // A month outside 1 to 12 is shown as "Jan".
  int m = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
  return TwoDigits(t.day) + u" " + FromAscii(kMonths[m]) + u" " + IntToText(t.year) + u"  " +
         TwoDigits(t.hour) + u":" + TwoDigits(t.minute) + u":" + TwoDigits(t.second);
}

String FormatDateTime() { return FormatDateTime(platform::NowLocal()); }

}  // namespace core
