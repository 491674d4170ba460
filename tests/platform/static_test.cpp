// The Static class by its messages: text, the template's image of SS_ICON
// and SS_BITMAP statics, SS_NOTIFY hit testing and the mouse drivers.
#include <sim/controls.h>
#include <sim/modules.h>
#include <sim/resources.h>
#include <wingdi.h>

#include "control_fixture.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using namespace controltest;

class StaticTest : public ControlTest {};

constexpr int kId = 501;

struct MouseCase {
  const char* name;
  DWORD style;
  bool doubleClick;
  bool toParent;  // the mouse messages reach the parent, not the static
  // Notifications the parent should get, in order; empty when the static takes no clicks.
  std::vector<Note> commands;
};

// A double click yields STN_CLICKED for its first press and STN_DBLCLK for the second, not two of
// either.
const MouseCase kClicks[] = {
    {"a clickable picture", SS_BITMAP | SS_NOTIFY, false, false, {command(STN_CLICKED, kId)}},
    {"a clickable picture twice",
     SS_BITMAP | SS_NOTIFY,
     true,
     false,
     {command(STN_CLICKED, kId), command(STN_DBLCLK, kId)}},
    {"a label is transparent", SS_LEFT, false, true, {}},
    {"an etched line is transparent", SS_ETCHEDHORZ, true, true, {}},
};

// What reached the parent, besides its commands.
std::vector<UINT> mouseAtParent() {
  std::vector<UINT> seen;
  // Filters out commands alone, so any other message noted at the parent, expected or not, shows
  // up in the comparison.
  for (const Note& note : notes())
    if (note.message != WM_COMMAND) seen.push_back(note.message);
  return seen;
}

TEST_F(StaticTest, ClickGoesToANotifyingStaticOrThroughToTheParent) {
  for (const MouseCase& c : kClicks) {
    SCOPED_TRACE(c.name);
    HWND picture = make(u"Static", c.style, kId);
    // Cleared after the window is made, so that nothing noted during creation counts as part of
    // the click.
    notes().clear();
    // True even for a transparent static: it tells that the click was delivered, not that the
    // static took it.
    EXPECT_TRUE(sim::clickStatic(picture, c.doubleClick));
    EXPECT_EQ(commands(), c.commands);
    // Stays empty for a notifying static, whose parent must see no mouse message at all.
    std::vector<UINT> expected;
    if (c.toParent) {
      expected = {WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP};
      // The second press arrives as WM_LBUTTONDBLCLK instead of another WM_LBUTTONDOWN, giving six
      // messages in all, with no new hit test.
      if (c.doubleClick) expected.insert(expected.end(), {WM_LBUTTONDBLCLK, WM_LBUTTONUP});
    }
    EXPECT_EQ(mouseAtParent(), expected);
    DestroyWindow(picture);
  }
}

TEST_F(StaticTest, TheMousePointsAtTheCentreInTheClientCoordinatesOfWhatTakesIt) {
  std::vector<std::pair<UINT, LPARAM>> points;
  parentHandler() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
    if (message == WM_NCHITTEST || message == WM_LBUTTONDOWN) points.emplace_back(message, lParam);
    return false;
  };
  HWND label = make(u"Static", SS_LEFT, kId);  // 120 x 24 at (10, 10) in a parent at (0, 0)
  ASSERT_TRUE(sim::clickStatic(label));
  // The centre is 10 + 120 / 2 = 70 across and 10 + 24 / 2 = 22 down. WM_NCHITTEST carries screen
  // coordinates and WM_LBUTTONDOWN client ones; they agree here because the parent sits at (0, 0).
  const std::vector<std::pair<UINT, LPARAM>> kExpected = {{WM_NCHITTEST, MAKELPARAM(70, 22)},
                                                          {WM_LBUTTONDOWN, MAKELPARAM(70, 22)}};
  EXPECT_EQ(points, kExpected);
}

TEST_F(StaticTest, HitTestAnswersClientOnlyWithSsNotify) {
  HWND clickable = make(u"Static", SS_NOTIFY, kId);
  HWND label = make(u"Static", SS_LEFT, kId + 1);
  EXPECT_EQ(send(clickable, WM_NCHITTEST), HTCLIENT);
  // HTTRANSPARENT sends the mouse on to the window underneath, which is how a click on a label
  // ends up at the parent.
  EXPECT_EQ(send(label, WM_NCHITTEST), HTTRANSPARENT);
}

