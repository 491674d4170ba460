#include <windows.h>

#include <string>

#include "msvcrt/format.h"

namespace {

using platform::format::Args;
using platform::format::Dialect;

constexpr size_t kMaxOutput = 1024;  // characters, terminator included

template <class Ch>
int cut(Ch* out, const std::basic_string<Ch>& text) {
  if (!out) return 0;
  size_t n = text.size() < kMaxOutput - 1 ? text.size() : kMaxOutput - 1;
  std::char_traits<Ch>::copy(out, text.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

extern "C" {

int WINAPI wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
  Args args;
  va_copy(args.list, arglist);
  std::u16string text = platform::format::formatWide(lpFmt, args, Dialect::Wsprintf);
  va_end(args.list);
  return cut(lpOut, text);
}

int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  Args args;
  va_copy(args.list, arglist);
  std::string text = platform::format::formatNarrow(lpFmt, args, Dialect::Wsprintf);
  va_end(args.list);
  return cut(lpOut, text);
}

int WINAPIV wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list list;
  va_start(list, lpFmt);
  int n = wvsprintfW(lpOut, lpFmt, list);
  va_end(list);
  return n;
}

int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list list;
  va_start(list, lpFmt);
  int n = wvsprintfA(lpOut, lpFmt, list);
  va_end(list);
  return n;
}

}  // extern "C"
