#include "machine/regfile.h"

#include "internal/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::u16string_view kHeader16 = u"Windows Registry Editor Version 5.00";
constexpr std::string_view kMachineRoot8 = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kCurrentUserRoot8 = "HKEY_CURRENT_USER";
constexpr std::string_view kUsersRoot8 = "HKEY_USERS";
constexpr std::u16string_view kMachineRoot = u"HKEY_LOCAL_MACHINE";
constexpr std::u16string_view kCurrentUserRoot = u"HKEY_CURRENT_USER";
constexpr std::u16string_view kClassesRoot = u"HKEY_CLASSES_ROOT";
constexpr std::u16string_view kUsersRoot = u"HKEY_USERS";
// The file's last line: a file cut anywhere lacks it.
constexpr std::string_view kEndMark = "; end of state";
// Hex lines wrap after this column, with "\" and two spaces on the next line.
constexpr size_t kWrapColumn = 76;

// ---- writing ----

bool isHighHalf(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool isLowHalf(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
bool isControl(char16_t ch) { return ch < 0x20 || ch == 0x7F; }

// Units a line cannot carry as they are: controls (a line feed would end the
// line) and halves of no pair (UTF-8 has no form for them).
bool needsEscape(std::u16string_view text, size_t i) {
  char16_t ch = text[i];
  if (isControl(ch)) return true;
  if (isHighHalf(ch)) return i + 1 >= text.size() || !isLowHalf(text[i + 1]);
  return isLowHalf(ch) && (i == 0 || !isHighHalf(text[i - 1]));
}

bool needsEscape(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (needsEscape(text, i)) return true;
  }
  return false;
}

// Text between quotes: \\ and \" as regedit writes them, and \uXXXX for a
// unit the line cannot carry, so every name reads back exactly.
std::string quoted(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t ch = text[i];
    if (needsEscape(text, i)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(ch));
      out += buf;
    } else if (ch == u'\\' || ch == u'"') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (isHighHalf(ch)) {
      sim::appendUtf8(out, 0x10000 + ((ch - 0xD800u) << 10) + (text[++i] - 0xDC00u));
    } else {
      sim::appendUtf8(out, ch);
    }
  }
  out += '"';
  return out;
}

// A key's name in a section line: as it is, or quoted when it holds a unit
// to escape or begins with a quote. Key names never hold a backslash.
std::string keyComponent(std::u16string_view name) {
  if ((!name.empty() && name.front() == u'"') || needsEscape(name)) return quoted(name);
  return sim::toUtf8(name);
}

// REG_SZ data that reads back identically from "text": one terminating NUL
// and no NUL before it.
bool isPlainText(const std::vector<BYTE>& data, std::u16string& text) {
  if (data.size() < 2 || data.size() % 2) return false;
  if (data[data.size() - 2] || data[data.size() - 1]) return false;
  text.assign(data.size() / 2 - 1, u'\0');
  std::memcpy(text.data(), data.data(), text.size() * 2);
  return text.find(u'\0') == std::u16string::npos;
}

std::string hexData(std::string line, const std::vector<BYTE>& data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    line += kDigits[data[i] >> 4];
    line += kDigits[data[i] & 15];
    if (i + 1 == data.size()) break;
    line += ',';
    if (line.size() > kWrapColumn) {
      out += line + "\\\n";
      line = "  ";
    }
  }
  return out + line;
}

std::string valueLine(const RegValue& value) {
  std::string line = value.name.empty() ? "@=" : quoted(value.name) + "=";
  std::u16string text;
  if (value.type == REG_SZ && isPlainText(value.data, text)) return line + quoted(text);
  if (value.type == REG_DWORD && value.data.size() == 4) {
    char buf[16];
    uint32_t v = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
    std::snprintf(buf, sizeof buf, "dword:%08x", v);
    return line + buf;
  }
  if (value.type == REG_BINARY) return hexData(line + "hex:", value.data);
  char buf[24];
  std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(value.type));
  return hexData(line + buf, value.data);
}

void writeSection(std::string& out, const std::string& path, const RegKey& key) {
  out += "[" + path + "]\n";
  for (const auto& value : key.values()) out += valueLine(value) + "\n";
  out += "\n";
}

