#pragma once
// Number and date formatting for generated assembly, disassembly and messages.
#include "platform/clock.h"
#include "platform/text.h"

namespace core {

// Four upper-case hexadecimal digits of the low 16 bits.
String FormatHex4(long long v);
// "05 Mar 2024  14:07:09" for the given time, and for now.
String FormatDateTime(const platform::LocalDateTime& t);
String FormatDateTime();

}  // namespace core
