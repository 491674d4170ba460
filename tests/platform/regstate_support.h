// What the saved-state suites share: a state folder outside the machine, and
// the registry as comparable lines.
#pragma once

#include <gtest/gtest.h>
#include <sim/state.h>
#include <sim/text.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace regstate {

namespace fs = std::filesystem;

constexpr char kEndMark[] = "; end of state\n";

// A state folder outside the machine's root, so it outlives a machine reset.
struct StateFolder {
  StateFolder() : path(fs::temp_directory_path() / ("kalp-regstate-" + std::to_string(getpid()))) {
    fs::remove_all(path);
  }
  ~StateFolder() { fs::remove_all(path); }
  fs::path file() const { return path / "registry.reg"; }
  void write(const std::string& bytes) const {
    fs::create_directories(path);
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  std::string read() const {
    std::ostringstream out;
    out << std::ifstream(file(), std::ios::binary).rdbuf();
    return out.str();
  }
  // Every name in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(path)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path path;
};

inline std::vector<BYTE> bytesOf(std::u16string_view text) {
  std::vector<BYTE> out(text.size() * 2);
  std::memcpy(out.data(), text.data(), out.size());
  return out;
}

inline HKEY createKey(HKEY root, std::u16string_view path) {
  std::u16string text(path);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(root, text.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

inline void setValue(HKEY key, std::u16string_view name, DWORD type, const std::vector<BYTE>& data) {
  std::u16string text(name);
  ASSERT_EQ(RegSetValueExW(key, text.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
}

// A name as a comparable line: every UTF-16 unit, so unpaired halves show.
inline std::string unitsOf(std::u16string_view name) {
  std::ostringstream out;
  for (char16_t ch : name) out << std::hex << int(ch) << ' ';
  return out.str();
}

// Every key and value below key, in enumeration order, as comparable lines.
inline void dump(HKEY key, const std::string& path, std::vector<std::string>& out) {
  out.push_back("[" + path + "]");
  std::vector<WCHAR> name(16384);
  std::vector<BYTE> data(1024);
  for (DWORD i = 0;; ++i) {
    DWORD cch = static_cast<DWORD>(name.size()), cb = static_cast<DWORD>(data.size()), type = 0;
    if (RegEnumValueW(key, i, name.data(), &cch, nullptr, &type, data.data(), &cb) != ERROR_SUCCESS) break;
    std::ostringstream line;
    line << unitsOf(std::u16string_view(name.data(), cch)) << " type " << type << ":";
    for (DWORD b = 0; b < cb; ++b) line << ' ' << int(data[b]);
    out.push_back(line.str());
  }
  for (DWORD i = 0;; ++i) {
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, name.data(), &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyExW(key, name.data(), 0, KEY_READ, &sub), ERROR_SUCCESS);
    dump(sub, path + "\\" + unitsOf(std::u16string_view(name.data(), cch)), out);
    RegCloseKey(sub);
  }
}

inline std::vector<std::string> dumpAll() {
  std::vector<std::string> out;
  dump(HKEY_LOCAL_MACHINE, "HKLM", out);
  dump(HKEY_USERS, "HKU", out);
  return out;
}

// The folder, loaded on a fresh machine, gives back every key and value of the dump taken before its save.
inline void expectLoadedAsSaved(const fs::path& folder, const std::vector<std::string>& before) {
  FreshMachine machine;
  std::string error;
  ASSERT_TRUE(sim::loadMachineState(folder, error)) << error;
  EXPECT_EQ(dumpAll(), before);
}

}  // namespace regstate
