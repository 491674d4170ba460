// The window painter draws a tree view's visible items: their texts, one a
// row, a child indented under its parent, and nothing for an empty tree.
#include <commctrl.h>
#include <sim/paint.h>

#include <algorithm>

#include "gdi_fixture.h"

namespace {

using namespace gdi_test;

constexpr int kWidth = 120;
constexpr int kHeight = 80;

class TreePaintTest : public GdiTest {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES};
    // This registers the tree view's window class and has to run before the tree is created, or
    // CreateWindowExW would not find the class.
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"KalpTreeHost";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    host_ = CreateWindowExW(0, u"KalpTreeHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                            nullptr, nullptr);
    // The tree fills the host completely, so positions in the host's picture are also positions in
    // the tree.
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, host_, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(tree_, nullptr);
  }

  HTREEITEM insert(HTREEITEM parent, const char16_t* text) {
    // pszText points to writable text, hence the copy. SendMessageW returns after the insertion,
    // so a local string lives long enough.
    std::u16string line = text;
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = line.data();
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  }

  // The left-most column with text in a band of rows; -1 when none.
  static int firstInk(const Pixels& pixels, int top, int bottom) {
    // Columns are scanned from the left, so the first hit is the left-most. Three columns at each
    // side are skipped, and callers leave out three rows above and below, to keep the control's
    // edge from counting as text.
    for (int x = 3; x < kWidth - 3; ++x) {
      for (int y = top; y < bottom; ++y) {
        if (pixels[static_cast<size_t>(y * kWidth + x)] == GetSysColor(COLOR_WINDOWTEXT)) return x;
      }
    }
    return -1;
  }

  // Paints the host anew, the tree included, so a change made through a message shows up in the
  // next call.
  Pixels painted() {
    sim::BitmapPixels pixels;
    EXPECT_TRUE(sim::readBitmapPixels(sim::paintWindow(host_), pixels));
    return pixels.pixels;
  }

  HWND host_ = nullptr;
  HWND tree_ = nullptr;
};

// Gives the baseline for the other test: without items firstInk must find nothing, so a hit there
// comes from an item.
TEST_F(TreePaintTest, AnEmptyTreeIsABareField) {
  const Pixels pixels = painted();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
  EXPECT_EQ(firstInk(pixels, 3, kHeight - 3), -1);
}

TEST_F(TreePaintTest, AnItemShowsItsTextAndAChildIsIndented) {
  HTREEITEM root = insert(TVI_ROOT, u"Paper");
  ASSERT_NE(root, nullptr);
  // Remembers where the root's text begins while it is the sole item; the child's position is
  // measured against this.
  const int atRoot = firstInk(painted(), 3, kHeight - 3);
  ASSERT_NE(atRoot, -1);
  std::u16string none;
  TVITEMW item = {};
  item.mask = TVIF_TEXT;
  item.hItem = root;
  item.pszText = none.data();
  ASSERT_TRUE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  // The root must no longer leave any ink. Otherwise the last check would find the root's text
  // again, to the left of the child's.
  ASSERT_EQ(firstInk(painted(), 3, kHeight - 3), -1);
  ASSERT_NE(insert(root, u"Paper"), nullptr);
  // A child of a collapsed item is not visible, so the root is expanded before painting.
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  // Parent and child have the same text, so a larger first column comes from the indent and not
  // from the shape of the letters.
  EXPECT_GT(firstInk(painted(), 3, kHeight - 3), atRoot);
}

}  // namespace
