#include <stdint.h>
#include <windows.h>

#include <string>

namespace {

// The "C" locale folds ASCII letters only, to lower case as the runtime does.
template <class Ch>
unsigned lower(Ch c) {
  unsigned u = static_cast<std::make_unsigned_t<Ch>>(c);
  return u >= 'A' && u <= 'Z' ? u + 32 : u;
}

template <class Ch>
unsigned upper(Ch c) {
  unsigned u = static_cast<std::make_unsigned_t<Ch>>(c);
  return u >= 'a' && u <= 'z' ? u - 32 : u;
}

template <class Ch>
int compare(const Ch* a, const Ch* b, size_t count, bool noCase) {
  for (size_t i = 0; i < count; ++i) {
    unsigned x = noCase ? lower(a[i]) : static_cast<std::make_unsigned_t<Ch>>(a[i]);
    unsigned y = noCase ? lower(b[i]) : static_cast<std::make_unsigned_t<Ch>>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}

template <class Ch, class F>
Ch* mapInPlace(Ch* s, F f) {
  if (!s) return s;
  for (Ch* p = s; *p; ++p) *p = static_cast<Ch>(f(*p));
  return s;
}

// long is 32 bits in the Microsoft runtime: out of range saturates there.
long parseLong(const WCHAR* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  int64_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (value <= INT32_MAX) value = value * 10 + (*s - '0');
  if (negative) value = -value;
  return static_cast<long>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

}  // namespace

extern "C" {

size_t _wcslen_w(const WCHAR* str) { return std::char_traits<WCHAR>::length(str); }

WCHAR* _wcscpy_w(WCHAR* dest, const WCHAR* src) {
  std::char_traits<WCHAR>::copy(dest, src, _wcslen_w(src) + 1);
  return dest;
}

// As strncpy: pads with zeros, no terminator when src is count long or longer.
WCHAR* _wcsncpy_w(WCHAR* dest, const WCHAR* src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i]; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

WCHAR* _wcscat_w(WCHAR* dest, const WCHAR* src) {
  _wcscpy_w(dest + _wcslen_w(dest), src);
  return dest;
}

int _wcscmp_w(const WCHAR* a, const WCHAR* b) { return compare(a, b, static_cast<size_t>(-1), false); }
int _wcsncmp_w(const WCHAR* a, const WCHAR* b, size_t count) { return compare(a, b, count, false); }
int _wcsicmp(const WCHAR* a, const WCHAR* b) { return compare(a, b, static_cast<size_t>(-1), true); }
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) { return compare(a, b, count, true); }
int _stricmp(const char* a, const char* b) { return compare(a, b, static_cast<size_t>(-1), true); }
int _strnicmp(const char* a, const char* b, size_t count) { return compare(a, b, count, true); }

WCHAR* _wcschr_w(const WCHAR* str, WCHAR c) {
  for (;; ++str) {
    if (*str == c) return const_cast<WCHAR*>(str);
    if (!*str) return nullptr;
  }
}

WCHAR* _wcsrchr_w(const WCHAR* str, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++str) {
    if (*str == c) found = str;
    if (!*str) return const_cast<WCHAR*>(found);
  }
}

WCHAR* _wcsstr_w(const WCHAR* str, const WCHAR* sub) {
  std::u16string_view text(str);
  size_t at = text.find(sub);
  return at == std::u16string_view::npos ? nullptr : const_cast<WCHAR*>(str + at);
}

long _wtol(const WCHAR* str) { return str ? parseLong(str) : 0; }
int _wtoi(const WCHAR* str) { return static_cast<int>(_wtol(str)); }

WCHAR* _wcsupr(WCHAR* str) { return mapInPlace(str, upper<WCHAR>); }
WCHAR* _wcslwr(WCHAR* str) { return mapInPlace(str, lower<WCHAR>); }
char* _strupr(char* str) { return mapInPlace(str, upper<char>); }

}  // extern "C"
