// The Initial Settings page made from the model's template over a model 9011
// printer: the template by the capabilities, the print-speed confirmation,
// what Apply writes, the device query button and finding the page's state.
#include <gtest/gtest.h>
#include <prsht.h>
#include <sim/ui.h>

#include "device_fixture.h"
#include "ui/devicepage.h"
#include "ui/initialsettingspage.h"

namespace devicetest {
namespace {

// The printer's capability bits and the page they must lead to. Where found is FALSE the template
// number is not compared.
struct TemplateCase {
  DWORD capability;
  BOOL found;
  WORD wTemplate;
};

class InitialSettingsTemplateTest : public DeviceTest, public testing::WithParamInterface<TemplateCase> {};

TEST_P(InitialSettingsTemplateTest, CapabilitiesChooseTheTemplate) {
  printer_->setCapability(GetParam().capability);
  WORD wTemplate = 0;
  DLGPROC proc = nullptr;
  EXPECT_EQ(getInitialSettingsPage(printer_->get(), &wTemplate, &proc, nullptr), GetParam().found);
  if (GetParam().found) {
    EXPECT_EQ(wTemplate, GetParam().wTemplate);
    EXPECT_EQ(proc, initialSettingsDialogProc);
  }
}

// Bit 0x20000 leads to template 10100 and bit 0x4 to 10101; with both set, as in 0x20004, 10100
// wins. The value 0x2BFEEA contains 0x20000 but not 0x4, so it gives 10100 too. Bit 0x100000
// alone, or no bits, means no page.
INSTANTIATE_TEST_SUITE_P(Capabilities, InitialSettingsTemplateTest,
                         testing::Values(TemplateCase{0x20000, TRUE, 10100}, TemplateCase{0x4, TRUE, 10101},
                                         TemplateCase{0x20004, TRUE, 10100}, TemplateCase{0x2BFEEA, TRUE, 10100},
                                         TemplateCase{0x100000, FALSE, 0}, TemplateCase{0, FALSE, 0}));

// A missing printer handle or a missing place for the template number is answered with FALSE.
TEST_F(DeviceTest, NoPageWithoutArguments) {
  WORD wTemplate = 0;
  DLGPROC proc = nullptr;
  EXPECT_FALSE(getInitialSettingsPage(nullptr, &wTemplate, &proc, nullptr));
  EXPECT_FALSE(getInitialSettingsPage(printer_->get(), nullptr, &proc, nullptr));
}

// Builds by hand what a property sheet would hand to the page: the sheet page's lParam leads to
// param_, and that leads to the printer, the core session and context_. The dialog works through
// these pointers, so the members must outlive it.
class InitialSettingsPageTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    sim::clearMessageBoxes();
    context_.bUpdatePermission = TRUE;
    param_.cbSize = sizeof(param_);
    param_.hPrinter = printer_->get();
    param_.poemuiobj = core_->session();
    param_.pOEMUserData = &context_;
    sheetPage_.dwSize = sizeof(sheetPage_);
    sheetPage_.lParam = reinterpret_cast<LPARAM>(&param_);
  }
  void TearDown() override {
    // The dialog goes first, while the objects its page data points to still exist.
    if (dialog_) DestroyWindow(dialog_);
    DeviceTest::TearDown();
  }
  void open() {
    // A property sheet passes its PROPSHEETPAGE as the creation parameter, so the dialog procedure
    // is given the same pointer here.
    dialog_ = CreateDialogParamW(context_.hModelLibrary, MAKEINTRESOURCEW(10100), page_, initialSettingsDialogProc,
                                 reinterpret_cast<LPARAM>(&sheetPage_));
    ASSERT_NE(dialog_, nullptr);
  }
  void click(int id) { SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog_, id)); }
  // Setting the check by CheckDlgButton sends no notification, and click() sends the notification
  // without touching the check. Both are needed, in this order, so that the page finds the new
  // state when it handles the click.
  void toggle(int id) {
    UINT state = IsDlgButtonChecked(dialog_, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    CheckDlgButton(dialog_, id, state);
    click(id);
  }
  // Sends a sheet notification and returns the page's answer, which a dialog procedure leaves in
  // DWLP_MSGRESULT.
  LRESULT notify(UINT code) {
    PSHNOTIFY note{};
    note.hdr.hwndFrom = page_;
    note.hdr.code = code;
    SendMessageW(dialog_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
    return GetWindowLongPtrW(dialog_, DWLP_MSGRESULT);
  }
  bool checked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
  bool enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog_, id)) != FALSE; }
  // Reads from the same model library as the dialog, so expected texts need not be written out in
  // the tests.
  std::u16string modelString(UINT id) {
    WCHAR text[1024] = {};
    LoadStringW(context_.hModelLibrary, id, text, 1024);
    return text;
  }

  OEMUIPSPARAM param_{};
  PROPSHEETPAGEW sheetPage_{};
  HWND dialog_ = nullptr;
};

