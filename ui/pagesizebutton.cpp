#include "ui/pagesizebutton.h"

#include "ui/paperoutputdialogs.h"
#include "ui/paperoutputids.h"

PageSizeButton::PageSizeButton(const ControlDesc& desc, HWND hDlg)
    : UIDialogButton(desc, hDlg, 0, CUSTOM_SIZE_TEMPLATE, CUSTOM_SIZE_HELP) {}

PageSizeButton::~PageSizeButton() {}

SubDialog* PageSizeButton::createDialog(POEMUIPSPARAM pOwner) {
  return newCustomPageSizeDialog(pOwner, m_dwDialogHelpId);
}
