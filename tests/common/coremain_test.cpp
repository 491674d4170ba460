// Module context: attach, settings, companion paths, the model library
// binding and the clean-up registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_harness.h"
#include "fixtures/fake_model.h"

namespace {

using coretest::CoreHarness;
using coretest::countOf;

std::u16string text(const WCHAR* p) { return std::u16string(p); }

TEST(CoreMainTest, AttachRecordsInstanceDirectoryAndName) {
  CoreHarness core;
  ASSERT_TRUE(core.attached());
  EXPECT_EQ(getModuleInstance(), core.module());
  EXPECT_EQ(text(getModuleName()), u"kalptest.dll");
  EXPECT_NE(getPrivateHeap(), nullptr);
  EXPECT_NE(getPrivateHeap(), GetProcessHeap());
  WCHAR dir[MAX_PATH];
  ASSERT_TRUE(getModuleDirW(dir, MAX_PATH));
  EXPECT_EQ(text(dir), core.winDir());
}

TEST(CoreMainTest, ShutdownRunsCleanupsAndDropsTheHeap) {
  static int runs;
  runs = 0;
  CoreHarness core;
  ASSERT_TRUE(registerCleanup([] { ++runs; }));
  coreShutdown();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(getPrivateHeap(), nullptr);
  ASSERT_TRUE(coreAttach(core.module()));  // the harness detaches it again
}

TEST(CoreMainTest, ModuleDirBufferSizes) {
  CoreHarness core;
  const DWORD length = static_cast<DWORD>(core.winDir().size());
  struct Case {
    DWORD size;
    bool wide;
    bool ansi;
  } const cases[] = {{length, false, false}, {length + 1, true, false}, {length + 2, true, true}};
  for (const auto& c : cases) {
    WCHAR wide[MAX_PATH];
    CHAR ansi[MAX_PATH];
    EXPECT_EQ(getModuleDirW(wide, c.size) != FALSE, c.wide) << c.size;
    EXPECT_EQ(getModuleDirA(ansi, c.size) != FALSE, c.ansi) << c.size;
    if (c.ansi) {
      EXPECT_EQ(sim::toUtf16(ansi), core.winDir());
    }
  }
  EXPECT_FALSE(getModuleDirW(nullptr, MAX_PATH));
  EXPECT_FALSE(getModuleDirA(nullptr, MAX_PATH));
}

TEST(CoreMainTest, SettingsCountOnlyAsDword) {
  CoreHarness core(coretest::Settings().maxHeap(0x200000).levelText(u"3"));
  EXPECT_EQ(readSettingDword(u"MaxHeapSize"), 0x200000u);
  EXPECT_EQ(readSettingDword(u"DebugLevel"), 0u);
  EXPECT_EQ(readSettingDword(u"Missing"), 0u);
}

TEST(CoreMainTest, CompanionPaths) {
  CoreHarness core;
  const std::u16string base = core.winDir() + u"kalptest";
  WCHAR wide[MAX_PATH];
  ASSERT_TRUE(getModelPathW(wide, MAX_PATH, u".hlp"));
  EXPECT_EQ(text(wide), base + u".hlp");
  CHAR ansi[MAX_PATH];
  ASSERT_TRUE(getModelPathA(ansi, MAX_PATH, ".cfg"));
  EXPECT_EQ(sim::toUtf16(ansi), base + u".cfg");
  const DWORD fits = static_cast<DWORD>(base.size() + 5);
  EXPECT_TRUE(getModelPathW(wide, fits, u".cfg"));
  EXPECT_FALSE(getModelPathW(wide, fits - 1, u".cfg"));
  EXPECT_TRUE(getModelPathA(ansi, fits, ".cfg"));
  EXPECT_FALSE(getModelPathA(ansi, fits - 1, ".cfg"));
  EXPECT_FALSE(getModelPathW(nullptr, MAX_PATH, u".cfg"));
}

TEST(CoreMainTest, LongModuleDirectoryFailsCompanionPathsCleanly) {
  std::u16string dir = u"C:\\";
  while (dir.size() < 249) dir += u"d";
  dir += u"\\";
  ASSERT_EQ(dir.size(), 250u);
  // The module's own path (255 characters) still fits; the model's companions (262) do not.
  CoreHarness core(coretest::logAt(1), dir, &coretest::kFakeModelTable, u"k.dll");
  ASSERT_TRUE(core.attached());
  WCHAR wide[MAX_PATH];
  CHAR ansi[MAX_PATH];
  EXPECT_TRUE(getModuleDirW(wide, MAX_PATH));
  EXPECT_FALSE(getModelPathW(wide, MAX_PATH, u".cfg"));
  EXPECT_FALSE(getModelPathA(ansi, MAX_PATH, ".hlp"));
  EXPECT_FALSE(loadModelLibrary());
  EXPECT_EQ(getModelLibrary(), nullptr);
  int out = 7;
  EXPECT_FALSE(callModel(1, 9011, nullptr, &out));
  EXPECT_EQ(out, 7);
  EXPECT_FALSE(core.logExists());
}

TEST(CoreMainTest, TextConversions) {
  CoreHarness core;
  CHAR ansi[16];
  EXPECT_EQ(wideToMulti(ansi, u"\u65e5\u672c", sizeof(ansi), 0), 5);
  EXPECT_STREQ(ansi, "\x93\xfa\x96\x7b");
  WCHAR wide[16];
  EXPECT_EQ(multiToWide(wide, "\x93\xfa\x96\x7b", 16, 932), 3);
  EXPECT_EQ(text(wide), u"\u65e5\u672c");
  EXPECT_EQ(wideToMulti(ansi, nullptr, sizeof(ansi), 0), 0);
  EXPECT_EQ(multiToWide(nullptr, "x", 16, 0), 0);
  EXPECT_EQ(wideToMulti(ansi, u"toolong", 3, 0), 0);
}

std::vector<FakeModelCall> calls() {
  HMODULE model = getModelLibrary();
  EXPECT_NE(model, nullptr);
  auto read = reinterpret_cast<PFN_FAKEMODELCALLS>(reinterpret_cast<void (*)()>(GetProcAddress(model, "FakeModelCalls")));
  std::vector<FakeModelCall> out(FAKE_MODEL_MAX_CALLS);
  out.resize(read(out.data(), FAKE_MODEL_MAX_CALLS));
  return out;
}

TEST(CoreMainTest, CallModelAsksIdZeroFirst) {
  CoreHarness core;
  coretest::installFixture("kalptest.fpl", core.winDir());
  DWORD answer = 0;
  EXPECT_TRUE(callModel(FAKE_MODEL_SUPPORTED_A, 9011, reinterpret_cast<PVOID>(0x77), &answer));
  EXPECT_EQ(answer, static_cast<DWORD>(FAKE_MODEL_ANSWER));
  DWORD untouched = 0xDEADBEEF;
  EXPECT_FALSE(callModel(4, 9011, nullptr, &untouched));
  EXPECT_EQ(untouched, 0xDEADBEEFu);

  auto seen = calls();
  ASSERT_EQ(seen.size(), 3u);
  struct Expected {
    DWORD funcId;
    ULONG_PTR in;
  } const expected[] = {{0, FAKE_MODEL_SUPPORTED_A}, {FAKE_MODEL_SUPPORTED_A, 0x77}, {0, 4}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].dwFuncId, expected[i].funcId) << i;
    EXPECT_EQ(seen[i].dwPrinterType, 9011u) << i;
    EXPECT_EQ(seen[i].ulIn, expected[i].in) << i;
  }
  EXPECT_EQ(sim::moduleLoadCount(core.winDir() + u"kalptest.fpl"), 1);
}

