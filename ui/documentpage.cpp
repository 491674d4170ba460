#include "ui/documentpage.h"

#include <prsht.h>

#include "ui/dialogmessage.h"
#include "ui/features.h"
#include "ui/sheetcontext.h"

DocumentPage::DocumentPage(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : DialogBase(pOwner, dwHelpContextId) {}

DocumentPage::~DocumentPage() {}

INT_PTR DocumentPage::onMessage(DialogMessage* pMsg) {
  switch (pMsg->message()) {
    case WM_INITDIALOG:
      return onInitDialog(pMsg);
    case UIM_REFRESH:
      return refresh(pMsg);
    case WM_NOTIFY: {
      const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(pMsg->lParam());
      if (pHeader == NULL) break;
      switch (pHeader->code) {
        case PSN_SETACTIVE:
          return onSetActive(pMsg);
        case PSN_KILLACTIVE:
          return onKillActive(pMsg);
        case PSN_APPLY:
          return onApply(pMsg);
        case PSN_RESET:
          return onReset(pMsg);
        case PSN_HELP:
          return onHelpButton(pMsg);
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return DialogBase::onMessage(pMsg);
}

INT_PTR DocumentPage::onInitDialog(DialogMessage*) {
  if (createControls()) markKeepsEnabled();
  SheetContext* pSheet = sheet();
  if (features() != NULL && pSheet != NULL) {
    features()->initValues(window(), owner()->dwFlags, pSheet->bXPOrLater);
  }
  return 1;
}

INT_PTR DocumentPage::refresh(DialogMessage* pMsg) {
  SendMessageW(GetParent(window()), PSM_CHANGED, reinterpret_cast<WPARAM>(window()), 0);
  return DialogBase::refresh(pMsg);
}

INT_PTR DocumentPage::onSetActive(DialogMessage*) {
  if (features() != NULL) features()->setOwnerWindow(window());
  initControls();
  return 0;
}

INT_PTR DocumentPage::onKillActive(DialogMessage*) {
  SetWindowLongPtrW(window(), DWLP_MSGRESULT, TRUE);
  return validateControls() ? 0 : 1;
}

INT_PTR DocumentPage::onReset(DialogMessage*) { return 0; }

INT_PTR DocumentPage::onApply(DialogMessage*) {
  SetWindowLongPtrW(window(), DWLP_MSGRESULT, PSNRET_INVALID);
  // Answered as handled, so that the sheet reads PSNRET_INVALID and stays open.
  if (!validateControls()) return 1;
  SheetContext* pSheet = sheet();
  if (features() != NULL && pSheet != NULL) {
    features()->storeOutputBinName(pSheet->bUpdatePermission);
    if (!features()->applyUserTexts()) return 2;
  }
  if (pSheet != NULL && pSheet->pfnComPropSheet != NULL) {
    pSheet->pfnComPropSheet(pSheet->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(pSheet->hFirstPage),
                            CPSUI_OK);
  }
  return 0;
}

INT_PTR DocumentPage::onHelpButton(DialogMessage*) { return showHelpContext(); }

INT_PTR CALLBACK pageDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  DialogBase* pDialog = NULL;
  if (uMessage == WM_INITDIALOG) {
    const PROPSHEETPAGEW* pPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    pDialog = pPage == NULL ? NULL : reinterpret_cast<DialogBase*>(pPage->lParam);
    if (pDialog == NULL) return FALSE;
    pDialog->attachWindow(hDlg);
  } else {
    pDialog = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (pDialog == NULL) return FALSE;
  }
  DialogMessage msg(uMessage, wParam, lParam, hDlg);
  return pDialog->onMessage(&msg);
}
