// "SysTreeView32": items inserted, read, changed and deleted by message; the
// caret moved by TVM_SELECTITEM and by the arrow keys, posted or sent.
#include "commctrl_fixture.h"

namespace {

using namespace cctest;

class TreeViewTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    tree = control(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES, 1);
    ASSERT_NE(tree, nullptr);
  }
  HTREEITEM insert(HTREEITEM parentItem, const char16_t* text, LPARAM lParam, HTREEITEM after = TVI_LAST,
                   UINT state = 0) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parentItem;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = lParam;
    insert.item.state = state;
    insert.item.stateMask = TVIS_EXPANDED;
    return TreeView_InsertItem(tree, &insert);
  }
  std::u16string textOf(HTREEITEM item) {
    WCHAR text[64] = {};
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 64;
    return TreeView_GetItem(tree, &tv) ? std::u16string(text) : u"<none>";
  }
  std::vector<std::u16string> texts() {
    std::vector<std::u16string> out;
    for (const sim::TreeItemInfo& item : sim::treeItems(tree)) out.push_back(std::u16string(item.depth, u' ') + item.text);
    return out;
  }

  HWND tree = nullptr;
};

TEST_F(TreeViewTest, ItemsStandUnderTheirParentsInTheOrderAsked) {
  HTREEITEM paper = insert(TVI_ROOT, u"Paper", 1, TVI_LAST, TVIS_EXPANDED);
  HTREEITEM size = insert(paper, u"Size", 2);
  insert(paper, u"Source", 3, TVI_FIRST);
  insert(paper, u"Type", 4, size);
  HTREEITEM graphics = insert(nullptr, u"Graphics", 5);
  insert(TVI_ROOT, u"About", 6, TVI_SORT);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"About", u"Paper", u" Source", u" Size", u" Type", u"Graphics"}));
  EXPECT_EQ(TreeView_GetCount(tree), 6u);
  EXPECT_EQ(TreeView_GetParent(tree, size), paper);
  EXPECT_EQ(textOf(TreeView_GetChild(tree, paper)), u"Source");
  EXPECT_EQ(textOf(TreeView_GetNextSibling(tree, size)), u"Type");
  EXPECT_EQ(TreeView_GetNextSibling(tree, graphics), nullptr);
  EXPECT_EQ(textOf(TreeView_GetRoot(tree)), u"About");
  EXPECT_EQ(insert(reinterpret_cast<HTREEITEM>(0x1234), u"x", 0), nullptr);
}

TEST_F(TreeViewTest, ItemsAreReadAndChangedThroughTheirRecord) {
  HTREEITEM item = insert(TVI_ROOT, u"Duplex", 77);
  TVITEMW tv = {};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  ASSERT_TRUE(TreeView_GetItem(tree, &tv));
  EXPECT_EQ(tv.lParam, 77);
  tv.mask = TVIF_TEXT;
  tv.pszText = const_cast<LPWSTR>(u"Duplex: On");
  ASSERT_TRUE(TreeView_SetItem(tree, &tv));
  EXPECT_EQ(textOf(item), u"Duplex: On");
  WCHAR small[4] = {};
  tv.pszText = small;
  tv.cchTextMax = 4;
  ASSERT_TRUE(TreeView_GetItem(tree, &tv));
  EXPECT_EQ(std::u16string(small), u"Dup");
}

TEST_F(TreeViewTest, SelectingNotifiesChangingThenChangedAndARefusalKeepsTheCaret) {
  HTREEITEM a = insert(TVI_ROOT, u"a", 1);
  HTREEITEM b = insert(TVI_ROOT, u"b", 2);
  ASSERT_TRUE(TreeView_SelectItem(tree, a));
  EXPECT_EQ(codes(WM_NOTIFY), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
  EXPECT_EQ(TreeView_GetSelection(tree), a);
  notifyAnswer() = [](NMHDR* header) -> LRESULT { return header->code == TVN_SELCHANGINGW ? 1 : 0; };
  EXPECT_FALSE(TreeView_SelectItem(tree, b));
  EXPECT_EQ(TreeView_GetSelection(tree), a);
  TVITEMW tv = {};
  tv.mask = TVIF_STATE;
  tv.hItem = a;
  tv.stateMask = TVIS_SELECTED;
  ASSERT_TRUE(TreeView_GetItem(tree, &tv));
  EXPECT_EQ(tv.state, static_cast<UINT>(TVIS_SELECTED));
}

TEST_F(TreeViewTest, PostedArrowKeysMoveTheCaretOverVisibleItemsAndAreRecorded) {
  HTREEITEM open = insert(TVI_ROOT, u"open", 1, TVI_LAST, TVIS_EXPANDED);
  insert(open, u"child", 2);
  HTREEITEM closed = insert(TVI_ROOT, u"closed", 3);
  insert(closed, u"hidden", 4);
  TreeView_SelectItem(tree, open);
  PostMessageW(tree, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(tree, WM_KEYUP, VK_DOWN, 0xC0000001);
  PostMessageW(tree, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(tree, WM_KEYDOWN, VK_DOWN, 1);  // nothing visible below: stays
  EXPECT_EQ(TreeView_GetSelection(tree), open);  // nothing moves before the pump
  sim::pump();
  EXPECT_EQ(TreeView_GetSelection(tree), closed);
  PostMessageW(tree, WM_KEYDOWN, VK_UP, 1);
  sim::pump();
  EXPECT_EQ(textOf(TreeView_GetSelection(tree)), u"child");
  std::vector<sim::TreeKeyInfo> keys = sim::treeKeys(tree);
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(keys[4].key, static_cast<WPARAM>(VK_UP));
  std::vector<sim::TreeItemInfo> items = sim::treeItems(tree);
  EXPECT_TRUE(items[1].caret);
}

TEST_F(TreeViewTest, DeletingTakesTheSubtreeWithItsNotificationsAndTheCaret) {
  HTREEITEM top = insert(TVI_ROOT, u"top", 1);
  HTREEITEM child = insert(top, u"child", 2);
  insert(TVI_ROOT, u"other", 3);
  TreeView_SelectItem(tree, child);
  received().clear();
  ASSERT_TRUE(TreeView_DeleteItem(tree, top));
  EXPECT_EQ(codes(WM_NOTIFY), (std::vector<UINT>{TVN_DELETEITEMW, TVN_DELETEITEMW}));
  EXPECT_EQ(TreeView_GetSelection(tree), nullptr);
  EXPECT_EQ(textOf(child), u"<none>");
  EXPECT_FALSE(TreeView_DeleteItem(tree, top));
  ASSERT_TRUE(TreeView_DeleteAllItems(tree));
  EXPECT_EQ(TreeView_GetCount(tree), 0u);
}

TEST_F(TreeViewTest, ADestroyedTreeTellsItsParentOfEveryItem) {
  HTREEITEM top = insert(TVI_ROOT, u"top", 1);
  insert(top, u"child", 2);
  received().clear();
  DestroyWindow(tree);
  EXPECT_EQ(codes(WM_NOTIFY), (std::vector<UINT>{TVN_DELETEITEMW, TVN_DELETEITEMW}));
}

}  // namespace
