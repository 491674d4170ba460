#include <locale.h>
#include <windows.h>

#include <map>
#include <string>

#include "kernel32/codepage.h"
#include "machine/machine.h"

namespace {

namespace cp = platform::codepage;

// The runtime's locale, per machine: 0 is the "C" locale (ASCII only).
struct RuntimeLocale {
  unsigned codePage = 0;
  std::map<int, std::u16string> names;
};

RuntimeLocale& state() { return sim::Machine::current().part<RuntimeLocale>(); }

constexpr size_t kError = static_cast<size_t>(-1);

bool knownCategory(int category) {
  switch (category) {
    case LC_ALL:
    case LC_CTYPE:
    case LC_NUMERIC:
    case LC_TIME:
    case LC_COLLATE:
    case LC_MONETARY:
    case LC_MESSAGES: return true;
    default: return false;
  }
}

std::u16string nameFor(unsigned codePage) {
  std::u16string name = codePage == 932 ? u"Japanese_Japan." : u"English_United States.";
  for (char c : std::to_string(codePage)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// The code page a locale name asks for: 0 for "C", kError when unknown.
unsigned pageOf(std::u16string_view name) {
  if (name == u"C") return 0;
  if (name.empty() || name == u".ACP") return cp::resolve(CP_ACP);
  if (name == u".OCP") return cp::resolve(CP_OEMCP);
  size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || dot + 1 == name.size()) return static_cast<unsigned>(kError);
  unsigned page = 0;
  for (char16_t c : name.substr(dot + 1)) {
    if (c < u'0' || c > u'9' || page > 100000) return static_cast<unsigned>(kError);
    page = page * 10 + (c - u'0');
  }
  return cp::resolve(page) == page && page != 0 ? page : static_cast<unsigned>(kError);
}

std::u16string& nameSlot(RuntimeLocale& s, int category) {
  int key = category == LC_ALL ? LC_CTYPE : category;
  auto& slot = s.names[key];
  if (slot.empty()) slot.push_back(u'C');
  return slot;
}

bool narrowToWide(std::string_view bytes, unsigned codePage, std::u16string& out) {
  if (codePage != 0) return cp::toWide(codePage, bytes, true, out);
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    out += static_cast<char16_t>(c);
  }
  return true;
}

bool wideToNarrow(std::u16string_view wide, unsigned codePage, std::string& out) {
  bool used = false;
  if (codePage != 0) return cp::toBytes(codePage, wide, {}, true, true, out, used);
  for (char16_t c : wide) {
    if (c >= 0x80) return false;
    out += static_cast<char>(c);
  }
  return true;
}

}  // namespace

extern "C" {

WCHAR* _wsetlocale(int category, const WCHAR* locale) {
  if (!knownCategory(category)) return nullptr;
  RuntimeLocale& s = state();
  if (!locale) return nameSlot(s, category).data();
  std::u16string_view asked(locale);
  unsigned page = pageOf(asked);
  if (page == static_cast<unsigned>(kError)) return nullptr;
  std::u16string name =
      page == 0 ? std::u16string(u"C") : (asked.find(u'_') != asked.npos ? std::u16string(asked) : nameFor(page));
  if (category == LC_ALL) {
    for (int c : {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES}) nameSlot(s, c) = name;
  }
  if (category == LC_ALL || category == LC_CTYPE) s.codePage = page;
  std::u16string& slot = nameSlot(s, category);
  slot = name;
  return slot.data();
}

size_t _crt_mbstowcs(WCHAR* dest, const char* src, size_t count) {
  if (!src) return kError;
  std::u16string wide;
  if (!narrowToWide(src, state().codePage, wide)) return kError;
  if (!dest) return wide.size();
  size_t n = wide.size() < count ? wide.size() : count;
  std::char_traits<WCHAR>::copy(dest, wide.data(), n);
  if (n < count) dest[n] = 0;
  return n;
}

size_t _crt_wcstombs(char* dest, const WCHAR* src, size_t count) {
  if (!src) return kError;
  unsigned page = state().codePage;
  std::string bytes;
  if (!wideToNarrow(src, page, bytes)) return kError;
  if (!dest) return bytes.size();
  // Whole characters only: a double-byte character that does not fit stays out.
  size_t n = 0;
  while (n < bytes.size()) {
    size_t len = page ? cp::charLength(page, bytes, n) : 1;
    if (n + len > count) break;
    n += len;
  }
  bytes.copy(dest, n);
  if (n < count) dest[n] = 0;
  return n;
}

}  // extern "C"
