// The Initial Settings page's dialog procedure; its state lives in a window
// property of its own, so that no other page with the same controls is
// taken for it.
#include "ui/initialsettingspage.h"

#include <commctrl.h>
#include <prsht.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "ui/capabilities.h"
#include "ui/featurekeywordstore.h"
#include "ui/uicntrl.h"

static const CHAR kDbgSource[] = "initialsettingspage.cpp";
static const WCHAR kAccountMode[] = u"OEMJobAccountMode";

#define IDS_MODE_COMMON 20100
#define IDS_MODE_USER 20101
#define IDS_SPEED_TOOL_IN_USE 23153
#define IDS_AUTH_TOOL_ON 23304
#define SPEED_TEXT_CHARS 4096
#define CLASS_NAME_CHARS 64
#define CAPTION_CHARS 256

BOOL getInitialSettingsTemplate(PDDefaultValue *pValue, WORD *pwTemplate) {
  if (pValue == NULL || pwTemplate == NULL) return FALSE;
  if (pValue->hasCapability(CAPABILITY_JOB_ACCOUNT)) {
    *pwTemplate = IDD_INITIAL_SETTINGS_ACCOUNT;
  } else if (pValue->hasCapability(CAPABILITY_JOB_OWNER)) {
    *pwTemplate = IDD_INITIAL_SETTINGS_OWNER;
  } else {
    // *pwTemplate is left untouched here, so a caller must test the result before using it.
    return FALSE;
  }
  return TRUE;
}

InitialSettingsState *initialSettingsStateOf(HWND hDlg) {
  if (hDlg == NULL) return NULL;
  // GetPropW gives NULL for a window that lacks the property, which is how the dialog procedure
  // recognises messages outside the state's lifetime.
  return static_cast<InitialSettingsState *>(GetPropW(hDlg, INITIAL_SETTINGS_PROP));
}

// Appends one string resource behind the text already in the buffer, which must be terminated.
// With 4096 characters of room and 100 used, LoadStringW gets 3996, terminator included. A buffer
// with room for the terminator alone is refused.
static BOOL appendString(LPWSTR pszText, DWORD cchText, UINT uId) {
  DWORD cchUsed = lstrlenW(pszText);
  if (cchUsed + 1 >= cchText) return FALSE;
  return LoadStringW(getModelLibrary(), uId, pszText + cchUsed, (int)(cchText - cchUsed)) > 0;
}

// Joins the strings in a fixed order; 20110, 20114 and 20116 take part for every printer. One with
// only the job-owner capability gets 20110, 20112, 20114 and 20116. After the first failure the &&
// chain appends nothing more, and the result is FALSE.
BOOL buildSpeedConfirmText(PDDefaultValue *pValue, LPWSTR pszText, DWORD cchText) {
  if (pValue == NULL || pszText == NULL || cchText == 0) return FALSE;
  pszText[0] = u'\0';
  BOOL bOk = appendString(pszText, cchText, 20110);
  if (pValue->hasCapability(CAPABILITY_JOB_ACCOUNT)) bOk = bOk && appendString(pszText, cchText, 20111);
  if (pValue->hasCapability(CAPABILITY_JOB_OWNER)) bOk = bOk && appendString(pszText, cchText, 20112);
  if (pValue->hasCapability(0x20) && pValue->hasCapability(0x40)) bOk = bOk && appendString(pszText, cchText, 20113);
  if (pValue->hasCapability(0x4000)) bOk = bOk && appendString(pszText, cchText, 20117);
  bOk = bOk && appendString(pszText, cchText, 20114);
  if (pValue->hasCapability(0x2)) bOk = bOk && appendString(pszText, cchText, 20115);
  return bOk && appendString(pszText, cchText, 20116);
}

// PSM_CHANGED makes the sheet enable its Apply button, so commands that arrive while the controls
// are being filled are not reported.
static void reportChange(HWND hDlg, const InitialSettingsState *pState) {
  if (!pState->bInitialising) SendMessageW(GetParent(hDlg), PSM_CHANGED, (WPARAM)hDlg, 0);
}

// Hiding alone would leave the control enabled and its keyboard mnemonic working, so both states
// change together. A control the template lacks gives a NULL handle, on which both calls simply
// fail.
static void showControl(HWND hDlg, int nId, BOOL bShow) {
  HWND hCtrl = GetDlgItem(hDlg, nId);
  ShowWindow(hCtrl, bShow ? SW_SHOW : SW_HIDE);
  EnableWindow(hCtrl, bShow);
}

