// One window message as a page, sub-dialog or control sees it, made on the
// stack by the dialog procedure. The change-posted mark lets one message post
// the refresh request at most once; a control reads it after an inherited
// handler to learn whether the change was accepted.
#pragma once

#include <windows.h>

// The framework's private messages.
#define UIM_REFRESH (WM_APP + 1)         // every control's update (posted by notifyPageChanged)
#define UIM_CONTROLCOMMAND (WM_APP + 2)  // a picture click: LOWORD(wParam) is the target control id

class DialogMessage {
 public:
  DialogMessage(UINT uMessage, WPARAM wParam, LPARAM lParam, HWND hWnd);
  virtual ~DialogMessage();
  DialogMessage(const DialogMessage&) = delete;
  DialogMessage& operator=(const DialogMessage&) = delete;

  UINT message() const { return m_uMessage; }
  WPARAM wParam() const { return m_wParam; }
  LPARAM lParam() const { return m_lParam; }
  HWND window() const { return m_hWnd; }
  BOOL isChangePosted() const { return m_bChangePosted != 0; }
  void markChangePosted() { m_bChangePosted = 1; }

 private:
  UINT m_uMessage;
  WPARAM m_wParam;
  LPARAM m_lParam;
  HWND m_hWnd;
  BYTE m_bChangePosted;
};
