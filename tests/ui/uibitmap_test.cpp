// The picture control on the Paper/Output template: the static item
// subclassed once and given back, the model library's picture painted over
// the dialog's face with its magenta transparent and through its palette,
// and what a refresh invalidates.
#include "ui/uibitmap.h"

#include <sim/gdi.h>
#include <sim/paint.h>
#include <sim/resources.h>

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

constexpr ControlDesc kDuplexPicture = {"!DuplexBitmap", 10927, 0, 0};
constexpr DWORD kOneSided = 12102;  // duplex "None", portrait
constexpr DWORD kSideBySide = 12100;

// A picture whose id the test chooses.
class ChosenBitmap : public UIBitmap {
 public:
  explicit ChosenBitmap(HWND hDlg, DWORD id = kOneSided) : UIBitmap(kDuplexPicture, hDlg, id), chosen(id) {}
  DWORD pictureId(DWORD, UINT, WPARAM, LPARAM) override { return chosen; }
  DWORD chosen;
};

class BitmapTest : public ControlDialogTest {
 protected:
  ChosenBitmap* picture(DWORD id = kOneSided) {
    open(10900);
    if (HasFatalFailure()) return nullptr;
    ChosenBitmap* control = add(new ChosenBitmap(dialog_, id));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    return control;
  }
  // The item's client area on its top-level window's surface, painted whole
  // first unless asked to take the surface as the window manager's own
  // painting left it.
  std::vector<COLORREF> shownPixels(int* width, int* height, bool repaint = true) {
    sim::BitmapPixels surface;
    HDC dc = GetDC(dialog_);
    EXPECT_TRUE(sim::readBitmapPixels(repaint ? sim::paintWindow(dialog_) : sim::bitmapOfDc(dc), surface));
    ReleaseDC(dialog_, dc);
    RECT rc = {};
    GetClientRect(item(10927), &rc);
    MapWindowPoints(item(10927), GetAncestor(dialog_, GA_ROOT), reinterpret_cast<LPPOINT>(&rc), 2);
    *width = rc.right - rc.left;
    *height = rc.bottom - rc.top;
    EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= surface.width && rc.bottom <= surface.height);
    std::vector<COLORREF> out;
    for (int y = std::max(LONG(0), rc.top); y < std::min(LONG(surface.height), rc.bottom); ++y) {
      for (int x = std::max(LONG(0), rc.left); x < std::min(LONG(surface.width), rc.right); ++x) {
        out.push_back(surface.pixels[size_t(y) * surface.width + x]);
      }
    }
    return out;
  }
  static sim::BitmapPixels modelPicture(DWORD id) {
    sim::BitmapPixels pixels;
    HBITMAP bitmap = LoadBitmapW(getModelLibrary(), MAKEINTRESOURCEW(id));
    EXPECT_TRUE(sim::readBitmapPixels(bitmap, pixels));
    DeleteObject(bitmap);
    return pixels;
  }
  // What a user sees of the picture over the face: magenta shows the face.
  static std::vector<COLORREF> expectedOver(const sim::BitmapPixels& picture, int width, int height) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::vector<COLORREF> out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        COLORREF pixel = face;
        if (x < picture.width && y < picture.height) pixel = picture.pixels[size_t(y) * picture.width + x];
        out.push_back(pixel == RGB(255, 0, 255) ? face : pixel);
      }
    }
    return out;
  }
};

TEST_F(BitmapTest, TheItemIsSubclassedOnceAndGivenBack) {
  open(10900);
  const LONG_PTR own = GetWindowLongPtrW(item(10927), GWLP_WNDPROC);
  auto* control = add(new ChosenBitmap(dialog_));
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->initialize());
  EXPECT_EQ(GetWindowLongPtrW(item(10927), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(bitmapSubclassProc));
  EXPECT_EQ(GetWindowLongPtrW(item(10927), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(control));
  EXPECT_TRUE(control->initialize());  // every activation initializes again
  controls_.clear();
  delete control;
  EXPECT_EQ(GetWindowLongPtrW(item(10927), GWLP_WNDPROC), own);
}

TEST_F(BitmapTest, AGoneItemIsLeftQuietlyByTheDestructor) {
  ChosenBitmap* control = picture();
  ASSERT_NE(control, nullptr);
  controls_.clear();
  DestroyWindow(dialog_);
  dialog_ = nullptr;
  delete control;  // SetWindowLongPtrW on a gone window fails and nothing more
  SUCCEED();
}

TEST_F(BitmapTest, MagentaShowsTheDialogsFace) {
  ASSERT_NE(picture(), nullptr);
  int width = 0, height = 0;
  const auto shown = shownPixels(&width, &height);
  const auto model = modelPicture(kOneSided);
  ASSERT_GT(width, 0);
  EXPECT_EQ(shown, expectedOver(model, width, height));
  // The corner of the option pictures is the key colour.
  EXPECT_EQ(model.pixels[0], RGB(255, 0, 255));
  EXPECT_EQ(shown[0], GetSysColor(COLOR_BTNFACE));
}

TEST_F(BitmapTest, A256ColourPictureIsDrawnThroughItsPalette) {
  ASSERT_NE(picture(), nullptr);
  ASSERT_EQ(modelPicture(kOneSided).bitCount, 8);
  sim::clearPaletteRealizations();
  int width = 0, height = 0;
  shownPixels(&width, &height);
  bool full = false;
  for (const auto& realization : sim::paletteRealizations()) full = full || realization.entries == 256;
  EXPECT_TRUE(full);
}

TEST_F(BitmapTest, NoPictureLeavesTheItemToItsOwnProcedure) {
  ChosenBitmap* control = picture(0);
  ASSERT_NE(control, nullptr);
  int width = 0, height = 0;
  const auto shown = shownPixels(&width, &height);
  EXPECT_EQ(shown, std::vector<COLORREF>(shown.size(), GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(control->lastPictureId(), 0u);
}

TEST_F(BitmapTest, ANewPictureReplacesTheOldOneWhole) {
  ChosenBitmap* control = picture(kSideBySide);
  ASSERT_NE(control, nullptr);
  int width = 0, height = 0;
  shownPixels(&width, &height);
  EXPECT_EQ(control->lastPictureId(), kSideBySide);
  control->chosen = kOneSided;
  control->update();
  sim::pump();
  const auto shown = shownPixels(&width, &height);
  // Where the new picture is transparent the face shows, not the old picture.
  EXPECT_EQ(shown, expectedOver(modelPicture(kOneSided), width, height));
  EXPECT_EQ(control->lastPictureId(), kOneSided);
}

TEST_F(BitmapTest, TheSamePictureIsPaintedAgainOverWhatItShows) {
  ChosenBitmap* control = picture(kOneSided);
  ASSERT_NE(control, nullptr);
  int width = 0, height = 0;
  const auto before = shownPixels(&width, &height);
  control->update();
  sim::pump();
  EXPECT_EQ(shownPixels(&width, &height, false), before);
}

}  // namespace
