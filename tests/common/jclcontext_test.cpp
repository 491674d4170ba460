// The JCL context: owner modes and codes, the document-server rows, the
// dialect, the header rules with the model's override, and the lazy binding of
// the job-owner library (present, missing, export missing, clean-up).
#include "common/jclcontext.h"

#include <gtest/gtest.h>
#include <restable.h>
#include <sim/modules.h>
#include <sim/network.h>
#include <sim/spooler.h>
#include <windows.h>
#include <winspool.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/coremain.h"
#include "common/devmode.h"
#include "common/jobinfo.h"
#include "common/modelquery.h"
#include "common/pdvalue.h"
#include "common/printerid.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";
constexpr WORD kPrinterType = 9011;
constexpr WORD kPaperSource = 2;

// String 6 has to agree with the file name in libraryPath(), and string 2 with the model file name
// in installFakeModel(); otherwise the fakes are registered under paths that do not match these
// strings.
const RESOURCE_ENTRY kJobStrings[] = {
    STRING_RESOURCE(1, 1041, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"),
    STRING_RESOURCE(2, 1041, u"kalptest"),
    STRING_RESOURCE(6, 1041, u"kalzown32.dll"),
};
// The count must follow the number of rows above.
const RESOURCE_TABLE kJobTable = {3, kJobStrings};

// What the fake job-owner library was asked.
struct OwnerCall {
  // A short tag written by the fakes ("input", "userhost" or "address"), not the name of the
  // export.
  std::string entry;
  WORD code = 0;
  std::u16string name;
  WORD pagesPerSheet = 0;
  WORD paperSource = 0;
  WORD len = 0;
};

// The fakes read their answers from here and log their calls here. SetUp() puts the defaults back
// before each test, so a test changes just what it needs.
struct FakeJobOwner {
  std::vector<OwnerCall> calls;
  std::set<std::string> missing;
  std::string ownerAnswer = "@JOAU=@fake";
  std::string addressAnswer = "@HOAD=IC0A80105";
};
// Global because the exports are plain functions that get no context pointer.
FakeJobOwner g_fake;

// The length protocol of the library's string exports.
int answer(const std::string& text, LPSTR out, WORD* len, WORD* err) {
  // On entry *len is the buffer size including the terminator. "@JOAU=@fake" has 11 characters and
  // needs 12: with 5 the call returns 0, sets *err to 3 and *len to 12, and leaves the buffer
  // alone. With 64 it returns 1 and *len becomes 11, without the terminator.
  if (text.size() + 1 > *len) {
    *err = 3;
    *len = static_cast<WORD>(text.size() + 1);
    return 0;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  *len = static_cast<WORD>(text.size());
  *err = 0;
  return 1;
}

int WINAPI fakeFromInput(WORD code, LPCWSTR name, WORD pages, WORD paper, LPSTR out, WORD* len, WORD* err) {
  // Logged before answer() runs, because that overwrites *len and the log has to hold the size the
  // caller passed.
  g_fake.calls.push_back({"input", code, name, pages, paper, *len});
  return answer(g_fake.ownerAnswer, out, len, err);
}
int WINAPI fakeFromUserHost(WORD code, WORD pages, WORD paper, LPSTR out, WORD* len, WORD* err) {
  g_fake.calls.push_back({"userhost", code, u"", pages, paper, *len});
  return answer(g_fake.ownerAnswer, out, len, err);
}
int WINAPI fakeHostAddress(LPSTR out, WORD* len, WORD* err) {
  g_fake.calls.push_back({"address", 0, u"", 0, 0, *len});
  return answer(g_fake.addressAnswer, out, len, err);
}
// This export and the next are here for the lookup to find. They log nothing, so a call to them
// does not show in g_fake.calls.
int WINAPI fakeIsValid(WORD, LPCWSTR, WORD*) { return 1; }
int WINAPI fakeNup(WORD, LPSTR, WORD*, WORD*) { return 0; }

FARPROC fakeLookup(const char* name) {
  struct Row {
    const char* name;
    FARPROC proc;
  } const rows[] = {
      {"VLIsValidJobOwnerStringCodeAndLengthW", reinterpret_cast<FARPROC>(fakeIsValid)},
      {"VLGetHJCLStringOfJobOwnerFromInputW", reinterpret_cast<FARPROC>(fakeFromInput)},
      {"VLGetHJCLStringOfJobOwnerStringFromUserHostName", reinterpret_cast<FARPROC>(fakeFromUserHost)},
      {"VLGetHJCLStringOfHostAddress", reinterpret_cast<FARPROC>(fakeHostAddress)},
      {"VLGetHJCLStringOfNup", reinterpret_cast<FARPROC>(fakeNup)},
  };
  // An export listed in g_fake.missing gives null, as GetProcAddress does for an unknown name. The
  // list is read at lookup time, so a test must fill it before the library is bound.
  for (const Row& row : rows)
    if (std::strcmp(row.name, name) == 0 && !g_fake.missing.contains(name)) return row.proc;
  return nullptr;
}

// A fake model library answering question 1005 with the test's rows.
std::vector<TextRule> g_modelRules;
std::vector<DWORD> g_modelTypes;
// For the support question, the input pointer is itself the function id, not the address of one.
// The rules answer hands out a pointer into g_modelRules, so that vector must not change while a
// caller still reads the rows. Just the rules question logs its printer type.
void WINAPI fakeOupm(DWORD id, DWORD type, PVOID in, PVOID out) {
  if (id == OUPF_FUNCID_ISSUPPORTFUNC) {
    *static_cast<DWORD*>(out) = reinterpret_cast<ULONG_PTR>(in) == OUPF_FUNCID_GETJCLATTRRULES ? 1 : 0;
  } else if (id == OUPF_FUNCID_GETJCLATTRRULES) {
    g_modelTypes.push_back(type);
    *static_cast<const TextRule**>(out) = g_modelRules.empty() ? nullptr : g_modelRules.data();
  }
}
FARPROC modelLookup(const char* name) {
  return std::strcmp(name, "OupmFunction") == 0 ? reinterpret_cast<FARPROC>(fakeOupm) : nullptr;
}

const RESOURCE_TABLE kNoResources = {0, nullptr};

// Members are built in order of declaration, so the harness stands before the test printer is made
// and outlives it. Neither fake library is installed by SetUp(): a test that installs none runs
// with them absent.
class JclContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = {};
    ASSERT_TRUE(core.attached());
    ASSERT_TRUE(ensurePrinterId(admin, nullptr));
    // One block holds the public DEVMODEW and, directly behind it, the private record. dmSize and
    // dmDriverExtra describe these two parts, and must match the layout for the record to be
    // found.
    devmode.assign(sizeof(DEVMODEW) + OEMDEVMODE_SIZE, 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = OEMDEVMODE_SIZE;
    OemDevmode* record = reinterpret_cast<OemDevmode*>(devmode.data() + sizeof(DEVMODEW));
    // The record is initialised first, so that the printer type and paper source written next are
    // the values that stay.
    ASSERT_TRUE(initOemDevmode(record));
    ASSERT_TRUE(setPrinterType(record, kPrinterType));
    ASSERT_TRUE(setPaperSourceCode(record, kPaperSource));
  }

  const DEVMODEW* dm() const { return reinterpret_cast<const DEVMODEW*>(devmode.data()); }
  std::u16string libraryPath() const { return core.winDir() + u"kalzown32.dll"; }
  void installFakeLibrary() {
    // The assertion leaves this helper, not the calling test, when the registration fails.
    ASSERT_NE(sim::registerProcessModule(libraryPath(), &kNoResources, fakeLookup), nullptr);
  }
  void installFakeModel() {
    ASSERT_NE(sim::registerProcessModule(core.winDir() + u"kalptest.fpl", &kNoResources, modelLookup), nullptr);
  }
  void storeDword(const char16_t* name, DWORD value) { admin.setDword(name, value); }
  // Nullopt stands for a FALSE return, which keeps a refused mode apart from one that succeeds
  // with an empty string.
  std::optional<std::string> ownerString(PDValue& value) {
    JclContext context(dm(), &value, nullptr);
    // The preset text exposes a success that wrote nothing: it would come back as "untouched"
    // instead of "". The 64 bytes are also the length that the owner mode test expects in the
    // logged call.
    char buffer[64] = "untouched";
    if (!context.getOwnerString(buffer, sizeof(buffer))) return std::nullopt;
    return std::string(buffer);
  }

  coretest::CoreHarness core{coretest::Settings(), u"", &kJobTable};
  TestPrinter admin{{.name = kPrinter, .driver = kDriver}};
  std::vector<BYTE> devmode;
};

TEST_F(JclContextTest, OwnerModesChooseExportCodeAndName) {
  // With a vestrel value of 0 or 2, each export call gets code 1. With 1, modes 0 and 5 give code
  // 3, and modes 4 and 7 give code 4. Mode 2 succeeds with an empty string and no call, while mode
  // 9 fails without one.
  struct Case {
    WORD vestrel;
    WORD mode;
    const char* entry;  // nullptr: no export is called
    WORD code;
    std::u16string name;
    std::optional<std::string> result;
  } const cases[] = {
      {0, 0, "userhost", 1, u"", "@JOAU=@fake"},
      {0, 1, "input", 1, u"printer owner", "@JOAU=@fake"},
      {0, 2, nullptr, 0, u"", ""},
      {0, 4, "input", 1, u"printer owner", "@JOAU=@fake"},
      {0, 6, "input", 1, u"user owner", "@JOAU=@fake"},
      {0, 8, "userhost", 1, u"", "@JOAU=@fake"},
      {0, 9, nullptr, 0, u"", std::nullopt},
      {1, 0, "userhost", 3, u"", "@JOAU=@fake"},
      {1, 5, "input", 3, u"user owner", "@JOAU=@fake"},
      {1, 7, "userhost", 4, u"", "@JOAU=@fake"},
      {1, 4, "input", 4, u"printer owner", "@JOAU=@fake"},
      {2, 7, "userhost", 1, u"", "@JOAU=@fake"},
  };
  installFakeLibrary();
  PDValue value(admin);
  // The two sources hold different names, so the logged name shows which one a mode picks: printer
  // for 1 and 4, user for 5 and 6.
  ASSERT_TRUE(value.setJobOwnerName(u"printer owner", PDSOURCE_PRINTER));
  ASSERT_TRUE(value.setJobOwnerName(u"user owner", PDSOURCE_USER));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vestrel " << c.vestrel << " mode " << c.mode);
    // The log grows with every call, so it is emptied for each row; the count of one below depends
    // on it.
    g_fake.calls.clear();
    storeDword(u"OEMSupportVestrel", c.vestrel);
    ASSERT_TRUE(value.setSpecifyJobOwner(c.mode, PDSOURCE_PRINTER));
    EXPECT_EQ(ownerString(value), c.result);
    // Rows without an export stop here, since there is no logged call to look at.
    if (c.entry == nullptr) {
      EXPECT_TRUE(g_fake.calls.empty());
      continue;
    }
    ASSERT_EQ(g_fake.calls.size(), 1u);
    const OwnerCall& call = g_fake.calls.front();
    EXPECT_EQ(call.entry, c.entry);
    EXPECT_EQ(call.code, c.code);
    EXPECT_EQ(call.name, c.name);
    EXPECT_EQ(call.pagesPerSheet, 1);
    EXPECT_EQ(call.paperSource, kPaperSource);
    EXPECT_EQ(call.len, 64);
  }
}

