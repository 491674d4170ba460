// Painting: update areas, WM_PAINT given once the posted queue is empty
// (parents first), UpdateWindow painting at once, BeginPaint's erase and
// rectangle and RedrawWindow reaching children.
#include "dialog_fixture.h"
#include "platform/user32/windowdc.h"

namespace {

using namespace dialogtest;

struct Painted {
  std::string who;
  RECT rcPaint;
  BOOL fErase;
};

std::vector<Painted>& painted() {
  static std::vector<Painted> list;
  return list;
}

// Paints with BeginPaint/EndPaint; WM_ERASEBKGND answered as `eraseAnswer`.
LRESULT eraseAnswer = 0;
LRESULT CALLBACK paintingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return eraseAnswer;
  if (message != WM_PAINT) return DefWindowProcW(hWnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  BeginPaint(hWnd, &ps);
  painted().push_back({"item" + std::to_string(GetDlgCtrlID(hWnd)), ps.rcPaint, ps.fErase});
  EndPaint(hWnd, &ps);
  return 0;
}

class PaintTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    painted().clear();
    eraseAnswer = 0;
    top = makeOwner();
    inner = make(top, 1, WS_CHILD | WS_VISIBLE, 10, 10);
    SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paintingProc));
    sim::pump();
    painted().clear();
  }
  HWND make(HWND parent, int id, DWORD style, int x, int y) {
    HWND h = CreateWindowExW(0, kItemClass, nullptr, style, x, y, 20, 20, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paintingProc));
    return h;
  }
  std::vector<std::string> who() const {
    std::vector<std::string> names;
    for (const Painted& p : painted()) names.push_back(p.who);
    return names;
  }

  HWND top = nullptr;
  HWND inner = nullptr;
};

TEST_F(PaintTest, WmPaintWaitsForThePostedMessages) {
  InvalidateRect(inner, nullptr, FALSE);
  PostMessageW(top, WM_APP, 0, 0);
  EXPECT_EQ(sim::pendingMessages(), 1u);
  EXPECT_EQ(sim::pump(), 1u);  // the count is of posted messages
  EXPECT_EQ(who(), (std::vector<std::string>{"item1"}));
  EXPECT_EQ(sim::pump(), 0u);
  EXPECT_EQ(painted().size(), 1u);  // validated: painted once
}

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndWithoutClipChildrenCoverThem) {
  InvalidateRect(top, nullptr, TRUE);
  sim::pump();
  EXPECT_EQ(who(), (std::vector<std::string>{"item0", "item1"}));
}

TEST_F(PaintTest, ClipChildrenKeepsTheChildrenValid) {
  SetWindowLongW(top, GWL_STYLE, GetWindowLongW(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, nullptr, TRUE);
  sim::pump();
  EXPECT_EQ(who(), (std::vector<std::string>{"item0"}));
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  painted().clear();
  sim::pump();
  EXPECT_EQ(who(), (std::vector<std::string>{"item0", "item1"}));
}

TEST_F(PaintTest, TheUpdateRectangleIsTheUnionOfWhatWasInvalidated) {
  RECT a = {1, 2, 3, 4}, b = {5, 1, 8, 3};
  InvalidateRect(inner, &a, FALSE);
  InvalidateRect(inner, &b, FALSE);
  RECT rc;
  EXPECT_TRUE(GetUpdateRect(inner, &rc, FALSE));
  EXPECT_EQ(rc.left, 1);
  EXPECT_EQ(rc.top, 1);
  EXPECT_EQ(rc.right, 8);
  EXPECT_EQ(rc.bottom, 4);
  UpdateWindow(inner);
  ASSERT_EQ(painted().size(), 1u);
  EXPECT_EQ(painted()[0].rcPaint.right, 8);
  EXPECT_FALSE(GetUpdateRect(inner, &rc, FALSE));
}

struct EraseCase {
  const char* name;
  BOOL invalidateErase;
  LRESULT eraseAnswer;
  BOOL fErase;
};

const EraseCase kEraseCases[] = {
    {"NoErasePending", FALSE, 0, FALSE},
    {"ErasePendingAndNotDone", TRUE, 0, TRUE},
    {"ErasePendingAndDone", TRUE, 1, FALSE},
};

class EraseRule : public PaintTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseRule, BeginPaintsFErase) {
  const EraseCase& c = GetParam();
  eraseAnswer = c.eraseAnswer;
  InvalidateRect(inner, nullptr, c.invalidateErase);
  UpdateWindow(inner);
  ASSERT_EQ(painted().size(), 1u);
  EXPECT_EQ(painted()[0].fErase, c.fErase);
}

INSTANTIATE_TEST_SUITE_P(Paint, EraseRule, ::testing::ValuesIn(kEraseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, HiddenWindowsTakeNoUpdateAndShowingPaints) {
  ShowWindow(inner, SW_HIDE);
  InvalidateRect(inner, nullptr, FALSE);
  sim::pump();
  EXPECT_TRUE(painted().empty());
  ShowWindow(inner, SW_SHOW);
  sim::pump();
  EXPECT_EQ(who(), (std::vector<std::string>{"item1"}));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndValidatesAWindowThatDoesNotPaint) {
  SetWindowLongPtrW(inner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(itemProc));
  InvalidateRect(inner, nullptr, FALSE);
  log().clear();
  UpdateWindow(inner);
  EXPECT_EQ(log(), (std::vector<Seen>{{"item1", WM_PAINT, 0}}));
  RECT rc;
  EXPECT_FALSE(GetUpdateRect(inner, &rc, FALSE));
}

TEST_F(PaintTest, WithoutAWindowDcBeginPaintGivesNoDcButValidates) {
  // gdi32 provides window DCs: taken away for this case.
  const platform::user32::WindowDcProvider gdi = platform::user32::windowDcProvider();
  platform::user32::setWindowDcProvider({});
  InvalidateRect(inner, nullptr, FALSE);
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(inner, &ps), nullptr);
  EXPECT_TRUE(EndPaint(inner, &ps));
  RECT rc;
  EXPECT_FALSE(GetUpdateRect(inner, &rc, FALSE));
  platform::user32::setWindowDcProvider(gdi);
}

}  // namespace
