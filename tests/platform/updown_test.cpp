// "msctls_updown32": its buddy, range and position by message (no
// notification), and the user's clicks through sim::spin.
#include "commctrl_fixture.h"

namespace {

using namespace cctest;

constexpr DWORD kSpinStyle = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

class UpDownTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"TextBox";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    buddy = control(u"TextBox", 0, 11312, u"");
    spinner = control(UPDOWN_CLASSW, kSpinStyle, 11313);
    ASSERT_NE(spinner, nullptr);
  }
  std::u16string buddyText() const {
    WCHAR text[64] = {};
    GetWindowTextW(buddy, text, 64);
    return text;
  }
  void setRange(int lower, int upper) {
    SendMessageW(spinner, UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(upper), static_cast<WORD>(lower)));
  }

  HWND buddy = nullptr;
  HWND spinner = nullptr;
};

TEST_F(UpDownTest, TheAutoBuddyIsTheWindowMadeJustBefore) {
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spinner, UDM_GETBUDDY, 0, 0)), buddy);
  WCHAR name[32] = {};
  GetClassNameW(spinner, name, 32);
  EXPECT_EQ(std::u16string(name), u"msctls_updown32");
}

TEST_F(UpDownTest, ProgrammaticCallsClampAndWriteTheBuddyButNotifyNobody) {
  setRange(1, 999);
  EXPECT_EQ(SendMessageW(spinner, UDM_GETRANGE, 0, 0), MAKELONG(999, 1));
  EXPECT_EQ(SendMessageW(spinner, UDM_SETPOS, 0, MAKELONG(5000, 0)), 0);  // the old position
  EXPECT_EQ(LOWORD(SendMessageW(spinner, UDM_GETPOS, 0, 0)), 999);
  EXPECT_EQ(buddyText(), u"999");
  EXPECT_EQ(SendMessageW(spinner, UDM_SETPOS, 0, MAKELONG(-3, 0)), 999);
  EXPECT_EQ(buddyText(), u"1");
  EXPECT_TRUE(received().empty());
}

TEST_F(UpDownTest, GetPosReadsTheBuddyAndFlagsTextThatIsNoPosition) {
  setRange(1, 999);
  SendMessageW(spinner, UDM_SETPOS, 0, 40);
  struct Case {
    const char16_t* text;
    int pos;
    int error;
  };
  const Case kCases[] = {{u"57", 57, 0}, {u"abc", 57, 1}, {u"", 57, 1}, {u"1000", 57, 1}, {u"-", 57, 1}, {u"8", 8, 0}};
  for (const Case& c : kCases) {
    SetWindowTextW(buddy, c.text);
    LRESULT answer = SendMessageW(spinner, UDM_GETPOS, 0, 0);
    EXPECT_EQ(static_cast<short>(LOWORD(answer)), c.pos);
    EXPECT_EQ(HIWORD(answer), c.error);
  }
}

TEST_F(UpDownTest, ClicksReadTheBuddyStepWithinTheRangeAndWriteItBack) {
  struct Case {
    int lower, upper;
    const char16_t* text;
    int steps;
    const char16_t* shown;
  };
  const Case kCases[] = {
      {1, 999, u"10", 1, u"11"},   {1, 999, u"10", -3, u"7"},  {1, 999, u"999", 2, u"999"},
      {1, 999, u"2", -5, u"1"},    {1, 999, u"x", 1, u"2"},    {1, 999, u"5000", -1, u"998"},
      {100, 0, u"50", 1, u"49"},   {-5, 5, u"-1", 2, u"1"},
  };
  for (const Case& c : kCases) {
    setRange(c.lower, c.upper);
    SendMessageW(spinner, UDM_SETPOS, 0, MAKELONG(1, 0));
    SetWindowTextW(buddy, c.text);
    EXPECT_TRUE(sim::spin(spinner, c.steps));
    EXPECT_EQ(buddyText(), c.shown) << c.lower << ".." << c.upper << " steps " << c.steps;
  }
}

TEST_F(UpDownTest, AClickNotifiesThenScrollsTheParent) {
  setRange(0, 10);
  SendMessageW(spinner, UDM_SETPOS, 0, 4);
  ASSERT_TRUE(sim::spin(spinner, 1));
  ASSERT_EQ(received().size(), 3u);
  EXPECT_EQ(received()[0].message, static_cast<UINT>(WM_NOTIFY));
  EXPECT_EQ(received()[0].code, UDN_DELTAPOS);
  EXPECT_EQ(received()[0].value, 1);
  EXPECT_EQ(received()[0].from, spinner);
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(received()[1].value, 5);
  EXPECT_EQ(received()[1].from, spinner);
}

TEST_F(UpDownTest, ANonZeroAnswerToDeltaPosCancelsTheClick) {
  setRange(0, 10);
  SendMessageW(spinner, UDM_SETPOS, 0, 4);
  notifyAnswer() = [](NMHDR* header) -> LRESULT { return header->code == UDN_DELTAPOS ? 1 : 0; };
  ASSERT_TRUE(sim::spin(spinner, 1));
  EXPECT_EQ(buddyText(), u"4");
  EXPECT_TRUE(codes(WM_VSCROLL).empty());
}

TEST_F(UpDownTest, WithoutNoThousandsTheBuddyGroupsDigits) {
  HWND other = control(u"TextBox", 0, 20, u"");
  HWND grouped = control(UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_AUTOBUDDY, 21);
  SendMessageW(grouped, UDM_SETRANGE32, 0, 100000);
  SendMessageW(grouped, UDM_SETPOS32, 0, 12345);
  WCHAR text[32] = {};
  GetWindowTextW(other, text, 32);
  EXPECT_EQ(std::u16string(text), u"12,345");
  ASSERT_TRUE(sim::spin(grouped, 1));
  GetWindowTextW(other, text, 32);
  EXPECT_EQ(std::u16string(text), u"12,346");
}

TEST_F(UpDownTest, TheBuddysArrowKeysClickTheArrowsUntilTheUpDownIsGone) {
  setRange(0, 10);
  SendMessageW(spinner, UDM_SETPOS, 0, 4);
  SendMessageW(buddy, WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(buddyText(), u"5");
  SendMessageW(buddy, WM_KEYDOWN, VK_DOWN, 1);
  SendMessageW(buddy, WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(buddyText(), u"3");
  EXPECT_EQ(codes(WM_NOTIFY).size(), 3u);
  DestroyWindow(spinner);
  EXPECT_EQ(GetWindowLongPtrW(buddy, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProcW));
  SendMessageW(buddy, WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(buddyText(), u"3");
}

TEST_F(UpDownTest, DriversRefuseOtherWindows) {
  EXPECT_FALSE(sim::spin(buddy, 1));
  EXPECT_FALSE(sim::spin(nullptr, 1));
}

}  // namespace