TEST_F(InitialSettingsPageTest, LoadShowsModeAndSpeed) {
  // The printer data is written before open(), as the page reads it while initialising. A mode of
  // 1 selects entry 1, and a cleared disable value leaves the speed box unchecked.
  printer_->setDword(u"OEMJobAccountMode", 1);
  printer_->setDword(u"OEMDisablePSFeatures", 0);
  open();
  EXPECT_EQ(SendDlgItemMessageW(dialog_, 10103, CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(enabled(10103));
  EXPECT_FALSE(checked(10107));
  ASSERT_NE(initialSettingsStateOf(dialog_), nullptr);
  EXPECT_EQ(initialSettingsStateOf(dialog_)->dwTemplate, 10100u);
  // The state belongs to the dialog itself: asking its parent window gives null.
  EXPECT_EQ(initialSettingsStateOf(page_), nullptr);
}

TEST_F(InitialSettingsPageTest, SpeedConfirmationTextAndStyle) {
  open();
  // The answer must be waiting before the toggle, since the message box appears during the click.
  sim::answerMessageBox(IDNO);
  toggle(10107);
  auto boxes = sim::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // 0x144 is MB_YESNO (0x4), MB_ICONINFORMATION (0x40) and MB_DEFBUTTON2 (0x100), so "No" is the
  // default answer.
  EXPECT_EQ(boxes[0].style, 0x144u);
  EXPECT_EQ(boxes[0].caption, modelString(20109));
  std::u16string wanted;
  // The order matters, as the pieces are joined into one text: 20117 comes between 20113 and
  // 20114.
  for (UINT id : {20110, 20111, 20113, 20117, 20114, 20115, 20116}) wanted += modelString(id);
  EXPECT_EQ(boxes[0].text, wanted);
}

struct AnswerCase {
  int answer;
  bool checkedAfter;
  bool modeEnabled;
  DWORD disabledBit;
};

class InitialSettingsSpeedTest : public InitialSettingsPageTest, public testing::WithParamInterface<AnswerCase> {};

// "Yes" keeps the box checked, disables the mode list and turns the features off, so Apply writes
// a disable bit of 1 and account mode 0, although 1 was stored. "No" takes the check back, and
// Apply leaves the mode at 1 with the bit clear.
TEST_P(InitialSettingsSpeedTest, AnswerDecides) {
  printer_->setDword(u"OEMJobAccountMode", 1);
  printer_->setDword(u"OEMDisablePSFeatures", 0);
  open();
  sim::answerMessageBox(GetParam().answer);
  toggle(10107);
  EXPECT_EQ(checked(10107), GetParam().checkedAfter);
  EXPECT_EQ(enabled(10103), GetParam().modeEnabled);
  EXPECT_EQ(initialSettingsStateOf(dialog_)->bFeaturesOn, GetParam().checkedAfter ? FALSE : TRUE);
  EXPECT_EQ(notify(PSN_APPLY), PSNRET_NOERROR);
  EXPECT_EQ(uitest::dwordData(u"OEMDisablePSFeatures").value_or(99) & 1, GetParam().disabledBit);
  EXPECT_EQ(uitest::dwordData(u"OEMJobAccountMode"), GetParam().checkedAfter ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, InitialSettingsSpeedTest,
                         testing::Values(AnswerCase{IDYES, true, false, 1}, AnswerCase{IDNO, false, true, 0}));

TEST_F(InitialSettingsPageTest, ApplyWritesAddressThenFeatures) {
  printer_->setDword(u"OEMDisablePSFeatures", 1);
  open();
  EXPECT_TRUE(checked(10107));
  // Nothing was changed on the page, yet Apply still writes all three values. The address becomes
  // an empty text, and the account mode is 0 because the features are disabled.
  notify(PSN_APPLY);
  EXPECT_EQ(uitest::textData(u"OEMNetAddress"), u"");
  EXPECT_EQ(uitest::dwordData(u"OEMDisablePSFeatures"), 1u);
  EXPECT_EQ(uitest::dwordData(u"OEMJobAccountMode"), 0u);
}

TEST_F(InitialSettingsPageTest, QueryButtonAsksTheDevice) {
  describe({{"HardDisk", "True"}});
  open();
  click(10113);
  EXPECT_NE(deviceLog().find("SelectDevice"), std::string::npos) << deviceLog();
  // The address found goes into the page's state first. Only Apply carries it to the printer data.
  EXPECT_EQ(std::u16string(initialSettingsStateOf(dialog_)->query.szNetAddress), u"192.168.1.20");
  notify(PSN_APPLY);
  EXPECT_EQ(uitest::textData(u"OEMNetAddress"), u"192.168.1.20");
}

TEST_F(InitialSettingsPageTest, DefaultsForgetTheAddress) {
  const char16_t address[] = u"10.0.0.7";
  // For REG_SZ the size is in bytes and includes the terminator, which sizeof the array covers.
  printer_->setData(u"OEMNetAddress", REG_SZ, address, sizeof(address));
  open();
  EXPECT_EQ(std::u16string(initialSettingsStateOf(dialog_)->query.szNetAddress), u"10.0.0.7");
  // The defaults button clears the address held in the page's state; there is no Apply in this
  // test.
  click(10002);
  EXPECT_EQ(std::u16string(initialSettingsStateOf(dialog_)->query.szNetAddress), u"");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 10112)));
}

