// The machine's saved state: the registry through registry.reg and back,
// every name exactly, and damaged lines refused whole with the file and line named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sim/spooler.h>
#include <sim/state.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <sstream>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "regstate_support.h"
#include "test_printer.h"

namespace fs = std::filesystem;
using namespace regstate;

namespace {

void fillEveryType() {
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Types");
  std::vector<BYTE> longBlob(200);
  for (size_t i = 0; i < longBlob.size(); ++i) longBlob[i] = static_cast<BYTE>(i * 7);
  setValue(key, u"Text", REG_SZ, bytesOf(std::u16string_view(u"C:\\Path \"quoted\"\0", 17)));
  setValue(key, u"Unterminated", REG_SZ, bytesOf(u"abc"));
  setValue(key, u"Odd", REG_SZ, {'a', 0, 'b'});
  setValue(key, u"NoData", REG_SZ, {});
  setValue(key, u"TwoLines", REG_SZ, bytesOf(std::u16string_view(u"a\r\nb\0", 5)));
  setValue(key, u"Expand", REG_EXPAND_SZ, bytesOf(std::u16string_view(u"%TEMP%\\x\0", 9)));
  setValue(key, u"Blob", REG_BINARY, longBlob);
  setValue(key, u"EmptyBlob", REG_BINARY, {});
  setValue(key, u"Count", REG_DWORD, {10, 0, 0, 0});
  setValue(key, u"ShortDword", REG_DWORD, {1, 2});
  setValue(key, u"BigEndian", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1});
  setValue(key, u"List", REG_MULTI_SZ, bytesOf(std::u16string_view(u"one\0two\0\0", 9)));
  setValue(key, u"Large", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8});
  setValue(key, u"Nothing", REG_NONE, {});
  setValue(key, u"Custom", 0x20001, {0xAB});
  setValue(key, u"", REG_SZ, bytesOf(std::u16string_view(u"default\0", 8)));
  setValue(key, u"設定\\\"名前\"", REG_SZ, bytesOf(std::u16string_view(u"日本語の値\0", 6)));
  RegCloseKey(key);
  RegCloseKey(createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Zeta\\EmptyLeaf"));
  RegCloseKey(createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Alpha"));
  RegCloseKey(createKey(HKEY_LOCAL_MACHINE, u"Software\\印刷"));
  key = createKey(HKEY_CURRENT_USER, u"Software\\Kalp");
  setValue(key, u"Mine", REG_DWORD, {1, 0, 0, 0});
  RegCloseKey(key);
  key = createKey(HKEY_USERS, u"tanaka\\Software");
  setValue(key, u"Theirs", REG_DWORD, {2, 0, 0, 0});
  RegCloseKey(key);
}

TEST(RegStateTest, SaveAndLoadKeepEveryValueExactly) {
  StateFolder folder;
  std::vector<std::string> before;
  {
    FreshMachine machine;
    fillEveryType();
    before = dumpAll();
    std::string error;
    ASSERT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  }
  expectLoadedAsSaved(folder.path, before);
}

TEST(RegStateTest, SavedFileReadsAsARegFile) {
  FreshMachine machine;
  StateFolder folder;
  fillEveryType();
  std::string error;
  ASSERT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  std::string text = folder.read();
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n\n", 0), 0u);
  const char* kLines[] = {
      "[HKEY_LOCAL_MACHINE\\Software\\Kalp\\Types]\n",
      "\n\"Text\"=\"C:\\\\Path \\\"quoted\\\"\"\n",
      "\n\"Unterminated\"=hex(1):61,00,62,00,63,00\n",
      "\n\"Count\"=dword:0000000a\n",
      "\n\"ShortDword\"=hex(4):01,02\n",
      "\n\"EmptyBlob\"=hex:\n",
      "\n\"Large\"=hex(b):01,02,03,04,05,06,07,08\n",
      "\n\"Custom\"=hex(20001):ab\n",
      "\n@=\"default\"\n",
      "\n\"設定\\\\\\\"名前\\\"\"=\"日本語の値\"\n",
      "\n[HKEY_CURRENT_USER\\Software\\Kalp]\n\"Mine\"=dword:00000001\n",
      "\n[HKEY_USERS\\tanaka\\Software]\n",
      "\n[HKEY_LOCAL_MACHINE\\Software\\Kalp\\Zeta\\EmptyLeaf]\n\n",
  };
  for (const char* line : kLines) EXPECT_THAT(text, testing::HasSubstr(line));
  EXPECT_THAT(text, testing::EndsWith(std::string("\n\n") + kEndMark));
  // Long hex data wraps with a backslash, no line longer than 80 characters.
  EXPECT_THAT(text, testing::HasSubstr(",\\\n  "));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(RegStateTest, EveryNameThePlatformTakesComesBack) {
  const std::u16string kKeyNames[] = {
      u"line\nfeed", u"\"quoted", u"[bracket]", u"ends]", u"tab\there", u"a\"b", u"trailing ", u"@", u";semi",
      u"lone\xD800half", u"\xDC00" u"first", u"pair\U0001F5A8", u"\x7f\x01", std::u16string(255, u'k'),
  };
  const std::u16string kValueNames[] = {
      u"line\nfeed", u"\"", u"[x]", u"back\\slash", u"lone\xDC00", u"\r\x7f", u"=eq", std::u16string(16383, u'v'),
  };
  StateFolder folder;
  std::vector<std::string> before;
  {
    FreshMachine machine;
    for (const auto& keyName : kKeyNames) {
      HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Names\\" + keyName);
      for (const auto& valueName : kValueNames) {
        setValue(key, valueName, REG_SZ, bytesOf(std::u16string(u"text\n\"\xD801\0", 8)));
      }
      RegCloseKey(key);
    }
    TestPrinter named{
        {.name = u"Front\nDesk \"A\" [2]", .driver = u"Names PS", .dataFile = u"NAMES.PPD", .open = false}};
    before = dumpAll();
    std::string error;
    ASSERT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  }
  expectLoadedAsSaved(folder.path, before);
  HANDLE printer = nullptr;
  std::u16string printerName = u"Front\nDesk \"A\" [2]";
  EXPECT_TRUE(OpenPrinterW(printerName.data(), &printer, nullptr));
  ClosePrinter(printer);
}

std::string toUtf16LeWithBom(const std::string& utf8) {
  std::u16string wide = sim::toUtf16(utf8);
  std::string out = "\xFF\xFE";
  for (char16_t ch : wide) {
    out += static_cast<char>(ch & 0xFF);
    out += static_cast<char>(ch >> 8);
  }
  return out;
}

TEST(RegStateTest, LoadAcceptsUtf16AndUtf8WithOrWithoutBom) {
  const std::string kText =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "; a comment\r\n"
      "[HKEY_CLASSES_ROOT\\CLSID\\{1}\\]\r\n"
      "@=\"印刷\"\r\n"
      "\"Blob\"=hex:01,02,\\\r\n"
      "  03\r\n"
      "; end of state\r\n";
  const std::string kFiles[] = {kText, "\xEF\xBB\xBF" + kText, toUtf16LeWithBom(kText)};
  for (const auto& bytes : kFiles) {
    FreshMachine machine;
    StateFolder folder;
    folder.write(bytes);
    std::string error;
    ASSERT_TRUE(sim::loadMachineState(folder.path, error)) << error;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{1}", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    WCHAR text[16];
    BYTE blob[16];
    DWORD cbText = sizeof text, cbBlob = sizeof blob;
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &cbText),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"印刷");
    EXPECT_EQ(RegQueryValueExW(key, u"Blob", nullptr, nullptr, blob, &cbBlob), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(blob, blob + cbBlob), (std::vector<BYTE>{1, 2, 3}));
    RegCloseKey(key);
  }
}

