// Module loader: LoadLibrary, FreeLibrary, DllMain, GetProcAddress,
// GetModuleFileName, GetModuleHandle, built-in and in-process modules.
#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

template <class F>
FARPROC asFarProc(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

template <class F>
F* asFunction(FARPROC proc) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(proc));
}

// The fixtures report their DllMain calls through the probe module.
std::vector<std::pair<std::u16string, DWORD>> g_dllMainCalls;

void WINAPI probeNotify(LPCWSTR module, DWORD reason) { g_dllMainCalls.emplace_back(module, reason); }

FARPROC probeLookup(const char* name) {
  return std::strcmp(name, FIXTURE_PROBE_EXPORT) == 0 ? asFarProc(&probeNotify) : nullptr;
}

const std::vector<std::pair<std::u16string, DWORD>> kAttachOnly = {{u"fixture_ok", DLL_PROCESS_ATTACH}};
const std::vector<std::pair<std::u16string, DWORD>> kAttachDetach = {{u"fixture_ok", DLL_PROCESS_ATTACH},
                                                                     {u"fixture_ok", DLL_PROCESS_DETACH}};

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"fixture_ok.dll", "fixture_fails.dll", "fixture_noentry.fpl"})
      ASSERT_TRUE(sim::installModule(file)) << file << " not built in " << sim::builtModuleDir();
    probe = sim::registerProcessModule(machine->systemDir() + FIXTURE_PROBE_NAME, nullptr, &probeLookup);
    ASSERT_NE(probe, nullptr);
    g_dllMainCalls.clear();
  }
  void TearDown() override { sim::unregisterProcessModule(probe); }

  std::u16string driverPath(std::u16string_view name) const { return machine->driverDir() + std::u16string(name); }

  std::filesystem::path hostPath(std::u16string_view winPath) const {
    std::filesystem::path host;
    EXPECT_TRUE(machine->toHostPath(winPath, host));
    return host;
  }

  std::u16string moduleFileName(HMODULE module) const {
    WCHAR buffer[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
    return std::u16string(buffer, length);
  }

  FreshMachine machine;
  HMODULE probe = nullptr;
};

TEST_F(LoaderTest, SecondLoadSharesTheModuleAndDllMainRunsOncePerLifetime) {
  HMODULE first = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadLibraryW(u"fixture_ok.dll"), first);
  EXPECT_EQ(sim::moduleLoadCount(driverPath(u"fixture_ok.dll")), 2);
  EXPECT_EQ(g_dllMainCalls, kAttachOnly);

  auto* attachCount = reinterpret_cast<LONG*>(GetProcAddress(first, "FixtureAttachCount"));
  ASSERT_NE(attachCount, nullptr);
  EXPECT_EQ(*attachCount, 1);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(sim::moduleLoadCount(u"fixture_ok.dll"), 1);
  EXPECT_EQ(g_dllMainCalls, kAttachOnly);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(g_dllMainCalls, kAttachDetach);
  EXPECT_EQ(sim::moduleLoadCount(u"fixture_ok.dll"), 0);
  EXPECT_EQ(GetModuleHandleW(u"fixture_ok.dll"), nullptr);
}

TEST_F(LoaderTest, DllMainCanAskTheLoaderForItsOwnPath) {
  HMODULE module = LoadLibraryW(u"fixture_ok");
  ASSERT_NE(module, nullptr);
  auto* selfPath = reinterpret_cast<const WCHAR*>(GetProcAddress(module, "FixtureSelfPath"));
  ASSERT_NE(selfPath, nullptr);
  EXPECT_EQ(std::u16string(selfPath), driverPath(u"fixture_ok.dll"));
  EXPECT_EQ(moduleFileName(module), driverPath(u"fixture_ok.dll"));
}

