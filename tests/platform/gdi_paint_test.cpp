// The window painter and PNG files: a dialog's face, controls drawn from
// their answers, windows that paint themselves through BeginPaint, and
// owner-drawn combo boxes through WM_DRAWITEM.
#include <sim/paint.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include "gdi_fixture.h"

namespace {

using namespace gdi_test;

constexpr UINT kWmDrawItem = 0x002B;
constexpr UINT kWmPaint = 0x000F;

// Answers the tests give to the painter's questions, per window and message.
std::map<std::pair<HWND, UINT>, LRESULT>& answers() {
  // Window procedures are plain callbacks without access to the fixture, so what they share with
  // the tests lives in function statics like this one. It outlasts a test, and SetUp has to clear
  // it.
  static std::map<std::pair<HWND, UINT>, LRESULT> table;
  return table;
}
std::vector<UINT>& drawItemStates() {
  static std::vector<UINT> states;
  return states;
}
int& paints() {
  static int count = 0;
  return count;
}

// The pointer in WM_DRAWITEM's lParam is cast to this type, so the order and types of the fields
// must match the system's DRAWITEMSTRUCT.
struct DrawItemRecord {
  UINT CtlType, CtlID, itemID, itemAction, itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};

LRESULT CALLBACK answeringProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // A prepared answer wins over the handling below, WM_DRAWITEM included; messages without one
  // fall through to the drawing or the default procedure.
  auto it = answers().find({h, m});
  if (it != answers().end()) return it->second;
  if (m == kWmDrawItem) {
    auto* di = reinterpret_cast<const DrawItemRecord*>(l);
    drawItemStates().push_back(di->itemState);
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(di->hDC, &di->rcItem, green);
    DeleteObject(green);
    // TRUE tells the sender that the item has been drawn.
    return TRUE;
  }
  return DefWindowProcW(h, m, w, l);
}

// A picture that paints itself red.
LRESULT CALLBACK redPictureProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kWmPaint) {
    ++paints();
    PAINTSTRUCT ps = {};
    // BeginPaint and EndPaint must stay paired, and the fill covers ps.rcPaint, the area that
    // BeginPaint reports as needing paint.
    HDC dc = BeginPaint(h, &ps);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &ps.rcPaint, red);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

class PainterTest : public GdiTest {
 protected:
  void SetUp() override {
    // The statics still hold what an earlier test in the process left, so they are emptied before
    // windows exist that could add to them.
    answers().clear();
    drawItemStates().clear();
    paints() = 0;
    // The dialog and the unknown class share one procedure; the class names are what sets them
    // apart for the painter.
    for (const char16_t* name : {u"KalpDialog", u"KalpUnknown"}) registerClass(name, answeringProc);
    registerClass(u"KalpPicture", redPictureProc);
  }

  void registerClass(const char16_t* name, WNDPROC proc) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance();
    wc.lpszClassName = name;
    // A failed ASSERT leaves this helper alone; SetUp goes on to its next step.
    ASSERT_NE(RegisterClassExW(&wc), 0) << "class";
  }

  // A fixed made-up handle. Registration and creation must pass the same one, since a class is
  // looked up by name and instance together.
  static HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(0x5A000000); }

  HWND dialog(int width, int height) {
    // WS_POPUP adds no caption or border, so width and height are also the size of the painted
    // area.
    return CreateWindowExW(0, u"KalpDialog", u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                           instance(), nullptr);
  }
  // The right and bottom edges of r lie outside the child: {2, 2, 8, 8} makes a 6 by 6 window. For
  // a child window the menu parameter carries the id.
  HWND child(HWND parent, const char16_t* cls, const char16_t* text, DWORD style, RECT r, int id = 100) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(),
                           nullptr);
  }

  // Each call paints the window afresh and returns a snapshot; later changes to the window need
  // another call.
  static Pixels paintedPixels(HWND hwnd) {
    sim::BitmapPixels pixels;
    EXPECT_TRUE(sim::readBitmapPixels(sim::paintWindow(hwnd), pixels));
    return pixels.pixels;
  }
};

TEST_F(GdiTest, APngFileHoldsTheBitmapsPixels) {
  HDC dc = dcWith(3, 2, 32, {kRed, kGreen, kBlue, kWhite, kMagenta, kGrey});
  // The process id in the name keeps test processes running side by side from writing to the same
  // file.
  std::string path = ::testing::TempDir() + "gdi_png_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(sim::writePng(sim::bitmapOfDc(dc), path));
  sim::BitmapPixels read;
  ASSERT_TRUE(sim::readPng(path, read));
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, (Pixels{kRed, kGreen, kBlue, kWhite, kMagenta, kGrey}));
  std::remove(path.c_str());
  // With the file removed, reading must fail; this also shows that the earlier read came from
  // disk.
  EXPECT_FALSE(sim::readPng(path, read));
  EXPECT_FALSE(sim::writePng(nullptr, path));
}