// A section path's tail of count levels.
std::string levels(int count) {
  std::string path;
  for (int i = 0; i < count; ++i) path += "\\k";
  return path;
}

TEST(RegStateTest, DamagedFilesAreRefusedWholeWithFileAndLine) {
  // Lines 1-4 are good and would create a key; line 5 is the damage.
  const std::string kGood =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Loaded]\n"
      "\"Ok\"=dword:00000001\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case kCases[] = {
      {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Loaded]\n", "registry.reg:1: wrong header"},
      {"", "registry.reg:1: wrong header"},
      {kGood + "[HKEY_LOCAL_MACHINE\\Software\\Bad\n", "registry.reg:5: bad section line"},
      {kGood + "[HKEY_LOCAL_MACHINE\\\\Software]\n", "registry.reg:5: bad section line"},
      {kGood + "[-HKEY_LOCAL_MACHINE\\Software]\n", "registry.reg:5: bad section line"},
      {kGood + "[HKEY_NOWHERE\\Software]\n", "registry.reg:5: unknown root"},
      {kGood + "\"a\"=text\n", "registry.reg:5: bad value line"},
      {kGood + "\"a\"=\"open\n", "registry.reg:5: bad value line"},
      {kGood + "\"a\"=\"bad \\q escape\"\n", "registry.reg:5: bad value line"},
      {kGood + "\"a\"\n", "registry.reg:5: bad value line"},
      {kGood + "\"a\"=hex(zz):01\n", "registry.reg:5: bad value line"},
      {kGood + "\"a\"=hex:0g\n", "registry.reg:5: bad hex"},
      {kGood + "\"a\"=hex:01,,02\n", "registry.reg:5: bad hex"},
      {kGood + "\"a\"=hex:01,\n", "registry.reg:5: bad hex"},
      {kGood + "\"a\"=hex:01,\\\n", "registry.reg:5: bad hex"},
      {kGood + "\"a\"=dword:123456789\n", "registry.reg:5: bad dword"},
      {kGood + "garbage\n", "registry.reg:5: bad line"},
      {kGood + "\"a\"=\"\xFF\"\n", "registry.reg:5: bad UTF-8 text"},
      {"Windows Registry Editor Version 5.00\n\n\n\n\"a\"=dword:00000001\n",
       "registry.reg:5: value line outside a section"},
      // Raw controls: a save escapes them, so they are damage.
      {kGood + "\"a\x01\"=dword:1\n", "registry.reg:5: control character"},
      {kGood + "\"a\"=\"x\ry\"\n", "registry.reg:5: control character"},
      {kGood + "\"a\x7f\"=dword:1\n", "registry.reg:5: control character"},
      {kGood + std::string("\"a\0\"=dword:1\n", 13), "registry.reg:5: control character"},
      {kGood + "\"a\"=hex:01,\\\n  \x02\n", "registry.reg:6: control character"},
      {kGood + "\"a\\u00\"=dword:1\n", "registry.reg:5: bad value line"},
      {kGood + "\"a\\u00zz\"=dword:1\n", "registry.reg:5: bad value line"},
      {kGood + "[HKEY_LOCAL_MACHINE\\\"a\\\\b\"]\n", "registry.reg:5: bad section line"},
      {kGood + "[HKEY_LOCAL_MACHINE\\\"open]\n", "registry.reg:5: bad section line"},
      {kGood + "[HKEY_LOCAL_MACHINE\\\"a\"b]\n", "registry.reg:5: bad section line"},
      // Windows' bounds, and depth refused before any key is made.
      {kGood + "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'n') + "]\n",
       "registry.reg:5: key name longer than 255 characters"},
      {kGood + "\"" + std::string(16384, 'v') + "\"=dword:1\n",
       "registry.reg:5: value name longer than 16383 characters"},
      {kGood + "[HKEY_LOCAL_MACHINE" + levels(513) + "]\n", "registry.reg:5: key deeper than 512 levels"},
      {kGood + "[HKEY_CURRENT_USER" + levels(512) + "]\n", "registry.reg:5: key deeper than 512 levels"},
      {kGood + "[HKEY_LOCAL_MACHINE" + levels(100000) + "]\n", "registry.reg:5: key deeper than 512 levels"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    FreshMachine machine;
    StateFolder folder;
    HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Marker");
    setValue(key, u"Kept", REG_DWORD, {5, 0, 0, 0});
    std::vector<std::string> before = dumpAll();
    folder.write(c.text + kEndMark);
    std::string error;
    EXPECT_FALSE(sim::loadMachineState(folder.path, error));
    EXPECT_THAT(error, testing::EndsWith(c.error));
    EXPECT_THAT(error, testing::HasSubstr(folder.file().string()));
    EXPECT_EQ(dumpAll(), before);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Kept", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
}

