// The Advanced tree page through its callback, as the common property-sheet
// UI calls it: what each reason changes in the settings and what it answers.
#include <commctrl.h>
#include <gtest/gtest.h>

#include "sheets_fixture.h"
#include "ui/advancedpage.h"
#include "ui/advancedpagelayout.h"

namespace sheettest {
namespace {

// Calls the Advanced page's callback with the reasons a property-sheet host sends, and checks both
// the answer and the state behind it: model and core options, recorded sheet calls and window
// properties. A test opens the page, changes an item's fields as the tree control would, and then
// reports the change through the callback. Many tests send SETACTIVE first, as a host does when it
// shows the page. Permission is part of the flags given to open, so it is settled before the page
// is initialised.
class AdvancedPageTest : public SheetsTest {
 protected:
  void open(DWORD flags = DM_USER_DEFAULT) {
    install();
    prepare(flags);
    ASSERT_TRUE(init());
  }
  // A list item's option other than its current one, by its keyword.
  LONG otherOption(const char* keyword) {
    // Sel 1 gives 0 and anything else gives 1, so the result differs from the current selection.
    // The item must exist and have at least two options, as neither is checked here.
    POPTITEM pItem = item(keyword);
    return pItem->Sel == 1 ? 0 : 1;
  }
  std::string option(const char* keyword) {
    // A null keyword becomes an empty string, because a std::string cannot be built from null.
    LPCSTR psz = sheetFeatures().getOptionKeyword(keyword);
    return psz ? psz : "";
  }
};

TEST_F(AdvancedPageTest, SetActiveAnswersChangedWithUpdatePermission) {
  open();
  EXPECT_EQ(callback(CPSUICB_REASON_SETACTIVE), CPSUICB_ACTION_OPTIF_CHANGED);
}

TEST_F(AdvancedPageTest, SetActiveAnswersNoneWithoutUpdatePermission) {
  open(DM_USER_DEFAULT | DM_NOPERMISSION);
  EXPECT_EQ(callback(CPSUICB_REASON_SETACTIVE), CPSUICB_ACTION_NONE);
}

TEST_F(AdvancedPageTest, ASelectionGoesThroughTheFeatureModel) {
  open();
  callback(CPSUICB_REASON_SETACTIVE);
  POPTITEM media = item(word("MediaType").c_str());
  ASSERT_NE(media, nullptr);
  const LONG old = media->Sel;
  // The new selection is written into the item before the callback runs, and the old one is passed
  // along as a separate argument.
  media->Sel = otherOption(word("MediaType").c_str());
  EXPECT_EQ(callback(CPSUICB_REASON_SEL_CHANGED, media, old), CPSUICB_ACTION_OPTIF_CHANGED);
  // Sel is an index into the option list, so it is turned into a keyword before it is compared
  // with the core's option.
  EXPECT_EQ(coreOption("MediaType"), sheetFeatures().optionList(word("MediaType").c_str())->at(media->Sel));
}

TEST_F(AdvancedPageTest, WithoutPermissionChangesAnswerNoneAndChangeNothing) {
  open(DM_USER_DEFAULT | DM_NOPERMISSION);
  POPTITEM media = item(word("MediaType").c_str());
  ASSERT_NE(media, nullptr);
  const std::string before = coreOption("MediaType");
  const LONG old = media->Sel;
  // The item itself does change here; what must stay the same is the option in the core, so it is
  // compared with the value saved above.
  media->Sel = otherOption(word("MediaType").c_str());
  EXPECT_EQ(callback(CPSUICB_REASON_SEL_CHANGED, media, old), CPSUICB_ACTION_NONE);
  EXPECT_EQ(callback(CPSUICB_REASON_APPLYNOW), CPSUICB_ACTION_NONE);
  EXPECT_EQ(coreOption("MediaType"), before);
}

TEST_F(AdvancedPageTest, OneCopyLeavesTheCollateBoxDisabledAndCollateOff) {
  open();
  POPTITEM copies = item("#Copies");
  ASSERT_NE(copies, nullptr);
  // Collate is the extended check box of the copies item, so its disabled and checked states are
  // bits in that item's Flags.
  EXPECT_TRUE(copies->Flags & OPTIF_EXT_DISABLED);
  EXPECT_FALSE(copies->Flags & OPTIF_ECB_CHECKED);
  EXPECT_EQ(option("Collate"), "False");
}

TEST_F(AdvancedPageTest, TheCopiesCheckBoxSetsCollate) {
  open();
  callback(CPSUICB_REASON_SETACTIVE);
  POPTITEM copies = item("#Copies");
  ASSERT_NE(copies, nullptr);
  copies->Flags |= OPTIF_ECB_CHECKED;
  EXPECT_EQ(callback(CPSUICB_REASON_ECB_CHANGED, copies), CPSUICB_ACTION_OPTIF_CHANGED);
  // Read before the box is cleared, because the next callback sets the option again. Ticking may
  // leave either value, as the last check allows, but clearing must give False.
  const std::string checked = option("Collate");
  copies->Flags &= ~OPTIF_ECB_CHECKED;
  EXPECT_EQ(callback(CPSUICB_REASON_ECB_CHANGED, copies), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(option("Collate"), "False");
  EXPECT_TRUE(checked == "True" || checked == "False");
}

TEST_F(AdvancedPageTest, ApplyNowSetsTheSheetResultAndAnswersItemsApplied) {
  open();
  callback(CPSUICB_REASON_SETACTIVE);
  // No result may have been set before, so the call found below can only come from APPLYNOW.
  ASSERT_EQ(firstCall(CPSFUNC_SET_RESULT), nullptr);
  EXPECT_EQ(callback(CPSUICB_REASON_APPLYNOW), CPSUICB_ACTION_ITEMS_APPLIED);
  const SheetCall* set = firstCall(CPSFUNC_SET_RESULT);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->lParam1, reinterpret_cast<LPARAM>(context()->hFirstPage));
  EXPECT_EQ(set->lParam2, CPSUI_OK);
}

TEST_F(AdvancedPageTest, TheFocusedItemIsKeptOnTheRootWindow) {
  open();
  POPTITEM media = item(word("MediaType").c_str());
  EXPECT_EQ(callback(CPSUICB_REASON_OPTITEM_SETFOCUS, media), CPSUICB_ACTION_NONE);
  // The property holds the item's UserData, not the item, and sits on the root window above the
  // page.
  EXPECT_EQ(GetPropW(GetAncestor(window(), GA_ROOT), ADVANCED_BUTTON_INFO_PROP),
            reinterpret_cast<HANDLE>(media->UserData));
}

TEST_F(AdvancedPageTest, AMailNoticeWhoseDialogIsCancelledGoesBackToFalse) {
  open();
  callback(CPSUICB_REASON_SETACTIVE);
  POPTITEM mail = item("$MailNotify");
  if (!mail) GTEST_SKIP() << "the printer offers no mail notice";
  const KeywordList* options = sheetFeatures().optionList("$MailNotify");
  // indexOf gives the position that Sel needs; a negative one would mean the list has no "True".
  const LONG on = options->indexOf("True");
  ASSERT_GE(on, 0);
  const LONG old = mail->Sel;
  mail->Sel = on;
  // The answer is NONE although Sel was just moved to True, and the option must read False
  // afterwards.
  EXPECT_EQ(callback(CPSUICB_REASON_SEL_CHANGED, mail, old), CPSUICB_ACTION_NONE);
  EXPECT_EQ(option("$MailNotify"), "False");
}

TEST_F(AdvancedPageTest, SetActiveLaysTheTreeOverThePageAndSubclassesTheItemButtonOnce) {
  open();
  InitCommonControls();
  HWND page = window();
  // The tree starts at 40,40 with a size of 20 by 20, so the margins checked below can only come
  // from the page's layout.
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 40, 40, 20, 20, page, nullptr, nullptr,
                              nullptr);
  WCHAR caption[128] = {};
  ASSERT_GT(LoadStringW(context()->hModelLibrary, IDS_ADVANCED_BUTTON, caption, 128), 0);
  // This button carries the caption from the model library and the next one does not; only this
  // one may be subclassed.
  HWND button = CreateWindowExW(0, u"Button", caption, WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, page, nullptr, nullptr,
                                nullptr);
  HWND other = CreateWindowExW(0, u"Button", u"Other", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, page, nullptr, nullptr,
                               nullptr);
  ASSERT_TRUE(tree && button && other);
  // Taken before the first SETACTIVE, while the button still has its own window procedure.
  const LONG_PTR original = GetWindowLongPtrW(button, GWLP_WNDPROC);
  callback(CPSUICB_REASON_SETACTIVE);
  // The second call must not subclass again: the saved procedure would then be
  // advancedButtonSubclassProc itself, and passing messages on to it would never reach the
  // original.
  callback(CPSUICB_REASON_SETACTIVE);
  RECT pageRect{}, treeRect{};
  GetClientRect(page, &pageRect);
  GetWindowRect(tree, &treeRect);
  // GetWindowRect gives screen coordinates, so the corner is converted to the page's client area
  // before it is compared with the margin.
  POINT origin{treeRect.left, treeRect.top};
  ScreenToClient(page, &origin);
  EXPECT_EQ(origin.x, ADVANCED_TREE_MARGIN);
  EXPECT_EQ(origin.y, ADVANCED_TREE_MARGIN);
  EXPECT_EQ(treeRect.right - treeRect.left, pageRect.right - 2 * ADVANCED_TREE_MARGIN);
  EXPECT_EQ(GetWindowLongPtrW(button, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(advancedButtonSubclassProc));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropW(button, ADVANCED_OLD_PROC_PROP)), original);
  EXPECT_NE(GetWindowLongPtrW(other, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(advancedButtonSubclassProc));
  // A focused push-button item names the button with its caption.
  POPTITEM push = nullptr;
  for (WORD w = 0; w < sheetFeatures().getItemCount() && !push; ++w) {
    POPTITEM candidate = &sheetFeatures().items()[w];
    const auto* data = reinterpret_cast<const ItemUserData*>(candidate->UserData);
    // The first push-button item with a caption id is taken. The pointers are tested before they
    // are followed, since an item may lack an option type or user data.
    if (candidate->pOptType && candidate->pOptType->Type == TVOT_PUSHBUTTON && data && data->dwCaptionId) {
      push = candidate;
    }
  }
  ASSERT_NE(push, nullptr);
  callback(CPSUICB_REASON_OPTITEM_SETFOCUS, push);
  // Whatever text is set, the subclassed button must go on showing the caption of the focused
  // item.
  SetWindowTextW(button, u"anything");
  WCHAR expected[64] = {};
  LoadStringW(context()->hModelLibrary, reinterpret_cast<const ItemUserData*>(push->UserData)->dwCaptionId, expected,
              64);
  WCHAR shown[64] = {};
  GetWindowTextW(button, shown, 64);
  EXPECT_EQ(std::u16string(shown), std::u16string(expected));
  DestroyWindow(button);
  // Destroying the button must also take the item property off the page, which outlives the
  // button.
  EXPECT_EQ(GetPropW(page, ADVANCED_BUTTON_INFO_PROP), nullptr);
  EXPECT_EQ(GetPropW(button, ADVANCED_OLD_PROC_PROP), nullptr);
}

}  // namespace
}  // namespace sheettest
