/*
 * Keeps the chosen unit in the buttons' check marks alone: initialize checks millimetres, update
 * leaves the marks untouched, and a click only reports a page change, with nothing to store.
 */
#include "ui/unitradiogroup.h"

#include "ui/dialogmessage.h"
#include "ui/uicntrl.h"

static const CHAR kFeatureNone[] = "$FeatureNone";

static const ControlDesc kUnitDesc = {kFeatureNone, 0, 0, 0};

static const RadioButtonDesc kUnitButtons[] = {
    {IDC_UNIT_MILLIMETRES, 11006, NULL},
    {IDC_UNIT_INCHES, 11005, NULL},
    {IDC_UNIT_POINTS, 11007, NULL},
    {0, 0, NULL},
};

UnitRadioGroup::UnitRadioGroup(HWND hDlg) : UIRadioGroup(kUnitDesc, hDlg, 0, kUnitButtons) {}

UnitRadioGroup::~UnitRadioGroup() {}

BOOL UnitRadioGroup::initialize() {
  CheckRadioButton(m_hDlg, IDC_UNIT_MILLIMETRES, IDC_UNIT_POINTS, IDC_UNIT_MILLIMETRES);
  return TRUE;
}

BOOL UnitRadioGroup::update() { return TRUE; }

BOOL UnitRadioGroup::onCommand(DialogMessage* pMsg) {
  notifyPageChanged(pMsg);
  return TRUE;
}
