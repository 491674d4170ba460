#include "ui/dialogbase.h"

#include <commctrl.h>

#include "common/debuglog.h"
#include "common/stringlist.h"
#include "ui/dialogmessage.h"
#include "ui/features.h"
#include "ui/sheetcontext.h"
#include "ui/uicntrl.h"
#include "ui/uicontrol.h"

static const CHAR kDbgSource[] = "dialogbase";

static const CHAR kMsgListFull[] = "control %d refused: the dialog holds %d controls.\n";

// OK, Cancel, Defaults and Help have help ids equal to their control ids.
static const HelpPair kCommonHelp[] = {{10000, 10000}, {10001, 10001}, {10002, 10002}, {10003, 10003}, {0, 0}};

static BOOL findHelpPair(const HelpPair* pTable, DWORD dwControlId, DWORD* pdwHelpId) {
  if (pTable == NULL) return FALSE;
  for (; pTable->dwControlId != 0; ++pTable) {
    if (pTable->dwControlId == dwControlId) {
      *pdwHelpId = pTable->dwHelpId;
      return TRUE;
    }
  }
  return FALSE;
}

static SheetContext* sheetOf(POEMUIPSPARAM pOwner) {
  return pOwner == NULL ? NULL : static_cast<SheetContext*>(pOwner->pOEMUserData);
}

DialogBase::DialogBase(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : m_pOwner(pOwner),
      m_hDlg(NULL),
      m_cControls(0),
      m_pFeatures(NULL),
      m_dwHelpContextId(dwHelpContextId),
      m_bKeepsEnabled(0),
      m_apControls(),
      m_pPageHelp(NULL) {
  SheetContext* pSheet = sheetOf(pOwner);
  if (pSheet != NULL) m_pFeatures = pSheet->pFeatures;
}

DialogBase::~DialogBase() {
  for (WORD w = 0; w < m_cControls; ++w) delete m_apControls[w];
}

SheetContext* DialogBase::sheet() const { return sheetOf(m_pOwner); }

INT_PTR DialogBase::onMessage(DialogMessage* pMsg) {
  switch (pMsg->message()) {
    case WM_DESTROY:
      return onDestroy(pMsg);
    case WM_DRAWITEM:
      return onDrawItem(pMsg);
    case WM_NOTIFY:
      return onNotify(pMsg);
    case WM_HELP:
      return onHelp(pMsg);
    case WM_CONTEXTMENU:
      return onContextMenu(pMsg);
    case WM_COMMAND:
    case WM_HSCROLL:
      onCommand(pMsg);
      return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
    case UIM_REFRESH:
      return refresh(pMsg);
    case UIM_CONTROLCOMMAND:
      return onControlCommand(pMsg);
    default:
      return 0;
  }
}

INT_PTR DialogBase::refresh(DialogMessage*) {
  for (WORD w = 0; w < m_cControls; ++w) m_apControls[w]->update();
  afterRefresh();
  return 0;
}

INT_PTR DialogBase::onCommand(DialogMessage* pMsg) {
  if (commandIdOf(pMsg) == IDC_DEFAULTS) return onDefaults(pMsg);
  UIControl* pControl = findControl(pMsg);
  return pControl == NULL ? 0 : pControl->onCommand(pMsg);
}

INT_PTR DialogBase::onControlCommand(DialogMessage* pMsg) {
  if (pMsg->message() != UIM_CONTROLCOMMAND || commandIdOf(pMsg) == 0) return 0;
  UIControl* pControl = findControl(pMsg);
  return pControl == NULL ? 0 : pControl->onControlCommand(pMsg);
}

INT_PTR DialogBase::onDrawItem(DialogMessage* pMsg) {
  UIControl* pControl = findControl(pMsg);
  return pControl == NULL ? 0 : pControl->onDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(pMsg->lParam()));
}

INT_PTR DialogBase::onDefaults(DialogMessage* pMsg) {
  INT_PTR nAnswer = 0;
  if (m_pFeatures != NULL) {
    StringList keywords;
    for (WORD w = 0; w < m_cControls; ++w) keywords.add(m_apControls[w]->keyword());
    addOwnedKeywords(&keywords);
    if (m_pFeatures->restoreDefaults(&keywords)) {
      notifyPageChanged(pMsg);
      nAnswer = 1;
    }
  }
  SetFocus(GetDlgItem(m_hDlg, (int)commandIdOf(pMsg)));
  return nAnswer;
}

void DialogBase::addOwnedKeywords(StringList*) {}

INT_PTR DialogBase::onContextMenu(DialogMessage* pMsg) {
  POINT pt = {(SHORT)LOWORD(pMsg->lParam()), (SHORT)HIWORD(pMsg->lParam())};
  ScreenToClient(m_hDlg, &pt);
  HWND hChild = ChildWindowFromPointEx(m_hDlg, pt, CWP_SKIPINVISIBLE);
  HWND hHelp = reinterpret_cast<HWND>(pMsg->wParam());
  return showContextHelp(hHelp, hHelp == m_hDlg ? hChild : hHelp, HELP_CONTEXTMENU);
}

INT_PTR DialogBase::onHelp(DialogMessage* pMsg) {
  const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(pMsg->lParam());
  if (pInfo == NULL) return 0;
  HWND hItem = static_cast<HWND>(pInfo->hItemHandle);
  return showContextHelp(hItem, hItem, HELP_WM_HELP);
}

