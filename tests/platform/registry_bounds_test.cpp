// The registry's own bounds as Windows keeps them (key names up to 255
// characters, value names up to 16,383, keys at most 512 levels below a hive)
// and its index: many siblings found without case, in insertion order.
#include <gtest/gtest.h>
#include <sim/text.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fresh_machine.h"

namespace {

// Builds a relative path of count nested keys, with no leading backslash: levels(3) is k\k\k.
std::u16string levels(int count) {
  std::u16string path;
  for (int i = 0; i < count; ++i) path += i ? u"\\k" : u"k";
  return path;
}

// Creates the key along with any missing parents and returns the status alone; the handle is
// closed here, so callers own nothing.
LSTATUS create(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status;
}

// Opens without creating, so asking does not change the registry. Any failure counts as absent,
// including a path refused for its length.
bool exists(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST(RegistryBoundsTest, KeysKeepWindowsNameAndDepthBounds) {
  struct Case {
    HKEY root;
    std::u16string path;
    LSTATUS status;
  };
  // Each bound comes as a pair, the last accepted value and the first refused one.
  // HKEY_CLASSES_ROOT stands for Software\Classes, two levels below its hive, which leaves 512 - 2
  // = 510.
  const Case kCases[] = {
      {HKEY_LOCAL_MACHINE, u"Software\\" + std::u16string(255, u'n'), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, u"Software\\" + std::u16string(256, u'n'), ERROR_INVALID_PARAMETER},
      {HKEY_LOCAL_MACHINE, levels(512), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, levels(513), ERROR_INVALID_PARAMETER},
      // The current user's key is itself a level below HKEY_USERS.
      {HKEY_CURRENT_USER, levels(511), ERROR_SUCCESS},
      {HKEY_CURRENT_USER, levels(512), ERROR_INVALID_PARAMETER},
      {HKEY_CLASSES_ROOT, levels(510), ERROR_SUCCESS},
      {HKEY_CLASSES_ROOT, levels(511), ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.path.size() << " characters");
    // Each row needs its own machine: the keys made by levels(512) would otherwise make the first
    // level of the refused levels(513) seem to exist.
    FreshMachine machine;
    EXPECT_EQ(create(c.root, c.path), c.status);
    // A refused path creates nothing on its way.
    EXPECT_EQ(exists(c.root, c.path), c.status == ERROR_SUCCESS);
    // Looks at the first component alone, k or Software. In a refused row it must be absent too,
    // so this counts on a fresh machine having no Software key.
    EXPECT_EQ(exists(c.root, c.path.substr(0, c.path.find(u'\\'))), c.status == ERROR_SUCCESS);
  }
}

TEST(RegistryBoundsTest, OpeningAnOverlongNameIsRefused) {
  FreshMachine machine;
  HKEY key = nullptr;
  std::u16string path = u"Software\\" + std::u16string(256, u'n');
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_INVALID_PARAMETER);
}

TEST(RegistryBoundsTest, ABackslashSeparatesKeysAndIsNeverPartOfAName) {
  FreshMachine machine;
  ASSERT_EQ(create(HKEY_LOCAL_MACHINE, u"Software\\a\\b"), ERROR_SUCCESS);
  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &software), ERROR_SUCCESS);
  WCHAR name[256];
  DWORD cch = 256;
  // cch goes in as the buffer's capacity, 255 characters plus the terminator, and comes back as
  // the length without it. A name holding the backslash would show up here as a\b.
  ASSERT_EQ(RegEnumKeyExW(software, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, cch), u"a");
  RegCloseKey(software);
}

TEST(RegistryBoundsTest, ValueNamesGoUpTo16383Characters) {
  FreshMachine machine;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kalp", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  DWORD one = 1;
  const BYTE* data = reinterpret_cast<const BYTE*>(&one);
  EXPECT_EQ(RegSetValueExW(key, std::u16string(16383, u'v').c_str(), 0, REG_DWORD, data, 4), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, std::u16string(16384, u'w').c_str(), 0, REG_DWORD, data, 4),
            ERROR_INVALID_PARAMETER);
  DWORD size = 0;
  // The same overlong name that a write refuses as invalid is merely not found by a query.
  EXPECT_EQ(RegQueryValueExW(key, std::u16string(16384, u'w').c_str(), nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST(RegistryBoundsTest, ManySiblingsAreFoundWithoutCaseInTheirOrder) {
  FreshMachine machine;
  constexpr int kKeys = 20000;
  HKEY parent = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wide", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &parent,
                            nullptr),
            ERROR_SUCCESS);
  for (int i = 0; i < kKeys; ++i) {
    // Names count down as i goes up, from Key20000 at 0 to Key1 at 19999, so a sorted enumeration
    // would not pass for insertion order. Each value stores its own i, which lets the checks below
    // recognise it.
    std::u16string name = u"Key" + sim::toUtf16(std::to_string(kKeys - i));
    ASSERT_EQ(create(parent, name), ERROR_SUCCESS);
    DWORD v = static_cast<DWORD>(i);
    ASSERT_EQ(RegSetValueExW(parent, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  }
  // These are the last and the first key inserted, each asked for in a different case from the one
  // stored.
  EXPECT_TRUE(exists(parent, u"KEY1"));
  EXPECT_TRUE(exists(parent, u"key20000"));
  // A value taken from the middle: the ones behind it keep their data and order.
  ASSERT_EQ(RegDeleteValueW(parent, u"KEY10000"), ERROR_SUCCESS);
  // Samples both ends and the two positions around the removed value, Key10000, which was inserted
  // at i = 10000.
  for (int i : {0, 9999, 10000, kKeys - 1}) {
    WCHAR name[32];
    DWORD cch = 32, v = 0, cb = 4;
    // Only the value was deleted. The subkey of the same name remains, so key indexes do not shift
    // and i = 10000 is still checked here.
    ASSERT_EQ(RegEnumKeyExW(parent, static_cast<DWORD>(i), name, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(sim::toUtf8(std::u16string(name, cch)), "Key" + std::to_string(kKeys - i));
    // Values behind the removed one move up by one: 9999 stays at 9999, while 19999 is now found
    // at 19998.
    int valueIndex = i < 10000 ? i : i - 1;
    if (i == 10000) continue;
    // RegEnumKeyExW overwrote cch with the name's length, so the capacity must be restored before
    // the buffer is reused.
    cch = 32;
    ASSERT_EQ(RegEnumValueW(parent, static_cast<DWORD>(valueIndex), name, &cch, nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&v), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(v, static_cast<DWORD>(i));
    std::u16string lower = sim::toUtf16("key" + std::to_string(kKeys - i));
    // cb is also in and out, and the query needs the full four bytes offered again.
    cb = 4;
    ASSERT_EQ(RegQueryValueExW(parent, lower.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(v, static_cast<DWORD>(i));
  }
  RegCloseKey(parent);
}

}  // namespace
