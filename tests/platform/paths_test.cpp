#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"

namespace {

using WideGetter = DWORD (*)(LPWSTR, DWORD);

DWORD WINAPI tempPathW(LPWSTR buffer, DWORD size) { return GetTempPathW(size, buffer); }
DWORD WINAPI windowsDirW(LPWSTR buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }
DWORD WINAPI systemDirW(LPWSTR buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); }

struct Folder {
  const char* name;
  WideGetter get;
  std::u16string expected;
};

const Folder kFolders[] = {
    {"temp", tempPathW, u"C:\\Users\\sato\\AppData\\Local\\Temp\\"},
    {"windows", windowsDirW, u"C:\\Windows"},
    {"system", systemDirW, u"C:\\Windows\\System32"},
};

class PathsTest : public ::testing::Test {
 protected:
  FreshMachine machine;
};

TEST_F(PathsTest, FoldersAndTheirBufferRules) {
  for (const Folder& f : kFolders) {
    SCOPED_TRACE(f.name);
    const auto length = static_cast<DWORD>(f.expected.size());
    WCHAR buffer[MAX_PATH];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(f.get(buffer, MAX_PATH), length);
    EXPECT_EQ(std::u16string(buffer), f.expected);
    EXPECT_EQ(f.get(buffer, length + 1), length);  // exactly room for the NUL

    struct Small {
      LPWSTR buffer;
      DWORD size;
    };
    for (const Small& s : {Small{nullptr, 0}, Small{buffer, 0}, Small{buffer, 5}, Small{buffer, length}}) {
      std::fill(std::begin(buffer), std::end(buffer), u'#');
      EXPECT_EQ(f.get(s.buffer, s.size), length + 1) << s.size;
      EXPECT_EQ(buffer[0], u'#');  // nothing written
    }
  }
}

TEST_F(PathsTest, UnavailableTempDirIsZero) {
  machine->setTempDir(u"");
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 0u);
}

TEST_F(PathsTest, ComputerNameBufferRules) {
  machine->setComputerName(u"KALPPC01");
  struct Case {
    DWORD size;
    BOOL ok;
    DWORD sizeAfter;
  };
  const Case kCases[] = {{MAX_COMPUTERNAME_LENGTH + 1, TRUE, 8}, {9, TRUE, 8}, {8, FALSE, 9}, {0, FALSE, 9}};
  for (const Case& c : kCases) {
    WCHAR buffer[MAX_COMPUTERNAME_LENGTH + 1] = {u'#'};
    DWORD size = c.size;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetComputerNameW(buffer, &size), c.ok) << c.size;
    EXPECT_EQ(size, c.sizeAfter) << c.size;
    if (c.ok) {
      EXPECT_EQ(std::u16string(buffer), u"KALPPC01");
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
      EXPECT_EQ(buffer[0], u'#');
    }
  }
}

TEST_F(PathsTest, AnsiForms) {
  char buffer[MAX_PATH];
  EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 33u);
  EXPECT_EQ(std::string(buffer), "C:\\Users\\sato\\AppData\\Local\\Temp\\");
  EXPECT_EQ(GetTempPathA(10, buffer), 34u);
  EXPECT_EQ(GetWindowsDirectoryA(buffer, MAX_PATH), 10u);
  EXPECT_EQ(std::string(buffer), "C:\\Windows");
  EXPECT_EQ(GetSystemDirectoryA(buffer, MAX_PATH), 19u);
  EXPECT_EQ(std::string(buffer), "C:\\Windows\\System32");
  DWORD size = MAX_PATH;
  ASSERT_TRUE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(std::string(buffer), "KALPPC01");
  size = 3;
  EXPECT_FALSE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(size, 9u);
}

}  // namespace