TEST_F(JclContextTest, OwnerStringNeedsThePrivateDevmodeAndABuffer) {
  installFakeLibrary();
  PDValue value(admin);
  // Zero filled, so dmDriverExtra is 0 and there is no private record behind the public part.
  std::vector<BYTE> bare(sizeof(DEVMODEW), 0);
  reinterpret_cast<DEVMODEW*>(bare.data())->dmSize = sizeof(DEVMODEW);
  char buffer[64];
  JclContext noRecord(reinterpret_cast<const DEVMODEW*>(bare.data()), &value, nullptr);
  EXPECT_FALSE(noRecord.getOwnerString(buffer, sizeof(buffer)));
  JclContext noDevmode(nullptr, &value, nullptr);
  EXPECT_FALSE(noDevmode.getOwnerString(buffer, sizeof(buffer)));
  JclContext context(dm(), &value, nullptr);
  EXPECT_FALSE(context.getOwnerString(nullptr, sizeof(buffer)));
  EXPECT_FALSE(context.getOwnerString(buffer, 0));
  // All four refusals have to come before the library is asked.
  EXPECT_TRUE(g_fake.calls.empty());
  // The library's answer does not fit: FALSE, and nothing was written.
  std::memset(buffer, 'k', sizeof(buffer));
  // The fake answer needs 12 bytes, so with 5 it returns 0 without writing and the 'k' set above
  // must survive.
  EXPECT_FALSE(context.getOwnerString(buffer, 5));
  EXPECT_EQ(buffer[0], 'k');
}

