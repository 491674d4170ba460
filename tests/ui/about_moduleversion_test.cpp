// The version resources of the plug-in modules, read from their files.
#include <gtest/gtest.h>
#include <sim/modules.h>
#include <windows.h>
#include <winver.h>

#include <cstring>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace {

// Installs each plug-in module, reads the version resource from its file and checks the product
// version in both places that hold it, the binary fixed info and the string table.
class ModuleVersionTest : public ::testing::TestWithParam<const char*> {
 protected:
  FreshMachine machine;
};

TEST_P(ModuleVersionTest, TheFileCarriesItsProductVersion) {
  ASSERT_TRUE(sim::installModule(GetParam()));
  // Widens the name char by char, which is right for ASCII names only.
  std::u16string name(GetParam(), GetParam() + std::strlen(GetParam()));
  DWORD cb = GetFileVersionInfoSizeW(name.c_str(), nullptr);
  ASSERT_GT(cb, 0u);
  std::vector<BYTE> data(cb);
  ASSERT_TRUE(GetFileVersionInfoW(name.c_str(), 0, cb, data.data()));
  void* value = nullptr;
  UINT cbValue = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), u"\\", &value, &cbValue));
  VS_FIXEDFILEINFO info;
  std::memcpy(&info, value, sizeof(info));
  EXPECT_EQ(info.dwProductVersionMS, 0x00010004u);
  EXPECT_EQ(info.dwProductVersionLS, 0u);
  ASSERT_TRUE(VerQueryValueW(data.data(), u"\\StringFileInfo\\041104b0\\ProductVersion", &value, &cbValue));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), u"1.4.0.0");
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleVersionTest, ::testing::Values("kalpdrvu.dll", "kalpdrvm.dll", "kalpdrvj.fpl"));

}  // namespace
