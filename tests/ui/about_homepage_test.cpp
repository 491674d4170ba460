// The home-page link: only an http:// or https:// URL reaches the shell.
#include <gtest/gtest.h>
#include <restable.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/ui.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"
#include "ui/aboutdialog.h"

namespace {

// Runs openHomePage on a module registered just for the test, whose only resource is one URL
// string, and compares the recorded shell calls with what the row expects. Each row clears the
// record first, so it sees only its own calls. A URL that opens must give one call with the right
// verb, file, window and show command; the others must give none.
struct UrlCase {
  const WCHAR* url;
  bool opens;
};

class AboutHomePageTest : public ::testing::TestWithParam<UrlCase> {
 protected:
  FreshMachine machine;
};

TEST_P(AboutHomePageTest, OpensOnlyAWebUrl) {
  const UrlCase& c = GetParam();
  const std::u16string url = c.url;
  const RESOURCE_ENTRY entries[] = {
      {RT_STRING_ID, MAKEINTRESOURCEW(IDS_HOME_PAGE_URL), 1041, url.c_str(), (DWORD)(url.size() * sizeof(WCHAR))}};
  const RESOURCE_TABLE table = {1, entries};
  HMODULE hModule = sim::registerProcessModule(u"C:\\drivers\\kalpurltest.dll", &table, nullptr);
  ASSERT_NE(hModule, nullptr);
  sim::clearShellCalls();
  EXPECT_EQ(openHomePage(hModule) != FALSE, c.opens);
  const std::vector<sim::ShellCall> calls = sim::shellCalls();
  // This has to be an ASSERT, because calls[0] is read below.
  ASSERT_EQ(calls.size(), c.opens ? 1u : 0u);
  if (c.opens) {
    EXPECT_EQ(calls[0].verb, u"open");
    EXPECT_EQ(calls[0].file, url);
    EXPECT_EQ(calls[0].window, nullptr);
    EXPECT_EQ(calls[0].show, SW_SHOW);
  }
  sim::unregisterProcessModule(hModule);
}

// The upper-case scheme must still open, while a quote inside an http URL or a scheme with nothing
// after it must not.
INSTANTIATE_TEST_SUITE_P(Urls, AboutHomePageTest,
                         ::testing::Values(UrlCase{u"https://www.tevra.example/", true},
                                           UrlCase{u"HTTP://printer.example/help", true},
                                           UrlCase{u"file:///C:/Windows/System32/cmd.exe", false},
                                           UrlCase{u"javascript:alert(1)", false},
                                           UrlCase{u"cmd.exe /c del C:\\*", false},
                                           UrlCase{u"http://a.example/\" /c calc", false},
                                           UrlCase{u"https://", false}, UrlCase{u"", false}));

}  // namespace
