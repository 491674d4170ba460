/*
 * Presents a multi-valued fold option as one check box. When ticked, onCommand sorts the page size
 * into a large or small class, looks up class and orientation in kZFoldTable and selects the
 * option found; clearing the box selects "None". update works the other way, ticking the box for a
 * fold and hiding it when the item offers neither Z-fold.
 */
#include "ui/foldcheckbox.h"

#include <string.h>

#include "ui/featureitem.h"
#include "ui/features.h"
#include "ui/uicntrl.h"

namespace {

const CHAR kPageSizeKeyword[] = "PageSize";
const CHAR kOrientationKeyword[] = "%Orientation";
const CHAR kFoldNone[] = "None";
const CHAR kZFoldLeft[] = "ZFoldLeft";
const CHAR kZFoldRight[] = "ZFoldRight";

const LPCSTR kLargeSizes[] = {"A3", "B4", "Tabloid", "QV8-KAI", "QV8-KAI-GCO", NULL};
const LPCSTR kSmallSizes[] = {"A4", "B5", "Letter", "QV16-KAI", "QV16-KAI-GCO", NULL};

struct ZFoldRow {
  WORD wClass;
  LPCSTR pszOrientation;
  LPCSTR pszOption;
};

// Only a large page in landscape folds to the left: "A3" with "Landscape" gives "ZFoldLeft", "A4"
// with "Landscape" gives "ZFoldRight". The row with a NULL option ends the search and must stay
// last.
const ZFoldRow kZFoldTable[] = {
    {MIX_CLASS_LARGE, "Portrait", kZFoldRight},
    {MIX_CLASS_LARGE, "Landscape", kZFoldLeft},
    {MIX_CLASS_SMALL, "Portrait", kZFoldRight},
    {MIX_CLASS_SMALL, "Landscape", kZFoldRight},
    {MIX_CLASS_NONE, NULL, NULL},
};

BOOL isListedIn(const LPCSTR* ppszList, LPCSTR pszText) {
  for (; *ppszList != NULL; ++ppszList) {
    if (strcmp(*ppszList, pszText) == 0) return TRUE;
  }
  return FALSE;
}

// NULL matches nothing, not even NULL, so an unknown orientation finds no row.
BOOL sameText(LPCSTR pszA, LPCSTR pszB) { return pszA != NULL && pszB != NULL && strcmp(pszA, pszB) == 0; }

}  // namespace

FoldCheckBox::FoldCheckBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId) : UICheckBox(desc, hDlg, dwHelpId) {}

FoldCheckBox::~FoldCheckBox() {}

WORD FoldCheckBox::mixSizeClass(LPCSTR pszPageSize) {
  if (pszPageSize == NULL) return MIX_CLASS_NONE;
  if (isListedIn(kLargeSizes, pszPageSize)) return MIX_CLASS_LARGE;
  if (isListedIn(kSmallSizes, pszPageSize)) return MIX_CLASS_SMALL;
  return MIX_CLASS_NONE;
}

LPCSTR FoldCheckBox::zFoldOption(WORD wClass, LPCSTR pszOrientation) {
  for (const ZFoldRow* pRow = kZFoldTable; pRow->pszOption != NULL; ++pRow) {
    if (pRow->wClass == wClass && sameText(pRow->pszOrientation, pszOrientation)) return pRow->pszOption;
  }
  return NULL;
}

BOOL FoldCheckBox::offersZFold() const {
  if (m_pItem == NULL) return FALSE;
  const LONG lCount = m_pItem->optionCount();
  // An index that is not below the count means the option is not offered; one side is enough to
  // show the box.
  return m_pItem->optionIndexOf(kZFoldLeft) < lCount || m_pItem->optionIndexOf(kZFoldRight) < lCount;
}

BOOL FoldCheckBox::update() {
  if (!offersZFold()) {
    applyWindowState(m_hwndControl, FEATURE_STATE_HIDDEN);
    return TRUE;
  }
  const BOOL bFolds = !sameText(m_pItem->selectedOption(), kFoldNone);
  CheckDlgButton(m_hDlg, (int)controlId(), bFolds ? BST_CHECKED : BST_UNCHECKED);
  return showControl();
}

BOOL FoldCheckBox::onCommand(DialogMessage* pMsg) {
  if (m_pItem == NULL || m_pFeatures == NULL) return FALSE;
  LPCSTR pszOption = kFoldNone;
  if (IsDlgButtonChecked(m_hDlg, (int)controlId()) == BST_CHECKED) {
    const WORD wClass = mixSizeClass(m_pFeatures->getOptionKeyword(kPageSizeKeyword));
    pszOption = zFoldOption(wClass, m_pFeatures->getOptionKeyword(kOrientationKeyword));
    // No fold for this size: nothing changes, and the box shows so again.
    if (pszOption == NULL) {
      update();
      return FALSE;
    }
  }
  // The option is selected before the notice goes out, so whoever handles the notice reads the new
  // fold.
  m_pItem->selectOption(m_pItem->optionIndexOf(pszOption));
  notifyPageChanged(pMsg);
  return TRUE;
}
