/*
 * Builds the layout page's controls, each tied to a feature keyword by its descriptor, and adapts
 * the page to the model. The order of creation runs from pages per sheet through the booklet
 * settings to the margin button and the preview. The line above the booklet part is no control
 * object, so it is switched off directly in the dialog when the model has no signature option.
 */
#include "ui/layoutpage.h"

#include "ui/bindmarginbutton.h"
#include "ui/bindmargindialog.h"
#include "ui/features.h"
#include "ui/invertedcheckbox.h"
#include "ui/layoutpreview.h"
#include "ui/saddlemarginspin.h"
#include "ui/uicntrl.h"
#include "ui/uicombobox.h"

namespace {

// The line above the booklet controls.
#define IDC_LAYOUT_SEPARATOR 10004

const ControlDesc kPagesPerSheet = {"%PagePerSheet", 11302, 11301, 0};
const ControlDesc kFrameLines = {"$DisableFrameNup", 11303, 0, 0};
const ControlDesc kSignature = {"QVSignature", 11305, 11304, 0};
const ControlDesc kSignatureSize = {"QVSigSize", 11307, 11306, 0};
const ControlDesc kSignatureVolume = {"QVSigVol", 11309, 11308, 0};
const ControlDesc kSaddleMargin = {"$SaddleMargin", 11310, 0, 0};
const ControlDesc kSaddleWidth = {"$SaddleMarginWidth", 11312, 11311, 0};
const ControlDesc kMarginButton = {"!MarginButton", 11314, 0, 0};
const ControlDesc kPreview = {"!LayoutPreviewBitmap", 11315, 0, 0};
// Whole millimetres shown, micrometres stored.
const SpinRange kSaddleRange = {11313, 0, 50, 1000};

}  // namespace

LayoutPage::LayoutPage(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : DocumentPage(pOwner, dwHelpContextId) {}

LayoutPage::~LayoutPage() {}

BOOL LayoutPage::createControls() {
  const HWND hDlg = window();
  addControl(new UIComboBox(kPagesPerSheet, hDlg, 0, FALSE));
  // The keyword is worded as a disabling, hence an InvertedCheckBox where the saddle margin below
  // takes a plain UICheckBox.
  addControl(new InvertedCheckBox(kFrameLines, hDlg, 0));
  addControl(new UIComboBox(kSignature, hDlg, 0, FALSE));
  addControl(new UIComboBox(kSignatureSize, hDlg, 0, FALSE));
  addControl(new UIComboBox(kSignatureVolume, hDlg, 0, FALSE));
  addControl(new UICheckBox(kSaddleMargin, hDlg, 0));
  addControl(new SaddleMarginSpin(kSaddleWidth, hDlg, 0, kSaddleRange));
  addControl(new BindMarginButton(kMarginButton, hDlg, 0, IDD_BIND_MARGIN, HELP_BIND_MARGIN));
  addControl(new LayoutPreview(kPreview, hDlg));
  // Without a signature feature the booklet part has nothing to set apart.
  if (features() == NULL || features()->getOptionKeyword("QVSignature") == NULL) {
    // A page without a model comes here too, since the NULL test runs before the model is asked.
    // Disabling goes along with hiding, so the item is neither seen nor active.
    enableDlgItem(hDlg, IDC_LAYOUT_SEPARATOR, FALSE);
    showDlgItem(hDlg, IDC_LAYOUT_SEPARATOR, SW_HIDE);
  }
  return TRUE;
}
