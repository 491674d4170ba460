#include <windows.h>

#include <string>

#include "internal/ansi.h"
#include "internal/text.h"

namespace {

template <class Ch>
size_t length(const Ch* s) {
  return std::char_traits<Ch>::length(s);
}

// The primary weight of the word sort: punctuation, then digits, then letters.
int weightClass(char16_t c) {
  if (c >= u'0' && c <= u'9') return 1;
  if (c < 0x80 && !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return 0;
  return 2;
}

int primary(char16_t a, char16_t b) {
  int ca = weightClass(a), cb = weightClass(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  char16_t ua = sim::upcase(a), ub = sim::upcase(b);
  if (ua != ub) return ua < ub ? -1 : 1;
  return 0;
}

int compareText(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (int r = primary(a[i], b[i])) return r;
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (ignoreCase) return 0;
  // Same letters: lower case sorts first at the first difference.
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;
  return 0;
}

template <class Ch>
int compareNullable(const Ch* a, const Ch* b, bool ignoreCase) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  if constexpr (sizeof(Ch) == 1)
    return compareText(platform::ansiToWide(a), platform::ansiToWide(b), ignoreCase);
  else
    return compareText(a, b, ignoreCase);
}

template <class Ch>
Ch* copyN(Ch* dst, const Ch* src, int maxLength) {
  if (!dst || !src) return nullptr;
  if (maxLength <= 0) return dst;
  int i = 0;
  for (; i < maxLength - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

template <class Ch>
Ch* copy(Ch* dst, const Ch* src) {
  if (!dst || !src) return nullptr;
  std::char_traits<Ch>::copy(dst, src, length(src) + 1);
  return dst;
}

template <class Ch>
Ch* append(Ch* dst, const Ch* src) {
  if (!dst || !src) return nullptr;
  copy(dst + length(dst), src);
  return dst;
}

}  // namespace

extern "C" {

int WINAPI lstrlenW(LPCWSTR lpString) { return lpString ? static_cast<int>(length(lpString)) : 0; }
int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(length(lpString)) : 0; }
LPWSTR WINAPI lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2) { return copy(lpString1, lpString2); }
LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) { return copy(lpString1, lpString2); }
LPWSTR WINAPI lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
  return copyN(lpString1, lpString2, iMaxLength);
}
LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  return copyN(lpString1, lpString2, iMaxLength);
}
LPWSTR WINAPI lstrcatW(LPWSTR lpString1, LPCWSTR lpString2) { return append(lpString1, lpString2); }
LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2) { return append(lpString1, lpString2); }
int WINAPI lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) { return compareNullable(lpString1, lpString2, false); }
int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) { return compareNullable(lpString1, lpString2, false); }
int WINAPI lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) { return compareNullable(lpString1, lpString2, true); }
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) { return compareNullable(lpString1, lpString2, true); }

}  // extern "C"
