/*
 * Builds the controls of the binding margin dialog: a combo box for the location and one spin each
 * for the front and back widths.
 */
#include "ui/bindmargindialog.h"

#include "ui/bindmarginspin.h"
#include "ui/uicombobox.h"

namespace {

const ControlDesc kLocation = {"$BindMarginLocation", 11502, 11501, 0};
const ControlDesc kFrontWidth = {"$BindMarginFrontWidth", 11504, 11503, 0};
const ControlDesc kBackWidth = {"$BindMarginBackWidth", 11507, 11506, 0};
// Whole millimetres shown, micrometres stored.
const SpinRange kFrontRange = {11505, 0, 50, 1000};
// Same limits as the front: 0 to 50 mm, so 12 shown is stored as 12000.
const SpinRange kBackRange = {11508, 0, 50, 1000};

}  // namespace

BindMarginDialog::BindMarginDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : SubDialog(pOwner, dwHelpContextId) {}

BindMarginDialog::~BindMarginDialog() {}

BOOL BindMarginDialog::createControls() {
  const HWND hDlg = window();
  // The controls take the dialog's window handle, so the window must exist by now.
  addControl(new UIComboBox(kLocation, hDlg, 0, FALSE));
  addControl(new BindMarginSpin(kFrontWidth, hDlg, 0, kFrontRange));
  addControl(new BindMarginSpin(kBackWidth, hDlg, 0, kBackRange));
  return TRUE;
}
