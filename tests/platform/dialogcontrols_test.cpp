// The standard controls made by the dialog manager from a template that
// names each class by its atom or by its name: the classes made, their
// texts, a static's image from the dialog's module, the measured heights of
// an owner-drawn combo box, and the drivers on the items.
#include <sim/controls.h>
#include <sim/modules.h>
#include <wingdi.h>

#include "control_fixture.h"
#include "tests/fixtures/bytebuilder.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using namespace controltest;

class DialogControlsTest : public ControlTest {};

struct TemplateItem {
  DWORD id;
  WORD atom;  // 0: named by cls
  std::u16string cls;
  DWORD style;
  WORD imageId = 0;  // a title ordinal
  std::u16string text = u"";
};

std::vector<BYTE> dialogTemplate(const std::vector<TemplateItem>& items) {
  fixture::ByteBuilder b;
  b.u16(1).u16(0xFFFF).u32(0).u32(0).u32(WS_POPUP | WS_VISIBLE).u16(static_cast<WORD>(items.size()));
  b.i16(0).i16(0).i16(200).i16(100);
  b.u16(0).u16(0).text(u"Controls");
  for (const TemplateItem& item : items) {
    b.align(4).u32(0).u32(0).u32(WS_CHILD | WS_VISIBLE | item.style).i16(4).i16(8).i16(80).i16(12).u32(item.id);
    if (item.atom)
      b.ordinal(item.atom);
    else
      b.text(item.cls);
    if (item.imageId)
      b.ordinal(item.imageId);
    else
      b.text(item.text);
    b.u16(0);
  }
  return b.take();
}

INT_PTR CALLBACK measuringProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_MEASUREITEM) return FALSE;
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  mis->itemHeight = mis->itemID == static_cast<UINT>(-1) ? 20 : 16;
  return TRUE;
}

const std::vector<TemplateItem> kItems = {
    {1, 0x0080, u"", BS_AUTOCHECKBOX, 0, u"By atom"},
    {2, 0, u"BUTTON", BS_PUSHBUTTON, 0, u"By name"},
    {3, 0x0081, u"", ES_AUTOHSCROLL, 0, u"edit text"},
    {4, 0, u"Edit", ES_PASSWORD, 0, u""},
    {5, 0x0082, u"", SS_ICON | SS_NOTIFY, fixture::kIdIcon},
    {6, 0, u"static", SS_LEFT, 0, u"Label"},
    {7, 0x0083, u"", LBS_NOTIFY, 0, u""},
    {8, 0x0085, u"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, u""},
    {9, 0, u"ComboBox", CBS_DROPDOWNLIST, 0, u""},
};

const LPCWSTR kClasses[] = {u"Button", u"Button",  u"Edit",     u"Edit",    u"Static",
                            u"Static", u"ListBox", u"ComboBox", u"ComboBox"};

class WithDialog : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
    module = LoadLibraryW(u"fixture_ok.dll");
    ASSERT_NE(module, nullptr);
    bytes = dialogTemplate(kItems);
    dialog = CreateDialogIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                        measuringProc, 0);
    ASSERT_NE(dialog, nullptr);
  }
  HMODULE module = nullptr;
  std::vector<BYTE> bytes;
  HWND dialog = nullptr;
};

TEST_F(WithDialog, EveryItemIsMadeOfItsClassWithItsText) {
  for (size_t i = 0; i < kItems.size(); ++i) {
    SCOPED_TRACE(kItems[i].id);
    HWND item = GetDlgItem(dialog, static_cast<int>(kItems[i].id));
    ASSERT_NE(item, nullptr);
    sim::ControlView view;
    ASSERT_TRUE(sim::viewControl(item, view));
    EXPECT_EQ(view.className, kClasses[i]);
    bool combo = kItems[i].atom == 0x0085 || kItems[i].cls == u"ComboBox";
    if (kItems[i].imageId == 0 && !combo) {
      EXPECT_EQ(view.text, kItems[i].text);
    }
  }
}

TEST_F(WithDialog, AnIconStaticShowsTheIconOfTheDialogsModule) {
  auto icon = reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, 5, STM_GETIMAGE, IMAGE_ICON, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm = {};
  ASSERT_NE(GetObjectW(info.hbmColor, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, fixture::kIconImageSize);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST_F(WithDialog, AnOwnerDrawnComboBoxKeepsTheHeightsItsDialogMeasured) {
  EXPECT_EQ(SendDlgItemMessageW(dialog, 8, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
  EXPECT_EQ(SendDlgItemMessageW(dialog, 8, CB_GETITEMHEIGHT, 0, 0), 16);
}

TEST_F(WithDialog, TheDriversActOnTheItems) {
  HWND box = GetDlgItem(dialog, 1);
  EXPECT_TRUE(sim::click(box));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1), static_cast<UINT>(BST_CHECKED));
  HWND edit = GetDlgItem(dialog, 3);
  EXPECT_TRUE(sim::selectAll(edit));
  EXPECT_TRUE(sim::type(edit, u"new"));
  WCHAR text[32] = {};
  GetDlgItemTextW(dialog, 3, text, 32);
  EXPECT_EQ(std::u16string(text), u"new");
  EXPECT_TRUE(sim::clickStatic(GetDlgItem(dialog, 5)));
  EnableWindow(edit, FALSE);
  EXPECT_FALSE(sim::type(edit, u"x"));
}

}  // namespace