TEST_F(JclContextTest, DocumentServerRows) {
  // Capability 0x200 turns the row for 2 into the one for 3, but changes nothing for 1. An unknown
  // value such as 7 gives zeros. Of 0x10002 just the low word counts, so it acts as 2.
  struct Case {
    DWORD vestrel;
    DWORD capability;
    DocServerEntry row;
  } const cases[] = {
      {0, 0, {0, 0, 0, 0}}, {1, 0, {1, 1, 0, 0}},     {2, 0, {2, 2, 0, 0}},     {2, 0x200, {3, 2, 0, 1}},
      {3, 0, {3, 2, 0, 1}}, {7, 0x200, {0, 0, 0, 0}}, {1, 0x200, {1, 1, 0, 0}}, {0x10002, 0, {2, 2, 0, 0}},
  };
  PDValue value(admin);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vestrel " << c.vestrel << " capability " << c.capability);
    storeDword(u"OEMSupportVestrel", c.vestrel);
    ASSERT_TRUE(value.setCapability(c.capability));
    DocServerEntry row = getDocServerEntry(&value);
    EXPECT_EQ(std::memcmp(&row, &c.row, sizeof(row)), 0)
        << row.dwType << " " << row.dwOwnerForm << " " << row.bOwnerPasswordAllowed;
  }
}

