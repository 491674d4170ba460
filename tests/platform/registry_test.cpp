// The registry functions and GetUserName: return codes, buffer sizes, case and
// order rules, access rights, and the A forms under code page 932.
#include <gtest/gtest.h>
#include <sim/text.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "fresh_machine.h"

namespace {

constexpr DWORD kNotChecked = 0xFFFFFFFF;

std::vector<BYTE> bytesOf(std::u16string_view text) {
  std::vector<BYTE> out(text.size() * 2);
  std::memcpy(out.data(), text.data(), out.size());
  return out;
}

// UTF-16 text with its terminating NUL, as REG_SZ is normally stored.
std::vector<BYTE> szBytes(std::u16string_view text) {
  auto out = bytesOf(text);
  out.push_back(0);
  out.push_back(0);
  return out;
}

HKEY createKey(HKEY root, const char16_t* path, REGSAM sam = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, sam, nullptr, &key, nullptr), ERROR_SUCCESS) << sim::toUtf8(path);
  return key;
}

void setValue(HKEY key, const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
}

std::vector<BYTE> queryW(HKEY key, const char16_t* name, DWORD* type = nullptr) {
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
  std::vector<BYTE> data(size);
  EXPECT_EQ(RegQueryValueExW(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
  return data;
}

std::u16string enumKeyName(HKEY key, DWORD index, LSTATUS& status) {
  WCHAR name[256];
  DWORD cch = 256;
  status = RegEnumKeyExW(key, index, name, &cch, nullptr, nullptr, nullptr, nullptr);
  return status == ERROR_SUCCESS ? std::u16string(name, cch) : std::u16string();
}

std::vector<std::u16string> subkeyNames(HKEY key) {
  std::vector<std::u16string> names;
  LSTATUS status = ERROR_SUCCESS;
  for (DWORD i = 0;; ++i) {
    std::u16string name = enumKeyName(key, i, status);
    if (status != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
  return names;
}

std::vector<std::u16string> valueNames(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD cch = 256;
    LSTATUS status = RegEnumValueW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
      EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
      break;
    }
    names.emplace_back(name, cch);
  }
  return names;
}

TEST(RegistryTest, OpenAndCreateFollowPathRules) {
  struct Case {
    HKEY root;
    const char16_t* path;
    bool create;
    LSTATUS status;
    DWORD disposition;
  };
  // Each case starts from a machine where HKLM\Software\Kalp\Driver exists.
  const Case kCases[] = {
      {HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Driver", false, ERROR_SUCCESS, 0},
      {HKEY_LOCAL_MACHINE, u"SOFTWARE\\kalp\\DRIVER", false, ERROR_SUCCESS, 0},
      {HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Driver\\", false, ERROR_SUCCESS, 0},
      {HKEY_LOCAL_MACHINE, u"", false, ERROR_SUCCESS, 0},
      {HKEY_LOCAL_MACHINE, nullptr, false, ERROR_SUCCESS, 0},
      {HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Missing", false, ERROR_FILE_NOT_FOUND, 0},
      {HKEY_LOCAL_MACHINE, u"\\Software\\Kalp", false, ERROR_BAD_PATHNAME, 0},
      {HKEY_LOCAL_MACHINE, u"Software\\\\Kalp", false, ERROR_INVALID_PARAMETER, 0},
      {HKEY_CURRENT_USER, u"Software\\Kalp\\Driver", false, ERROR_FILE_NOT_FOUND, 0},
      {HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Driver", true, ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
      {HKEY_LOCAL_MACHINE, u"software\\KALP\\driver", true, ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
      {HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Driver\\New", true, ERROR_SUCCESS, REG_CREATED_NEW_KEY},
      {HKEY_LOCAL_MACHINE, u"Software\\Other\\Deep\\Leaf\\", true, ERROR_SUCCESS, REG_CREATED_NEW_KEY},
      {HKEY_LOCAL_MACHINE, u"\\Software\\New", true, ERROR_BAD_PATHNAME, 0},
      {HKEY_CURRENT_USER, u"Software\\Kalp", true, ERROR_SUCCESS, REG_CREATED_NEW_KEY},
      {reinterpret_cast<HKEY>(0x1234), u"Software", false, ERROR_INVALID_HANDLE, 0},
      {nullptr, u"Software", true, ERROR_INVALID_HANDLE, 0},
  };
  for (const auto& c : kCases) {
    FreshMachine machine;
    RegCloseKey(createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Driver"));
    SCOPED_TRACE(c.path ? sim::toUtf8(c.path) : "(null)");
    HKEY key = reinterpret_cast<HKEY>(0x1);
    DWORD disposition = 0;
    LSTATUS status = c.create ? RegCreateKeyExW(c.root, c.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                                &disposition)
                              : RegOpenKeyExW(c.root, c.path, 0, KEY_READ, &key);
    EXPECT_EQ(status, c.status);
    if (c.status != ERROR_SUCCESS) {
      EXPECT_EQ(key, nullptr);
      continue;
    }
    if (c.create) { EXPECT_EQ(disposition, c.disposition); }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    if (c.create) {
      // The key and every key on the way to it now open.
      EXPECT_EQ(RegOpenKeyExW(c.root, c.path, 0, KEY_READ, &key), ERROR_SUCCESS);
      RegCloseKey(key);
    }
  }
}

TEST(RegistryTest, PredefinedRootsMapWhereWindowsKeepsThem) {
  FreshMachine machine;
  RegCloseKey(createKey(HKEY_CLASSES_ROOT, u"CLSID\\{1}"));
  RegCloseKey(createKey(HKEY_CURRENT_USER, u"Software\\Kalp"));
  struct Case {
    HKEY root;
    const char16_t* path;
  };
  const Case kCases[] = {
      {HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{1}"},
      {HKEY_USERS, u"sato\\Software\\Kalp"},
  };
  for (const auto& c : kCases) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(c.root, c.path, 0, KEY_READ, &key), ERROR_SUCCESS) << sim::toUtf8(c.path);
    RegCloseKey(key);
  }
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST(RegistryTest, CloseKeyRejectsWhatIsNotAnOpenHandle) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  struct Case {
    HKEY key;
    LSTATUS status;
  };
  const Case kCases[] = {
      {key, ERROR_INVALID_HANDLE},
      {nullptr, ERROR_INVALID_HANDLE},
      {reinterpret_cast<HKEY>(0xdeadbeef), ERROR_INVALID_HANDLE},
      {HKEY_CURRENT_USER, ERROR_SUCCESS},
  };
  for (const auto& c : kCases) EXPECT_EQ(RegCloseKey(c.key), c.status);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST(RegistryTest, QueryValueAnswersSizesTypesAndMissingValues) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  setValue(key, u"Text", REG_SZ, szBytes(u"abc"));
  setValue(key, u"Count", REG_DWORD, {10, 0, 0, 0});
  setValue(key, u"Blob", REG_BINARY, {1, 2, 3});
  setValue(key, u"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 2});
  setValue(key, u"List", REG_MULTI_SZ, bytesOf(std::u16string_view(u"a\0bc\0\0", 6)));
  setValue(key, u"Empty", REG_BINARY, {});
  setValue(key, nullptr, REG_SZ, szBytes(u"default"));
  struct Case {
    const char16_t* name;
    int buffer;  // bytes; -1: no buffer
    LSTATUS status;
    DWORD type;
    DWORD size;
  };
  const Case kCases[] = {
      {u"Text", -1, ERROR_SUCCESS, REG_SZ, 8},
      {u"Text", 7, ERROR_MORE_DATA, REG_SZ, 8},
      {u"Text", 8, ERROR_SUCCESS, REG_SZ, 8},
      {u"TEXT", 64, ERROR_SUCCESS, REG_SZ, 8},
      {u"Count", 4, ERROR_SUCCESS, REG_DWORD, 4},
      {u"Count", 3, ERROR_MORE_DATA, REG_DWORD, 4},
      {u"Blob", 0, ERROR_MORE_DATA, REG_BINARY, 3},
      {u"Big", 8, ERROR_SUCCESS, REG_QWORD, 8},
      {u"List", -1, ERROR_SUCCESS, REG_MULTI_SZ, 12},
      {u"Empty", 0, ERROR_SUCCESS, REG_BINARY, 0},
      {nullptr, -1, ERROR_SUCCESS, REG_SZ, 16},
      {u"", 16, ERROR_SUCCESS, REG_SZ, 16},
      {u"Missing", -1, ERROR_FILE_NOT_FOUND, kNotChecked, kNotChecked},
      {u"Missing", 64, ERROR_FILE_NOT_FOUND, kNotChecked, kNotChecked},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.name ? sim::toUtf8(c.name) : "(null)") << " buffer " << c.buffer);
    std::vector<BYTE> buffer(64, 0xEE);
    DWORD type = 0xFFFF;
    DWORD size = c.buffer < 0 ? 0 : static_cast<DWORD>(c.buffer);
    LSTATUS status = RegQueryValueExW(key, c.name, nullptr, &type, c.buffer < 0 ? nullptr : buffer.data(), &size);
    EXPECT_EQ(status, c.status);
    if (c.status == ERROR_FILE_NOT_FOUND) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    if (status == ERROR_MORE_DATA) { EXPECT_EQ(buffer[0], 0xEE); }
  }
  std::vector<BYTE> data = queryW(key, u"Text");
  EXPECT_EQ(data, szBytes(u"abc"));
  EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, nullptr, data.data(), nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST(RegistryTest, StringDataComesBackExactlyAsStored) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  const std::vector<BYTE> kData[] = {
      bytesOf(u"abc"),                                // no terminating NUL
      {'a', 0, 'b'},                                  // odd size
      {},                                             // nothing at all
      bytesOf(std::u16string_view(u"a\0b\0", 4)),     // NUL inside
  };
  for (const auto& data : kData) {
    setValue(key, u"Name", REG_SZ, data);
    DWORD type = 0;
    EXPECT_EQ(queryW(key, u"Name", &type), data);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  }
  RegCloseKey(key);
}

TEST(RegistryTest, NamesCompareWithoutCaseAndKeepTheirWrittenCase) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\MixedCase");
  setValue(key, u"MyValue", REG_DWORD, {1, 0, 0, 0});
  setValue(key, u"MYVALUE", REG_DWORD, {2, 0, 0, 0});
  EXPECT_EQ(valueNames(key), std::vector<std::u16string>{u"MyValue"});
  EXPECT_EQ(queryW(key, u"myvalue"), (std::vector<BYTE>{2, 0, 0, 0}));
  RegCloseKey(key);
  RegCloseKey(createKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\MIXEDCASE\\Sub"));
  HKEY software = createKey(HKEY_LOCAL_MACHINE, u"software");
  EXPECT_EQ(subkeyNames(software), std::vector<std::u16string>{u"MixedCase"});
  RegCloseKey(software);
  key = createKey(HKEY_LOCAL_MACHINE, u"Software\\MixedCase");
  EXPECT_EQ(RegDeleteValueW(key, u"MYvalue"), ERROR_SUCCESS);
  EXPECT_TRUE(valueNames(key).empty());
  RegCloseKey(key);
}

TEST(RegistryTest, EnumKeysInInsertionOrderAndShiftAfterDelete) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  for (auto name : {u"Zeta", u"Alpha", u"Mid"}) RegCloseKey(createKey(key, name));
  EXPECT_EQ(subkeyNames(key), (std::vector<std::u16string>{u"Zeta", u"Alpha", u"Mid"}));

  struct Case {
    DWORD index;
    DWORD cch;
    LSTATUS status;
    DWORD cchOut;
  };
  const Case kCases[] = {
      {1, 6, ERROR_SUCCESS, 5},   // "Alpha" and its NUL fit exactly
      {1, 5, ERROR_MORE_DATA, 5}, // no room for the NUL
      {1, 0, ERROR_MORE_DATA, 0},
      {3, 64, ERROR_NO_MORE_ITEMS, 64},
  };
  for (const auto& c : kCases) {
    WCHAR name[64] = {};
    DWORD cch = c.cch;
    FILETIME written = {};
    EXPECT_EQ(RegEnumKeyExW(key, c.index, name, &cch, nullptr, nullptr, nullptr, &written), c.status);
    EXPECT_EQ(cch, c.cchOut);
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(std::u16string(name), u"Alpha");
      EXPECT_NE(written.dwHighDateTime, 0u);
    }
  }
  EXPECT_EQ(RegDeleteKeyW(key, u"ZETA"), ERROR_SUCCESS);
  EXPECT_EQ(subkeyNames(key), (std::vector<std::u16string>{u"Alpha", u"Mid"}));
  RegCloseKey(key);
}

TEST(RegistryTest, EnumValuesInInsertionOrderWithDataSizes) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  setValue(key, u"Second", REG_SZ, szBytes(u"xy"));
  setValue(key, u"First", REG_DWORD, {7, 0, 0, 0});
  setValue(key, nullptr, REG_BINARY, {9});
  EXPECT_EQ(valueNames(key), (std::vector<std::u16string>{u"Second", u"First", u""}));

  struct Case {
    DWORD index;
    DWORD cchName;
    int cbData;  // -1: no data buffer
    LSTATUS status;
    DWORD type;
    DWORD cbOut;
  };
  const Case kCases[] = {
      {0, 7, 6, ERROR_SUCCESS, REG_SZ, 6},
      {0, 7, -1, ERROR_SUCCESS, REG_SZ, 6},
      {0, 7, 5, ERROR_MORE_DATA, REG_SZ, 6},
      {0, 6, 64, ERROR_MORE_DATA, kNotChecked, 64},
      {1, 6, 4, ERROR_SUCCESS, REG_DWORD, 4},
      {2, 1, 1, ERROR_SUCCESS, REG_BINARY, 1},
      {3, 64, 64, ERROR_NO_MORE_ITEMS, kNotChecked, 64},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " cch " << c.cchName << " cb " << c.cbData);
    WCHAR name[64];
    BYTE data[64];
    DWORD cch = c.cchName;
    DWORD cb = c.cbData < 0 ? 0 : static_cast<DWORD>(c.cbData);
    DWORD type = kNotChecked;
    EXPECT_EQ(RegEnumValueW(key, c.index, name, &cch, nullptr, &type, c.cbData < 0 ? nullptr : data, &cb), c.status);
    EXPECT_EQ(type, static_cast<DWORD>(c.type));
    if (c.cbData >= 0 || c.status == ERROR_SUCCESS) { EXPECT_EQ(cb, c.cbOut); }
  }
  EXPECT_EQ(RegDeleteValueW(key, u"second"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"Second"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(valueNames(key), (std::vector<std::u16string>{u"First", u""}));
  RegCloseKey(key);
}

TEST(RegistryTest, DeleteKeyTakesLeavesOnlyAndOrphansOpenHandles) {
  FreshMachine machine;
  HKEY parent = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  HKEY leaf = createKey(parent, u"Leaf");
  setValue(leaf, u"Kept", REG_DWORD, {1, 0, 0, 0});
  RegCloseKey(createKey(parent, u"Other\\Child"));
  struct Case {
    const char16_t* path;
    LSTATUS status;
  };
  const Case kCases[] = {
      {u"Other", ERROR_ACCESS_DENIED},  // still has a subkey
      {u"Missing", ERROR_FILE_NOT_FOUND},
      {u"\\Leaf", ERROR_BAD_PATHNAME},
      {u"leaf", ERROR_SUCCESS},  // values do not stop it
      {u"Leaf", ERROR_FILE_NOT_FOUND},
      {u"Other\\Child", ERROR_SUCCESS},
      {u"Other", ERROR_SUCCESS},
  };
  for (const auto& c : kCases) EXPECT_EQ(RegDeleteKeyW(parent, c.path), c.status) << sim::toUtf8(c.path);
  EXPECT_EQ(RegDeleteKeyW(parent, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);

  DWORD size = 0;
  BYTE one = 1;
  HKEY sub = nullptr;
  EXPECT_EQ(RegQueryValueExW(leaf, u"Kept", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExW(leaf, u"New", 0, REG_BINARY, &one, 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(leaf, u"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(leaf), ERROR_SUCCESS);
  EXPECT_TRUE(subkeyNames(parent).empty());
  RegCloseKey(parent);
}

TEST(RegistryTest, HandleRightsLimitWhatItMayDo) {
  FreshMachine machine;
  HKEY setup = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  setValue(setup, u"Value", REG_DWORD, {1, 0, 0, 0});
  RegCloseKey(setup);
  enum Op { kQuery, kSet, kDelete, kEnumKeys, kEnumValues };
  struct Case {
    REGSAM sam;
    Op op;
    LSTATUS status;
  };
  const Case kCases[] = {
      {KEY_READ, kQuery, ERROR_SUCCESS},         {KEY_READ, kSet, ERROR_ACCESS_DENIED},
      {KEY_READ, kDelete, ERROR_ACCESS_DENIED},  {KEY_READ, kEnumKeys, ERROR_NO_MORE_ITEMS},
      {KEY_READ, kEnumValues, ERROR_SUCCESS},    {KEY_WRITE, kQuery, ERROR_ACCESS_DENIED},
      {KEY_WRITE, kSet, ERROR_SUCCESS},          {KEY_WRITE, kEnumKeys, ERROR_ACCESS_DENIED},
      {KEY_SET_VALUE, kDelete, ERROR_SUCCESS},   {KEY_QUERY_VALUE, kEnumKeys, ERROR_ACCESS_DENIED},
      {KEY_ALL_ACCESS | KEY_WOW64_64KEY, kSet, ERROR_SUCCESS},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "sam " << c.sam << " op " << c.op);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kalp", 0, c.sam, &key), ERROR_SUCCESS);
    BYTE two[4] = {2, 0, 0, 0};
    WCHAR name[64];
    DWORD cch = 64;
    DWORD size = 0;
    LSTATUS status = ERROR_INVALID_FUNCTION;
    switch (c.op) {
      case kQuery: status = RegQueryValueExW(key, u"Value", nullptr, nullptr, nullptr, &size); break;
      case kSet: status = RegSetValueExW(key, u"Value", 0, REG_DWORD, two, 4); break;
      case kDelete: status = RegDeleteValueW(key, u"Value"); break;
      case kEnumKeys: status = RegEnumKeyExW(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr); break;
      case kEnumValues: status = RegEnumValueW(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr); break;
    }
    EXPECT_EQ(status, c.status);
    RegCloseKey(key);
  }
}

TEST(RegistryTest, SetValueRejectsMissingData) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  EXPECT_NE(RegSetValueExW(key, u"Value", 0, REG_BINARY, nullptr, 4), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, u"Value", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_TRUE(queryW(key, u"Value").empty());
  RegCloseKey(key);
}

TEST(RegistryTest, ThreadsShareOneConsistentTree) {
  FreshMachine machine;
  constexpr int kThreads = 4;
  constexpr int kValues = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      HKEY key = nullptr;
      std::u16string path = u"Software\\Kalp\\T" + std::u16string(1, char16_t(u'0' + t));
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      for (int i = 0; i < kValues; ++i) {
        std::u16string name = u"V" + sim::toUtf16(std::to_string(i));
        DWORD value = static_cast<DWORD>(i);
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
      }
      RegCloseKey(key);
    });
  }
  for (auto& thread : threads) thread.join();
  HKEY kalp = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  EXPECT_EQ(subkeyNames(kalp).size(), size_t(kThreads));
  for (const auto& name : subkeyNames(kalp)) {
    HKEY key = createKey(kalp, name.c_str());
    EXPECT_EQ(valueNames(key).size(), size_t(kValues)) << sim::toUtf8(name);
    RegCloseKey(key);
  }
  RegCloseKey(kalp);
}

// ---- A forms: names and string data in code page 932 ----

const char kNihongo932[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
const char kInsatsu932[] = "\x88\xf3\x8d\xfc";          // 印刷

TEST(RegistryAnsiTest, StringDataIsConvertedAndSizedInAnsiBytes) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  setValue(key, u"Text", REG_SZ, szBytes(u"日本語"));
  setValue(key, u"Path", REG_EXPAND_SZ, szBytes(u"%SystemRoot%\\印刷"));
  setValue(key, u"List", REG_MULTI_SZ, bytesOf(std::u16string_view(u"a\0日本\0\0", 6)));
  setValue(key, u"Blob", REG_BINARY, szBytes(u"日本"));
  struct Case {
    const char* name;
    int buffer;  // -1: no buffer
    LSTATUS status;
    std::string data;  // ANSI bytes expected, with their NULs
  };
  const Case kCases[] = {
      {"Text", -1, ERROR_SUCCESS, std::string(kNihongo932, 7)},
      {"Text", 6, ERROR_MORE_DATA, std::string(kNihongo932, 7)},
      {"Text", 7, ERROR_SUCCESS, std::string(kNihongo932, 7)},
      {"Path", 64, ERROR_SUCCESS, std::string("%SystemRoot%\\") + kInsatsu932 + std::string(1, '\0')},
      {"List", 64, ERROR_SUCCESS, std::string("a\0\x93\xfa\x96\x7b\0\0", 8)},
      {"Blob", 64, ERROR_SUCCESS, std::string(reinterpret_cast<const char*>(szBytes(u"日本").data()), 6)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << " buffer " << c.buffer);
    char buffer[64];
    DWORD size = c.buffer < 0 ? 0 : static_cast<DWORD>(c.buffer);
    LSTATUS status = RegQueryValueExA(key, c.name, nullptr, nullptr,
                                      c.buffer < 0 ? nullptr : reinterpret_cast<BYTE*>(buffer), &size);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(size, c.data.size());
    if (status == ERROR_SUCCESS && c.buffer >= 0) { EXPECT_EQ(std::string(buffer, size), c.data); }
  }
  RegCloseKey(key);
}

TEST(RegistryAnsiTest, SetValueStoresStringTypesAsUtf16) {
  FreshMachine machine;
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp");
  struct Case {
    DWORD type;
    std::string ansi;
    std::vector<BYTE> stored;
  };
  const Case kCases[] = {
      {REG_SZ, std::string(kNihongo932, 7), szBytes(u"日本語")},
      {REG_SZ, std::string(kNihongo932, 6), bytesOf(u"日本語")},
      {REG_MULTI_SZ, std::string("a\0\x88\xf3\0\0", 6), bytesOf(std::u16string_view(u"a\0印\0\0", 5))},
      {REG_BINARY, std::string(kNihongo932, 6), std::vector<BYTE>(kNihongo932, kNihongo932 + 6)},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(RegSetValueExA(key, kInsatsu932, 0, c.type, reinterpret_cast<const BYTE*>(c.ansi.data()),
                             static_cast<DWORD>(c.ansi.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(queryW(key, u"印刷"), c.stored);
  }
  EXPECT_EQ(RegDeleteValueA(key, kInsatsu932), ERROR_SUCCESS);
  EXPECT_TRUE(valueNames(key).empty());
  RegCloseKey(key);
}

TEST(RegistryAnsiTest, KeyNamesPassThroughTheCodePage) {
  FreshMachine machine;
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string("Software\\") + kInsatsu932).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(subkeyNames(key), std::vector<std::u16string>{u"印刷"});
  struct Case {
    DWORD cch;
    LSTATUS status;
    DWORD cchOut;
  };
  const Case kCases[] = {{5, ERROR_SUCCESS, 4}, {4, ERROR_MORE_DATA, 4}, {64, ERROR_SUCCESS, 4}};
  for (const auto& c : kCases) {
    char name[64] = {};
    DWORD cch = c.cch;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), c.status);
    EXPECT_EQ(cch, c.cchOut);
    if (c.status == ERROR_SUCCESS) { EXPECT_STREQ(name, kInsatsu932); }
  }
  RegCloseKey(key);
  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string("SOFTWARE\\") + kInsatsu932).c_str(), 0, KEY_READ,
                          &opened),
            ERROR_SUCCESS);
  RegCloseKey(opened);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string("Software\\") + kInsatsu932).c_str()), ERROR_SUCCESS);
}

// ---- GetUserName ----

TEST(GetUserNameTest, SizesCountCharactersWithTheNul) {
  sim::MachineOptions options;
  options.userName = u"佐藤";
  FreshMachine machine(options);
  struct Case {
    bool wide;
    DWORD size;
    BOOL ok;
    DWORD sizeOut;
  };
  const Case kCases[] = {
      {true, 0, FALSE, 3}, {true, 2, FALSE, 3}, {true, 3, TRUE, 3}, {true, 64, TRUE, 3},
      {false, 4, FALSE, 5}, {false, 5, TRUE, 5}, {false, 64, TRUE, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.wide ? "W" : "A") << " size " << c.size);
    WCHAR wide[64];
    char ansi[64];
    DWORD size = c.size;
    SetLastError(0);
    BOOL ok = c.wide ? GetUserNameW(wide, &size) : GetUserNameA(ansi, &size);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(size, c.sizeOut);
    if (!ok) { EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)); }
    if (ok && c.wide) { EXPECT_EQ(std::u16string(wide), u"佐藤"); }
    if (ok && !c.wide) { EXPECT_STREQ(ansi, "\x8d\xb2\x93\xa1"); }
  }
}

}  // namespace
