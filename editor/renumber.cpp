#include "editor/renumber.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/console.h"
#include "core/frontend.h"
#include "core/text_helpers.h"
#include "editor/sheet.h"

namespace editor {

int g_renumStart = 10, g_renumStep = 10;

namespace {

// Stands in the working text for a number to be filled in by the second
// pass; document text never holds characters above 255.
constexpr char16_t kSlot = 0xF000;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSpaceOrDigit(char16_t c) { return c == u' ' || IsDigit(c); }

long long DigitsValue(const String& digits) {
  long long v = 0;
  for (char16_t c : digits) v = std::min(v * 10 + (c - u'0'), 1000000000LL);
  return v;
}

struct Slot {
  bool isLine;  // line number of line `index`, else reference `index`
  int index;
};

struct Pass1 {
  std::vector<long long> oldNumbers;  // per numbered line
  std::vector<long long> references;
  std::vector<long long> referenceLines;
  std::vector<Slot> slots;  // in text order
  String text;
  size_t capacity = 0;
  bool overflow = false;
  long long lastOldNumber = 0;

  void Line(const String& raw);
};

void Pass1::Line(const String& raw) {
  String line = core::Trim(raw);
  if (line.empty() || line[0] == u'\'' || line[0] == u'#') {
    text += line + u"\r\n";
    return;
  }
  enum class Ref { None, Waiting, Reading } ref = Ref::None;
  bool inString = false, numberFound = false;
  String out, prefix, word, run;
  size_t runStart = 0;

  auto endRun = [&]() {
    // The first group of digits is the reference; a run without digits
    // (RESTORE followed by a colon) names no line.
    size_t f = run.find_first_of(u"0123456789");
    if (f != String::npos && !overflow) {
      size_t g = f;
      while (g < run.size() && IsDigit(run[g])) ++g;
      if (references.size() >= capacity) {
        overflow = true;
      } else {
        slots.push_back({false, static_cast<int>(references.size())});
        references.push_back(DigitsValue(run.substr(f, g - f)));
        referenceLines.push_back(lastOldNumber);
        out.replace(runStart, g, String(u" ") + kSlot);
      }
    }
    ref = Ref::None;
    run.clear();
  };

  for (size_t k = 0; k < line.size(); ++k) {
    char16_t ch = line[k];
    bool silent = false;
    if (ch == u'\r' || ch == u'\n') ch = 0, silent = true;
    if (ref == Ref::Reading && !run.empty() && !inString && (ch == u'\'' || ch == u'"')) endRun();
    if (inString) {
      if (ch != u'"') {
        if (!silent) out.push_back(ch);
        continue;
      }
      inString = false;
    } else if (ch == u'"') {
      inString = true;
      out.push_back(ch);
      continue;
    }
    if (ch == u'\'') {
      for (size_t j = k; j < line.size(); ++j)
        if (line[j] != u'\r' && line[j] != u'\n') out.push_back(line[j]);
      break;
    }
    if (ch == u' ' && !numberFound) {
      numberFound = true;
      // Only a plain number is a line number; other text before the first
      // blank is left as written.
      if (!prefix.empty() && std::all_of(prefix.begin(), prefix.end(), IsDigit)) {
        slots.push_back({true, static_cast<int>(oldNumbers.size())});
        lastOldNumber = DigitsValue(prefix);
        oldNumbers.push_back(lastOldNumber);
        out = String(1, kSlot);
      }
    }
    if (!silent) {
      prefix.push_back(ch);
      word.push_back(ch);
      out.push_back(ch);
    }
    String upper = core::ToUpper(word);
    if (upper == u"GOSUB" || upper == u"GOTO" || upper == u"RESTORE") {
      ref = Ref::Reading;
      run.clear();
      runStart = out.size();
      continue;
    }
    if (upper == u"GETADDRESSLINE") {
      ref = Ref::Waiting;
      continue;
    }
    if (ref == Ref::Waiting && ch == u',') {
      ref = Ref::Reading;
      run.clear();
      runStart = out.size();
    } else if (ref == Ref::Reading) {
      if (IsSpaceOrDigit(ch))
        run.push_back(ch);
      else
        endRun();
    }
    if (!IsLetter(ch)) word.clear();
  }
  if (ref == Ref::Reading && !run.empty()) endRun();
  text += out + u"\r\n";
}

}  // namespace

RenumberResult RenumberText(const String& source, int start, int step) {
  std::vector<String> lines = core::SplitText(source, u"\r\n");
  Pass1 p;
  p.capacity = lines.size() + 10000;
  for (const String& line : lines) p.Line(line);
  RenumberResult result;
  if (p.overflow) {
    result.error = u"Too many line references in " + core::IntToText(p.lastOldNumber) + u"\r\n";
    return result;
  }
  // Lines that share a number each get their own; references go to the first.
  std::unordered_map<long long, int> firstLine;
  for (int i = 0; i < static_cast<int>(p.oldNumbers.size()); ++i) firstLine.emplace(p.oldNumbers[i], i);
  std::vector<int> target(p.references.size());
  for (size_t j = 0; j < p.references.size(); ++j) {
    auto it = firstLine.find(p.references[j]);
    if (it == firstLine.end()) {
      result.error = u"Undefined line number in " + core::IntToText(p.referenceLines[j]) + u"\r\n";
      return result;
    }
    target[j] = it->second;
  }
  auto newNumber = [&](int i) { return core::IntToText(static_cast<long long>(start) + static_cast<long long>(i) * step); };
  size_t next = 0;
  for (char16_t c : p.text) {
    if (c != kSlot) {
      result.text.push_back(c);
      continue;
    }
    const Slot& s = p.slots[next++];
    result.text += newNumber(s.isLine ? s.index : target[s.index]);
  }
  // Every line was given a line end; the last one had none of its own (a
  // text ending in CR LF splits into a last empty line): the line count and
  // the text's end stay as they were.
  result.text.resize(result.text.size() - 2);
  result.ok = true;
  return result;
}

void RenumberLines() {
  c_Mytextbox* box = g_activeTextBox;
  if (!box) return;
  String text = core::StripTrailingChar(box->GetText(), String(1, u'\0'));
  if (core::DetectLabelMode(text) == 1) return;
  box->PushUndoState();
  core::ConsolePrint(u"START RENUM LINES...\r\n\r\n");
  RenumberResult r = RenumberText(text, g_renumStart, g_renumStep);
  if (!r.ok) {
    core::ConsolePrint(r.error);
    return;
  }
  core::ConsolePrint(u"END RENUM LINES...\r\n\r\n");
  core::ConsolePrint(u"CORRECTLY RENUMBERED!\r\n");
  box->SetText(r.text);
  box->modified = 1;
  int end = box->TextEnd();
  box->cursor = std::clamp(box->cursor, 0, end);
  box->anchor = std::clamp(box->anchor, 0, end);
  box->selectionEnd = std::clamp(box->selectionEnd, 0, end);
  SyncTwinTextBox(*box);
}

}  // namespace editor
