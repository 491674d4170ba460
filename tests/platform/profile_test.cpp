#include <windows.h>

#include <sim/machine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fresh_machine.h"

using namespace std::string_literals;

namespace {

constexpr char kPath[] = "C:\\Windows\\kalp.ini";
constexpr char16_t kWidePath[] = u"C:\\Windows\\kalp.ini";

void writeFile(std::u16string_view winPath, const std::string& bytes) {
  std::filesystem::path host;
  ASSERT_TRUE(sim::Machine::current().toHostPath(winPath, host));
  std::ofstream(host, std::ios::binary) << bytes;
}

std::u16string widened(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A list in a buffer up to and including the two NULs that end it.
template <class Ch>
std::basic_string<Ch> listIn(const std::vector<Ch>& buffer, DWORD size) {
  for (DWORD i = 0; i + 1 < size; ++i)
    if (buffer[i] == Ch(0) && buffer[i + 1] == Ch(0)) return std::basic_string<Ch>(buffer.data(), i + 2);
  return std::basic_string<Ch>(buffer.data(), size);
}

std::string sectionA(const char* section, DWORD size, const char* path = kPath, DWORD* answer = nullptr) {
  std::vector<char> buffer(size + 4, 'X');
  DWORD n = GetPrivateProfileSectionA(section, buffer.data(), size, path);
  if (answer) *answer = n;
  return listIn(buffer, size);
}

std::u16string sectionW(const char16_t* section, DWORD size, DWORD* answer) {
  std::vector<char16_t> buffer(size + 4, u'X');
  *answer = GetPrivateProfileSectionW(section, buffer.data(), size, kWidePath);
  return listIn(buffer, size);
}

TEST(Profile, SectionTable) {
  FreshMachine machine;
  struct Case {
    const char* what;
    std::string file;
    const char* section;
    std::string lines;  // "l1\0l2\0"; the answer is its length
  } const kCases[] = {
      {"CR LF lines", "[Fonts]\r\na=1\r\nb=2\r\n", "Fonts", "a=1\0b=2\0"s},
      {"LF lines", "[Fonts]\na=1\nb=2\n", "Fonts", "a=1\0b=2\0"s},
      {"no line end at the end", "[S]\na=1", "S", "a=1\0"s},
      {"section name without case", "[FoNtS]\nA=1\n", "fONTs", "A=1\0"s},
      {"comments and blank lines", "[S]\n; note\n\n \t \na=1\n  ;indented\n", "S", "a=1\0"s},
      {"blanks around lines", "[S]\n \t a = 1 \t\r\n", "S", "a = 1\0"s},
      {"lines without '='", "[S]\nplain line\nk=v\n", "S", "plain line\0k=v\0"s},
      {"'=' inside a value", "[S]\na=b=c\n", "S", "a=b=c\0"s},
      {"ends at the next section", "[S]\na=1\n[T]\nb=2\n", "S", "a=1\0"s},
      {"a later section", "[S]\na=1\n  [T]\nb=2\n", "T", "b=2\0"s},
      {"indented header", "  [S]  \r\na=1\r\n", "S", "a=1\0"s},
      {"lines before any section", "a=0\n[S]\nb=1\n", "S", "b=1\0"s},
      {"missing section", "[S]\na=1\n", "X", ""},
      {"empty section", "[S]\n[T]\nb=2\n", "S", ""},
      {"only comments", "[S]\n;a=1\n", "S", ""},
      {"UTF-8 mark kept as bytes", "\xEF\xBB\xBF[S]\na=1\n[T]\nb=2\n", "S", ""},
  };
  for (const auto& c : kCases) {
    writeFile(kWidePath, c.file);
    DWORD answer = 0;
    std::string expected = c.lines + (c.lines.empty() ? "\0\0"s : "\0"s);
    EXPECT_EQ(expected, sectionA(c.section, 256, kPath, &answer)) << c.what;
    EXPECT_EQ(c.lines.size(), answer) << c.what;
    std::u16string section = widened(c.section);
    EXPECT_EQ(widened(expected), sectionW(section.c_str(), 256, &answer)) << c.what;
    EXPECT_EQ(c.lines.size(), answer) << c.what;
  }
}

TEST(Profile, SectionTooSmallIsCutWithTwoNuls) {
  FreshMachine machine;
  writeFile(kWidePath, "[S]\nabc=1\ndef=2\n");
  struct Case {
    DWORD size;
    DWORD answer;
    std::string buffer;
  } const kCases[] = {
      {13, 12, "abc=1\0def=2\0\0"s}, {12, 10, "abc=1\0def=\0\0"s}, {7, 5, "abc=1\0\0"s},
      {6, 4, "abc=\0\0"s},           {2, 0, "\0\0"s},
  };
  for (const auto& c : kCases) {
    std::vector<char> a(c.size + 4, 'X');
    EXPECT_EQ(c.answer, GetPrivateProfileSectionA("S", a.data(), c.size, kPath)) << c.size;
    EXPECT_EQ(c.buffer, std::string(a.data(), c.size)) << c.size;
    EXPECT_EQ('X', a[c.size]) << c.size;
    std::vector<char16_t> w(c.size + 4, u'X');
    EXPECT_EQ(c.answer, GetPrivateProfileSectionW(u"S", w.data(), c.size, kWidePath)) << c.size;
    EXPECT_EQ(widened(c.buffer), std::u16string(w.data(), c.size)) << c.size;
  }
}

TEST(Profile, MissingFileAnswersEmpty) {
  FreshMachine machine;
  SetLastError(0);
  DWORD answer = 1;
  EXPECT_EQ("\0\0"s, sectionA("S", 16, "C:\\Windows\\none.ini", &answer));
  EXPECT_EQ(0u, answer);
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(Profile, NameWithoutFolderIsInTheWindowsDirectory) {
  FreshMachine machine;
  writeFile(kWidePath, "[S]\na=1\n");
  EXPECT_EQ("a=1\0\0"s, sectionA("S", 16, "kalp.ini"));
  EXPECT_EQ("a=1\0\0"s, sectionA("S", 16, "KALP.INI"));
  std::vector<char16_t> w(16);
  EXPECT_EQ(4u, GetPrivateProfileSectionW(u"S", w.data(), 16, u"kalp.ini"));
}

TEST(Profile, AnsiTextKeepsItsBytesAndConvertsForW) {
  FreshMachine machine;  // code page 932
  // [日本] ア=一, and a section named ア whose trail byte is 'A'.
  writeFile(kWidePath, "[\x93\xfa\x96\x7b]\r\n\x83\x41=\x88\xea\r\n[\x83\x41]\r\nk=v\r\n");
  EXPECT_EQ("\x83\x41=\x88\xea\0\0"s, sectionA("\x93\xfa\x96\x7b", 32));
  DWORD answer = 0;
  EXPECT_EQ(u"ア=一\0\0"s, sectionW(u"日本", 32, &answer));
  EXPECT_EQ(4u, answer);
  EXPECT_EQ("k=v\0\0"s, sectionA("\x83\x41", 32));
  // ヂ is 83 61: its trail byte is 'a' but it is another character.
  EXPECT_EQ("\0\0"s, sectionA("\x83\x61", 32));
}

TEST(Profile, Utf16FileWithMark) {
  FreshMachine machine;
  std::u16string text = u"[S]\r\n名=値\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t ch : text) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  writeFile(kWidePath, bytes);
  DWORD answer = 0;
  EXPECT_EQ(u"名=値\0\0"s, sectionW(u"s", 32, &answer));
  EXPECT_EQ(4u, answer);
}

TEST(Profile, StringTable) {
  FreshMachine machine;
  writeFile(kWidePath,
            "[Main]\nName = Kalp Printer \nQuoted=\"  spaced  \"\nSingle='x'\nEmpty=\nFlag\n"
            "[Other]\nName=other\n");
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* defaultText;
    DWORD size;
    std::string expected;  // the answer is its length
  } const kCases[] = {
      {"value trimmed", "Main", "Name", "d", 64, "Kalp Printer"},
      {"names without case", "MAIN", "name", "d", 64, "Kalp Printer"},
      {"quotes dropped", "Main", "Quoted", "d", 64, "  spaced  "},
      {"single quotes dropped", "Main", "Single", "d", 64, "x"},
      {"empty value", "Main", "Empty", "d", 64, ""},
      {"line without '='", "Main", "Flag", "d", 64, ""},
      {"other section", "Other", "Name", "d", 64, "other"},
      {"missing key: default", "Main", "None", "dflt", 64, "dflt"},
      {"default's trailing blanks", "Main", "None", "dflt \t ", 64, "dflt"},
      {"NULL default", "Main", "None", nullptr, 64, ""},
      {"missing section: default", "None", "Name", "dflt", 64, "dflt"},
      {"value cut", "Main", "Name", "d", 5, "Kalp"},
      {"default cut", "Main", "None", "default", 4, "def"},
  };
  for (const auto& c : kCases) {
    std::vector<char> a(c.size + 4, 'X');
    DWORD n = GetPrivateProfileStringA(c.section, c.key, c.defaultText, a.data(), c.size, kPath);
    EXPECT_EQ(c.expected.size(), n) << c.what;
    EXPECT_EQ(c.expected, std::string(a.data())) << c.what;
    std::vector<char16_t> w(c.size + 4, u'X');
    std::u16string section = widened(c.section), key = widened(c.key);
    std::u16string defaultText = c.defaultText ? widened(c.defaultText) : u"";
    n = GetPrivateProfileStringW(section.c_str(), key.c_str(), c.defaultText ? defaultText.c_str() : nullptr,
                                 w.data(), c.size, kWidePath);
    EXPECT_EQ(c.expected.size(), n) << c.what;
    EXPECT_EQ(widened(c.expected), std::u16string(w.data())) << c.what;
  }
}

TEST(Profile, StringListsKeysAndSections) {
  FreshMachine machine;
  writeFile(kWidePath, "[Main]\nName = a\n; c=1\nFlag\n[Other]\nx=1\n");
  std::vector<char> a(64, 'X');
  EXPECT_EQ(10u, GetPrivateProfileStringA("main", nullptr, "d", a.data(), 64, kPath));
  EXPECT_EQ("Name\0Flag\0\0"s, std::string(a.data(), 11));
  EXPECT_EQ(11u, GetPrivateProfileStringA(nullptr, nullptr, "d", a.data(), 64, kPath));
  EXPECT_EQ("Main\0Other\0\0"s, std::string(a.data(), 12));
  EXPECT_EQ(4u, GetPrivateProfileStringA(nullptr, nullptr, "d", a.data(), 6, kPath));
  EXPECT_EQ("Main\0\0"s, std::string(a.data(), 6));
  std::vector<char16_t> w(64, u'X');
  EXPECT_EQ(10u, GetPrivateProfileStringW(u"MAIN", nullptr, u"d", w.data(), 64, kWidePath));
  EXPECT_EQ(u"Name\0Flag\0\0"s, std::u16string(w.data(), 11));
}

TEST(Profile, StringOfMissingFileIsTheDefault) {
  FreshMachine machine;
  SetLastError(0);
  char buffer[16];
  EXPECT_EQ(4u, GetPrivateProfileStringA("S", "k", "dflt", buffer, 16, "C:\\nowhere\\none.ini"));
  EXPECT_STREQ("dflt", buffer);
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(Profile, IntTable) {
  FreshMachine machine;
  writeFile(kWidePath, "[S]\nplain=10\nblanks=  42  \ntail=55zz\nhex=0x1F\nneg=-3\nword=abc\nempty=\n");
  struct Case {
    const char* key;
    UINT expected;
  } const kCases[] = {
      {"plain", 10},     {"blanks", 42}, {"tail", 55},    {"hex", 31},     {"neg", static_cast<UINT>(-3)},
      {"word", 0},       {"empty", 77},  {"missing", 77}, {"PLAIN", 10},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, GetPrivateProfileIntA("s", c.key, 77, kPath)) << c.key;
    std::u16string key = widened(c.key);
    EXPECT_EQ(c.expected, GetPrivateProfileIntW(u"S", key.c_str(), 77, kWidePath)) << c.key;
  }
  EXPECT_EQ(5u, GetPrivateProfileIntA("S", "plain", 5, "C:\\Windows\\none.ini"));
}

}  // namespace
