// What the headless user interface records and answers in place of the
// system: help calls with the help id they would show, shell calls that
// launch nothing, cursors set, activation contexts, and VerifyVersionInfoW
// against the machine's version.
#include <sim/identity.h>

#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

TEST_F(DialogTest, WinHelpRecordsTheHelpIdOfTheControlInTheMap) {
  HWND hDlg = create({{101}, {102}});
  const DWORD map[] = {101, 5001, 102, 5002, 0, 0};
  EXPECT_TRUE(WinHelpW(GetDlgItem(hDlg, 102), u"C:\\x.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(map)));
  EXPECT_TRUE(WinHelpW(hDlg, u"C:\\x.hlp", HELP_CONTEXT, 10400));
  EXPECT_TRUE(WinHelpW(hDlg, nullptr, HELP_QUIT, 0));
  std::vector<sim::HelpCall> calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_WM_HELP));
  EXPECT_EQ(calls[0].pairs, (std::vector<DWORD>{101, 5001, 102, 5002}));
  EXPECT_EQ(calls[0].helpId, 5002u);
  EXPECT_EQ(calls[0].file, u"C:\\x.hlp");
  EXPECT_EQ(calls[1].helpId, 10400u);
  EXPECT_EQ(calls[2].command, static_cast<UINT>(HELP_QUIT));
  EXPECT_EQ(calls[2].file, u"");
  sim::clearHelpCalls();
  EXPECT_TRUE(sim::helpCalls().empty());
}

TEST_F(DialogTest, HtmlHelpIsRecordedAsHtml) {
  HWND hDlg = create({{101}});
  const DWORD map[] = {101, 7, 0, 0};
  EXPECT_EQ(HtmlHelpW(GetDlgItem(hDlg, 101), u"a.chm", HH_TP_HELP_WM_HELP, reinterpret_cast<DWORD_PTR>(map)), nullptr);
  EXPECT_NE(HtmlHelpW(hDlg, u"a.chm", HH_HELP_CONTEXT, 33), nullptr);
  std::vector<sim::HelpCall> calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].html);
  EXPECT_EQ(calls[0].helpId, 7u);
  EXPECT_EQ(calls[1].helpId, 33u);
}

TEST_F(DialogTest, ShellExecuteIsRecordedAndLaunchesNothing) {
  HINSTANCE wide = ShellExecuteW(nullptr, u"open", u"http://example.invalid/", nullptr, nullptr, SW_SHOW);
  HINSTANCE narrow = ShellExecuteA(nullptr, "open", "http://10.0.0.1/web", nullptr, nullptr, SW_SHOW);
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(wide), 32u);
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(narrow), 32u);
  std::vector<sim::ShellCall> calls = sim::shellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].verb, u"open");
  EXPECT_EQ(calls[0].file, u"http://example.invalid/");
  EXPECT_EQ(calls[0].show, SW_SHOW);
  EXPECT_FALSE(calls[0].ansi);
  EXPECT_EQ(calls[1].file, u"http://10.0.0.1/web");
  EXPECT_TRUE(calls[1].ansi);
  SetLastError(0);
  EXPECT_EQ(ShellExecuteW(nullptr, u"open", nullptr, nullptr, nullptr, SW_SHOW),
            reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(SE_ERR_FNF)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(sim::shellCalls().size(), 2u);
}

TEST_F(DialogTest, SetCursorRecordsWhereTheCursorCameFrom) {
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(SetCursor(hand), nullptr);
  EXPECT_EQ(SetCursor(wait), hand);
  EXPECT_EQ(GetCursor(), wait);
  std::vector<sim::CursorSet> sets = sim::cursorsSet();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].cursor, hand);
  EXPECT_EQ(sets[0].module, nullptr);
  EXPECT_EQ(sets[0].id, 32649);
  EXPECT_EQ(sets[1].id, 32514);
  sim::clearCursors();
  EXPECT_TRUE(sim::cursorsSet().empty());
}