TEST_F(JclContextTest, DialectFromSupportJcl) {
  // The row without a stored value must stay first: the values stored by later rows are not
  // removed again. The last row, 0x10001, acts as its low word, 1.
  struct Case {
    std::optional<DWORD> stored;
    JclKind kind;
  } const cases[] = {
      {std::nullopt, JCL_KIND_NONE}, {0, JCL_KIND_NONE}, {1, JCL_KIND_HJCL},       {2, JCL_KIND_PJL},
      {3, JCL_KIND_PJL_JOBATTR},     {4, JCL_KIND_NONE}, {0x10001, JCL_KIND_HJCL},
  };
  PDValue value(admin);
  for (const Case& c : cases) {
    if (c.stored) storeDword(u"OEMSupportJCL", *c.stored);
    JclContext context(dm(), &value, nullptr);
    EXPECT_EQ(context.jclKind(), c.kind) << (c.stored ? *c.stored : 0xFFFFFFFF);
  }
}

// The pointer member, null in the rows used here, is not compared.
bool sameRule(const TextRule& a, const TextRule& b) {
  return a.wId == b.wId && a.dwFlags == b.dwFlags && a.wMinimum == b.wMinimum && a.wMaximum == b.wMaximum;
}

// The override test addresses these rows by index, 0 for id 1 and 3 for id 8, so their order
// matters.
const std::vector<TextRule> kDefaultRules = {
    {1, 0xF | 0x80000, nullptr, 0, 32},
    {2, 0xF | 0x40000, nullptr, 0, 0},
    {7, 0xF | 0x80000 | 0x40000 | 0x20000, nullptr, 0, 24},
    {8, 0xF | 0x80000 | 0x40000 | 0x20000, nullptr, 0, 24},
};

std::vector<TextRule> rulesOf(const JclContext& context) {
  std::vector<TextRule> rules;
  // The table ends at a row with id 0, and a null table gives an empty list.
  for (const TextRule* rule = context.rules(); rule && rule->wId != 0; ++rule) rules.push_back(*rule);
  return rules;
}

void expectRules(const JclContext& context, const std::vector<TextRule>& expected) {
  std::vector<TextRule> rules = rulesOf(context);
  // A fatal check, because the loop below indexes both lists with one counter.
  ASSERT_EQ(rules.size(), expected.size());
  for (size_t i = 0; i < rules.size(); ++i) EXPECT_TRUE(sameRule(rules[i], expected[i])) << "row " << i;
}

TEST_F(JclContextTest, ModelRowsReplaceRulesOfTheirIds) {
  installFakeModel();
  // Ids 8 and 1 replace default rows, which keep their places whatever the model's order. Id 5 has
  // no default row and is dropped. The empty last row has id 0 and ends the table.
  g_modelRules = {{8, 0x7 | 0x80000, nullptr, 0, 12}, {5, 0x1, nullptr, 1, 2}, {1, 0x3, nullptr, 2, 16}, {}};
  PDValue value(admin);
  JclContext context(dm(), &value, nullptr);
  std::vector<TextRule> expected = kDefaultRules;
  expected[0] = g_modelRules[2];
  expected[3] = g_modelRules[0];
  expectRules(context, expected);
  // One entry means the model was asked once, with the printer type from the private record.
  EXPECT_EQ(g_modelTypes, std::vector<DWORD>{kPrinterType});
}