TEST_F(LoaderTest, MissingModulesAreNotFound) {
  const char16_t* kCases[] = {
      u"nosuch.dll",
      u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\nosuch.dll",
      u"D:\\fixture_ok.dll",
      u"3\\fixture_ok.dll",             // relative with a folder
      u"fixture_noentry",               // ".dll" is appended, the file is .fpl
      u"fixture_ok.",                   // a trailing dot means no extension
      u"C:\\Windows\\System32\\spool",  // a folder
      u"",
  };
  for (const char16_t* name : kCases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(name), nullptr) << sim::toUtf8(name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << sim::toUtf8(name);
  }
}

TEST_F(LoaderTest, AFileThatIsNoSharedObjectIsABadFormat) {
  struct Case {
    const char16_t* name;
    std::string content;
  };
  const Case kCases[] = {{u"text.dll", "MZ this is not a module\n"}, {u"empty.dll", ""}, {u"elfish.dll", "\x7f" "ELF"}};
  for (const Case& c : kCases) {
    std::ofstream(hostPath(driverPath(c.name)), std::ios::binary) << c.content;
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(c.name), nullptr) << sim::toUtf8(c.name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << sim::toUtf8(c.name);
  }
}

TEST_F(LoaderTest, RefusedAttachUnloadsAfterADetachAndReportsInitFailure) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"fixture_fails.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  const std::vector<std::pair<std::u16string, DWORD>> kExpected = {{u"fixture_fails", DLL_PROCESS_ATTACH},
                                                                   {u"fixture_fails", DLL_PROCESS_DETACH}};
  EXPECT_EQ(g_dllMainCalls, kExpected);
  EXPECT_EQ(sim::moduleLoadCount(u"fixture_fails.dll"), 0);
  EXPECT_EQ(GetModuleHandleW(u"fixture_fails.dll"), nullptr);
}

