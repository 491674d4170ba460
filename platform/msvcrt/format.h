// The one printf engine behind _snprintf, _snwprintf and wsprintf, for both
// widths, with the Microsoft rules: %s is the function's own width and %S the
// other one (converted with the ANSI code page, unmappable as '?'), %ld is 32
// bits, %I64d/%I32d/%Id/%lld as on Windows, %p in 16 upper-case hex digits,
// NULL strings as "(null)"; %n writes nothing.
#pragma once

#include <stdarg.h>

#include <string>

namespace platform::format {

// wsprintf knows no floating point, no '*', no '+' or ' ' flags, and prints
// at least one digit.
enum class Dialect { Crt, Wsprintf };

// The arguments as one object, so helpers can take them in turn on any ABI.
struct Args {
  va_list list;
};

std::string formatNarrow(const char* format, Args& args, Dialect dialect);
std::u16string formatWide(const char16_t* format, Args& args, Dialect dialect);

}  // namespace platform::format
