#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

namespace {

enum class Size { None, Short, Long, LongLong, LongDouble, Narrow };

bool isSpace(WCHAR c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One wide scan over the input; fields() is the answer of the call.
class Scanner {
 public:
  Scanner(const WCHAR* input, va_list& list) : m_in(input), m_list(list) {}

  int run(const WCHAR* f) {
    while (*f) {
      if (isSpace(*f)) {
        while (isSpace(*f)) ++f;
        skipSpace();
        continue;
      }
      if (*f != '%' || f[1] == '%') {
        if (*f == '%') ++f;
        if (!*m_in) return result();
        if (*m_in != *f) break;
        ++m_in, ++f;
        continue;
      }
      if (!conversion(++f)) break;
    }
    return m_eof ? result() : m_fields;
  }

 private:
  int result() const { return m_fields || m_converted ? m_fields : EOF; }

  void skipSpace() {
    while (isSpace(*m_in)) ++m_in;
  }

  bool conversion(const WCHAR*& f) {
    bool suppress = *f == '*';
    if (suppress) ++f;
    size_t width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + static_cast<size_t>(*f++ - '0');
    Size size = parseSize(f);
    WCHAR type = *f ? *f++ : 0;
    if (type != 'c' && type != 'n') skipSpace();
    if (type == 'n') {
      if (!suppress) *va_arg(m_list, int*) = static_cast<int>(m_in - m_start);
      return true;
    }
    if (!*m_in) {
      m_eof = true;
      return false;
    }
    bool ok = false;
    switch (type) {
      case 'd': ok = integer(width, 10, true, size, suppress); break;
      case 'i': ok = integer(width, 0, true, size, suppress); break;
      case 'u': ok = integer(width, 10, false, size, suppress); break;
      case 'x':
      case 'X': ok = integer(width, 16, false, size, suppress); break;
      case 'o': ok = integer(width, 8, false, size, suppress); break;
      case 'e':
      case 'f':
      case 'g':
      case 'E':
      case 'G': ok = floating(width, size, suppress); break;
      case 's': ok = string(width, size, suppress); break;
      case 'c': ok = characters(width ? width : 1, size, suppress); break;
      default: return false;
    }
    if (ok) {
      m_converted = true;
      if (!suppress) ++m_fields;
    }
    return ok;
  }

  Size parseSize(const WCHAR*& f) {
    if (f[0] == 'I' && f[1] == '6' && f[2] == '4') return f += 3, Size::LongLong;
    if (f[0] == 'l' && f[1] == 'l') return f += 2, Size::LongLong;
    switch (*f) {
      case 'h': return ++f, Size::Short;
      case 'l':
      case 'w': return ++f, Size::Long;
      case 'L': return ++f, Size::LongDouble;
      default: return Size::None;
    }
  }

  // The ASCII run of the field, at most width characters.
  std::string field(size_t width) const {
    std::string text;
    for (const WCHAR* p = m_in; *p && *p < 0x80 && !isSpace(*p) && (!width || text.size() < width); ++p)
      text += static_cast<char>(*p);
    return text;
  }

  bool integer(size_t width, int base, bool isSigned, Size size, bool suppress) {
    std::string text = field(width);
    char* end = nullptr;
    uint64_t v = isSigned ? static_cast<uint64_t>(strtoll(text.c_str(), &end, base))
                          : static_cast<uint64_t>(strtoull(text.c_str(), &end, base));
    if (end == text.c_str()) return false;
    m_in += end - text.c_str();
    if (suppress) return true;
    switch (size) {
      case Size::Short: *va_arg(m_list, int16_t*) = static_cast<int16_t>(v); break;
      case Size::LongLong: *va_arg(m_list, int64_t*) = static_cast<int64_t>(v); break;
      default: *va_arg(m_list, int32_t*) = static_cast<int32_t>(v); break;
    }
    return true;
  }

  bool floating(size_t width, Size size, bool suppress) {
    std::string text = field(width);
    char* end = nullptr;
    long double v = strtold(text.c_str(), &end);
    if (end == text.c_str()) return false;
    m_in += end - text.c_str();
    if (suppress) return true;
    if (size == Size::Long)
      *va_arg(m_list, double*) = static_cast<double>(v);
    else if (size == Size::LongDouble)
      *va_arg(m_list, long double*) = v;
    else
      *va_arg(m_list, float*) = static_cast<float>(v);
    return true;
  }

  bool string(size_t width, Size size, bool suppress) {
    const WCHAR* begin = m_in;
    while (*m_in && !isSpace(*m_in) && (!width || static_cast<size_t>(m_in - begin) < width)) ++m_in;
    if (!suppress) store(begin, static_cast<size_t>(m_in - begin), size, true);
    return true;
  }

  bool characters(size_t count, Size size, bool suppress) {
    const WCHAR* begin = m_in;
    while (*m_in && static_cast<size_t>(m_in - begin) < count) ++m_in;
    if (!suppress) store(begin, static_cast<size_t>(m_in - begin), size, false);
    return true;
  }

  // %hs and %hc store narrow text (one byte per character, '?' beyond ASCII).
  void store(const WCHAR* p, size_t n, Size size, bool terminate) {
    if (size == Size::Short) {
      char* out = va_arg(m_list, char*);
      for (size_t i = 0; i < n; ++i) out[i] = p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
      if (terminate) out[n] = 0;
    } else {
      WCHAR* out = va_arg(m_list, WCHAR*);
      std::char_traits<WCHAR>::copy(out, p, n);
      if (terminate) out[n] = 0;
    }
  }

  const WCHAR* m_in;
  const WCHAR* m_start = m_in;
  va_list& m_list;
  int m_fields = 0;
  bool m_converted = false;
  bool m_eof = false;
};

}  // namespace

extern "C" int _vswscanf_w(const WCHAR* buffer, const WCHAR* format, va_list argptr) {
  if (!buffer || !format) return EOF;
  va_list list;
  va_copy(list, argptr);
  Scanner scanner(buffer, list);
  int n = scanner.run(format);
  va_end(list);
  return n;
}
