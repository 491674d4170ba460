// The about box's logo drawn centred in its item, magenta transparent on the
// button face, checked by the pixels a user would see.
#include <gtest/gtest.h>
#include <sim/gdi.h>
#include <sim/paint.h>
#include <sim/resources.h>
#include <sim/ui.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/coremain.h"
#include "fresh_machine.h"
#include "parts_support.h"
#include "test_printer.h"
#include "ui/aboutdialog.h"
#include "ui/maskbitmap.h"
#include "ui/oumabout.h"
#include "ui/sheetcontext.h"
#include "ui/sheetdialogs.h"

namespace {

// Paints the about box from inside a script and compares the painted pixels with the logo bitmap
// read directly from the model library. The script takes the surface and the logo item's rectangle
// while the dialog exists and then ends it; the comparison runs after runAboutBox has returned.
// The expected position inside the item comes from getCenterOfBitmapRect.
class AboutLogoTest : public ::testing::Test {
 protected:
  FreshMachine machine_;
  uitest::AttachedCore core_;
  TestPrinter printer_{{.dataFile = u"TVLP4150.PPD", .copyPpd = true, .allModules = true}};
};

TEST_F(AboutLogoTest, MagentaShowsTheButtonFaceAndTheRestTheBitmap) {
  sim::BitmapPixels logo;
  HBITMAP hLogo = LoadBitmapW(getModelLibrary(), MAKEINTRESOURCEW(ABOUT_LOGO_BITMAP));
  ASSERT_TRUE(sim::readBitmapPixels(hLogo, logo));
  DeleteObject(hLogo);
  SheetContext sheet{};
  sheet.hModelLibrary = getModelLibrary();
  OEMUIPSPARAM param{};
  param.cbSize = sizeof(param);
  param.hPrinter = printer_.get();
  param.hOEMHeap = GetProcessHeap();
  param.pOEMUserData = &sheet;
  sim::BitmapPixels surface;
  RECT rc = {};
  sim::scriptDialog(ABOUT_TEMPLATE, [&](HWND hDlg) {
    HWND hItem = GetDlgItem(hDlg, ABOUT_LOGO);
    EXPECT_TRUE(sim::readBitmapPixels(sim::paintWindow(hDlg), surface));
    GetClientRect(hItem, &rc);
    // A count of 2 maps the rectangle as two points, from the item's client area to the root
    // window, whose coordinates index the surface below.
    MapWindowPoints(hItem, GetAncestor(hDlg, GA_ROOT), reinterpret_cast<LPPOINT>(&rc), 2);
    EndDialog(hDlg, ABOUT_OK);
  });
  runAboutBox(nullptr, &param);
  ASSERT_GT(surface.width, 0);
  POINT pt = {};
  // The area starts at 0,0, so pt is an offset within the item, and rc.left and rc.top are added
  // back for each pixel.
  RECT area = {0, 0, rc.right - rc.left, rc.bottom - rc.top};
  getCenterOfBitmapRect(SIZE{logo.width, logo.height}, &area, &pt);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  size_t magenta = 0, mismatches = 0;
  // The area's edges end both loops, so logo pixels that fall outside the item are not compared.
  for (int y = 0; y < logo.height && y + pt.y < area.bottom; ++y) {
    for (int x = 0; x < logo.width && x + pt.x < area.right; ++x) {
      const COLORREF want = logo.pixels[size_t(y) * logo.width + x];
      const int sx = rc.left + pt.x + x, sy = rc.top + pt.y + y;
      ASSERT_TRUE(sx < surface.width && sy < surface.height);
      const COLORREF shown = surface.pixels[size_t(sy) * surface.width + sx];
      if (want == MASK_TRANSPARENT_COLOR) ++magenta;
      if (shown != (want == MASK_TRANSPARENT_COLOR ? face : want)) ++mismatches;
    }
  }
  EXPECT_GT(magenta, 0u) << "the logo has a transparent part";
  EXPECT_EQ(mismatches, 0u);
  // With pt.y at 0 the item's top row belongs to the logo, so there is no face to check.
  if (pt.y > 0) {  // above the logo: the button face
    EXPECT_EQ(surface.pixels[size_t(rc.top) * surface.width + rc.left + pt.x], face);
  }
}

}  // namespace