TEST_F(StaticTest, HoverOverAStaticSetsTheCursorWithMouseMove) {
  std::vector<std::pair<WORD, WORD>> cursors;  // hit code, mouse message
  HWND picture = make(u"Static", SS_NOTIFY, kId);
  WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(picture, GWLP_WNDPROC));
  // A window procedure cannot capture, so the spy reaches its state through statics. They must be
  // set before it is installed, and s_cursors points to a local that lives only as long as this
  // test.
  static WNDPROC s_original;
  static std::vector<std::pair<WORD, WORD>>* s_cursors;
  s_original = original;
  s_cursors = &cursors;
  auto spy = [](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_SETCURSOR) s_cursors->emplace_back(LOWORD(lParam), HIWORD(lParam));
    // Passing each message on keeps the static working; without it the click would produce no
    // STN_CLICKED.
    return CallWindowProcW(s_original, h, message, wParam, lParam);
  };
  // The unary plus turns the lambda into a plain function pointer, which the cast needs.
  SetWindowLongPtrW(picture, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+spy));
  notes().clear();
  EXPECT_TRUE(sim::hover(picture));
  EXPECT_TRUE(sim::clickStatic(picture));
  const std::vector<std::pair<WORD, WORD>> kExpected = {{HTCLIENT, WM_MOUSEMOVE}, {HTCLIENT, WM_LBUTTONDOWN}};
  EXPECT_EQ(cursors, kExpected);
  // One command for both actions: hovering notifies the parent of nothing.
  EXPECT_EQ(commands(), std::vector<Note>{command(STN_CLICKED, kId)});
}

TEST_F(StaticTest, MouseDriversRefuseWhatAUserCannotReach) {
  HWND disabled = make(u"Static", SS_NOTIFY | WS_DISABLED, kId);
  HWND hidden = make(u"Static", SS_NOTIFY, kId + 1);
  SetWindowLongW(hidden, GWL_STYLE, static_cast<LONG>(GetWindowLongW(hidden, GWL_STYLE) & ~WS_VISIBLE));
  HWND button = make(u"Button", 0, kId + 2);
  notes().clear();
  // The button is neither disabled nor hidden; it is refused for its class. The cast on the null
  // gives the list a single element type.
  for (HWND h : {disabled, hidden, button, static_cast<HWND>(nullptr)}) {
    EXPECT_FALSE(sim::clickStatic(h));
    EXPECT_FALSE(sim::hover(h));
  }
  EXPECT_TRUE(notes().empty());
}

TEST_F(StaticTest, TextAndClassStyleAndTemplateAtom) {
  // Dialog templates may name the Static class by this predefined atom instead of by string.
  HWND label = make(MAKEINTATOM(0x0082), SS_LEFT, kId, u"Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(textOf(label), u"Label");
  SetWindowTextW(label, u"Changed");
  EXPECT_EQ(textOf(label), u"Changed");
  // Windows sends WM_LBUTTONDBLCLK only to classes with this style, so STN_DBLCLK depends on it.
  EXPECT_NE(GetClassLongW(label, GCL_STYLE) & CS_DBLCLKS, 0u);
}

TEST_F(StaticTest, IconStaticShowsTheSystemIconItNamesAndTakesAnother) {
  // A template names its image by ordinal: 0xFFFF, then the id.
  const WCHAR kTitle[] = {0xFFFF, 32516, 0};
  HWND icon = CreateWindowExW(0, u"Static", kTitle, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 32, 32, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), nullptr, nullptr);
  ASSERT_NE(icon, nullptr);
  HICON expected = LoadIconW(nullptr, IDI_INFORMATION);
  EXPECT_EQ(reinterpret_cast<HICON>(send(icon, STM_GETIMAGE, IMAGE_ICON)), expected);
  EXPECT_EQ(reinterpret_cast<HICON>(send(icon, STM_GETICON)), expected);
  // Asking for the other image type answers 0 rather than the icon's handle.
  EXPECT_EQ(send(icon, STM_GETIMAGE, IMAGE_BITMAP), 0);
  // The ordinal is used up as the image's name and must not remain as window text.
  EXPECT_EQ(textOf(icon), u"");
  HICON other = LoadIconW(nullptr, IDI_WARNING);
  // STM_SETIMAGE returns the image it replaces, here still the information icon.
  EXPECT_EQ(reinterpret_cast<HICON>(send(icon, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(other))), expected);
  EXPECT_EQ(reinterpret_cast<HICON>(send(icon, STM_GETIMAGE, IMAGE_ICON)), other);
}

TEST_F(StaticTest, BitmapStaticLoadsTheBitmapItsTemplateNamesFromItsModule) {
  ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
  HMODULE module = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(module, nullptr);
  const WCHAR kOrdinal[] = {0xFFFF, fixture::kIdBitmap, 0};
  // Both ways of naming the resource, by ordinal and by string, must lead to the same bitmap.
  for (LPCWSTR title : {static_cast<LPCWSTR>(kOrdinal), static_cast<LPCWSTR>(fixture::kBitmapName)}) {
    // The module goes in as the instance, which tells the static where to look for the bitmap.
    HWND picture = CreateWindowExW(0, u"Static", title, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 5, 3, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), module, nullptr);
    ASSERT_NE(picture, nullptr);
    auto bitmap = reinterpret_cast<HBITMAP>(send(picture, STM_GETIMAGE, IMAGE_BITMAP));
    sim::BitmapPixels pixels;
    ASSERT_TRUE(sim::readBitmapPixels(bitmap, pixels));
    EXPECT_EQ(pixels.width, 5);
    EXPECT_EQ(pixels.height, 3);
    // The second pixel is compared with the second palette colour, so a bitmap of the right size
    // but wrong content fails.
    EXPECT_EQ(pixels.pixels[1], fixture::kBitmapPalette[1]);
    EXPECT_EQ(send(picture, STM_GETIMAGE, IMAGE_ICON), 0);
    DestroyWindow(picture);
  }
}

}  // namespace
