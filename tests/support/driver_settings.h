// The driver's machine-wide settings key, and writing its values in a test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

namespace testsupport {

inline constexpr char16_t kSettingsKey[] = u"Software\\Tevra\\Tevra PostScript Printer Driver\\";

inline void setSettingValue(LPCWSTR name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

inline void setDebugLevel(DWORD level) { setSettingValue(u"DebugLevel", REG_DWORD, &level, sizeof(level)); }

}  // namespace testsupport
