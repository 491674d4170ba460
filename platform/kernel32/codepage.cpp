#include "kernel32/codepage.h"

#include <errno.h>
#include <iconv.h>
#include <string.h>
#include <windows.h>

#include <map>
#include <memory>
#include <utility>

#include "machine/machine.h"

namespace platform::codepage {
namespace {

const char* iconvName(unsigned codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 1252: return "CP1252";
    case 65001: return "UTF-8";
    case 20127: return "US-ASCII";
    case 437: return "IBM437";
    default: return nullptr;
  }
}

// One descriptor per thread, page and direction: iconv_t keeps shift state.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    return m_cd;
  }

 private:
  iconv_t m_cd;
};

iconv_t converter(unsigned codePage, bool toWide) {
  thread_local std::map<std::pair<unsigned, bool>, std::unique_ptr<Converter>> cache;
  auto& slot = cache[{codePage, toWide}];
  if (!slot) {
    const char* name = iconvName(codePage);
    if (!name) return nullptr;
    slot = toWide ? std::make_unique<Converter>("UTF-16LE", name) : std::make_unique<Converter>(name, "UTF-16LE");
  }
  return slot->valid() ? slot->get() : nullptr;
}

// Bytes that the system's tables map although iconv's do not.
struct Extra {
  unsigned codePage;
  unsigned char byte;
  char16_t wide;
};
constexpr Extra kExtras[] = {
    {932, 0x80, 0x0080},  {932, 0xA0, 0xF8F0},  {932, 0xFD, 0xF8F1},  {932, 0xFE, 0xF8F2},  {932, 0xFF, 0xF8F3},
    {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D}, {1252, 0x8F, 0x008F}, {1252, 0x90, 0x0090}, {1252, 0x9D, 0x009D},
};

const Extra* extraForByte(unsigned codePage, unsigned char byte) {
  for (const auto& e : kExtras)
    if (e.codePage == codePage && e.byte == byte) return &e;
  return nullptr;
}

const Extra* extraForWide(unsigned codePage, char16_t wide) {
  for (const auto& e : kExtras)
    if (e.codePage == codePage && e.wide == wide) return &e;
  return nullptr;
}