// Shows the address held in the state, or hides the address controls when it is empty. Both label
// numbers are tried, since each template has its own.
static void refreshAddress(HWND hDlg, const InitialSettingsState *pState) {
  SetDlgItemTextW(hDlg, IDC_DEVICE_ADDRESS, pState->query.szNetAddress);
  BOOL bShown = pState->query.szNetAddress[0] != u'\0';
  // The account template labels the address with 10117, the owner template
  // groups it with 10111.
  showControl(hDlg, IDC_DEVICE_ADDRESS_LABEL, bShown);
  showControl(hDlg, IDC_INITIAL_ADDRESS_TEXT, bShown);
  showControl(hDlg, IDC_DEVICE_ADDRESS, bShown);
}

static void refreshModeCombo(HWND hDlg, InitialSettingsState *pState) {
  // With the features off the mode itself falls back to 0, not just the display, so a later apply
  // works with 0 as well.
  if (!pState->bFeaturesOn) pState->dwMode = 0;
  BOOL bEnabled = pState->bFeaturesOn && pState->bCanUpdate && !pState->bAuthToolInUse;
  // CB_SETCURSEL takes a list position, so modes 0 and 1 must stay at the positions at which
  // fillModeCombo adds them.
  SendDlgItemMessageW(hDlg, IDC_INITIAL_MODE, CB_SETCURSEL, pState->dwMode, 0);
  EnableWindow(GetDlgItem(hDlg, IDC_INITIAL_MODE), bEnabled);
  EnableWindow(GetDlgItem(hDlg, IDC_INITIAL_MODE_LABEL), bEnabled);
  EnableWindow(GetDlgItem(hDlg, IDC_INITIAL_AUTH_SETTINGS), !pState->bAuthToolInUse);
}

static void fillModeCombo(HWND hDlg) {
  HWND hCombo = GetDlgItem(hDlg, IDC_INITIAL_MODE);
  const UINT auIds[] = {IDS_MODE_COMMON, IDS_MODE_USER};
  for (DWORD i = 0; i < 2; ++i) {
    WCHAR szText[CAPTION_CHARS] = {};
    LoadStringW(getModelLibrary(), auIds[i], szText, CAPTION_CHARS);
    LRESULT lIndex = SendMessageW(hCombo, CB_ADDSTRING, 0, (LPARAM)szText);
    // CB_ADDSTRING answers with a negative number on failure. The item data carries the mode, and
    // onModeChange reads it back from there.
    if (lIndex >= 0) SendMessageW(hCombo, CB_SETITEMDATA, (WPARAM)lIndex, (LPARAM)i);
  }
}

// Reads the printer's stored settings into the state without touching a control. The
// authentication tool comes first because its state also decides bFeaturesOn at the end.
static void loadValues(InitialSettingsState *pState) {
  PDValue *pValue = pState->pValue;
  // The capability is tested before the installation check, and bAuthToolInUse builds on the
  // result, so a tool that is not installed never counts as in use.
  pState->bAuthToolInstalled = pValue->hasCapability(CAPABILITY_AUTH_TOOL) && isAuthToolInstalled(pValue);
  pState->bAuthToolInUse = pState->bAuthToolInstalled && pValue->isAuthToolInUse(PDSOURCE_PRINTER);
  if (pState->dwTemplate == IDD_INITIAL_SETTINGS_ACCOUNT) {
    pState->dwMode = pValue->getJobAccountMode(PDSOURCE_PRINTER) != 0 ? 1 : 0;
  } else {
    pState->wOwnerKind = pValue->getSpecifyJobOwner(PDSOURCE_PRINTER);
    WORD wKind = pState->wOwnerKind;
    // Owner kinds 0, 1, 3 and 4 select list entry 0; any other kind, such as 2, selects entry 1.
    pState->dwMode = (wKind == 0 || wKind == 1 || wKind == 3 || wKind == 4) ? 0 : 1;
  }
  WCHAR szAddress[DEVICE_NET_ADDRESS_CHARS] = {};
  if (pValue->getValue(u"OEMNetAddress", szAddress, 64, PDSOURCE_PRINTER)) {
    szAddress[DEVICE_NET_ADDRESS_CHARS - 1] = u'\0';
    lstrcpynW(pState->query.szNetAddress, szAddress, DEVICE_NET_ADDRESS_CHARS);
  }
  // A tool in use overrides a stored "disabled": the page then starts with the features on and the
  // print-speed box clear.
  pState->bFeaturesOn = !pValue->isPsFeatureDisabled(0) || pState->bAuthToolInUse;
}

