/*
 * Settles the feature state before the dialog opens: without features the run ends at once with
 * DIALOG_NOT_RUN, otherwise the expert rule is applied first and the template is picked from the
 * correction kinds before the base class takes over.
 */
#include "ui/imagequalitybutton.h"

#include "ui/features.h"
#include "ui/graphicspage.h"
#include "ui/imagequalitydialog.h"

ImageQualityButton::ImageQualityButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwDialogHelpId)
    : UIDialogButton(desc, hDlg, dwHelpId, 0, dwDialogHelpId) {}

ImageQualityButton::~ImageQualityButton() {}

SubDialog* ImageQualityButton::createDialog(POEMUIPSPARAM pOwner) {
  return new ImageQualityDialog(pOwner, m_dwDialogHelpId);
}

INT_PTR ImageQualityButton::runDialog(DialogMessage* pMsg) {
  if (m_pFeatures == NULL) return DIALOG_NOT_RUN;
  applyExpertRule(m_pFeatures, TRUE);
  m_dwTemplateId = imageQualityTemplateId(m_pFeatures->getCorrectionKinds());
  return UIDialogButton::runDialog(pMsg);
}