// The tree page's change reaches the page by its own property: a sibling with
// the same address control but without it keeps its text.
TEST_F(InitialSettingsPageTest, TheTreeForgetsTheAddressOfThePageOnly) {
  const char16_t address[] = u"10.0.0.7";
  printer_->setData(u"OEMNetAddress", REG_SZ, address, sizeof(address));
  HWND decoy = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 10, 10, page_, nullptr, nullptr, nullptr);
  // For a child window the menu argument is the control's id. Giving the decoy's child 10112, the
  // page's own address control id, would mislead a search that went by id alone.
  HWND decoyAddress = CreateWindowExW(0, u"Edit", u"10.0.0.9", WS_CHILD, 0, 0, 10, 10, decoy,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(10112)), nullptr, nullptr);
  HWND tree = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 10, 10, page_, nullptr, nullptr, nullptr);
  open();
  // The call gets the tree window, a sibling of the page under the same parent, and has to find
  // the page from there.
  forgetDeviceAddress(tree);
  EXPECT_EQ(std::u16string(initialSettingsStateOf(dialog_)->query.szNetAddress), u"");
  WCHAR text[32] = {};
  GetWindowTextW(decoyAddress, text, 32);
  EXPECT_EQ(std::u16string(text), u"10.0.0.9");
}

}  // namespace
}  // namespace devicetest