// Brings the controls in line with the loaded state. The mode list must be filled before
// refreshModeCombo, which can select only an entry that exists.
static void fillControls(HWND hDlg, InitialSettingsState *pState) {
  HWND hTool = GetDlgItem(hDlg, IDC_INITIAL_AUTH_TOOL);
  if (pState->bAuthToolInstalled) {
    CheckDlgButton(hDlg, IDC_INITIAL_AUTH_TOOL, pState->bAuthToolInUse ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(hTool, pState->bCanUpdate);
  } else {
    ShowWindow(hTool, SW_HIDE);
    EnableWindow(hTool, FALSE);
  }
  fillModeCombo(hDlg);
  refreshModeCombo(hDlg, pState);
  if (!pState->bCanUpdate) {
    const int anIds[] = {IDC_INITIAL_QUERY, IDC_DEVICE_ADDRESS_LABEL, IDC_DEVICE_ADDRESS};
    for (int nId : anIds) EnableWindow(GetDlgItem(hDlg, nId), FALSE);
  }
  refreshAddress(hDlg, pState);
  // The box shows the reverse of bFeaturesOn: priority for speed means that the PostScript
  // features are off.
  CheckDlgButton(hDlg, IDC_INITIAL_SPEED_FIRST, pState->bFeaturesOn ? BST_UNCHECKED : BST_CHECKED);
  EnableWindow(GetDlgItem(hDlg, IDC_INITIAL_SPEED_FIRST), pState->bCanUpdate);
}

// Creates the page's state and ties it to the window. When a step fails no property is set, so the
// dialog procedure ignores the page's later messages; TRUE still lets the system place the focus.
static BOOL onInitDialog(HWND hDlg, LPARAM lParam) {
  const PROPSHEETPAGEW *pPage = reinterpret_cast<const PROPSHEETPAGEW *>(lParam);
  // For a property sheet page the lParam of WM_INITDIALOG points to its PROPSHEETPAGEW, whose own
  // lParam carries the plug-in's parameter block.
  POEMUIPSPARAM pParam = pPage ? reinterpret_cast<POEMUIPSPARAM>(pPage->lParam) : NULL;
  SheetContext *pContext = pParam ? sheetContextOf(pParam) : NULL;
  void *pv = NULL;
  if (pContext == NULL || !memAllocZero(&pv, sizeof(InitialSettingsState))) {
    DBGLOG(4, "Cannot allocate a memory. SIZE[%ld]", (long)sizeof(InitialSettingsState));
    return TRUE;
  }
  InitialSettingsState *pState = static_cast<InitialSettingsState *>(pv);
  pState->pValue = new PDValue(pParam->hPrinter);
  WORD wTemplate = 0;
  if (pState->pValue == NULL || !getInitialSettingsTemplate(pState->pValue, &wTemplate)) {
    delete pState->pValue;
    // Neither the window nor the sheet context refers to the state yet, so it can be released here
    // directly.
    memFree(pState);
    return TRUE;
  }
  pState->dwTemplate = wTemplate;
  pState->pContext = pContext;
  pState->pParam = pParam;
  pState->bCanUpdate = pContext->bUpdatePermission;
  pState->bInitialising = TRUE;
  // The property is set before the controls are filled, so messages sent meanwhile already find
  // the state; bInitialising keeps them from counting as user changes.
  SetPropW(hDlg, INITIAL_SETTINGS_PROP, pState);
  pContext->pInitialSettings = pState;
  loadValues(pState);
  fillControls(hDlg, pState);
  pState->bInitialising = FALSE;
  return TRUE;
}

// Handles a click on the print-speed box and returns TRUE only when bFeaturesOn really changed.
// Checking the box needs a confirmation, clearing it does not.
static BOOL onSpeedFirst(HWND hDlg, InitialSettingsState *pState) {
  BOOL bChecked = IsDlgButtonChecked(hDlg, IDC_INITIAL_SPEED_FIRST) == BST_CHECKED;
  // The tool keeps the features on, so speed priority is refused and the check taken back while it
  // is in use.
  if (bChecked && pState->bAuthToolInUse) {
    showMessage(hDlg, MAKEINTRESOURCEW(IDS_SPEED_TOOL_IN_USE), MB_OK | MB_ICONWARNING);
    CheckDlgButton(hDlg, IDC_INITIAL_SPEED_FIRST, BST_UNCHECKED);
    return FALSE;
  }
  if (bChecked) {
    WCHAR szText[SPEED_TEXT_CHARS];
    WCHAR szCaption[CAPTION_CHARS] = {};
    buildSpeedConfirmText(pState->pValue, szText, SPEED_TEXT_CHARS);
    LoadStringW(getModelLibrary(), IDS_SPEED_CONFIRM_CAPTION, szCaption, CAPTION_CHARS);
    // Anything but Yes takes the check back, including the 0 that MessageBoxW returns on failure.
    if (MessageBoxW(hDlg, szText, szCaption, INITIAL_SPEED_CONFIRM_STYLE) != IDYES) {
      CheckDlgButton(hDlg, IDC_INITIAL_SPEED_FIRST, BST_UNCHECKED);
      bChecked = FALSE;
    }
  }
  // Example: the features are on (1) and the user checks the box but answers No. bChecked is then
  // 0 and !bChecked is 1, equal to the state, so no change is reported.
  if (pState->bFeaturesOn == !bChecked) return FALSE;
  pState->bFeaturesOn = !bChecked;
  refreshModeCombo(hDlg, pState);
  return TRUE;
}

// Switching the tool on also forces the features on and clears the speed box. Switching it off
// leaves bFeaturesOn as it is and only lets the mode list be enabled again.
static BOOL onAuthTool(HWND hDlg, InitialSettingsState *pState) {
  pState->bAuthToolInUse = IsDlgButtonChecked(hDlg, IDC_INITIAL_AUTH_TOOL) == BST_CHECKED;
  if (pState->bAuthToolInUse) {
    showMessage(hDlg, MAKEINTRESOURCEW(IDS_AUTH_TOOL_ON), MB_OK | MB_ICONINFORMATION);
    pState->bFeaturesOn = TRUE;
    CheckDlgButton(hDlg, IDC_INITIAL_SPEED_FIRST, BST_UNCHECKED);
  }
  refreshModeCombo(hDlg, pState);
  return TRUE;
}

static BOOL onModeChange(HWND hDlg, InitialSettingsState *pState) {
  LRESULT lIndex = SendDlgItemMessageW(hDlg, IDC_INITIAL_MODE, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative number when nothing is selected; the mode then stays as it was.
  if (lIndex < 0) return FALSE;
  pState->dwMode = (DWORD)SendDlgItemMessageW(hDlg, IDC_INITIAL_MODE, CB_GETITEMDATA, (WPARAM)lIndex, 0);
  return TRUE;
}

// Sends PSM_CHANGED itself instead of going through reportChange, so the sheet hears of it whoever
// the caller is.
void clearInitialSettingsAddress(HWND hDlg, InitialSettingsState *pState) {
  if (pState == NULL) return;
  pState->query.szNetAddress[0] = u'\0';
  refreshAddress(hDlg, pState);
  SendMessageW(GetParent(hDlg), PSM_CHANGED, (WPARAM)hDlg, 0);
}

static BOOL onDefaults(HWND hDlg, InitialSettingsState *pState) {
  if (pState->bCanUpdate || pState->dwMode == 1) {
    // On the account template a nonzero default becomes mode 1; on the owner template the default
    // is mode 0.
    pState->dwMode =
        pState->dwTemplate == IDD_INITIAL_SETTINGS_ACCOUNT ? pState->pValue->getJobAccountModeDefaultSource() != 0 : 0;
    // Must precede refreshModeCombo, which would reset the mode just chosen to 0 while the
    // features are off.
    pState->bFeaturesOn = TRUE;
    CheckDlgButton(hDlg, IDC_INITIAL_SPEED_FIRST, BST_UNCHECKED);
    refreshModeCombo(hDlg, pState);
  }
  clearInitialSettingsAddress(hDlg, pState);
  // clearInitialSettingsAddress has already reported the change, so FALSE avoids a second report.
  return FALSE;
}

// Queries the device into pState->query. The address is shown again whatever the outcome, but only
// a successful read counts as a change; the option pairs wait in the state for onApply.
static BOOL onQuery(HWND hDlg, InitialSettingsState *pState) {
  BOOL bRead = queryPrinterInformation(&pState->query, hDlg, pState->pParam->hPrinter, pState->pParam->poemuiobj,
                                       pState->pContext);
  refreshAddress(hDlg, pState);
  return bRead;
}

// Returns TRUE when the page has changed. The notification code is tested before each handler, so
// a combo box gaining focus, for example, runs nothing.
static BOOL onCommand(HWND hDlg, InitialSettingsState *pState, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDC_INITIAL_SPEED_FIRST:
      return HIWORD(wParam) == BN_CLICKED && onSpeedFirst(hDlg, pState);
    case IDC_INITIAL_AUTH_TOOL:
      return HIWORD(wParam) == BN_CLICKED && onAuthTool(hDlg, pState);
    case IDC_INITIAL_MODE:
      return HIWORD(wParam) == CBN_SELCHANGE && onModeChange(hDlg, pState);
    case IDC_INITIAL_QUERY:
      return HIWORD(wParam) == BN_CLICKED && onQuery(hDlg, pState);
    case IDC_INITIAL_DEFAULTS:
      return HIWORD(wParam) == BN_CLICKED && onDefaults(hDlg, pState);
    default:
      return FALSE;
  }
}

static BOOL CALLBACK findTreeView(HWND hWnd, LPARAM lParam) {
  WCHAR szClass[CLASS_NAME_CHARS] = {};
  GetClassNameW(hWnd, szClass, CLASS_NAME_CHARS);
  if (lstrcmpiW(szClass, WC_TREEVIEWW) != 0) return TRUE;
  *reinterpret_cast<BOOL *>(lParam) = TRUE;
  // FALSE ends the enumeration, since one tree view is enough.
  return FALSE;
}

// The core driver's device-settings tree stores the installable options itself.
static BOOL sheetHasTreeView(HWND hDlg) {
  BOOL bFound = FALSE;
  HWND hSheet = GetParent(hDlg);
  // EnumChildWindows also descends into the children of child windows, so a tree on another page
  // is found once that page's window exists.
  if (hSheet != NULL) EnumChildWindows(hSheet, findTreeView, (LPARAM)&bFound);
  return bFound;
}

// Writes the state back to the printer's settings, stores the queried option pairs when the sheet
// has no tree view, and then releases them.
static void onApply(HWND hDlg, InitialSettingsState *pState) {
  PDValue *pValue = pState->pValue;
  if (pState->bAuthToolInstalled) pValue->setAuthToolInUse(pState->bAuthToolInUse, PDSOURCE_PRINTER);
  if (pState->dwTemplate == IDD_INITIAL_SETTINGS_ACCOUNT) {
    DWORD dwMode = pState->dwMode;
    pValue->setValue(kAccountMode, REG_DWORD, (const BYTE *)&dwMode, sizeof(dwMode), PDSOURCE_PRINTER);
  }
  const WCHAR *pszAddress = pState->query.szNetAddress;
  // The features are switched on or off only after the address has been stored successfully; an
  // empty address is written too.
  if (pValue->setString(u"OEMNetAddress", pszAddress, PDSOURCE_PRINTER)) {
    if (pState->bFeaturesOn) {
      pValue->enablePsFeature(0);
    } else {
      pValue->disablePsFeature(0);
    }
  }
  if (!sheetHasTreeView(hDlg) && pState->query.cPairs > 0) {
    storeFeatureKeywords(pValue->printer(), pState->query.pPairs, pState->query.cPairs);
  }
  // onDestroy calls this again on the same state, so freeDevicePairs must accept a list that is
  // already released.
  freeDevicePairs(&pState->query);
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
}

static INT_PTR onNotify(HWND hDlg, InitialSettingsState *pState, const NMHDR *pHeader) {
  switch (pHeader->code) {
    case PSN_KILLACTIVE:
      // FALSE as the message result allows the page to lose activation; the sheet reads it only
      // because the procedure returns TRUE.
      SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
      return TRUE;
    case PSN_APPLY:
      onApply(hDlg, pState);
      return TRUE;
    case PSN_HELP:
      WinHelpW(hDlg, pState->pContext->szHelpFile, HELP_CONTEXT, IDD_INITIAL_SETTINGS_OWNER);
      return TRUE;
    default:
      return FALSE;
  }
}

// Undoes onInitDialog. The property goes first so that no later message finds the state, and the
// state's own block goes last because the steps before it still read from it.
static void onDestroy(HWND hDlg, InitialSettingsState *pState) {
  RemovePropW(hDlg, INITIAL_SETTINGS_PROP);
  // The context is cleared only if it still points to this state, so one registered by another
  // page survives.
  if (pState->pContext && pState->pContext->pInitialSettings == pState) pState->pContext->pInitialSettings = NULL;
  freeDevicePairs(&pState->query);
  delete pState->pValue;
  memFree(pState);
}

INT_PTR CALLBACK initialSettingsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) return onInitDialog(hDlg, lParam);
  InitialSettingsState *pState = initialSettingsStateOf(hDlg);
  // Messages sent before WM_INITDIALOG, such as WM_SETFONT, arrive here without a state and get
  // the default handling.
  if (pState == NULL) return FALSE;
  switch (uMsg) {
    case WM_COMMAND:
      if (onCommand(hDlg, pState, wParam)) reportChange(hDlg, pState);
      return TRUE;
    case WM_NOTIFY:
      return lParam != 0 && onNotify(hDlg, pState, reinterpret_cast<const NMHDR *>(lParam));
    case WM_DESTROY:
      onDestroy(hDlg, pState);
      return FALSE;
    default:
      return FALSE;
  }
}