TEST(RegStateTest, TheDeepestKeysComeBack) {
  StateFolder folder;
  std::vector<std::string> before;
  {
    FreshMachine machine;
    std::u16string path = u"k";
    for (int i = 1; i < 512; ++i) path += u"\\k";
    RegCloseKey(createKey(HKEY_LOCAL_MACHINE, path));
    RegCloseKey(createKey(HKEY_CURRENT_USER, path.substr(2)));
    before = dumpAll();
    std::string error;
    ASSERT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  }
  expectLoadedAsSaved(folder.path, before);
}

TEST(RegStateTest, MissingStateIsAnErrorNotAnEmptyRegistry) {
  FreshMachine machine;
  StateFolder folder;
  RegCloseKey(createKey(HKEY_LOCAL_MACHINE, u"Software\\Marker"));
  std::vector<std::string> before = dumpAll();
  std::string error;
  EXPECT_FALSE(sim::loadMachineState(folder.path, error));
  EXPECT_THAT(error, testing::HasSubstr("no saved state"));
  fs::create_directories(folder.path);
  error.clear();
  EXPECT_FALSE(sim::loadMachineState(folder.path, error));
  EXPECT_THAT(error, testing::HasSubstr("registry.reg: no saved state"));
  EXPECT_EQ(dumpAll(), before);
}

TEST(RegStateTest, LoadReplacesTheRegistryAndOrphansOpenHandles) {
  FreshMachine machine;
  StateFolder folder;
  folder.write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kalp]\n\"V\"=dword:00000002\n" +
               std::string(kEndMark));
  HKEY old = createKey(HKEY_LOCAL_MACHINE, u"Software\\Before");
  std::string error;
  ASSERT_TRUE(sim::loadMachineState(folder.path, error)) << error;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(old, u"x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(old), ERROR_SUCCESS);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Before", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, u"sato\\Software\\Kalp", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
