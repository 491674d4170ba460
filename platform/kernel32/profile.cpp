#include <windows.h>

#include "machine/machine.h"
#include "internal/text.h"

#include "internal/ansi.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class Ch>
using Text = std::basic_string<Ch>;
template <class Ch>
using View = std::basic_string_view<Ch>;

constexpr char16_t kDefaultFile[] = u"win.ini";

template <class Ch>
struct Section {
  View<Ch> name;
  std::vector<View<Ch>> lines;  // trimmed, neither blank nor comments
};

// The parsed file; the views point into text.
template <class Ch>
struct Ini {
  Text<Ch> text;
  std::vector<Section<Ch>> sections;
};

bool hasFolder(std::u16string_view path) { return path.find_first_of(u"\\/:") != std::u16string_view::npos; }

std::optional<std::string> readFileBytes(std::u16string_view winPath) {
  sim::Machine& machine = sim::Machine::current();
  std::u16string full = hasFolder(winPath) ? std::u16string(winPath) : machine.windowsDir() + std::u16string(winPath);
  std::filesystem::path host;
  std::error_code ec;
  if (!machine.toHostPath(full, host) || !std::filesystem::is_regular_file(host, ec)) return std::nullopt;
  std::ifstream in(host, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16LE text after its byte order mark, if the file has one.
std::optional<std::u16string> utf16Content(const std::string& bytes) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
    return std::nullopt;
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return text;
}

void decode(const std::string& bytes, std::string& out) {
  auto wide = utf16Content(bytes);
  out = wide ? platform::wideToAnsi(*wide) : bytes;
}

void decode(const std::string& bytes, std::u16string& out) {
  auto wide = utf16Content(bytes);
  out = wide ? std::move(*wide) : platform::ansiToWide(std::string_view(bytes));
}

template <class Ch>
bool isBlank(Ch ch) {
  return ch == Ch(' ') || ch == Ch('\t');
}

template <class Ch>
View<Ch> trimmed(View<Ch> s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

template <class Ch>
void addLine(Ini<Ch>& ini, View<Ch> raw) {
  if (!raw.empty() && raw.back() == Ch('\r')) raw.remove_suffix(1);
  View<Ch> line = trimmed(raw);
  if (line.empty() || line.front() == Ch(';')) return;
  if (line.front() == Ch('[')) {
    View<Ch> name = line.substr(1);
    name = name.substr(0, name.find(Ch(']')));
    ini.sections.push_back({trimmed(name), {}});
    return;
  }
  // Lines before the first section belong to none.
  if (!ini.sections.empty()) ini.sections.back().lines.push_back(line);
}

// False when the file is missing (last error set).
template <class Ch>
bool loadIni(const Ch* fileName, Ini<Ch>& ini) {
  std::u16string path;
  if constexpr (sizeof(Ch) == 1)
    path = platform::ansiToWide(fileName);
  else if (fileName)
    path = fileName;
  if (!fileName) path = kDefaultFile;
  auto bytes = readFileBytes(path);
  if (!bytes) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  decode(*bytes, ini.text);
  View<Ch> rest(ini.text);
  while (!rest.empty()) {
    size_t end = rest.find(Ch('\n'));
    addLine(ini, rest.substr(0, end));
    rest.remove_prefix(end == View<Ch>::npos ? rest.size() : end + 1);
  }
  return true;
}

bool sameName(std::u16string_view a, std::u16string_view b) { return sim::equalsNoCase(a, b); }
// ANSI names compare as the characters they encode, so that trail bytes of
// double-byte characters are not case-folded.
bool sameName(std::string_view a, std::string_view b) {
  return sim::equalsNoCase(platform::ansiToWide(a), platform::ansiToWide(b));
}

template <class Ch>
const Section<Ch>* findSection(const Ini<Ch>& ini, const Ch* name) {
  if (!name) return nullptr;
  View<Ch> wanted = trimmed(View<Ch>(name));
  for (const auto& section : ini.sections)
    if (sameName(section.name, wanted)) return &section;
  return nullptr;
}

template <class Ch>
View<Ch> keyOf(View<Ch> line) {
  return trimmed(line.substr(0, line.find(Ch('='))));
}

template <class Ch>
View<Ch> valueOf(View<Ch> line) {
  size_t eq = line.find(Ch('='));
  if (eq == View<Ch>::npos) return {};
  View<Ch> value = trimmed(line.substr(eq + 1));
  if (value.size() >= 2 && value.front() == value.back() && (value.front() == Ch('"') || value.front() == Ch('\'')))
    value = value.substr(1, value.size() - 2);
  return value;
}

template <class Ch>
std::optional<View<Ch>> findValue(const Section<Ch>& section, const Ch* key) {
  View<Ch> wanted = trimmed(View<Ch>(key));
  for (View<Ch> line : section.lines)
    if (sameName(keyOf(line), wanted)) return valueOf(line);
  return std::nullopt;
}

// "a\0b\0\0", cut where the buffer ends and then closed with two NULs.
template <class Ch>
DWORD writeList(const std::vector<View<Ch>>& items, Ch* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  Text<Ch> all;
  for (View<Ch> item : items) {
    all.append(item);
    all.push_back(Ch(0));
  }
  if (all.size() + 1 <= size) {
    std::copy(all.begin(), all.end(), buffer);
    buffer[all.size()] = Ch(0);
    if (all.empty() && size >= 2) buffer[1] = Ch(0);
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    buffer[0] = Ch(0);
    return 0;
  }
  std::copy_n(all.begin(), size - 2, buffer);
  buffer[size - 2] = Ch(0);
  buffer[size - 1] = Ch(0);
  return size - 2;
}

template <class Ch>
DWORD writeString(View<Ch> text, Ch* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  size_t count = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = Ch(0);
  return static_cast<DWORD>(count);
}

template <class Ch>
DWORD getSection(const Ch* section, Ch* buffer, DWORD size, const Ch* fileName) {
  Ini<Ch> ini;
  const Section<Ch>* found = loadIni(fileName, ini) ? findSection(ini, section) : nullptr;
  return writeList(found ? found->lines : std::vector<View<Ch>>{}, buffer, size);
}

template <class Ch>
std::vector<View<Ch>> namesOf(const Ini<Ch>& ini, const Ch* section) {
  std::vector<View<Ch>> names;
  if (!section) {
    for (const auto& s : ini.sections) names.push_back(s.name);
  } else if (const Section<Ch>* found = findSection(ini, section)) {
    for (View<Ch> line : found->lines) names.push_back(keyOf(line));
  }
  return names;
}

template <class Ch>
DWORD getString(const Ch* section, const Ch* key, const Ch* defaultText, Ch* buffer, DWORD size,
                const Ch* fileName) {
  Ini<Ch> ini;
  bool loaded = loadIni(fileName, ini);
  if (!section || !key) return writeList(loaded ? namesOf(ini, section) : std::vector<View<Ch>>{}, buffer, size);
  const Section<Ch>* found = loaded ? findSection(ini, section) : nullptr;
  if (auto value = found ? findValue(*found, key) : std::nullopt) return writeString(*value, buffer, size);
  View<Ch> fallback = defaultText ? View<Ch>(defaultText) : View<Ch>();
  while (!fallback.empty() && isBlank(fallback.back())) fallback.remove_suffix(1);
  return writeString(fallback, buffer, size);
}

template <class Ch>
int digitValue(Ch ch, unsigned base) {
  unsigned c = static_cast<unsigned>(ch);
  unsigned v = 99;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? static_cast<int>(v) : -1;
}

template <class Ch>
UINT leadingNumber(View<Ch> text) {
  bool negative = false;
  if (!text.empty() && (text.front() == Ch('-') || text.front() == Ch('+'))) {
    negative = text.front() == Ch('-');
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (text.size() > 2 && text[0] == Ch('0') && (text[1] == Ch('x') || text[1] == Ch('X'))) {
    base = 16;
    text.remove_prefix(2);
  }
  UINT value = 0;
  for (Ch ch : text) {
    int digit = digitValue(ch, base);
    if (digit < 0) break;
    value = value * base + static_cast<UINT>(digit);
  }
  return negative ? 0u - value : value;
}

template <class Ch>
UINT getInt(const Ch* section, const Ch* key, INT defaultValue, const Ch* fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  Ini<Ch> ini;
  const Section<Ch>* found = loadIni(fileName, ini) ? findSection(ini, section) : nullptr;
  auto value = found ? findValue(*found, key) : std::nullopt;
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  return leadingNumber(*value);
}

}  // namespace

extern "C" {

DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  return getSection(lpAppName, lpReturnedString, nSize, lpFileName);
}

DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  return getSection(lpAppName, lpReturnedString, nSize, lpFileName);
}

DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                      LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  return getString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName);
}

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName) {
  return getString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName);
}

UINT WINAPI GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  return getInt(lpAppName, lpKeyName, nDefault, lpFileName);
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  return getInt(lpAppName, lpKeyName, nDefault, lpFileName);
}

}  // extern "C"