TEST_F(LoaderTest, ModuleWithoutDllMainLoadsUnderAnyExtension) {
  HMODULE module = LoadLibraryW(u"fixture_noentry.fpl");
  ASSERT_NE(module, nullptr);
  auto* answer = asFunction<int WINAPI()>(GetProcAddress(module, "FixtureAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 7);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(u"fixture_noentry.fpl"), nullptr);
}

TEST_F(LoaderTest, GetProcAddressAnswersOwnExportsByNameAndOrdinal) {
  HMODULE module = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(module, nullptr);
  FARPROC answer = GetProcAddress(module, "FixtureAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(asFunction<int WINAPI()>(answer)(), fixture::kAnswer);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(fixture::kOrdinalAnswer)), answer);
  auto* twice = asFunction<int WINAPI(int)>(GetProcAddress(module, MAKEINTRESOURCEA(fixture::kOrdinalTwice)));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice(21), 42);

  const LPCSTR kMissing[] = {
      "FixtureHidden",   // not in the version script
      "LoadLibraryW",    // an export of a module it depends on
      "fixtureanswer",   // names are case-sensitive
      MAKEINTRESOURCEA(fixture::kOrdinalDangling),
      MAKEINTRESOURCEA(99),
  };
  for (LPCSTR name : kMissing) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
}

TEST_F(LoaderTest, GetModuleFileNameTruncatesToTheBufferAndSaysSo) {
  HMODULE module = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(module, nullptr);
  const std::u16string path = driverPath(u"fixture_ok.dll");
  const DWORD length = static_cast<DWORD>(path.size());
  struct Case {
    DWORD size;
    DWORD answer;
    DWORD copied;  // characters before the terminator
    DWORD error;
  };
  const Case kCases[] = {
      {MAX_PATH, length, length, 0},
      {length + 1, length, length, 0},
      {length, length, length - 1, ERROR_INSUFFICIENT_BUFFER},
      {5, 5, 4, ERROR_INSUFFICIENT_BUFFER},
      {1, 1, 0, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : kCases) {
    std::u16string buffer(MAX_PATH + 1, u'#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), c.size), c.answer) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
    EXPECT_EQ(buffer.substr(0, c.copied), path.substr(0, c.copied)) << c.size;
    EXPECT_EQ(buffer[c.copied], u'\0') << c.size;
    EXPECT_EQ(buffer[c.size], u'#') << c.size;
  }
  WCHAR untouched[1] = {u'#'};
  EXPECT_EQ(GetModuleFileNameW(module, untouched, 0), 0u);
  EXPECT_EQ(untouched[0], u'#');
}

TEST_F(LoaderTest, MainProgramIsTheNullModule) {
  EXPECT_EQ(moduleFileName(nullptr), u"C:\\Windows\\System32\\drvhost.exe");
  EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(u"DRVHOST.EXE"));
  sim::setMainProgramPath(u"C:\\Program Files\\Kalp\\spoolsv.exe");
  EXPECT_EQ(moduleFileName(GetModuleHandleW(nullptr)), u"C:\\Program Files\\Kalp\\spoolsv.exe");
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(nullptr, "main"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(LoaderTest, PathsAndNamesMatchWithoutCase) {
  HMODULE module = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(module, nullptr);
  const char16_t* kSpellings[] = {
      u"c:\\WINDOWS\\system32\\SPOOL\\drivers\\X64\\3\\FIXTURE_OK.DLL",
      u"C:/Windows/System32/spool/drivers/x64/3/fixture_ok.dll",
      u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\..\\3\\fixture_ok.dll",
      u"Fixture_OK",
  };
  for (const char16_t* name : kSpellings) {
    EXPECT_EQ(GetModuleHandleW(name), module) << sim::toUtf8(name);
    EXPECT_EQ(LoadLibraryW(name), module) << sim::toUtf8(name);
  }
  EXPECT_EQ(sim::moduleLoadCount(u"fixture_ok.dll"), 5);
  EXPECT_EQ(g_dllMainCalls, kAttachOnly);
}

TEST_F(LoaderTest, DeletedCopyCannotBeLoaded) {
  std::filesystem::remove(hostPath(driverPath(u"fixture_ok.dll")));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"fixture_ok.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(driverPath(u"fixture_ok.dll").c_str()), nullptr);
}

TEST_F(LoaderTest, SystemFolderIsSearchedBeforeTheDriverFolder) {
  ASSERT_TRUE(sim::installModule("fixture_noentry.fpl", machine->systemDir()));
  HMODULE module = LoadLibraryW(u"fixture_noentry.fpl");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(moduleFileName(module), machine->systemDir() + u"fixture_noentry.fpl");
}

TEST_F(LoaderTest, BuiltInSystemModulesAnswerThePlatformsFunctions) {
  HMODULE kernel32 = GetModuleHandleA("KERNEL32");
  ASSERT_NE(kernel32, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"kernel32.dll"), kernel32);
  EXPECT_EQ(moduleFileName(kernel32), u"C:\\Windows\\System32\\kernel32.dll");
  FARPROC loadEx = GetProcAddress(kernel32, "LoadLibraryExA");
  ASSERT_EQ(loadEx, asFarProc(&LoadLibraryExA));
  HMODULE module = asFunction<decltype(LoadLibraryExA)>(loadEx)("fixture_ok.dll", nullptr, 0);
  EXPECT_EQ(module, GetModuleHandleW(u"fixture_ok.dll"));
  EXPECT_NE(module, nullptr);

  HMODULE ws2 = LoadLibraryW(u"Ws2_32");
  ASSERT_NE(ws2, nullptr);
  EXPECT_EQ(LoadLibraryW(u"C:\\WINDOWS\\system32\\WS2_32.DLL"), ws2);
  EXPECT_EQ(GetProcAddress(ws2, "NoSuchFunction"), nullptr);
  EXPECT_TRUE(FreeLibrary(ws2));
  EXPECT_TRUE(FreeLibrary(ws2));
  EXPECT_TRUE(FreeLibrary(ws2));  // built in: never unloaded
  EXPECT_EQ(GetModuleHandleW(u"ws2_32.dll"), ws2);
}

TEST_F(LoaderTest, ProcessModuleLoadsByItsPathWithoutAFile) {
  static const RESOURCE_ENTRY kEntries[] = {STRING_RESOURCE(7, 0, u"inside")};
  static const RESOURCE_TABLE kTable = {1, kEntries};
  const std::u16string path = u"C:\\Program Files\\Kalp\\inproc.dll";
  HMODULE registered = sim::registerProcessModule(path, &kTable, &probeLookup);
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(LoadLibraryW(u"c:\\program files\\kalp\\INPROC.DLL"), registered);
  EXPECT_EQ(LoadLibraryW(u"inproc"), registered);
  EXPECT_EQ(sim::moduleLoadCount(path), 2);
  EXPECT_EQ(moduleFileName(registered), path);
  EXPECT_EQ(GetProcAddress(registered, FIXTURE_PROBE_EXPORT), asFarProc(&probeNotify));
  WCHAR text[16];
  EXPECT_EQ(LoadStringW(registered, 7, text, 16), 6);
  EXPECT_TRUE(FreeLibrary(registered));
  EXPECT_TRUE(FreeLibrary(registered));
  EXPECT_EQ(GetModuleHandleW(path.c_str()), registered);

  sim::unregisterProcessModule(registered);
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(LoaderTest, DataFileLoadSkipsDllMainUntilLoadedForCode) {
  HMODULE data = LoadLibraryExW(u"fixture_ok.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(g_dllMainCalls.empty());
  EXPECT_EQ(GetProcAddress(data, "FixtureAnswer"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"fixture_ok.dll"), nullptr);
  WCHAR text[32];
  EXPECT_EQ(LoadStringW(data, fixture::kIdPaperSize, text, 32), 10);

  HMODULE code = LoadLibraryW(u"fixture_ok.dll");
  EXPECT_EQ(code, data);
  EXPECT_EQ(g_dllMainCalls, kAttachOnly);
  EXPECT_NE(GetProcAddress(code, "FixtureAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(code));
  EXPECT_TRUE(FreeLibrary(data));
  EXPECT_EQ(g_dllMainCalls, kAttachDetach);
}

TEST_F(LoaderTest, BadHandlesAndArgumentsAreRefused) {
  int notAModule = 0;
  HMODULE bogus = reinterpret_cast<HMODULE>(&notAModule);
  WCHAR name[MAX_PATH];
  struct Case {
    const char* what;
    std::function<bool()> fails;
    DWORD error;
  };
  const Case kCases[] = {
      {"FreeLibrary(bogus)", [&] { return !FreeLibrary(bogus); }, ERROR_INVALID_HANDLE},
      {"FreeLibrary(NULL)", [&] { return !FreeLibrary(nullptr); }, ERROR_INVALID_HANDLE},
      {"GetProcAddress(bogus)", [&] { return !GetProcAddress(bogus, "FixtureAnswer"); }, ERROR_INVALID_HANDLE},
      {"GetModuleFileNameW(bogus)", [&] { return GetModuleFileNameW(bogus, name, MAX_PATH) == 0; },
       ERROR_MOD_NOT_FOUND},
      {"LoadLibraryExW(hFile)", [&] { return !LoadLibraryExW(u"fixture_ok.dll", INVALID_HANDLE_VALUE, 0); },
       ERROR_INVALID_PARAMETER},
      {"LoadLibraryW(NULL)", [&] { return !LoadLibraryW(nullptr); }, ERROR_INVALID_PARAMETER},
      {"GetModuleHandleW(unloaded)", [&] { return !GetModuleHandleW(u"fixture_ok.dll"); }, ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_TRUE(c.fails()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(LoaderTest, AnsiFormsConvertNamesAndCountBytes) {
  HMODULE module = LoadLibraryA("FIXTURE_OK");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleA("fixture_ok.dll"), module);
  const std::string path = sim::toUtf8(driverPath(u"fixture_ok.dll"));
  char buffer[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(module, buffer, MAX_PATH), path.size());
  EXPECT_EQ(std::string(buffer), path);
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(module, buffer, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(buffer), path.substr(0, 3));
}

}  // namespace
