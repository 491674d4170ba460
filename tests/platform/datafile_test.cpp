// Modules loaded for their resources only (LOAD_LIBRARY_AS_DATAFILE and its
// kin): no DllMain, no exports, no module of the process for
// GetModuleHandleW or GetModuleFileNameW; and GetModuleFileNameW on the
// module handle of a window.
#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

// Loads the fixture module in several ways and checks what the process can see of it. The tests
// register a probe module whose one export appends to this list, and an entry is taken as the sign
// that the fixture's DllMain ran. The list is global because the export is a plain function, so
// SetUp has to empty it for each test.
std::vector<DWORD> g_reasons;

void WINAPI probeNotify(LPCWSTR, DWORD reason) { g_reasons.push_back(reason); }

// Answers for one export name and gives null for any other. The cast goes through void (*)(),
// which serves as a generic function pointer between two unrelated signatures.
FARPROC probeLookup(const char* name) {
  if (std::strcmp(name, FIXTURE_PROBE_EXPORT) != 0) return nullptr;
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&probeNotify));
}

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
    probe = sim::registerProcessModule(machine->systemDir() + FIXTURE_PROBE_NAME, nullptr, &probeLookup);
    ASSERT_NE(probe, nullptr);
    // Last, so that nothing recorded during the setup counts against a test.
    g_reasons.clear();
  }
  void TearDown() override { sim::unregisterProcessModule(probe); }

  FreshMachine machine;
  HMODULE probe = nullptr;
};

TEST_F(DataFileTest, ResourceOnlyLoadsRunNoDllMainAndAreNoModulesOfTheProcess) {
  struct Case {
    const char* what;
    DWORD flags;
  };
  const Case kCases[] = {
      {"LOAD_LIBRARY_AS_DATAFILE", LOAD_LIBRARY_AS_DATAFILE},
      {"LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE", LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE},
      {"LOAD_LIBRARY_AS_IMAGE_RESOURCE", LOAD_LIBRARY_AS_IMAGE_RESOURCE},
      {"DATAFILE | IMAGE_RESOURCE", LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE},
  };
  // Each round frees its module, so every flag starts from a load count of 0.
  for (const Case& c : kCases) {
    HMODULE data = LoadLibraryExW(u"fixture_ok.dll", nullptr, c.flags);
    ASSERT_NE(data, nullptr) << c.what;
    EXPECT_TRUE(g_reasons.empty()) << c.what << ": DllMain ran";
    WCHAR text[32] = {};
    // 10 is the length of the text without its terminator; the string table can be read although
    // no code ran.
    EXPECT_EQ(LoadStringW(data, fixture::kIdPaperSize, text, 32), 10) << c.what;
    EXPECT_EQ(std::u16string(text), fixture::kPaperSize) << c.what;
    EXPECT_EQ(GetProcAddress(data, "FixtureAnswer"), nullptr) << c.what;
    EXPECT_EQ(GetModuleHandleW(u"fixture_ok.dll"), nullptr) << c.what;
    WCHAR path[MAX_PATH] = {};
    // Cleared so that the error checked below is the one from GetModuleFileNameW.
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(data, path, MAX_PATH), 0u) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << c.what;
    EXPECT_TRUE(FreeLibrary(data)) << c.what;
    EXPECT_EQ(sim::moduleLoadCount(u"fixture_ok.dll"), 0) << c.what;
    EXPECT_TRUE(g_reasons.empty()) << c.what << ": DllMain ran at FreeLibrary";
  }
}

TEST_F(DataFileTest, TheModuleFileNameOfAWindowsInstanceIsItsWindowsPath) {
  HMODULE module = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(module, nullptr);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = module;
  wc.lpszClassName = u"FixtureFrame";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND frame = CreateWindowExW(0, u"FixtureFrame", u"Frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, module, nullptr);
  ASSERT_NE(frame, nullptr);
  // The handle under test is taken from the window, not from LoadLibraryW.
  auto instance = reinterpret_cast<HMODULE>(GetWindowLongPtrW(frame, GWLP_HINSTANCE));
  EXPECT_EQ(instance, module);
  struct Case {
    DWORD size;
    DWORD answer;
    std::u16string read;
  };
  // The module was loaded by its bare name, and the path shows that it was found in the driver
  // directory.
  const std::u16string full = machine->driverDir() + u"fixture_ok.dll";
  const DWORD length = static_cast<DWORD>(full.size());
  // The edge is the terminator: length + 1 characters just hold the path, while length characters
  // hold all but its last one, and the answer is then the buffer size itself.
  const Case kCases[] = {
      {MAX_PATH, length, full},
      {length + 1, length, full},
      {length, length, full.substr(0, length - 1)},  // cut, with ERROR_INSUFFICIENT_BUFFER
  };
  for (const Case& c : kCases) {
    // Filled with '#' so that a missing terminator would show up in the text read back.
    std::vector<WCHAR> buffer(MAX_PATH, u'#');
    EXPECT_EQ(GetModuleFileNameW(instance, buffer.data(), c.size), c.answer) << c.size;
    EXPECT_EQ(std::u16string(buffer.data()), c.read) << c.size;
  }
  // In this order because a class cannot be unregistered while a window of it exists, and its
  // module should outlast both.
  DestroyWindow(frame);
  UnregisterClassW(u"FixtureFrame", module);
  FreeLibrary(module);
}

}  // namespace