bool isTrailByte932(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// What an input that iconv rejects becomes; false when strict refuses it.
bool invalidInput(unsigned codePage, const unsigned char* p, size_t left, bool strict, char16_t& ch, size_t& used) {
  used = 1;
  if (const Extra* e = extraForByte(codePage, p[0])) {
    ch = e->wide;
    return true;
  }
  if (strict) return false;
  if (codePage == 932) {
    if (isLeadByte(932, p[0]) && left >= 2 && isTrailByte932(p[1])) used = 2;
    ch = 0x30FB;
  } else if (codePage == 65001) {
    ch = 0xFFFD;
  } else {
    ch = u'?';
  }
  return true;
}

void appendUtf16Le(std::u16string& out, const char* bytes, size_t n) {
  for (size_t i = 0; i + 1 < n; i += 2)
    out +=
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
}

bool convertOne(unsigned codePage, const char16_t* units, size_t count, std::string& piece) {
  iconv_t cd = converter(codePage, false);
  if (!cd) return false;
  char in[4];
  for (size_t i = 0; i < count; ++i) {
    in[2 * i] = static_cast<char>(units[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  char* pIn = in;
  size_t inLeft = 2 * count;
  char buf[16];
  char* pOut = buf;
  size_t outLeft = sizeof(buf);
  if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == static_cast<size_t>(-1)) return false;
  piece.assign(buf, static_cast<size_t>(pOut - buf));
  return true;
}

bool roundTrips(unsigned codePage, const std::string& piece, const char16_t* units, size_t count) {
  std::u16string back;
  return toWide(codePage, piece, true, back) && back == std::u16string_view(units, count);
}

}  // namespace

unsigned resolve(unsigned codePage) {
  const sim::Machine& machine = sim::Machine::current();
  unsigned acp = machine.ansiCodePage();
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP: return acp;
    case CP_OEMCP: return acp == 932 ? 932 : 437;
    case 932: return machine.cp932Installed() ? 932 : 0;
    default: return iconvName(codePage) ? codePage : 0;
  }
}

bool isLeadByte(unsigned codePage, unsigned char byte) {
  return codePage == 932 && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

size_t charLength(unsigned codePage, std::string_view text, size_t i) {
  auto b = static_cast<unsigned char>(text[i]);
  size_t len = 1;
  if (isLeadByte(codePage, b))
    len = 2;
  else if (codePage == 65001)
    len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return i + len <= text.size() ? len : text.size() - i;
}

bool toWide(unsigned codePage, std::string_view bytes, bool strict, std::u16string& out) {
  iconv_t cd = converter(codePage, true);
  if (!cd) return false;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char chunk[512];
  while (inLeft > 0) {
    char* pOut = chunk;
    size_t outLeft = sizeof(chunk);
    size_t r = iconv(cd, &in, &inLeft, &pOut, &outLeft);
    int err = errno;
    appendUtf16Le(out, chunk, static_cast<size_t>(pOut - chunk));
    if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
    char16_t ch = 0;
    size_t used = 0;
    if (!invalidInput(codePage, reinterpret_cast<const unsigned char*>(in), inLeft, strict, ch, used)) return false;
    out += ch;
    in += used;
    inLeft -= used;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

bool toBytes(unsigned codePage, std::u16string_view wide, std::string_view defaultChar, bool strict, bool bestFit,
             std::string& out, bool& usedDefault) {
  usedDefault = false;
  for (size_t i = 0; i < wide.size();) {
    char16_t u = wide[i];
    size_t units = 1;
    bool lone = false;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
      units = 2;
    else if (u >= 0xD800 && u <= 0xDFFF)
      lone = true;
    std::string piece;
    if (const Extra* e = extraForWide(codePage, u)) {
      piece.assign(1, static_cast<char>(e->byte));
    } else if (lone || !convertOne(codePage, &wide[i], units, piece) ||
               (!bestFit && codePage != 65001 && !roundTrips(codePage, piece, &wide[i], units))) {
      if (strict) return false;
      if (codePage == 65001) {
        piece = "\xEF\xBF\xBD";
      } else {
        piece = defaultChar.empty() ? std::string("?") : std::string(defaultChar);
        usedDefault = true;
      }
    }
    out += piece;
    i += units;
  }
  return true;
}

}  // namespace platform::codepage

namespace {

using namespace platform::codepage;

constexpr DWORD kMbFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
constexpr DWORD kWcFlags = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The buffer rules shared by both directions: 0 asks for the size.
template <class Ch>
int deliver(const std::basic_string<Ch>& text, Ch* out, int capacity) {
  if (capacity == 0) return static_cast<int>(text.size());
  size_t n = text.size() < static_cast<size_t>(capacity) ? text.size() : static_cast<size_t>(capacity);
  memcpy(out, text.data(), n * sizeof(Ch));
  if (text.size() > static_cast<size_t>(capacity)) return fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(text.size());
}

// The first character of the caller's default, one or two bytes.
std::string_view firstChar(unsigned codePage, LPCSTR text) {
  if (!text || !*text) return {};
  size_t n = isLeadByte(codePage, static_cast<unsigned char>(text[0])) && text[1] ? 2 : 1;
  return std::string_view(text, n);
}

}  // namespace

extern "C" {

UINT WINAPI GetACP(void) { return sim::Machine::current().ansiCodePage(); }

UINT WINAPI GetOEMCP(void) { return resolve(CP_OEMCP); }

BOOL WINAPI IsValidCodePage(UINT CodePage) {
  return CodePage != CP_ACP && CodePage != CP_OEMCP && CodePage != CP_THREAD_ACP && resolve(CodePage) != 0;
}

BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  unsigned cp = resolve(CodePage);
  if (!cp) return fail(ERROR_INVALID_PARAMETER);
  return isLeadByte(cp, TestChar);
}

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return isLeadByte(resolve(CP_ACP), TestChar); }

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  unsigned cp = resolve(CodePage);
  if (!cp || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
    return fail(ERROR_INVALID_PARAMETER);
  DWORD allowed = cp == CP_UTF8 ? MB_ERR_INVALID_CHARS : kMbFlags;
  if (dwFlags & ~allowed) return fail(ERROR_INVALID_FLAGS);
  size_t n = cbMultiByte == -1 ? strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  std::u16string text;
  if (!toWide(cp, std::string_view(lpMultiByteStr, n), (dwFlags & MB_ERR_INVALID_CHARS) != 0, text))
    return fail(ERROR_NO_UNICODE_TRANSLATION);
  return deliver(text, lpWideCharStr, cchWideChar);
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  unsigned cp = resolve(CodePage);
  if (!cp || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
    return fail(ERROR_INVALID_PARAMETER);
  if (cp == CP_UTF8) {
    if (dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) return fail(ERROR_INVALID_FLAGS);
    if (lpDefaultChar || lpUsedDefaultChar) return fail(ERROR_INVALID_PARAMETER);
  } else if (dwFlags & ~kWcFlags) {
    return fail(ERROR_INVALID_FLAGS);
  }
  size_t n =
      cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  std::string text;
  bool usedDefault = false;
  bool strict = cp == CP_UTF8 && (dwFlags & WC_ERR_INVALID_CHARS);
  bool bestFit = !(dwFlags & WC_NO_BEST_FIT_CHARS);
  if (!toBytes(cp, std::u16string_view(lpWideCharStr, n), firstChar(cp, lpDefaultChar), strict, bestFit, text,
               usedDefault))
    return fail(ERROR_NO_UNICODE_TRANSLATION);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return deliver(text, lpMultiByteStr, cbMultiByte);
}

}  // extern "C"
