#include "msvcrt/format.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include "internal/ansi.h"
#include "kernel32/codepage.h"

namespace platform::format {
namespace {

enum class Size { None, Char, Short, Long, LongLong, Int32, Int64, Ptr, LongDouble, Wide, SizeT, PtrDiff, IntMax };

template <class Ch>
struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int precision = -1;
  Size size = Size::None;
  Ch type = 0;
};

constexpr size_t kNoZeros = static_cast<size_t>(-1);

std::string digits(uint64_t v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), set[v % base]);
    v /= base;
  } while (v);
  return out;
}

template <class Ch>
std::basic_string<Ch> fromAscii(const std::string& s) {
  return std::basic_string<Ch>(s.begin(), s.end());
}

// Text of either width in the output's width, through the ANSI code page.
template <class Ch>
std::basic_string<Ch> fromNarrow(std::string_view s) {
  if constexpr (sizeof(Ch) == 1)
    return std::string(s);
  else
    return ansiToWide(s);
}

template <class Ch>
std::basic_string<Ch> fromWide(std::u16string_view s) {
  if constexpr (sizeof(Ch) == 1)
    return wideToAnsi(s);
  else
    return std::u16string(s);
}

template <class T>
size_t boundedLength(const T* s, int precision) {
  size_t n = 0;
  while ((precision < 0 || n < static_cast<size_t>(precision)) && s[n]) ++n;
  return n;
}

template <class Ch>
class Engine {
 public:
  Engine(Args& args, Dialect dialect) : m_args(args), m_crt(dialect == Dialect::Crt) {}

  std::basic_string<Ch> run(const Ch* p) {
    while (*p) {
      if (*p != '%') {
        m_out += *p++;
        continue;
      }
      Spec<Ch> spec;
      p = parse(p + 1, spec);
      if (!spec.type) break;
      emit(spec);
    }
    return std::move(m_out);
  }

 private:
  int number(const Ch*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    return n;
  }

  // wsprintf knows only '-', '#' and '0'.
  bool flag(Ch c, Spec<Ch>& s) const {
    switch (c) {
      case '-': s.left = true; return true;
      case '#': s.alt = true; return true;
      case '0': s.zero = true; return true;
      case '+':
        if (m_crt) s.plus = true;
        return m_crt;
      case ' ':
        if (m_crt) s.space = true;
        return m_crt;
      default: return false;
    }
  }

  const Ch* parse(const Ch* p, Spec<Ch>& s) {
    while (flag(*p, s)) ++p;
    if (m_crt && *p == '*') {
      ++p;
      s.width = va_arg(m_args.list, int);
      if (s.width < 0) s.left = true, s.width = -s.width;
    } else {
      s.width = number(p);
    }
    if (*p == '.') {
      ++p;
      if (m_crt && *p == '*') {
        ++p;
        s.precision = va_arg(m_args.list, int);
        if (s.precision < 0) s.precision = -1;
      } else {
        s.precision = number(p);
      }
    }
    p = parseSize(p, s);
    s.type = *p;
    return *p ? p + 1 : p;
  }

  const Ch* parseSize(const Ch* p, Spec<Ch>& s) {
    auto at = [&](const char* t) {
      for (size_t i = 0; t[i]; ++i)
        if (p[i] != static_cast<Ch>(t[i])) return false;
      return true;
    };
    if (at("I64")) return s.size = Size::Int64, p + 3;
    if (at("I32")) return s.size = Size::Int32, p + 3;
    if (at("hh")) return s.size = Size::Char, p + 2;
    if (at("ll")) return s.size = Size::LongLong, p + 2;
    switch (*p) {
      case 'I': s.size = Size::Ptr; break;
      case 'h': s.size = Size::Short; break;
      case 'l': s.size = Size::Long; break;
      case 'w': s.size = Size::Wide; break;
      case 'L': s.size = Size::LongDouble; break;
      case 'z': s.size = Size::SizeT; break;
      case 't': s.size = Size::PtrDiff; break;
      case 'j': s.size = Size::IntMax; break;
      default: return p;
    }
    return p + 1;
  }

