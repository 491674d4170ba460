// The user's keys, help and context menu on dialogs (sim/ui.h), each as the
// messages Windows makes of it, then the posted messages dispatched.
#include <sim/ui.h>

#include "internal/text.h"
#include "user32/queue.h"
#include "user32/uirecord.h"

#include <cstdio>

namespace sim {

namespace {

bool refuse(const char* action, HWND hWnd) {
  std::fprintf(stderr, "sim::%s: the window %p takes no input (gone, hidden or disabled)\n", action,
               static_cast<void*>(hWnd));
  return false;
}

// The focus when it is in the dialog, else the dialog.
HWND keyTarget(HWND hDlg) {
  HWND focus = GetFocus();
  return focus && IsChild(hDlg, focus) ? focus : hDlg;
}

void key(HWND hDlg, WPARAM vk) {
  HWND target = keyTarget(hDlg);
  MSG down = {target, WM_KEYDOWN, vk, 0x00000001, 0, {0, 0}};
  if (!IsDialogMessageW(hDlg, &down)) DispatchMessageW(&down);
  platform::user32::pumpMessages();
  if (!IsWindow(target)) return;
  MSG up = {target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), 0, {0, 0}};
  if (!IsWindow(hDlg) || !IsDialogMessageW(hDlg, &up)) DispatchMessageW(&up);
  platform::user32::pumpMessages();
}

void moveMouse(POINT pt) {
  platform::user32::UiRecords& records = platform::user32::uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.mouse = pt;
}

}  // namespace

bool takesInput(HWND hWnd) {
  if (!IsWindow(hWnd) || !IsWindowVisible(hWnd)) return false;
  for (HWND current = hWnd; current; current = (GetWindowLongW(current, GWL_STYLE) & WS_CHILD) ? GetParent(current) : nullptr)
    if (!IsWindowEnabled(current)) return false;
  return true;
}

bool pressEsc(HWND hDlg) {
  if (!takesInput(hDlg)) return refuse("pressEsc", hDlg);
  key(hDlg, VK_ESCAPE);
  return true;
}

bool pressEnter(HWND hDlg) {
  if (!takesInput(hDlg)) return refuse("pressEnter", hDlg);
  key(hDlg, VK_RETURN);
  return true;
}

bool close(HWND hDlg) {
  if (!takesInput(hDlg)) return refuse("close", hDlg);
  SendMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
  platform::user32::pumpMessages();
  return true;
}

bool help(HWND hCtl) {
  if (!takesInput(hCtl)) return refuse("help", hCtl);
  RECT rc = {};
  GetWindowRect(hCtl, &rc);
  POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  moveMouse(centre);
  HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(hCtl), hCtl, GetWindowContextHelpId(hCtl), centre};
  SendMessageW(hCtl, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  platform::user32::pumpMessages();
  return true;
}

bool contextMenu(HWND hWnd, POINT screenPt) {
  HWND target = hWnd;
  while (target && IsWindow(target) && !takesInput(target) && (GetWindowLongW(target, GWL_STYLE) & WS_CHILD))
    target = GetParent(target);
  if (!target || !takesInput(target)) return refuse("contextMenu", hWnd);
  if (screenPt.x != -1 || screenPt.y != -1) moveMouse(screenPt);
  SendMessageW(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target),
               MAKELONG(static_cast<WORD>(screenPt.x), static_cast<WORD>(screenPt.y)));
  platform::user32::pumpMessages();
  return true;
}

}  // namespace sim
