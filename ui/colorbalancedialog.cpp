/*
 * Builds the colour balance dialog and ties its parts together by keyword. The three density spins
 * follow the target chosen in the list, and the indicator reads its densities from those spins.
 * The spins must therefore be created first.
 */
#include "ui/colorbalancedialog.h"

#include "common/stringlist.h"
#include "ui/colordensitycontrol.h"
#include "ui/colorindicator.h"
#include "ui/dspcolorbalance.h"
#include "ui/optionlistbox.h"
#include "ui/uicheckbox.h"

namespace {

const CHAR kTarget[] = "$ColorBalanceTarget";
const CHAR kAdjustment[] = "$ColorBalanceAdjustment";
const ControlDesc kAdjust = {kAdjustment, 12401, 0, 0};
const ControlDesc kTargetList = {kTarget, 12403, 12402, 0};
const ControlDesc kIndicator = {"!ColorIndicator", 12405, 0, 0};

struct DensityRow {
  ControlDesc desc;
  DWORD dwHelpId;
  SpinRange range;
};

// Indexed by level, in the order Low, Middle, High that the indicator also expects. Each row names
// the Black keyword; densityKeywords adds the other colours for the same level.
const DensityRow kDensities[COLOR_LEVELS] = {
    {{"$ColorDensity_BlackLow", 12407, 12406, 0}, 11603, {12408, -3, 3, 1}},
    {{"$ColorDensity_BlackMiddle", 12410, 12409, 0}, 11604, {12411, -3, 3, 1}},
    {{"$ColorDensity_BlackHigh", 12413, 12412, 0}, 11605, {12414, -3, 3, 1}}};

DensityKeywords densityKeywords(WORD wLevel) {
  DensityKeywords keywords = {kTarget, {}};
  for (WORD w = 0; w < COLOR_TARGET_BLACK; ++w) keywords.apszColors[w] = colorDensityKeyword(w, wLevel);
  return keywords;
}

}  // namespace

ColorBalanceDialog::ColorBalanceDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : SubDialog(pOwner, dwHelpContextId) {}

ColorBalanceDialog::~ColorBalanceDialog() {}

BOOL ColorBalanceDialog::createControls() {
  const HWND hDlg = window();
  addControl(new UICheckBox(kAdjust, hDlg, 11601));
  addControl(new OptionListBox(kTargetList, hDlg, 0, TRUE));
  ColorDensityControl* apDensity[COLOR_LEVELS] = {};
  BOOL bAll = TRUE;
  for (WORD w = 0; w < COLOR_LEVELS; ++w) {
    const DensityRow& row = kDensities[w];
    apDensity[w] = new ColorDensityControl(row.desc, hDlg, row.dwHelpId, row.range, densityKeywords(w));
    // A control that cannot attach is deleted by addControl.
    if (apDensity[w] == NULL || !addControl(apDensity[w])) bAll = FALSE;
  }
  // The indicator uses all three pointers without a NULL test, so it is left out if one spin is
  // missing.
  if (bAll) addControl(new ColorIndicator(kIndicator, hDlg, kTarget, kAdjustment, apDensity));
  return TRUE;
}

// Adds nine keywords, three colours at three levels. The Black ones already belong to the spins'
// own descriptions.
void ColorBalanceDialog::addOwnedKeywords(StringList* pKeywords) {
  for (WORD wTarget = 0; wTarget < COLOR_TARGET_BLACK; ++wTarget) {
    for (WORD wLevel = 0; wLevel < COLOR_LEVELS; ++wLevel) pKeywords->add(colorDensityKeyword(wTarget, wLevel));
  }
}
