// UISpin: a number edit with its up-down. Features holds stored values, the
// edit shows display values: stored = display x factor.
#pragma once

#include "ui/uicontrol.h"

struct SpinRange {
  LONG lUpDownId;
  LONG lMinimum;  // display values
  LONG lMaximum;
  LONG lFactor;
};

// Characters of the edit's text that a change reads.
#define SPIN_TEXT_CHARS 1024

class UISpin : public UIControl {
 public:
  UISpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range);
  ~UISpin() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;
  // The edit and the up-down together.
  BOOL showControl() override;
  virtual BOOL onEditUpdate(DialogMessage* pMsg);
  virtual LONG toStored(LONG lDisplay);
  virtual LONG toDisplay(LONG lStored);
  virtual BOOL commitNumber(LONG lStored);

 protected:
  // "%d" into the edit, the caret behind it.
  void showNumber(LONG lValue);
  // The text the edit should show instead of szText, or FALSE to keep it;
  // *pbStore: v is to be stored.
  BOOL correctTyped(LPCWSTR pszText, LONG lValue, BOOL* pbStore, LONG* plShow);

  HWND m_hwndUpDown;
  SpinRange m_range;
  BYTE m_bShowing;  // the edit's echo of update's own text is no typing
};
