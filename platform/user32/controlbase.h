// What the standard control classes share: their registration as system
// classes, each window's own state, notices to the parent and the reach test
// of the user-action drivers.
#pragma once

#include <windows.h>

#include "machine/machine.h"
#include "user32/windowstate.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::user32 {

// The classes' procedures (button.cpp, edit.cpp, combobox.cpp, listbox.cpp, staticctl.cpp).
LRESULT CALLBACK buttonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK editProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK comboBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK listBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK staticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A user's pick in a combo box's list: the click that drops it (CBN_DROPDOWN),
// CB_SETCURSEL, CBN_SELCHANGE, CBN_SELENDOK, the list closed, CBN_CLOSEUP.
// False for no combo box or an index outside its items.
bool chooseComboItem(HWND hWnd, LRESULT index);
// WM_DRAWITEM to the parent for an owner-drawn combo box's selection field
// (ODS_COMBOBOXEDIT) and then every item of its list, into hdc; false when
// it is no owner-drawn combo box with a parent.
bool drawComboItems(HWND hWnd, HDC hdc);
// A user's pick in a list box: LB_SETCURSEL, then LBN_SELCHANGE with
// LBS_NOTIFY; false for no list box or an index outside its items.
bool chooseListItem(HWND hWnd, LRESULT index);

// Adds Button, Edit, Static, ListBox and ComboBox, with the template atoms
// 0x0080.. as their atoms; lock held.
void addControlClasses(WindowState& state);

// Per-window state of one class, made at WM_NCCREATE and dropped at
// WM_NCDESTROY (or with the machine).
template <class T>
class ControlTable {
 public:
  std::shared_ptr<T> make(HWND hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto data = std::make_shared<T>();
    m_data[hWnd] = data;
    return data;
  }
  std::shared_ptr<T> find(HWND hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_data.find(hWnd);
    return it == m_data.end() ? nullptr : it->second;
  }
  void drop(HWND hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_data.erase(hWnd);
  }

 private:
  std::mutex m_lock;
  std::map<HWND, std::shared_ptr<T>> m_data;
};

template <class T>
ControlTable<T>& controlTable() {
  return sim::Machine::current().part<ControlTable<T>>();
}

// A control class's window procedure over its per-window state: made at
// WM_NCCREATE, handed to onDestroy and dropped at WM_NCDESTROY, given to
// handle for every other message (default processing while there is none).
template <class T, class Handle, class Goodbye>
LRESULT dispatchControl(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, Handle handle, Goodbye onDestroy) {
  auto& table = controlTable<T>();
  if (message == WM_NCCREATE) table.make(hWnd);
  if (message == WM_NCDESTROY) {
    if (std::shared_ptr<T> data = table.find(hWnd)) onDestroy(*data);
    table.drop(hWnd);
    return DefWindowProcW(hWnd, message, wParam, lParam);
  }
  std::shared_ptr<T> data = table.find(hWnd);
  if (!data) return DefWindowProcW(hWnd, message, wParam, lParam);
  return handle(hWnd, *data, message, wParam, lParam);
}
template <class T, class Handle>
LRESULT dispatchControl(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, Handle handle) {
  return dispatchControl<T>(hWnd, message, wParam, lParam, handle, [](T&) {});
}

// The window's style, id, parent (null for a top-level window) and class
// name; false for no window.
struct WindowFacts {
  DWORD style = 0;
  int id = 0;
  HWND parent = nullptr;
  std::u16string className;
  RECT rect = {};  // in the parent's client coordinates
};
bool windowFacts(HWND hWnd, WindowFacts& out);
DWORD styleOf(HWND hWnd);

// WM_COMMAND (id, code) from the control to its parent, sent.
void notifyParent(HWND hWnd, WORD code);

// The centre of hWnd as the mouse would point at it: in the client
// coordinates of target (hWnd or one of its parents) and on the screen.
struct MousePoint {
  LPARAM client = 0;
  LPARAM screen = 0;
};
MousePoint centreOf(HWND hWnd, HWND target);

// Whether a user can reach the window: it exists, and it and every parent
// up to its top-level window are visible and enabled.
bool reachable(HWND hWnd);
// The window's class is `name` (without case).
bool isClass(HWND hWnd, LPCWSTR name);

// The control's siblings in creation (tab) order, itself included.
std::vector<HWND> siblingsOf(HWND hWnd);

// An item index or text position in a WPARAM or LPARAM: an int, whether the
// caller widened it from an int (-1) or from a UINT (0xFFFFFFFF).
inline int indexOf(ULONG_PTR value) { return static_cast<int>(static_cast<DWORD>(value)); }

// Text as a control keeps it: a NUL-terminated text, NULL as empty.
std::u16string textOf(LPARAM lParam);
// Copies text to a caller's buffer without a size (CB_GETLBTEXT, LB_GETTEXT).
LRESULT copyOut(const std::u16string& text, LPARAM lParam);
// What WM_PASTE takes: the simulation's clipboard text, per machine.
struct PasteBuffer {
  std::u16string text;
};
inline PasteBuffer& pasteBuffer() { return sim::Machine::current().part<PasteBuffer>(); }

// Overwrites a text's characters before it goes, so no secret stays behind.
void wipe(std::u16string& text);

}  // namespace platform::user32
