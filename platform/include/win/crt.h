// The C runtime calls of the Microsoft runtime that module code uses on
// WCHAR text, with the Microsoft semantics (not glibc's):
// - in the narrow formatters %s is char* and %S is WCHAR*; in the wide ones the
//   reverse; %ld is 32 bits; %I64d, %I32d, %Id as on Windows;
// - _snprintf and friends answer the characters written when the text and its
//   terminator fit, else -1. Unlike Windows they always leave a terminator in
//   the last element (buffer[count-1] = 0), so an exact fit without room for
//   the terminator also answers -1; callers here rely on this. count 0 writes
//   nothing and answers -1, except that a NULL buffer with count 0 measures;
// - floating point (%e %f %g %a) as the current runtime prints it: two-digit
//   exponents, "inf"/"nan", %a with 13 hex digits by default;
// - %n writes nothing; a type without meaning is copied as it stands;
// - _vswscanf_w knows %d %i %u %x %o %e %f %g %s %c %n with sizes h l ll I64 L
//   (%f stores a float, %lf a double, %s and %c WCHAR text, %hs/%hc char);
//   it answers the fields assigned, EOF when the input ends first;
// - _splitpath: drive with its colon, folder with its last '\' or '/', name,
//   extension with its dot; NULL outputs are skipped;
// - the multibyte conversions follow the machine's ANSI code page once
//   setlocale(LC_CTYPE, "") has run in the calling module's runtime, and the
//   "C" locale (ASCII) before that; a character that does not convert fails
//   the call with (size_t)-1.
#pragma once

#include <locale.h>
#include <stdarg.h>
#include <stddef.h>
#include <win/types.h>

extern "C" {

int _snprintf(char* buffer, size_t count, const char* format, ...);
int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr);
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list argptr);
int _vswscanf_w(const WCHAR* buffer, const WCHAR* format, va_list argptr);

size_t _wcslen_w(const WCHAR* str);
WCHAR* _wcscpy_w(WCHAR* dest, const WCHAR* src);
WCHAR* _wcsncpy_w(WCHAR* dest, const WCHAR* src, size_t count);
WCHAR* _wcscat_w(WCHAR* dest, const WCHAR* src);
int _wcscmp_w(const WCHAR* a, const WCHAR* b);
int _wcsncmp_w(const WCHAR* a, const WCHAR* b, size_t count);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
WCHAR* _wcschr_w(const WCHAR* str, WCHAR c);
WCHAR* _wcsrchr_w(const WCHAR* str, WCHAR c);
WCHAR* _wcsstr_w(const WCHAR* str, const WCHAR* sub);
long _wtol(const WCHAR* str);
int _wtoi(const WCHAR* str);
WCHAR* _wcsupr(WCHAR* str);
WCHAR* _wcslwr(WCHAR* str);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
char* _strupr(char* str);

// Multibyte conversions of the module's runtime, see above. The category is
// the one of <locale.h> (LC_CTYPE or LC_ALL switch the conversions); u"" and
// u".ACP" select the ANSI code page (answering e.g. u"Japanese_Japan.932"),
// u"C" goes back, NULL asks. mbstowcs/wcstombs: a NULL dest measures; else at
// most count elements (whole characters), the terminator only when there is
// room; the answer leaves the terminator out.
WCHAR* _wsetlocale(int category, const WCHAR* locale);
size_t _crt_mbstowcs(WCHAR* dest, const char* src, size_t count);
size_t _crt_wcstombs(char* dest, const WCHAR* src, size_t count);

void _splitpath_w(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext);
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

}  // extern "C"

// The wide CRT names of the Microsoft runtime on WCHAR text.
inline size_t wcslen(const WCHAR* s) { return _wcslen_w(s); }
inline WCHAR* wcscpy(WCHAR* d, const WCHAR* s) { return _wcscpy_w(d, s); }
inline WCHAR* wcsncpy(WCHAR* d, const WCHAR* s, size_t n) { return _wcsncpy_w(d, s, n); }
inline WCHAR* wcscat(WCHAR* d, const WCHAR* s) { return _wcscat_w(d, s); }
inline int wcscmp(const WCHAR* a, const WCHAR* b) { return _wcscmp_w(a, b); }
inline int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) { return _wcsncmp_w(a, b, n); }
inline WCHAR* wcschr(const WCHAR* s, WCHAR c) { return _wcschr_w(s, c); }
inline WCHAR* wcsrchr(const WCHAR* s, WCHAR c) { return _wcsrchr_w(s, c); }
inline WCHAR* wcsstr(const WCHAR* s, const WCHAR* t) { return _wcsstr_w(s, t); }
// The old two-argument swprintf of the Microsoft runtime: no count, like
// wsprintfW but without its 1024-character cut.
inline int swprintf(WCHAR* b, const WCHAR* f, ...) {
  va_list a;
  va_start(a, f);
  int n = _vsnwprintf(b, ((size_t)-1) / 4, f, a);
  va_end(a);
  return n;
}
inline int swscanf(const WCHAR* b, const WCHAR* f, ...) {
  va_list a;
  va_start(a, f);
  int n = _vswscanf_w(b, f, a);
  va_end(a);
  return n;
}
inline size_t mbstowcs(WCHAR* d, const char* s, size_t n) { return _crt_mbstowcs(d, s, n); }
// mbstowcs(NULL, s, 0) measures; NULL would otherwise also fit the C library's
// overload.
inline size_t mbstowcs(decltype(nullptr), const char* s, size_t n) { return _crt_mbstowcs(nullptr, s, n); }
inline size_t wcstombs(char* d, const WCHAR* s, size_t n) { return _crt_wcstombs(d, s, n); }
inline void _wsplitpath(const WCHAR* p, WCHAR* dr, WCHAR* di, WCHAR* f, WCHAR* e) { _splitpath_w(p, dr, di, f, e); }