INT_PTR DialogBase::onDestroy(DialogMessage*) {
  SheetContext* pSheet = sheet();
  WinHelpW(m_hDlg, pSheet != NULL ? pSheet->szHelpFile : NULL, HELP_QUIT, 0);
  return 0;
}

INT_PTR DialogBase::onNotify(DialogMessage* pMsg) {
  const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(pMsg->lParam());
  if (pHeader != NULL && pHeader->code == (UINT)DTN_DATETIMECHANGE) return onDateTimeChange(pMsg);
  return 0;
}

INT_PTR DialogBase::onDateTimeChange(DialogMessage* pMsg) {
  UIControl* pControl = findControl(pMsg);
  return pControl == NULL ? 0 : pControl->onNotify(pMsg);
}

INT_PTR DialogBase::initControls() {
  for (WORD w = 0; w < m_cControls; ++w) m_apControls[w]->initialize();
  afterRefresh();
  return 1;
}

INT_PTR DialogBase::afterRefresh() {
  SheetContext* pSheet = sheet();
  if (pSheet == NULL || pSheet->bUpdatePermission) return 1;
  for (WORD w = 0; w < m_cControls; ++w) {
    if (!(m_apControls[w]->descFlags() & CONTROLDESC_KEEP_ENABLED)) m_apControls[w]->disable();
  }
  HWND hDefaults = GetDlgItem(m_hDlg, IDC_DEFAULTS);
  if (!m_bKeepsEnabled && hDefaults != NULL && IsWindowEnabled(hDefaults)) {
    ShowWindow(hDefaults, SW_SHOW);
    EnableWindow(hDefaults, FALSE);
  }
  return 1;
}

BOOL DialogBase::attachWindow(HWND hWnd) {
  if (hWnd == NULL) return FALSE;
  m_hDlg = hWnd;
  SetWindowLongPtrW(hWnd, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  return TRUE;
}

BOOL DialogBase::addControl(UIControl* pControl) {
  if (pControl == NULL) return FALSE;
  if (m_cControls >= DIALOG_MAX_CONTROLS) {
    DBGLOG(DBG_ERROR, kMsgListFull, (int)pControl->controlId(), DIALOG_MAX_CONTROLS);
    delete pControl;
    return FALSE;
  }
  if (!pControl->attach(m_pOwner)) {
    delete pControl;
    return FALSE;
  }
  m_apControls[m_cControls++] = pControl;
  return TRUE;
}

UIControl* DialogBase::findControl(const DialogMessage* pMsg) const {
  const UINT uId = commandIdOf(pMsg);
  if (uId != 0) {
    for (WORD w = 0; w < m_cControls; ++w) {
      if (m_apControls[w]->hasId(uId)) return m_apControls[w];
    }
    return NULL;
  }
  HWND hControl = controlWindowOf(pMsg);
  return hControl == NULL ? NULL : findControlByWindow(hControl);
}

UIControl* DialogBase::findControlByWindow(HWND hWnd) const {
  for (WORD w = 0; w < m_cControls; ++w) {
    if (m_apControls[w]->hasWindow(hWnd)) return m_apControls[w];
  }
  return NULL;
}

UIControl* DialogBase::findControlByLabel(HWND hWnd) const {
  for (WORD w = 0; w < m_cControls; ++w) {
    if (m_apControls[w]->hasLabelWindow(hWnd)) return m_apControls[w];
  }
  return NULL;
}

void DialogBase::markKeepsEnabled() {
  for (WORD w = 0; w < m_cControls; ++w) {
    if (m_apControls[w]->descFlags() & CONTROLDESC_KEEP_ENABLED) m_bKeepsEnabled = 1;
  }
}

BOOL DialogBase::findHelpId(HWND hControl, DWORD dwControlId, DWORD* pdwHelpId) const {
  UIControl* pControl = findControlByWindow(hControl);
  if (pControl == NULL) pControl = findControlByLabel(hControl);
  if (pControl != NULL) {
    *pdwHelpId = pControl->helpId(dwControlId);
    return TRUE;
  }
  return findHelpPair(kCommonHelp, dwControlId, pdwHelpId) || findHelpPair(m_pPageHelp, dwControlId, pdwHelpId);
}

INT_PTR DialogBase::showContextHelp(HWND hHelp, HWND hControl, UINT uCommand) {
  const DWORD dwControlId = (DWORD)GetDlgCtrlID(hControl);
  DWORD dwHelpId = 0;
  if (dwControlId == 0 || !findHelpId(hControl, dwControlId, &dwHelpId)) return 0;
  SheetContext* pSheet = sheet();
  if (pSheet == NULL) return 0;
  DWORD adwPairs[4] = {dwControlId, dwHelpId, 0, 0};
  return WinHelpW(hHelp, pSheet->szHelpFile, uCommand, reinterpret_cast<ULONG_PTR>(adwPairs));
}

INT_PTR DialogBase::showHelpContext() {
  SheetContext* pSheet = sheet();
  if (pSheet == NULL || m_dwHelpContextId == 0) return 0;
  return WinHelpW(m_hDlg, pSheet->szHelpFile, HELP_CONTEXT, m_dwHelpContextId);
}

BOOL DialogBase::validateControls() {
  for (WORD w = 0; w < m_cControls; ++w) {
    if (!m_apControls[w]->validate()) return FALSE;
  }
  return TRUE;
}
