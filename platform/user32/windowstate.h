// The window manager's state on the current machine: classes, windows and
// the threads' queues of posted messages. One lock guards it; window
// procedures are always called with the lock released, so that they may
// call back into any user32 function (and nest).
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::user32 {

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbWndExtra = 0;
  HINSTANCE instance = nullptr;
  bool system = false;
  int windows = 0;  // live windows of the class
};

struct Property {
  ATOM atom = 0;  // non-zero: named by an atom
  std::u16string name;
  HANDLE data = nullptr;
};

// The desktop's class, of which no further window is made.
constexpr ATOM kDesktopAtom = 0x8001;
// The system's dialog class (WC_DIALOG).
constexpr ATOM kDialogAtom = 0x8002;

enum class Life { Alive, Destroying, Gone };

// What the dialog manager keeps of a dialog window.
struct DialogInfo {
  WORD templateId = 0;   // the resource id it was made from; 0 when made from memory
  bool modal = false;
  bool ended = false;    // EndDialog called
  INT_PTR result = 0;    // EndDialog's result
  WORD defId = 0;        // DM_SETDEFID; 0: the first BS_DEFPUSHBUTTON
  HWND disabledOwner = nullptr;  // the owner this modal dialog disabled
  HWND lastFocus = nullptr;      // the item to give the focus back to
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  HWND parent = nullptr;  // the desktop for a top-level window; NULL for the desktop
  HWND owner = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE instance = nullptr;
  WNDPROC proc = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::u16string text;
  std::vector<Property> props;
  std::vector<HWND> children;  // creation order
  std::thread::id thread;
  Life life = Life::Alive;
  RECT rect = {};  // in the parent's client coordinates (the screen's for top-level windows)
  std::shared_ptr<DialogInfo> dialog;  // set for windows the dialog manager made
  DWORD helpId = 0;                    // SetWindowContextHelpId
  bool invalid = false;                // an update area waits for WM_PAINT
  bool erase = false;                  // and its background for WM_ERASEBKGND
  RECT update = {};                    // the update area, in client coordinates
  bool isChild() const { return (style & WS_CHILD) != 0; }
};

struct ThreadQueue {
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  HWND focus = nullptr;   // the thread's keyboard focus
  HWND active = nullptr;  // the top-level window of the focus
};

struct WindowState {
  WindowState();
  std::recursive_mutex lock;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::map<HWND, std::shared_ptr<Window>> windows;
  std::map<std::thread::id, ThreadQueue> queues;
  HWND desktop = nullptr;
  ATOM nextAtom = 0xC000;
};

// Adds a system class (made on every machine, found after local and global
// classes); lock held.
void addSystemClass(WindowState& state, LPCWSTR name, ATOM atom, WNDPROC proc, int cbWndExtra, UINT style = 0);

// The current machine's state.
WindowState& windowState();
using Lock = std::lock_guard<std::recursive_mutex>;

// A live window (not Gone) or null; the caller holds the lock. Null sets
// ERROR_INVALID_WINDOW_HANDLE when `report`.
std::shared_ptr<Window> findWindow(WindowState& state, HWND handle, bool report = true);
// A new, never reused handle value.
HWND newHandle();

// Case rules of class and property names.
bool sameName(const std::u16string& a, LPCWSTR b);

// The window's current procedure called with the lock released; 0 for an
// invalid window (ERROR_INVALID_WINDOW_HANDLE).
LRESULT callWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The screen position of the window's client area (windows have no frame:
// it is the window's own top left); lock held.
POINT screenOrigin(WindowState& state, HWND handle);

// DefWindowProcW's WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE for what changed.
void announcePlace(HWND hWnd, const WINDOWPOS& pos);

// Painting: a window shown (or made visible) waits for WM_PAINT with its
// children; the next window of the calling thread to paint (parents first;
// `filter` non-NULL: that window only) or NULL, lock held; a window's
// update area dropped after its WM_PAINT.
void invalidateShown(HWND hWnd);
HWND nextToPaint(WindowState& state, HWND filter);
void validateAfterPaint(HWND hWnd);

// Clears the focus and the active window of every thread that names the
// window; lock held.
void forgetFocus(WindowState& state, HWND handle);

// Drops every posted message of the window from every queue; lock held.
void flushPosted(WindowState& state, HWND handle);

}  // namespace platform::user32