  void emit(const Spec<Ch>& s) {
    switch (s.type) {
      case 'd':
      case 'i': return integer(s, 10, true);
      case 'u': return integer(s, 10, false);
      case 'x':
      case 'X': return integer(s, 16, false);
      case 'o': return integer(s, 8, false);
      case 'p': return pointer(s);
      case 's':
      case 'S': return string(s);
      case 'c':
      case 'C': return character(s);
      case 'n':
        if (!m_crt) break;
        (void)va_arg(m_args.list, void*);
        return;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (m_crt) return floating(s);
        break;
      default: break;
    }
    m_out += s.type;
  }

  // Wide when the size says so, else the output's own width for lower case.
  bool wideArgument(const Spec<Ch>& s) const {
    if (s.size == Size::Short) return false;
    if (s.size == Size::Long || s.size == Size::Wide) return true;
    return (s.type == 's' || s.type == 'c') == (sizeof(Ch) == 2);
  }

  uint64_t unsignedArgument(Size size) {
    switch (size) {
      case Size::Char: return static_cast<unsigned char>(va_arg(m_args.list, int));
      case Size::Short: return static_cast<uint16_t>(va_arg(m_args.list, int));
      case Size::LongLong:
      case Size::Int64:
      case Size::IntMax: return va_arg(m_args.list, unsigned long long);
      case Size::Ptr:
      case Size::SizeT:
      case Size::PtrDiff: return va_arg(m_args.list, uintptr_t);
      default: return va_arg(m_args.list, unsigned int);
    }
  }

  static int64_t signExtend(uint64_t v, Size size) {
    switch (size) {
      case Size::Char: return static_cast<signed char>(v);
      case Size::Short: return static_cast<int16_t>(v);
      case Size::LongLong:
      case Size::Int64:
      case Size::IntMax:
      case Size::Ptr:
      case Size::SizeT:
      case Size::PtrDiff: return static_cast<int64_t>(v);
      default: return static_cast<int32_t>(v);
    }
  }

  void integer(const Spec<Ch>& s, unsigned base, bool isSigned) {
    uint64_t v = unsignedArgument(s.size);
    std::string prefix;
    if (isSigned) {
      int64_t sv = signExtend(v, s.size);
      v = sv < 0 ? 0 - static_cast<uint64_t>(sv) : static_cast<uint64_t>(sv);
      prefix = sv < 0 ? "-" : s.plus ? "+" : s.space ? " " : "";
    }
    int precision = !m_crt && s.precision == 0 ? -1 : s.precision;
    std::string num = v == 0 && precision == 0 ? std::string() : digits(v, base, s.type == 'X');
    if (precision > 0 && num.size() < static_cast<size_t>(precision))
      num.insert(0, static_cast<size_t>(precision) - num.size(), '0');
    if (s.alt && base == 16 && v != 0) prefix += s.type == 'X' ? "0X" : "0x";
    if (s.alt && base == 8 && (num.empty() || num[0] != '0')) num.insert(num.begin(), '0');
    bool zeros = s.zero && !s.left && (!m_crt || precision < 0);
    pad(fromAscii<Ch>(prefix + num), s, zeros ? prefix.size() : kNoZeros);
  }

  void pointer(const Spec<Ch>& s) {
    auto v = reinterpret_cast<uintptr_t>(va_arg(m_args.list, void*));
    std::string num = digits(v, 16, true);
    num.insert(0, 2 * sizeof(void*) - num.size(), '0');
    pad(fromAscii<Ch>(num), s, kNoZeros);
  }

