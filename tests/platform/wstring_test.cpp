#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"

using namespace std::string_literals;

namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(WstringTest, CopyLengthAndConcatenate) {
  FreshMachine machine;
  WCHAR buf[16];
  EXPECT_EQ(wcscpy(buf, u"ab"), buf);
  EXPECT_EQ(wcscat(buf, u"cd"), buf);
  EXPECT_EQ(wcslen(buf), 4u);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  WCHAR pad[6];
  std::fill(std::begin(pad), std::end(pad), u'#');
  wcsncpy(pad, u"xy", 5);
  EXPECT_EQ(std::u16string(pad, 6), std::u16string(u"xy\0\0\0#", 6));
  wcsncpy(pad, u"abcdef", 3);
  EXPECT_EQ(std::u16string(pad, 4), u"abc\0"s);
}

TEST(WstringTest, Compare) {
  FreshMachine machine;
  struct Case {
    const WCHAR* a;
    const WCHAR* b;
    size_t n;
    int cmp, ncmp, icmp, nicmp;
  };
  const Case kCases[] = {
      {u"abc", u"abc", 3, 0, 0, 0, 0},       {u"abc", u"abd", 2, -1, 0, -1, 0}, {u"ABC", u"abc", 3, -1, -1, 0, 0},
      {u"ab", u"abc", 5, -1, -1, -1, -1},    {u"b", u"A", 1, 1, 1, 1, 1},       {u"_", u"A", 1, 1, 1, -1, -1},
      {u"\u00e9", u"\u00c9", 1, 1, 1, 1, 1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.cmp);
    EXPECT_EQ(sign(wcsncmp(c.a, c.b, c.n)), c.ncmp);
    EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.icmp);
    EXPECT_EQ(sign(_wcsnicmp(c.a, c.b, c.n)), c.nicmp);
  }
  EXPECT_EQ(_stricmp("Letter", "LETTER"), 0);
  EXPECT_LT(_stricmp("_", "A"), 0);
  EXPECT_EQ(_strnicmp("A4xx", "a4yy", 2), 0);
  EXPECT_NE(_strnicmp("A4xx", "a4yy", 3), 0);
}

TEST(WstringTest, Search) {
  FreshMachine machine;
  const WCHAR* text = u"a\\b\\c.ps";
  EXPECT_EQ(wcschr(text, u'\\'), text + 1);
  EXPECT_EQ(wcsrchr(text, u'\\'), text + 3);
  EXPECT_EQ(wcschr(text, u'z'), nullptr);
  EXPECT_EQ(wcschr(text, u'\0'), text + 8);
  EXPECT_EQ(wcsstr(text, u"c.p"), text + 4);
  EXPECT_EQ(wcsstr(text, u""), text);
  EXPECT_EQ(wcsstr(text, u"cx"), nullptr);
}

TEST(WstringTest, NumbersAndCase) {
  FreshMachine machine;
  struct Case {
    const WCHAR* text;
    long value;
  };
  const Case kCases[] = {{u"42", 42},
                         {u"  -17x", -17},
                         {u"+8", 8},
                         {u"abc", 0},
                         {u"99999999999", 2147483647},
                         {u"-99999999999", -2147483647 - 1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(_wtol(c.text), c.value);
    EXPECT_EQ(_wtoi(c.text), static_cast<int>(c.value));
  }
  WCHAR w[] = u"Tray \u00e9a1";
  EXPECT_EQ(std::u16string(_wcsupr(w)), u"TRAY \u00e9A1");
  EXPECT_EQ(std::u16string(_wcslwr(w)), u"tray \u00e9a1");
  char n[] = "a4 Paper";
  EXPECT_STREQ(_strupr(n), "A4 PAPER");
}

TEST(WstringTest, SplitPath) {
  FreshMachine machine;
  struct Case {
    const WCHAR* path;
    std::u16string drive, dir, fname, ext;
  };
  const Case kCases[] = {
      {u"C:\\Windows\\System32\\kalp.dll", u"C:", u"\\Windows\\System32\\", u"kalp", u".dll"},
      {u"C:/data/file.tar.gz", u"C:", u"/data/", u"file.tar", u".gz"},
      {u"name", u"", u"", u"name", u""},
      {u"dir\\", u"", u"dir\\", u"", u""},
      {u"D:x.y", u"D:", u"", u"x", u".y"},
      {u"a.b\\c", u"", u"a.b\\", u"c", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const auto& c : kCases) {
    WCHAR drive[3], dir[256], fname[256], ext[256];
    _wsplitpath(c.path, drive, dir, fname, ext);
    EXPECT_EQ(std::u16string(drive), c.drive);
    EXPECT_EQ(std::u16string(dir), c.dir);
    EXPECT_EQ(std::u16string(fname), c.fname);
    EXPECT_EQ(std::u16string(ext), c.ext);
  }
  WCHAR ext[8];
  _wsplitpath(u"C:\\a\\b.txt", nullptr, nullptr, nullptr, ext);
  EXPECT_EQ(std::u16string(ext), u".txt");
  char dir[256], fname[256];
  _splitpath("C:\\a\\b.txt", nullptr, dir, fname, nullptr);
  EXPECT_STREQ(dir, "\\a\\");
  EXPECT_STREQ(fname, "b");
}

TEST(WstringTest, ScanNumbersAndText) {
  FreshMachine machine;
  int d = 0;
  unsigned u = 0, x = 0;
  float f = 0;
  double lf = 0;
  WCHAR s[16] = {};
  WCHAR c = 0;
  EXPECT_EQ(swscanf(u" -12 34 ff 1.5 2.25 word Z", u"%d %u %x %f %lf %s %c", &d, &u, &x, &f, &lf, s, &c), 7);
  EXPECT_EQ(d, -12);
  EXPECT_EQ(u, 34u);
  EXPECT_EQ(x, 255u);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_DOUBLE_EQ(lf, 2.25);
  EXPECT_EQ(std::u16string(s), u"word");
  EXPECT_EQ(c, u'Z');
}

TEST(WstringTest, ScanLiteralsAndFailures) {
  FreshMachine machine;
  struct Case {
    const WCHAR* input;
    const WCHAR* format;
    int ret;
    int a, b;
  };
  const Case kCases[] = {
      {u"210x297", u"%dx%d", 2, 210, 297},
      {u"210 x 297", u"%d x %d", 2, 210, 297},
      {u"210-297", u"%dx%d", 1, 210, -1},
      {u"abc", u"%d", 0, -1, -1},
      {u"", u"%d", -1, -1, -1},
      {u"   ", u"%d", -1, -1, -1},
      {u"7", u"%d %d", 1, 7, -1},
      {u"12345", u"%3d%d", 2, 123, 45},
      {u"v=5", u"v=%d", 1, 5, -1},
  };
  for (const auto& c : kCases) {
    int a = -1, b = -1;
    EXPECT_EQ(swscanf(c.input, c.format, &a, &b), c.ret) << static_cast<int>(c.input[0]);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
  int skipped = -1, kept = -1;
  EXPECT_EQ(swscanf(u"1 2", u"%*d %d", &kept, &skipped), 1);
  EXPECT_EQ(kept, 2);
  short h = 0;
  long long ll = 0;
  EXPECT_EQ(swscanf(u"7 12345678901", u"%hd %I64d", &h, &ll), 2);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(ll, 12345678901LL);
}

}  // namespace
