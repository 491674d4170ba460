/*
 * Shows a list and its label together and greys both while "$GraphicsMode" is "General". Both
 * overrides go through showByMode, which leaves the base state in charge when the item is missing.
 */
#include "ui/graphicsmodecombo.h"

#include <string.h>

#include "ui/featureitem.h"
#include "ui/features.h"

GraphicsModeCombo::GraphicsModeCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : UIComboBox(desc, hDlg, dwHelpId, FALSE) {}

GraphicsModeCombo::~GraphicsModeCombo() {}

BOOL GraphicsModeCombo::showControl() { return showByMode(m_hwndControl); }

BOOL GraphicsModeCombo::showLabel() { return showByMode(m_hwndLabel); }

BOOL GraphicsModeCombo::showByMode(HWND hWnd) const {
  if (hWnd == NULL) return FALSE;
  // A setting the model lacks stays hidden.
  if (m_pItem == NULL || m_pItem->item() == NULL) return applyItemState(hWnd);
  LPCSTR pszMode = m_pFeatures != NULL ? m_pFeatures->getOptionKeyword("$GraphicsMode") : NULL;
  // A mode that cannot be read does not count as "General", so the list stays enabled.
  const BOOL bGeneral = pszMode != NULL && strcmp(pszMode, "General") == 0;
  ShowWindow(hWnd, SW_SHOW);
  EnableWindow(hWnd, !bGeneral);
  return TRUE;
}
