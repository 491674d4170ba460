// version.dll: VerQueryValueW over a version block, and GetFileVersionInfo(Size)W
// on modules with and without a version resource.
#include <gtest/gtest.h>
#include <sim/modules.h>
#include <windows.h>
#include <versionblock.h>

#include <cstring>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace {

constexpr VERSION_BLOCK kBlock = makeVersionBlock(2, 6, 31, 7, VFT_DLL, u"2.6.31.7");

TEST(VersionQuery, RootAnswersTheFixedFileInfo) {
  void* value = nullptr;
  UINT cb = 0;
  ASSERT_TRUE(VerQueryValueW(kBlock.bytes, u"\\", &value, &cb));
  ASSERT_EQ(cb, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO info;
  std::memcpy(&info, value, sizeof(info));
  EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(info.dwProductVersionMS, 0x00020006u);
  EXPECT_EQ(info.dwProductVersionLS, 0x001F0007u);
  EXPECT_EQ(info.dwFileVersionMS, 0x00020006u);
  EXPECT_EQ(info.dwFileType, VFT_DLL);
}

TEST(VersionQuery, TranslationAndStringsByPath) {
  void* value = nullptr;
  UINT cb = 0;
  ASSERT_TRUE(VerQueryValueW(kBlock.bytes, u"\\VarFileInfo\\Translation", &value, &cb));
  ASSERT_EQ(cb, 4u);
  WORD pair[2];
  std::memcpy(pair, value, sizeof(pair));
  EXPECT_EQ(pair[0], 0x0411);
  EXPECT_EQ(pair[1], 0x04b0);
  struct Case {
    const WCHAR* path;
    std::u16string text;
  };
  const Case kCases[] = {{u"\\StringFileInfo\\041104b0\\ProductVersion", u"2.6.31.7"},
                         {u"\\StringFileInfo\\041104B0\\fileversion", u"2.6.31.7"}};
  for (const Case& c : kCases) {
    ASSERT_TRUE(VerQueryValueW(kBlock.bytes, c.path, &value, &cb));
    EXPECT_EQ(cb, c.text.size() + 1);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), c.text);
  }
}

TEST(VersionQuery, UnknownPathsAndDamagedBlocksAnswerFalse) {
  void* value = nullptr;
  UINT cb = 0;
  const WCHAR* kMissing[] = {u"\\StringFileInfo\\040904b0\\ProductVersion", u"\\StringFileInfo\\041104b0\\Comments",
                             u"\\VarFileInfo\\Translations", u"\\StringFileInfo"};
  for (const WCHAR* path : kMissing) EXPECT_FALSE(VerQueryValueW(kBlock.bytes, path, &value, &cb));
  VERSION_BLOCK damaged = kBlock;
  damaged.bytes[0] = 8;  // the root claims fewer bytes than its key takes
  damaged.bytes[1] = 0;
  EXPECT_FALSE(VerQueryValueW(damaged.bytes, u"\\", &value, &cb));
  damaged = kBlock;
  damaged.bytes[0] = (BYTE)(kBlock.size - 40);  // cut short: the last children are outside
  damaged.bytes[1] = (BYTE)((kBlock.size - 40) >> 8);
  EXPECT_FALSE(VerQueryValueW(damaged.bytes, u"\\VarFileInfo\\Translation", &value, &cb));
  EXPECT_FALSE(VerQueryValueW(nullptr, u"\\", &value, &cb));
}

class VersionFileTest : public ::testing::Test {
 protected:
  FreshMachine machine;
};

TEST_F(VersionFileTest, AModuleWithoutAVersionResourceHasNone) {
  ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
  DWORD handle = 7;
  EXPECT_EQ(GetFileVersionInfoSizeW(u"fixture_ok.dll", &handle), 0u);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_TYPE_NOT_FOUND);
  std::vector<BYTE> data(64);
  EXPECT_FALSE(GetFileVersionInfoW(u"fixture_ok.dll", 0, (DWORD)data.size(), data.data()));
  EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\nowhere\\missing.dll", nullptr), 0u);
}

}  // namespace
