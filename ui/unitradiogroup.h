// UnitRadioGroup: the unit buttons of the custom page size dialog
// (millimetres, inches, points), bound to no setting.
#pragma once

#include "ui/uiradiogroup.h"

#define IDC_UNIT_MILLIMETRES 10409
#define IDC_UNIT_INCHES 10410
#define IDC_UNIT_POINTS 10411

class UnitRadioGroup : public UIRadioGroup {
 public:
  explicit UnitRadioGroup(HWND hDlg);
  ~UnitRadioGroup() override;

  // Millimetres each time the dialog opens.
  BOOL initialize() override;
  // The user's unit stays on refresh.
  BOOL update() override;
  // The refresh that follows shows the sizes in the checked unit.
  BOOL onCommand(DialogMessage* pMsg) override;
};