TEST_F(PainterTest, TheDialogFaceIsButtonFaceAndUnknownClassesGetAFrame) {
  HWND dlg = dialog(20, 10);
  child(dlg, u"KalpUnknown", u"", 0, {2, 2, 8, 8});
  Pixels pixels = paintedPixels(dlg);
  ASSERT_EQ(pixels.size(), 200u);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), frame = GetSysColor(COLOR_WINDOWFRAME);
  EXPECT_EQ(pixels[0], face);
  // Pixel (x, y) is at y * 20 + x. The child covers 2 to 7 in both directions, so (2, 2) and (7,
  // 7) are opposite corners of its frame.
  EXPECT_EQ(pixels[2 * 20 + 2], frame);
  EXPECT_EQ(pixels[7 * 20 + 7], frame);
  EXPECT_EQ(pixels[4 * 20 + 4], face);  // inside the frame
  EXPECT_EQ(pixels[9 * 20 + 19], face);
}

TEST_F(PainterTest, AWindowWithItsOwnPaintDrawsThroughBeginPaint) {
  HWND dlg = dialog(10, 10);
  child(dlg, u"KalpPicture", u"", 0, {4, 4, 6, 6});
  HWND hidden = child(dlg, u"KalpPicture", u"", 0, {0, 0, 2, 2});
  // child() creates windows visible, so the style bit is cleared afterwards. The count of one
  // paint below shows that the hidden picture was not asked to draw.
  SetWindowLongPtrW(hidden, GWL_STYLE, GetWindowLongPtrW(hidden, GWL_STYLE) & ~WS_VISIBLE);
  Pixels pixels = paintedPixels(dlg);
  EXPECT_EQ(paints(), 1);
  EXPECT_EQ(pixels[4 * 10 + 4], kRed);
  EXPECT_EQ(pixels[5 * 10 + 5], kRed);
  EXPECT_EQ(pixels[6 * 10 + 6], GetSysColor(COLOR_BTNFACE));  // clipped to the picture
  EXPECT_EQ(pixels[0], GetSysColor(COLOR_BTNFACE));
}

TEST_F(PainterTest, APasswordEditShowsMasks) {
  HWND dlg = dialog(60, 40);
  HWND secret = child(dlg, u"Edit", u"ab12", ES_PASSWORD, {0, 0, 60, 20});
  ASSERT_NE(secret, nullptr);
  const char16_t mask = static_cast<char16_t>(SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0));
  ASSERT_NE(mask, 0);
  // The second edit shows the mask character four times as ordinary text in a field of equal size,
  // so the two fields should look the same.
  HWND masks = child(dlg, u"Edit", std::u16string(4, mask).c_str(), 0, {0, 20, 60, 40});
  ASSERT_NE(masks, nullptr);
  Pixels pixels = paintedPixels(dlg);
  // The first 60 * 20 = 1200 pixels are the upper field and the next 1200 the lower one.
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 60 * 20, pixels.begin() + 60 * 20));
  // Two empty fields would match as well; black pixels prove that something was written.
  EXPECT_NE(std::count(pixels.begin(), pixels.begin() + 60 * 20, kBlack), 0);
  // The text itself would look otherwise.
  SetWindowTextW(masks, u"ab12");
  pixels = paintedPixels(dlg);
  EXPECT_FALSE(std::equal(pixels.begin(), pixels.begin() + 60 * 20, pixels.begin() + 60 * 20));
}

TEST_F(PainterTest, AnOwnerDrawnComboIsDrawnByItsParent) {
  struct Case {
    DWORD style;
    UINT state;
  };
  const Case kCases[] = {{0, 0x1000u}, {WS_DISABLED, 0x1000u | 0x0004u}};
  for (const Case& c : kCases) {
    // SetUp runs once per test, not per case, so the states of the previous case are dropped here.
    drawItemStates().clear();
    HWND dlg = dialog(60, 20);
    HWND combo = child(dlg, u"ComboBox", u"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | c.style,
                       {0, 0, 60, 20}, 10903);
    ASSERT_NE(combo, nullptr);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A4"));
    // An item is selected before painting so that the field has something for the owner to draw.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Pixels pixels = paintedPixels(dlg);
    // Comparing the whole list also demands exactly one WM_DRAWITEM per painting; a disabled combo
    // adds 0x0004, giving 0x1004.
    EXPECT_EQ(drawItemStates(), std::vector<UINT>{c.state});
    EXPECT_EQ(pixels[10 * 60 + 10], kGreen);  // the field, painted by the owner
    // Destroying the dialog takes the combo with it, so the next case starts with new windows.
    DestroyWindow(dlg);
  }
}

}  // namespace
