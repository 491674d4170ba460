// MixPageSizeCombo: the first page's size in the mixed-size dialog, limited to
// the sizes that have a partner while the dialog is open, and the partner
// size shown beside it.
#pragma once

#include "ui/mixoptionfilter.h"
#include "ui/uicombobox.h"

// The read-only edit with the partner size.
#define IDC_MIX_PARTNER_SIZE 11217

class MixPageSizeCombo : public UIComboBox {
 public:
  MixPageSizeCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  // Shows again what the list hid.
  ~MixPageSizeCombo() override;

  BOOL update() override;

  // The partner of a size; NULL without a row.
  static LPCSTR partnerOf(LPCSTR pszSize);

 private:
  void showPartner();

  MixOptionFilter m_filter;
};