TEST_F(DialogTest, ActivationContextsSucceedAndAreCounted) {
  ACTCTXW context = {};
  context.cbSize = 32;  // the record up to lpResourceName of the 32-bit layout
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = u"C:\\x\\plugin.dll";
  HANDLE handle = CreateActCtxW(&context);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(sim::liveActivationContexts(), 1);
  ULONG_PTR cookie = 0;
  EXPECT_TRUE(ActivateActCtx(handle, &cookie));
  EXPECT_TRUE(DeactivateActCtx(0, cookie));
  ReleaseActCtx(handle);
  EXPECT_EQ(sim::liveActivationContexts(), 0);
  context.lpSource = nullptr;
  EXPECT_EQ(CreateActCtxW(&context), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

struct VersionCase {
  const char* name;
  sim::OsVersion machine;
  DWORD major, minor;
  BYTE condition;
  BOOL expected;
};

const VersionCase kVersionCases[] = {
    {"TenIsAtLeastFivePointOne", {10, 0, 19045}, 5, 1, VER_GREATER_EQUAL, TRUE},
    {"FivePointOneIsAtLeastFivePointOne", {5, 1, 2600}, 5, 1, VER_GREATER_EQUAL, TRUE},
    {"FivePointZeroIsNot", {5, 0, 2195}, 5, 1, VER_GREATER_EQUAL, FALSE},
    {"SixPointZeroIsAtLeastFivePointOne", {6, 0, 6000}, 5, 1, VER_GREATER_EQUAL, TRUE},
    {"FivePointTwoIsLessThanSix", {5, 2, 3790}, 6, 0, VER_GREATER_EQUAL, FALSE},
    {"EqualNeedsBoth", {6, 1, 7601}, 6, 1, VER_EQUAL, TRUE},
    {"LessComparesTheWhole", {5, 1, 2600}, 6, 0, VER_LESS, TRUE},
};

class VersionRule : public DialogTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRule, VerifyVersionInfoW) {
  const VersionCase& c = GetParam();
  sim::setOsVersion(c.machine);
  OSVERSIONINFOEXW want = {};
  want.dwOSVersionInfoSize = sizeof want;
  want.dwMajorVersion = c.major;
  want.dwMinorVersion = c.minor;
  ULONGLONG mask = VerSetConditionMask(VerSetConditionMask(0, VER_MAJORVERSION, c.condition), VER_MINORVERSION,
                                       c.condition);
  SetLastError(0);
  EXPECT_EQ(VerifyVersionInfoW(&want, VER_MAJORVERSION | VER_MINORVERSION, mask), c.expected);
  if (!c.expected) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OLD_WIN_VERSION));
  }
}

INSTANTIATE_TEST_SUITE_P(Version, VersionRule, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, VerifyVersionInfoRefusesAFieldWithoutACondition) {
  OSVERSIONINFOEXW want = {};
  want.dwOSVersionInfoSize = sizeof want;
  EXPECT_FALSE(VerifyVersionInfoW(&want, VER_MAJORVERSION, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_ARGUMENTS));
  EXPECT_FALSE(VerifyVersionInfoW(&want, 0, VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_ARGUMENTS));
}

TEST_F(DialogTest, ResetDropsTheRecords) {
  WinHelpW(nullptr, u"a.hlp", HELP_QUIT, 0);
  ShellExecuteW(nullptr, u"open", u"x", nullptr, nullptr, SW_SHOW);
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  ACTCTXW context = {sizeof(ACTCTXW), 0, u"x.dll", 0, 0, nullptr, nullptr, nullptr, nullptr};
  CreateActCtxW(&context);
  sim::Machine::reset();
  EXPECT_TRUE(sim::helpCalls().empty());
  EXPECT_TRUE(sim::shellCalls().empty());
  EXPECT_TRUE(sim::cursorsSet().empty());
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(sim::liveActivationContexts(), 0);
}

}  // namespace
