#include <windows.h>

#include <string>

#include "msvcrt/format.h"

namespace {

using platform::format::Args;
using platform::format::Dialect;

// The count rules of _snprintf, except that the text is always terminated:
// when it does not fit with its terminator the answer is -1.
template <class Ch>
int bounded(Ch* buffer, size_t count, const std::basic_string<Ch>& text) {
  if (!buffer) return count == 0 ? static_cast<int>(text.size()) : -1;
  if (count == 0) return -1;
  if (text.size() < count) {
    std::char_traits<Ch>::copy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
  }
  std::char_traits<Ch>::copy(buffer, text.data(), count - 1);
  buffer[count - 1] = 0;
  return -1;
}

}  // namespace

extern "C" {

int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr) {
  Args args;
  va_copy(args.list, argptr);
  std::string text = platform::format::formatNarrow(format, args, Dialect::Crt);
  va_end(args.list);
  return bounded(buffer, count, text);
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list list;
  va_start(list, format);
  int n = _vsnprintf(buffer, count, format, list);
  va_end(list);
  return n;
}

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list argptr) {
  Args args;
  va_copy(args.list, argptr);
  std::u16string text = platform::format::formatWide(format, args, Dialect::Crt);
  va_end(args.list);
  return bounded(buffer, count, text);
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
  va_list list;
  va_start(list, format);
  int n = _vsnwprintf(buffer, count, format, list);
  va_end(list);
  return n;
}

}  // extern "C"