TEST_F(JclContextTest, DefaultRulesStandWithoutAModelAnswer) {
  // The first row has no model library; the second has one but no devmode to take a printer type
  // from. An installed model stays for the following rows, so the row without it has to come
  // first.
  struct Case {
    bool model;
    bool privateDevmode;
  } const cases[] = {{false, true}, {true, false}};
  PDValue value(admin);
  for (const Case& c : cases) {
    if (c.model) installFakeModel();
    g_modelRules = {{8, 0x7, nullptr, 0, 12}, {}};
    g_modelTypes.clear();
    JclContext context(c.privateDevmode ? dm() : nullptr, &value, nullptr);
    expectRules(context, kDefaultRules);
    EXPECT_TRUE(g_modelTypes.empty());
  }
}

TEST_F(JclContextTest, MissingLibrarySkipsBothAttributesUntilTheCleanupRuns) {
  PDValue value(admin);
  ASSERT_TRUE(value.setSpecifyJobOwner(0, PDSOURCE_PRINTER));
  JobInfo info;
  info.fromJobOwnerLibrary(&value, dm());
  EXPECT_EQ(info.itemLength(JOBINFO_OWNER_ATTRIBUTE), 0u);
  EXPECT_EQ(info.itemLength(JOBINFO_HOST_ADDRESS), 0u);
  // The job info must still serialize with both attributes left out. The temporary vector lives to
  // the end of the full expression, long enough for the call to write into it.
  EXPECT_GT(info.serialize(std::vector<BYTE>(info.serializedSize()).data(), info.serializedSize()), 0u);

  // Once failed, the library is not looked for again until the clean-up runs.
  installFakeLibrary();
  EXPECT_FALSE(loadJobOwnerLibrary());
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 0);
  // The clean-up also forgets the earlier failure, so the next use looks for the library again and
  // now finds it.
  runCleanups();
  info.fromJobOwnerLibrary(&value, dm());
  EXPECT_STREQ(info.getString(JOBINFO_OWNER_ATTRIBUTE), "@JOAU=@fake");
  EXPECT_STREQ(info.getString(JOBINFO_HOST_ADDRESS), "@HOAD=IC0A80105");
}

TEST_F(JclContextTest, MissingExportAnswersZeroAndTheOthersWork) {
  // Set before anything binds the library, since the lookup reads this list.
  g_fake.missing = {"VLGetHJCLStringOfHostAddress"};
  installFakeLibrary();
  PDValue value(admin);
  ASSERT_TRUE(value.setSpecifyJobOwner(0, PDSOURCE_PRINTER));
  JobInfo info;
  info.fromJobOwnerLibrary(&value, dm());
  EXPECT_STREQ(info.getString(JOBINFO_OWNER_ATTRIBUTE), "@JOAU=@fake");
  EXPECT_EQ(info.itemLength(JOBINFO_HOST_ADDRESS), 0u);
  // A length of 64 is ample for the address text, so the 0 below comes from the absent export and
  // not from a short buffer.
  WORD len = 64, err = 0;
  char buffer[64];
  EXPECT_EQ(callHostAddress(buffer, &len, &err), 0);
}

TEST_F(JclContextTest, CleanupUnloadsTheLibraryAndTheNextUseBindsAgain) {
  installFakeLibrary();
  ASSERT_TRUE(loadJobOwnerLibrary());
  // The second call must reuse the binding. If it loaded the module again, the count would be 2
  // and a single unload would not release it.
  ASSERT_TRUE(loadJobOwnerLibrary());
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1);
  runCleanups();
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 0);
  ASSERT_TRUE(loadJobOwnerLibrary());
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1);
  // Shutting down the core has to release the library as well, without a separate runCleanups()
  // call.
  coreShutdown();
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 0);
  ASSERT_TRUE(coreAttach(core.module()));  // the harness detaches it again
}

