// CustomSizeEdit: one edge of the custom page size, typed in the unit of the
// dialog's checked unit button and checked against the core driver's limits.
// Its text lives in the dialog's values, never in the feature model.
#pragma once

#include "common/multiunitvalue.h"
#include "ui/uiedit.h"
#include "ui/unitradiogroup.h"
// Characters of an edge's text that are read.
#define CUSTOM_SIZE_TEXT_CHARS 10

// What one edge shows and checks.
struct CustomSizeEdge {
  MultiUnitValue* pValue;
  const MultiUnitValue* pMinimum;
  const MultiUnitValue* pMaximum;
  UINT uLabelString;   // "[min~max unit]" label
  DWORD dwUnitTextId;  // the unit name beside the edit
  UINT uRangeMessage;
};

class CustomSizeEdit : public UIEdit {
 public:
  CustomSizeEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule,
                 const CustomSizeEdge& edge);
  ~CustomSizeEdit() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL validate() override;
  BOOL onEditUpdate(DialogMessage* pMsg) override;

  // Millimetres, not edited, the value set to dwPoints whole points.
  void resetTo(DWORD dwPoints);
  // Shows the value in whole points into pszBuf (MULTIUNIT_TEXT_BYTES).
  BOOL formatPoints(LPSTR pszBuf) const;

  static BOOL isInRange(const MultiUnitValue& value, const MultiUnitValue& minimum, const MultiUnitValue& maximum,
                        int aUnit);

 private:
  // The unit of the checked button; the last one when none is checked.
  int checkedUnit() const;
  void showValue(int aUnit);
  void showRangeLabel(int aUnit);
  void showRangeMessage(int aUnit) const;
  // The first CUSTOM_SIZE_TEXT_CHARS characters of the edit into
  // CUSTOM_SIZE_TEXT_CHARS + 1 characters.
  void readText(LPWSTR pszText) const;
  // The edit's text read in the unit.
  BOOL parseText(int aUnit, MultiUnitValue* pValue) const;
  BOOL textMatchesValue() const;
  void changeUnit(int aUnit);

  CustomSizeEdge m_edge;
  int m_aUnit;
  BYTE m_bEdited;
};