// A hive's own section appears only when it holds values; every other key has
// one. The store keeps keys at most kMaxKeyDepth deep, which bounds the recursion.
void writeKey(std::string& out, const std::string& path, const RegKey& key, bool isHive) {
  if (!isHive || !key.values().empty()) writeSection(out, path, key);
  for (const auto& sub : key.subkeys()) writeKey(out, path + "\\" + keyComponent(sub->name()), *sub, false);
}

// ---- reading ----

struct Fault {
  size_t line;  // 0: the file as a whole
  std::string what;
};

bool isSpace(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r'; }

std::u16string_view trimmed(std::u16string_view text, bool leading) {
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  while (leading && !text.empty() && isSpace(text.front())) text.remove_prefix(1);
  return text;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The last line that is not blank is the end mark, starting its line: a file
// cut anywhere before it ends otherwise.
template <class Ch>
bool endsWithMark(std::basic_string_view<Ch> text) {
  while (!text.empty() && (isSpace(text.back()) || text.back() == Ch('\n'))) text.remove_suffix(1);
  if (text.size() < kEndMark.size()) return false;
  const size_t at = text.size() - kEndMark.size();
  auto tail = text.substr(at);
  return std::equal(tail.begin(), tail.end(), kEndMark.begin()) && (at == 0 || text[at - 1] == Ch('\n'));
}

template <class Ch>
void splitLines(std::basic_string_view<Ch> text, std::vector<std::basic_string_view<Ch>>& lines) {
  for (size_t start = 0;;) {
    size_t end = text.find(Ch('\n'), start);
    lines.push_back(text.substr(start, end == text.npos ? end : end - start));
    if (end == text.npos) return;
    start = end + 1;
  }
}

Fault cutShort() { return {0, "cut short: its last line is not \"" + std::string(kEndMark) + "\""}; }

// The file's lines as UTF-16, from UTF-16LE with a BOM or UTF-8.
bool decodeLines(std::string_view bytes, std::vector<std::u16string>& lines, Fault& fault) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    if (bytes.size() % 2) {
      fault = {0, "bad UTF-16 text"};
      return false;
    }
    std::u16string text((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                      static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
    }
    if (!endsWithMark(std::u16string_view(text))) {
      fault = cutShort();
      return false;
    }
    std::vector<std::u16string_view> views;
    splitLines(std::u16string_view(text), views);
    lines.assign(views.begin(), views.end());
    return true;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!endsWithMark(bytes)) {
    fault = cutShort();
    return false;
  }
  std::vector<std::string_view> views;
  splitLines(bytes, views);
  lines.reserve(views.size());
  for (std::string_view line : views) {
    lines.push_back(sim::toUtf16(line));
    if (sim::toUtf8(lines.back()) != line) {
      fault = {lines.size(), "bad UTF-8 text"};
      return false;
    }
  }
  return true;
}

int hexDigit(char16_t ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return -1;
}

// 1 to 8 hex digits.
bool parseHexNumber(std::u16string_view text, uint32_t& out) {
  if (text.empty() || text.size() > 8) return false;
  out = 0;
  for (char16_t ch : text) {
    int d = hexDigit(ch);
    if (d < 0) return false;
    out = out << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// "xx,xx,...": two digits a byte; nothing at all is no bytes.
bool parseHexBytes(std::u16string_view text, std::vector<BYTE>& out) {
  if (text.empty()) return true;
  for (size_t i = 0;; i += 3) {
    if (i + 2 > text.size()) return false;
    int hi = hexDigit(text[i]);
    int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<BYTE>(hi << 4 | lo));
    if (i + 2 == text.size()) return true;
    if (text[i + 2] != u',') return false;
  }
}

// The unit after "\u": exactly four hex digits.
bool parseUnit(std::u16string_view text, size_t& pos, char16_t& out) {
  uint32_t unit = 0;
  if (pos + 5 > text.size() || !parseHexNumber(text.substr(pos + 1, 4), unit)) return false;
  out = static_cast<char16_t>(unit);
  pos += 4;
  return true;
}

// A quoted text with the escapes \\, \" and \uXXXX; pos moves past the closing quote.
bool parseQuoted(std::u16string_view text, size_t& pos, std::u16string& out) {
  if (pos >= text.size() || text[pos] != u'"') return false;
  for (++pos; pos < text.size(); ++pos) {
    char16_t ch = text[pos];
    if (ch == u'"') {
      ++pos;
      return true;
    }
    if (ch == u'\\') {
      if (++pos >= text.size()) return false;
      if (text[pos] == u'u') {
        if (!parseUnit(text, pos, ch)) return false;
      } else if (text[pos] == u'\\' || text[pos] == u'"') {
        ch = text[pos];
      } else {
        return false;
      }
    }
    out += ch;
  }
  return false;
}

std::vector<BYTE> textData(std::u16string_view text) {
  std::vector<BYTE> out((text.size() + 1) * 2, 0);
  std::memcpy(out.data(), text.data(), text.size() * 2);
  return out;
}

class Reader {
 public:
  Reader(RegistryTree& tree, std::u16string_view currentUser) : m_tree(tree), m_user(currentUser) {}
  bool read(const std::vector<std::u16string>& lines, Fault& fault);

 private:
  bool section(std::u16string_view line, std::string& what);
  bool keyNames(std::u16string_view path, std::vector<std::u16string>& names, std::string& what);
  bool value(std::u16string_view line, std::string& what);
  std::shared_ptr<RegKey> hive(std::u16string_view name);

  RegistryTree& m_tree;
  std::u16string_view m_user;
  std::shared_ptr<RegKey> m_key;
};

std::shared_ptr<RegKey> Reader::hive(std::u16string_view name) {
  if (sim::equalsNoCase(name, kMachineRoot)) return m_tree.machine;
  if (sim::equalsNoCase(name, kCurrentUserRoot)) return m_tree.currentUser(m_user);
  if (sim::equalsNoCase(name, kClassesRoot)) return m_tree.classesRoot();
  if (sim::equalsNoCase(name, kUsersRoot)) return m_tree.users;
  return nullptr;
}

// The names after the root: each as it stands up to the next backslash, or
// quoted; a trailing backslash is accepted, an empty name is not.
bool Reader::keyNames(std::u16string_view path, std::vector<std::u16string>& names, std::string& what) {
  for (size_t pos = 0; pos < path.size();) {
    std::u16string name;
    if (path[pos] == u'"') {
      if (!parseQuoted(path, pos, name) || name.find(u'\\') != std::u16string::npos) return false;
      if (pos < path.size() && path[pos] != u'\\') return false;
    } else {
      size_t end = std::min(path.find(u'\\', pos), path.size());
      name = path.substr(pos, end - pos);
      pos = end;
    }
    if (name.empty()) return false;
    if (name.size() > kMaxKeyNameChars) {
      what = "key name longer than " + std::to_string(kMaxKeyNameChars) + " characters";
      return false;
    }
    names.push_back(std::move(name));
    ++pos;
  }
  return true;
}

bool Reader::section(std::u16string_view line, std::string& what) {
  what = "bad section line";
  if (line.size() < 3 || line.back() != u']' || line[1] == u'-') return false;
  std::u16string_view path = line.substr(1, line.size() - 2);
  size_t cut = path.find(u'\\');
  auto root = hive(path.substr(0, cut));
  if (!root) {
    what = "unknown root";
    return false;
  }
  std::vector<std::u16string> names;
  if (cut != std::u16string_view::npos) {
    std::u16string_view rest = path.substr(cut + 1);
    if (rest.empty() || !keyNames(rest, names, what)) return false;
  }
  if (root->depth() + static_cast<int>(names.size()) > kMaxKeyDepth) {
    what = "key deeper than " + std::to_string(kMaxKeyDepth) + " levels";
    return false;
  }
  for (const auto& name : names) root = root->subkey(name);
  m_key = root;
  return true;
}

bool Reader::value(std::u16string_view line, std::string& what) {
  what = "bad value line";
  std::u16string name;
  size_t pos = 0;
  if (line[0] == u'@') {
    pos = 1;
  } else if (!parseQuoted(line, pos, name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != u'=') return false;
  std::u16string_view data = line.substr(pos + 1);
  if (!m_key) {
    what = "value line outside a section";
    return false;
  }
  if (name.size() > kMaxValueNameChars) {
    what = "value name longer than " + std::to_string(kMaxValueNameChars) + " characters";
    return false;
  }
  if (startsWith(data, u"\"")) {
    std::u16string text;
    size_t at = 0;
    if (!parseQuoted(data, at, text) || at != data.size()) return false;
    m_key->setValue(name, REG_SZ, textData(text));
    return true;
  }
  if (startsWith(data, u"dword:")) {
    uint32_t v = 0;
    what = "bad dword";
    if (!parseHexNumber(data.substr(6), v)) return false;
    m_key->setValue(name, REG_DWORD, {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
    return true;
  }
  uint32_t type = REG_BINARY;
  if (startsWith(data, u"hex(")) {
    size_t close = data.find(u')');
    if (close == std::u16string_view::npos || !parseHexNumber(data.substr(4, close - 4), type)) return false;
    data.remove_prefix(close + 1);
  } else if (startsWith(data, u"hex")) {
    data.remove_prefix(3);
  } else {
    return false;
  }
  if (!startsWith(data, u":")) return false;
  std::vector<BYTE> bytes;
  what = "bad hex";
  if (!parseHexBytes(data.substr(1), bytes)) return false;
  m_key->setValue(name, type, std::move(bytes));
  return true;
}

// Raw controls never come from a save (names escape them); a tab is spacing.
bool hasControl(std::u16string_view line) {
  return std::any_of(line.begin(), line.end(), [](char16_t ch) { return ch != u'\t' && isControl(ch); });
}

bool Reader::read(const std::vector<std::u16string>& lines, Fault& fault) {
  if (lines.empty() || trimmed(lines[0], false) != kHeader16) {
    fault = {1, "wrong header"};
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    fault.line = i + 1;
    std::u16string_view line = trimmed(lines[i], false);
    if (hasControl(line)) {
      fault.what = "control character";
      return false;
    }
    if (trimmed(line, true).empty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      if (!section(line, fault.what)) return false;
      continue;
    }
    if (line[0] != u'"' && line[0] != u'@') {
      fault.what = "bad line";
      return false;
    }
    // A hex value goes on over lines that end with a backslash.
    std::u16string joined(line);
    while (!joined.empty() && joined.back() == u'\\') {
      joined.pop_back();
      if (++i >= lines.size()) {
        fault.what = "bad hex";
        return false;
      }
      std::u16string_view next = trimmed(lines[i], true);
      if (hasControl(next)) {
        fault = {i + 1, "control character"};
        return false;
      }
      joined += next;
    }
    if (!value(joined, fault.what)) return false;
  }
  return true;
}

}  // namespace

std::string writeRegFile(const RegistryTree& tree, std::u16string_view currentUser) {
  std::string out = std::string(kHeader) + "\n\n";
  writeKey(out, std::string(kMachineRoot8), *tree.machine, true);
  if (auto user = tree.users->findSubkey(currentUser)) writeKey(out, std::string(kCurrentUserRoot8), *user, true);
  if (!tree.users->values().empty()) writeSection(out, std::string(kUsersRoot8), *tree.users);
  for (const auto& sub : tree.users->subkeys()) {
    if (sim::equalsNoCase(sub->name(), currentUser)) continue;
    writeKey(out, std::string(kUsersRoot8) + "\\" + keyComponent(sub->name()), *sub, false);
  }
  return out + std::string(kEndMark) + "\n";
}

bool readRegFile(std::string_view bytes, const std::string& label, std::u16string_view currentUser,
                 RegistryTree& tree, std::string& error) {
  std::vector<std::u16string> lines;
  Fault fault{0, {}};
  RegistryTree parsed;
  Reader reader(parsed, currentUser);
  if (!decodeLines(bytes, lines, fault) || !reader.read(lines, fault)) {
    error = label + (fault.line ? ":" + std::to_string(fault.line) : std::string()) + ": " + fault.what;
    return false;
  }
  tree = std::move(parsed);
  return true;
}

}  // namespace platform
