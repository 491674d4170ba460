/*
 * Opens the stored-job dialog that a table assigns to the selected job type, and publishes its
 * template and help numbers in the button's members. Once the dialog has closed, a cancel may set
 * the job type back to kPoNormal. That happens only on printers without FEATCAP_LEADING_EDGE_PAGE
 * and only while the user ID is an empty text.
 */
#include "ui/jobtypebutton.h"

#include <string.h>

#include "ui/featureitem.h"
#include "ui/features.h"
#include "ui/paperoutputdialogs.h"
#include "ui/paperoutputids.h"
#include "ui/paperoutputkeywords.h"
#include "ui/subdialog.h"
#include "ui/uicntrl.h"

typedef SubDialog* (*PFN_NEWDIALOG)(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);

struct JobTypeDialog {
  LPCSTR pszJobType;
  DWORD dwTemplateId;
  DWORD dwHelpId;
  PFN_NEWDIALOG pfnNew;
};

static const JobTypeDialog kJobTypeDialogs[] = {
    {kPoSecure, SECURE_PRINT_TEMPLATE, SECURE_PRINT_HELP, newSecurePrintDialog},
    {kPoProof, SAMPLE_PRINT_TEMPLATE, SAMPLE_PRINT_HELP, newSamplePrintDialog},
    {kPoDelay, DELAYED_PRINT_TEMPLATE, DELAYED_PRINT_HELP, newDelayedPrintDialog},
};

// Features holds a user ID text and it is empty.
static BOOL isUserIdEmpty(Features* pFeatures) {
  LPCWSTR pszUserId = pFeatures->getText(kPoStoredJobUserId);
  return pszUserId != NULL && pszUserId[0] == 0;
}

JobTypeButton::JobTypeButton(const ControlDesc& desc, HWND hDlg) : UIDialogButton(desc, hDlg, 0, 0, 0) {}

JobTypeButton::~JobTypeButton() {}

SubDialog* JobTypeButton::createDialog(POEMUIPSPARAM pOwner) {
  // Cleared first so that the numbers of an earlier job type do not survive when NULL is returned.
  m_dwTemplateId = 0;
  m_dwDialogHelpId = 0;
  FeatureItem jobType;
  if (!jobType.bind(m_pFeatures, kPoJobType)) return NULL;
  LPCSTR pszJobType = jobType.selectedOption();
  if (pszJobType == NULL) return NULL;
  for (const JobTypeDialog& dialog : kJobTypeDialogs) {
    if (strcmp(dialog.pszJobType, pszJobType) != 0) continue;
    m_dwTemplateId = dialog.dwTemplateId;
    m_dwDialogHelpId = dialog.dwHelpId;
    return dialog.pfnNew(pOwner, m_dwDialogHelpId);
  }
  return NULL;
}

INT_PTR JobTypeButton::runDialog(DialogMessage* pMsg) {
  const INT_PTR nResult = UIDialogButton::runDialog(pMsg);
  if (m_pFeatures == NULL || m_pFeatures->hasCapability(FEATCAP_LEADING_EDGE_PAGE)) return nResult;
  if (nResult != SUBDIALOG_CANCEL || !isUserIdEmpty(m_pFeatures)) return nResult;
  LPCSTR pszJobType = m_pFeatures->getOptionKeyword(kPoJobType);
  // A delayed job keeps its type even when cancelled without a user ID.
  if (pszJobType == NULL || strcmp(pszJobType, kPoDelay) == 0) return nResult;
  // The page is notified only if the reset was applied; the caller still receives the cancel
  // result.
  if (m_pFeatures->setOptionAndApply(kPoJobType, kPoNormal)) notifyPageChanged(pMsg);
  return nResult;
}
