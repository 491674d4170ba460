// FoldCheckBox: the Z-fold choice of the mixed-size dialog. Checked means a
// Z-fold; which side follows from the first page's size class and
// orientation.
#pragma once

#include "ui/uicheckbox.h"

// Size classes of the first page; 0 for a size of neither list.
#define MIX_CLASS_NONE 0
#define MIX_CLASS_LARGE 1
#define MIX_CLASS_SMALL 2

class FoldCheckBox : public UICheckBox {
 public:
  FoldCheckBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  ~FoldCheckBox() override;

  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;

  static WORD mixSizeClass(LPCSTR pszPageSize);
  // The fold option of the class and orientation; NULL without a row.
  static LPCSTR zFoldOption(WORD wClass, LPCSTR pszOrientation);

 private:
  BOOL offersZFold() const;
};
