/*
 * Assembles the mixed-size dialog from feature-bound controls. The staple, punch and page size
 * boxes have classes of their own, and the latter two narrow their lists while they exist. The
 * other settings use the general combo box, a fold check box and a fixed picture.
 */
#include "ui/mixsizedialog.h"

#include "ui/foldcheckbox.h"
#include "ui/mixpagesizecombo.h"
#include "ui/mixpunchcombo.h"
#include "ui/mixstaplecombo.h"
#include "ui/uicombobox.h"
#include "ui/uistaticbitmap.h"

namespace {

const ControlDesc kStaple = {"$UIStaple", 11204, 11203, 0};
const ControlDesc kPunch = {"$UIPunch", 11206, 11205, 0};
const ControlDesc kHoles = {"QVNumPunchHoles", 11208, 11207, 0};
const ControlDesc kFold = {"QVFold", 11209, 0, 0};
const ControlDesc kRotation = {"$ImageRotation", 11202, 11201, 0};
const ControlDesc kPageSize = {"PageSize", 11212, 11211, 0};
const ControlDesc kOrientation = {"%Orientation", 11214, 11213, 0};
const ControlDesc kMixedOrientation = {"$MixSizedOrientation", 11219, 11218, 0};
const ControlDesc kPicture = {"$FeatureNone", 11221, 0, 0};
const DWORD kPictureId = 11223;

// Help for items that have no control object here. 11217 is the partner size field, which shares
// its topic with 11216; the zero pair ends the list.
const HelpPair kPageHelp[] = {{11210, 11306}, {11215, 11309}, {11216, 11310}, {11217, 11310}, {0, 0}};

}  // namespace

MixSizeDialog::MixSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : SubDialog(pOwner, dwHelpContextId) {
  setPageHelp(kPageHelp);
}

MixSizeDialog::~MixSizeDialog() {}

BOOL MixSizeDialog::createControls() {
  const HWND hDlg = window();
  // A control that cannot be made is left out; the dialog works without it.
  addControl(new MixStapleCombo(kStaple, hDlg, 11301));
  addControl(new MixPunchCombo(kPunch, hDlg, 11302));
  addControl(new UIComboBox(kHoles, hDlg, 11303, FALSE));
  addControl(new FoldCheckBox(kFold, hDlg, 11304));
  addControl(new UIComboBox(kRotation, hDlg, 11305, FALSE));
  // Besides its own list this control writes the partner size into item 11217, so that field needs
  // no control of its own.
  addControl(new MixPageSizeCombo(kPageSize, hDlg, 11307));
  addControl(new UIComboBox(kOrientation, hDlg, 11308, FALSE));
  addControl(new UIComboBox(kMixedOrientation, hDlg, 0, FALSE));
  addControl(new UIStaticBitmap(kPicture, hDlg, kPictureId));
  return TRUE;
}
