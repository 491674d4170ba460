/*
 * Handles the cursor and the click of a picture and passes other messages on to UIBitmap. The
 * click changes no option here; it only tells the dialog which control to step.
 */
#include "ui/uiclickbitmap.h"

#include "ui/dialogmessage.h"
#include "ui/uicntrl.h"

UIClickBitmap::UIClickBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwPictureId, DWORD dwCommandId)
    : UIBitmap(desc, hDlg, dwPictureId), m_dwCommandId(dwCommandId) {}

UIClickBitmap::~UIClickBitmap() {}

LRESULT UIClickBitmap::windowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_SETCURSOR: return onSetCursor();
    // A double click comes as WM_LBUTTONDBLCLK and steps nothing.
    case WM_LBUTTONDOWN: return onClick();
    default: return UIBitmap::windowProc(hWnd, uMsg, wParam, lParam);
  }
}

BOOL UIClickBitmap::onSetCursor() {
  SetCursor(LoadCursorW(NULL, IDC_HAND));
  return TRUE;
}

LRESULT UIClickBitmap::onClick() {
  // Posted, not sent, so the mouse message is finished before the dialog acts on it.
  PostMessageW(m_hDlg, UIM_CONTROLCOMMAND, m_dwCommandId, 0);
  return 0;
}
