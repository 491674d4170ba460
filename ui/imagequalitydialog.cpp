/*
 * Fills the image-quality dialog with controls built from the constant descriptors below. The RGB
 * group is added every time, and the CMYK group follows only when the features report
 * CORRECTION_CMYK. The order of the addControl calls is the order in which the dialog receives its
 * controls.
 */
#include "ui/imagequalitydialog.h"

#include "ui/features.h"
#include "ui/graphicsmodecombo.h"
#include "ui/uibitmap.h"
#include "ui/uicombobox.h"

namespace {

const ControlDesc kRgbBitmap = {"!RgbDetailsBitmap", 12301, 0, 0};
const ControlDesc kRgbCorrection = {"QVRGBCorrection", 12302, 12210, 0};
const ControlDesc kGamma = {"QVRGBGammaCorrection", 12306, 12305, 0};
const ControlDesc kInputProfile = {"QVRGBInputProfile", 12304, 12303, 0};
const ControlDesc kTemperature = {"QVColorTemperature", 12308, 12307, 0};
const ControlDesc kCmykBitmap = {"!CmykColorBitmap", 12309, 0, 0};
const ControlDesc kCmykCorrection = {"QVCMYKCorrectionSTD", 12310, 12212, 0};
const ControlDesc kCmykTarget = {"QVCMYKCorrectionTarget", 12312, 12311, 0};
#define IDB_RGB_DETAILS 12313
#define IDB_CMYK_COLOR 12314

}  // namespace

ImageQualityDialog::ImageQualityDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : SubDialog(pOwner, dwHelpContextId) {}

ImageQualityDialog::~ImageQualityDialog() {}

BOOL ImageQualityDialog::createControls() {
  const HWND hDlg = window();
  addControl(new UIBitmap(kRgbBitmap, hDlg, IDB_RGB_DETAILS));
  addControl(new GraphicsModeCombo(kRgbCorrection, hDlg, 0));
  addControl(new UIComboBox(kGamma, hDlg, 0, FALSE));
  addControl(new GraphicsModeCombo(kInputProfile, hDlg, 0));
  addControl(new GraphicsModeCombo(kTemperature, hDlg, 0));
  // The NULL test has to come first, because the bit test reads through the pointer. Without
  // features or without the bit the dialog gets five controls; with the bit it gets eight.
  if (features() != NULL && (features()->getCorrectionKinds() & CORRECTION_CMYK) != 0) {
    addControl(new UIBitmap(kCmykBitmap, hDlg, IDB_CMYK_COLOR));
    addControl(new GraphicsModeCombo(kCmykCorrection, hDlg, 0));
    addControl(new GraphicsModeCombo(kCmykTarget, hDlg, 0));
  }
  return TRUE;
}