TEST_F(JclContextTest, ConcurrentFirstUsesLoadOnceAndRegisterOnce) {
  installFakeLibrary();
  std::atomic<int> bound{0};
  std::vector<std::thread> threads;
  // Eight threads race for the first binding. Each has to see success, yet the module may be
  // loaded just once.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { bound += loadJobOwnerLibrary() ? 1 : 0; });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(bound, 8);
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1);
  // Counting starts at 1 because the binding holds one slot. That the remaining CLEANUP_SLOTS - 1
  // fit and one more is refused shows that the race registered a single clean-up.
  for (int i = 1; i < CLEANUP_SLOTS; ++i) EXPECT_TRUE(registerCleanup([] {})) << "slot " << i;
  EXPECT_FALSE(registerCleanup([] {}));
}

TEST_F(JclContextTest, LibraryIsNotKeptWhenItsCleanupCannotBeRegistered) {
  installFakeLibrary();
  // With every slot taken, the library cannot register its unload, so the load has to fail and
  // give the module back, leaving a count of 0.
  for (int i = 0; i < CLEANUP_SLOTS; ++i) ASSERT_TRUE(registerCleanup([] {}));
  EXPECT_FALSE(loadJobOwnerLibrary());
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 0);
  // Running the clean-ups frees the slots, after which the same load succeeds.
  runCleanups();
  EXPECT_TRUE(loadJobOwnerLibrary());
}

TEST_F(JclContextTest, NewerGenerationPassesOnePagePerSheetWhateverItemSevenHolds) {
  installFakeLibrary();
  PDValue value(admin);
  ASSERT_TRUE(value.setSpecifyJobOwner(7, PDSOURCE_PRINTER));
  JobInfo info;
  // Unlike ownerString(), this test hands a job info to the context, so the 4 could reach the
  // export; the logged call must still carry 1.
  ASSERT_TRUE(info.setWord(JOBINFO_PAGES_PER_SHEET, 4));
  JclContext context(dm(), &value, &info);
  char buffer[64];
  ASSERT_TRUE(context.getOwnerString(buffer, sizeof(buffer)));
  ASSERT_EQ(g_fake.calls.size(), 1u);
  EXPECT_EQ(g_fake.calls[0].pagesPerSheet, 1);
}

TEST_F(JclContextTest, BuiltLibraryAnswersAndTheCleanupUnloadsIt) {
  // Mode 1 returns the stored printer name, while mode 7 joins the user name set on the simulated
  // machine with the host name.
  struct Case {
    WORD mode;
    const char* owner;
  } const cases[] = {
      {1, "@JOAU=@sato"},
      {7, "@JOAU=@ito\\KALPPC01"},
  };
  // Placed in the directory that libraryPath() uses, so the real module is loaded here in place of
  // the fakes.
  ASSERT_TRUE(sim::installModule("kalzown32.dll", core.winDir()));
  sim::Machine::current().setUserName(u"ito");
  PDValue value(admin);
  ASSERT_TRUE(value.setJobOwnerName(u"sato", PDSOURCE_PRINTER));
  for (const Case& c : cases) {
    ASSERT_TRUE(value.setSpecifyJobOwner(c.mode, PDSOURCE_PRINTER));
    JobInfo info;
    info.fromJobOwnerLibrary(&value, dm());
    EXPECT_STREQ(info.getString(JOBINFO_OWNER_ATTRIBUTE), c.owner);
    EXPECT_STREQ(info.getString(JOBINFO_HOST_ADDRESS), "@HOAD=IC0A80A15");
    EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1);
  }
  // Read while the library is still loaded, so the zero is not owed to the unload that follows.
  EXPECT_EQ(sim::winsockStartups(), 0);
  runCleanups();
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 0);

  // An address the library cannot find leaves item 14 unset; the owner still comes.
  sim::NetworkSettings network = sim::network();
  // Changes one field of a copy of the current settings, so the others stay as they were.
  network.lookupFails = true;
  sim::setNetwork(network);
  JobInfo info;
  // The clean-up above unloaded the library, so this call binds it again. The value still holds
  // mode 7 from the last row, hence the user and host name as owner.
  info.fromJobOwnerLibrary(&value, dm());
  EXPECT_STREQ(info.getString(JOBINFO_OWNER_ATTRIBUTE), "@JOAU=@ito\\KALPPC01");
  EXPECT_EQ(info.itemLength(JOBINFO_HOST_ADDRESS), 0u);
}

}  // namespace
