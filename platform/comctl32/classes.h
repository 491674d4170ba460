// The common controls' window classes and the state each control keeps in
// its first extra bytes (a pointer, made at WM_NCCREATE, freed at WM_NCDESTROY).
#pragma once

#include <commctrl.h>

#include "user32/controlbase.h"

namespace platform::comctl32 {

// Registers the machine's common-control classes once (global classes of no module).
void registerClasses();

LRESULT CALLBACK upDownProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK trackBarProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK dateTimeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK treeViewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK sheetFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

inline constexpr WCHAR kSheetFrameClass[] = u"PropSheetFrame";
inline constexpr int kStateSlot = 0;

// The control's state of type T when the window is of className, else null.
void* stateOf(HWND hWnd, LPCWSTR className);
template <class T>
T* controlState(HWND hWnd, LPCWSTR className) {
  return static_cast<T*>(stateOf(hWnd, className));
}

// Keeps T for the window's life: made at WM_NCCREATE, dropped at WM_NCDESTROY
// or with the machine (a window still open when a machine goes leaks nothing).
// Answers the state for every other message (null before or after).
template <class T>
T* attachState(HWND hWnd, UINT msg) {
  auto& table = platform::user32::controlTable<T>();
  if (msg == WM_NCCREATE) {
    T* state = table.make(hWnd).get();
    SetWindowLongPtrW(hWnd, kStateSlot, reinterpret_cast<LONG_PTR>(state));
    return state;
  }
  T* state = reinterpret_cast<T*>(GetWindowLongPtrW(hWnd, kStateSlot));
  if (msg == WM_NCDESTROY && state) {
    SetWindowLongPtrW(hWnd, kStateSlot, 0);
    table.drop(hWnd);
    return nullptr;
  }
  return state;
}

// WM_NOTIFY from a control to its parent; the parent's answer.
LRESULT notifyParent(HWND hWnd, UINT code, NMHDR* header);

}  // namespace platform::comctl32
