#include "ui/documentnameedit.h"

#include <string.h>

#include "ui/featureitem.h"
#include "ui/features.h"
#include "ui/uicntrl.h"

namespace {
const CHAR kAutomaticName[] = "Auto";
}  // namespace

DocumentNameEdit::DocumentNameEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule,
                                   LPCSTR pszDependsOn)
    : UIEdit(desc, hDlg, dwHelpId, rule), m_pszDependsOn(pszDependsOn) {}

DocumentNameEdit::~DocumentNameEdit() {}

BOOL DocumentNameEdit::isUsable() const {
  LPCSTR pszChoice = m_pFeatures != NULL ? m_pFeatures->getOptionKeyword(m_pszDependsOn) : NULL;
  return pszChoice == NULL || strcmp(pszChoice, kAutomaticName) != 0;
}

// A hidden item keeps its windows as they are.
BOOL DocumentNameEdit::showControl() {
  if (m_pItem == NULL || m_pItem->itemState() == FEATURE_STATE_HIDDEN) return TRUE;
  return applyWindowState(m_hwndControl, isUsable() ? FEATURE_STATE_NORMAL : FEATURE_STATE_DISABLED);
}

BOOL DocumentNameEdit::showLabel() {
  if (m_pItem == NULL || m_pItem->itemState() == FEATURE_STATE_HIDDEN) return TRUE;
  return applyWindowState(m_hwndLabel, isUsable() ? FEATURE_STATE_NORMAL : FEATURE_STATE_DISABLED);
}
