// The page is the common UI's own: the plug-in only moves its tree and
// follows the focused item with the caption of the page's item button.
#include "ui/advancedpagelayout.h"

#include "common/coremain.h"
#include "ui/advancedpage.h"
#include "ui/features.h"
#include "ui/sheetcontext.h"

#define CLASS_NAME_CHARS 64
#define BUTTON_TEXT_CHARS 512

static BOOL isClass(HWND hWnd, LPCWSTR pszClass) {
  WCHAR szClass[CLASS_NAME_CHARS];
  if (GetClassNameW(hWnd, szClass, CLASS_NAME_CHARS) <= 0) return FALSE;
  return lstrcmpiW(szClass, pszClass) == 0;
}

// A client area of 300 by 400 gives a tree of 290 by 390 at (5, 5), because the margin is taken
// off both sides. MoveWindow counts from the parent's client area, which is the one measured here.
static void fitTree(HWND hTree) {
  RECT rc;
  if (!GetClientRect(GetParent(hTree), &rc)) return;
  MoveWindow(hTree, ADVANCED_TREE_MARGIN, ADVANCED_TREE_MARGIN, rc.right - rc.left - 2 * ADVANCED_TREE_MARGIN,
             rc.bottom - rc.top - 2 * ADVANCED_TREE_MARGIN, TRUE);
}

// The item button is recognised by its text, which must equal the model library's caption; a
// button with another text is left alone.
static void subclassItemButton(HWND hButton, HMODULE hModel) {
  WCHAR szCaption[BUTTON_TEXT_CHARS];
  WCHAR szText[BUTTON_TEXT_CHARS];
  if (LoadStringW(hModel, IDS_ADVANCED_BUTTON, szCaption, BUTTON_TEXT_CHARS) <= 0) return;
  if (GetWindowTextW(hButton, szText, BUTTON_TEXT_CHARS) < 0 || lstrcmpW(szText, szCaption) != 0) return;
  LONG_PTR lOld = GetWindowLongPtrW(hButton, GWLP_WNDPROC);
  // A second pass must stop here: with advancedButtonSubclassProc stored as its own old procedure,
  // callOldProc would call itself without end.
  if (lOld == (LONG_PTR)advancedButtonSubclassProc) return;
  // Stored before the switch, since callOldProc finds the old procedure through this property and
  // answers 0 without it.
  SetPropW(hButton, ADVANCED_OLD_PROC_PROP, (HANDLE)lOld);
  SetWindowLongPtrW(hButton, GWLP_WNDPROC, (LONG_PTR)advancedButtonSubclassProc);
}

static BOOL CALLBACK advancedSheetEnumProc(HWND hWnd, LPARAM lParam) {
  if (isClass(hWnd, TREE_VIEW_CLASS)) {
    fitTree(hWnd);
  } else if (isClass(hWnd, BUTTON_CLASS)) {
    subclassItemButton(hWnd, (HMODULE)lParam);
  }
  return TRUE;
}

void layOutAdvancedPage(HWND hDlg, SheetContext* pContext) {
  EnumChildWindows(hDlg, advancedSheetEnumProc, (LPARAM)pContext->hModelLibrary);
}

// Keeps the pointer and not a copy, so the user data must outlive the property. It has to point to
// an ItemUserData, because focusedCaption casts it back to one; a NULL item means no caption.
void rememberFocusedItem(HWND hDlg, const OPTITEM* pItem) {
  SetPropW(GetAncestor(hDlg, GA_ROOT), ADVANCED_BUTTON_INFO_PROP, pItem != NULL ? (HANDLE)pItem->UserData : NULL);
}

// The focused item's caption from the model library; FALSE without one.
static BOOL focusedCaption(HWND hButton, LPWSTR pszBuf) {
  const ItemUserData* pData =
      static_cast<const ItemUserData*>(GetPropW(GetAncestor(hButton, GA_ROOT), ADVANCED_BUTTON_INFO_PROP));
  if (pData == NULL || pData->dwCaptionId == 0) return FALSE;
  return LoadStringW(getModelLibrary(), pData->dwCaptionId, pszBuf, ADVANCED_CAPTION_CHARS) > 0;
}

static LRESULT callOldProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  WNDPROC pfnOld = (WNDPROC)GetPropW(hWnd, ADVANCED_OLD_PROC_PROP);
  return pfnOld != NULL ? CallWindowProcW(pfnOld, hWnd, uMsg, wParam, lParam) : 0;
}

static void fitCaptionWidth(HWND hWnd, LPCWSTR pszCaption, WINDOWPOS* pPos) {
  HDC hdc = GetDC(hWnd);
  if (hdc == NULL) return;
  RECT rc = {0, 0, 0, 0};
  // DT_CALCRECT measures without drawing. The new width takes effect because WM_WINDOWPOSCHANGING
  // lets the receiver alter the WINDOWPOS; position and height stay as proposed.
  if (DrawTextW(hdc, pszCaption, -1, &rc, DT_CALCRECT | DT_SINGLELINE) != 0) pPos->cx = rc.right - rc.left;
  ReleaseDC(hWnd, hdc);
}

LRESULT CALLBACK advancedButtonSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  WCHAR szCaption[ADVANCED_CAPTION_CHARS];
  switch (uMsg) {
    case WM_DESTROY: {
      // The old procedure runs before the properties go, because callOldProc needs
      // ADVANCED_OLD_PROC_PROP to reach it.
      LRESULT lResult = callOldProc(hWnd, uMsg, wParam, lParam);
      RemovePropW(hWnd, ADVANCED_OLD_PROC_PROP);
      RemovePropW(GetAncestor(hWnd, GA_ROOT), ADVANCED_BUTTON_INFO_PROP);
      return lResult;
    }
    case WM_SETTEXT:
      // Whatever text was passed in gives way to the focused item's caption; without such a
      // caption the message goes on unchanged.
      if (focusedCaption(hWnd, szCaption)) return callOldProc(hWnd, uMsg, wParam, (LPARAM)szCaption);
      break;
    case WM_WINDOWPOSCHANGING:
      if (lParam != 0 && focusedCaption(hWnd, szCaption)) fitCaptionWidth(hWnd, szCaption, (WINDOWPOS*)lParam);
      break;
    default:
      break;
  }
  return callOldProc(hWnd, uMsg, wParam, lParam);
}