TEST(CoreMainTest, MissingModelLibraryIsLoggedOncePerAttempt) {
  CoreHarness core(coretest::logAt(1));
  DWORD out = 5;
  EXPECT_FALSE(callModel(1, 9011, nullptr, &out));
  std::string expected = "QVPS[ERROR]: coremain(";
  std::string message = "): Cannot load the Printer DLL [name = " + sim::toUtf8(core.winDir()) + "kalptest.fpl, err = 126].\r\n";
  EXPECT_EQ(countOf(core.logText(), message), 1u) << core.logText();
  EXPECT_EQ(getModelLibrary(), nullptr);
  EXPECT_EQ(countOf(core.logText(), message), 2u) << core.logText();
  EXPECT_EQ(countOf(core.logText(), expected), 2u);

  // Installed later: the next call binds it.
  coretest::installFixture("kalptest.fpl", core.winDir());
  EXPECT_TRUE(callModel(1, 9011, nullptr, &out));
  EXPECT_EQ(out, static_cast<DWORD>(FAKE_MODEL_ANSWER));
  EXPECT_EQ(countOf(core.logText(), message), 2u);
}

TEST(CoreMainTest, LibraryWithoutEntryIsReloadedOnTheNextAttempt) {
  CoreHarness core({}, {}, &coretest::kNoEntryTable);
  coretest::installFixture("kalpnone.fpl", core.winDir());
  const std::u16string path = core.winDir() + u"kalpnone.fpl";
  EXPECT_FALSE(loadModelLibrary());
  EXPECT_EQ(sim::moduleLoadCount(path), 1);
  EXPECT_FALSE(loadModelLibrary());
  EXPECT_EQ(sim::moduleLoadCount(path), 1);
  freeModelLibrary();
  EXPECT_EQ(sim::moduleLoadCount(path), 0);
}

TEST(CoreMainTest, ShutdownUnloadsTheModelLibrary) {
  CoreHarness core;
  coretest::installFixture("kalptest.fpl", core.winDir());
  ASSERT_NE(getModelLibrary(), nullptr);
  EXPECT_EQ(sim::moduleLoadCount(core.winDir() + u"kalptest.fpl"), 1);
  core.detach();
  EXPECT_EQ(sim::moduleLoadCount(core.winDir() + u"kalptest.fpl"), 0);
}

std::vector<int> g_order;

template <int N>
void record() {
  g_order.push_back(N);
}

template <int... N>
std::vector<PFN_CLEANUP> callbacks(std::integer_sequence<int, N...>) {
  return {&record<N>...};
}

TEST(CoreMainTest, CleanupRegistryHoldsSixteenAndRunsInReverse) {
  CoreHarness core;
  g_order.clear();
  auto all = callbacks(std::make_integer_sequence<int, 17>());
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(registerCleanup(all[i])) << i;
  EXPECT_FALSE(registerCleanup(all[16]));
  runCleanups();
  std::vector<int> reversed;
  for (int i = 15; i >= 0; --i) reversed.push_back(i);
  EXPECT_EQ(g_order, reversed);

  // Emptied: registration starts again at the first slot, and nothing old runs.
  g_order.clear();
  EXPECT_TRUE(registerCleanup(all[16]));
  runCleanups();
  EXPECT_EQ(g_order, std::vector<int>{16});
  g_order.clear();
  runCleanups();
  EXPECT_TRUE(g_order.empty());
}

}  // namespace