  void string(const Spec<Ch>& s) {
    std::basic_string<Ch> text;
    if (wideArgument(s)) {
      const char16_t* p = va_arg(m_args.list, const char16_t*);
      text = p ? fromWide<Ch>(std::u16string_view(p, boundedLength(p, s.precision))) : fromAscii<Ch>("(null)");
    } else {
      const char* p = va_arg(m_args.list, const char*);
      text = p ? fromNarrow<Ch>(std::string_view(p, boundedLength(p, s.precision))) : fromAscii<Ch>("(null)");
    }
    if (s.precision >= 0 && text.size() > static_cast<size_t>(s.precision)) text.resize(cutPoint(text, s.precision));
    pad(text, s, kNoZeros);
  }

  // Where a cut to n elements falls without splitting a double-byte character.
  static size_t cutPoint(const std::basic_string<Ch>& text, int n) {
    if constexpr (sizeof(Ch) == 2) {
      return static_cast<size_t>(n);
    } else {
      unsigned cp = codepage::resolve(0);
      size_t i = 0;
      while (i < text.size()) {
        size_t len = codepage::charLength(cp, text, i);
        if (i + len > static_cast<size_t>(n)) break;
        i += len;
      }
      return i;
    }
  }

  void character(const Spec<Ch>& s) {
    int v = va_arg(m_args.list, int);
    if (!m_crt && v == 0 && (s.size == Size::Short || s.size == Size::Long)) return;
    std::basic_string<Ch> text;
    if (wideArgument(s)) {
      char16_t c = static_cast<char16_t>(v);
      text = fromWide<Ch>(std::u16string_view(&c, 1));
    } else {
      char c = static_cast<char>(v);
      text = fromNarrow<Ch>(std::string_view(&c, 1));
    }
    pad(text, s, kNoZeros);
  }

  void floating(const Spec<Ch>& s) {
    std::string f = "%";
    if (s.plus) f += '+';
    if (s.space) f += ' ';
    if (s.alt) f += '#';
    f += ".*";
    bool isLong = s.size == Size::LongDouble;
    if (isLong) f += 'L';
    f += static_cast<char>(s.type);
    int precision = s.precision < 0 && (s.type == 'a' || s.type == 'A') && !isLong ? 13 : s.precision;
    std::string text;
    bool finite;
    if (isLong) {
      long double v = va_arg(m_args.list, long double);
      finite = isfinite(v);
      text = print(f.c_str(), precision, v);
    } else {
      double v = va_arg(m_args.list, double);
      finite = isfinite(v);
      text = print(f.c_str(), precision, v);
    }
    size_t signEnd = !text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ') ? 1 : 0;
    if ((s.type == 'a' || s.type == 'A') && text.size() > signEnd + 1 && text[signEnd + 1] != '.') signEnd += 2;
    pad(fromAscii<Ch>(text), s, s.zero && !s.left && finite ? signEnd : kNoZeros);
  }

  template <class T>
  static std::string print(const char* f, int precision, T v) {
    char small[64];
    int n = snprintf(small, sizeof(small), f, precision, v);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof(small)) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    snprintf(big.data(), big.size(), f, precision, v);
    big.resize(static_cast<size_t>(n));
    return big;
  }

  // Fills to the width: zeros at zerosAt (after a sign or prefix) or spaces.
  void pad(std::basic_string<Ch> body, const Spec<Ch>& s, size_t zerosAt) {
    size_t width = static_cast<size_t>(s.width);
    if (body.size() < width) {
      size_t fill = width - body.size();
      if (s.left)
        body.append(fill, ' ');
      else if (zerosAt != kNoZeros)
        body.insert(zerosAt, fill, '0');
      else
        body.insert(0, fill, ' ');
    }
    m_out += body;
  }

  Args& m_args;
  bool m_crt;
  std::basic_string<Ch> m_out;
};

}  // namespace

std::string formatNarrow(const char* format, Args& args, Dialect dialect) {
  return format ? Engine<char>(args, dialect).run(format) : std::string();
}

std::u16string formatWide(const char16_t* format, Args& args, Dialect dialect) {
  return format ? Engine<char16_t>(args, dialect).run(format) : std::u16string();
}

}  // namespace platform::format
