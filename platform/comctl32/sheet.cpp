// The property-sheet frame's behaviour: activation of pages (created at
// their first activation), OK, Apply, Cancel and Help in Windows' order, and
// the PSM_* messages pages send to the sheet.
#include "comctl32/sheet.h"

#include "comctl32/classes.h"
#include "machine/machine.h"

#include <string_view>

namespace platform::comctl32 {

namespace {

// One registry belongs to the current machine, and the accessors below hand out references into
// it, so callers change it in place. The open list holds plain pointers to sheets living on
// PropertySheetW's stack; an entry must be erased before that call returns.
struct SheetRegistry {
  std::vector<Sheet*> open;
  std::vector<SheetScript> scripts;
  std::vector<std::string> failures;
  std::vector<SheetSnapshot> ended;
  HWND last = nullptr;
};

SheetRegistry& registry() { return sim::Machine::current().part<SheetRegistry>(); }

LRESULT notifyPage(Sheet& sheet, SheetPage* page, UINT code, LPARAM lParam = 0) {
  // A page without a window answers 0, which callers read as consent: it lets go of activation and
  // does not object to Cancel.
  if (!page->window || !IsWindow(page->window)) return 0;
  PSHNOTIFY notice = {};
  notice.hdr.hwndFrom = sheet.frame;
  notice.hdr.idFrom = 0;
  notice.hdr.code = code;
  notice.lParam = lParam;
  return SendMessageW(page->window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

SheetPage* currentPage(Sheet& sheet) {
  // Before the first activation current is -1, so callers must expect null.
  if (sheet.current < 0 || sheet.current >= static_cast<int>(sheet.pages.size())) return nullptr;
  return sheet.pages[static_cast<size_t>(sheet.current)];
}

// PSN_KILLACTIVE to the active page: true when it lets go.
bool leaveCurrent(Sheet& sheet) {
  SheetPage* page = currentPage(sheet);
  return !page || notifyPage(sheet, page, PSN_KILLACTIVE) == 0;
}

// Makes index the active page (created first if it never was) and sends
// PSN_SETACTIVE; false when the page cannot be created.
bool activate(Sheet& sheet, int index) {
  SheetPage* page = sheet.pages[static_cast<size_t>(index)];
  // The window is made before current changes, so a failure leaves the previous page active.
  if (!createPageWindow(page, sheet.frame)) return false;
  // Creating the page runs its callback and dialog procedure, which may have destroyed the frame.
  if (!IsWindow(sheet.frame)) return false;
  SheetPage* previous = currentPage(sheet);
  // Set before PSN_SETACTIVE, so a page that asks for the current page from its handler gets
  // itself. The previous page had to be read first, to be hidden below.
  sheet.current = index;
  notifyPage(sheet, page, PSN_SETACTIVE);
  if (previous && previous != page && previous->window) ShowWindow(previous->window, SW_HIDE);
  if (page->window && IsWindow(page->window)) ShowWindow(page->window, SW_SHOW);
  return true;
}

// PSN_APPLY to every created page in tab order; false at the first refusal,
// which keeps the sheet (PSNRET_INVALID also makes the refusing page active).
bool applyAll(Sheet& sheet, bool ok) {
  // If the second of three created pages refuses, the first has already applied, the third is
  // never asked, and all changed marks stay. Nothing is undone on the first page.
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    SheetPage* page = sheet.pages[i];
    // A page never activated has no window, hence nothing of the user's to apply.
    if (!page->window) continue;
    LRESULT answer = notifyPage(sheet, page, PSN_APPLY, ok ? TRUE : FALSE);
    if (answer == PSNRET_INVALID) {
      // This calls activate and not selectPage because pressOk and pressApply have already had the
      // active page's consent to leave.
      if (static_cast<int>(i) != sheet.current) activate(sheet, static_cast<int>(i));
      return false;
    }
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  for (SheetPage* page : sheet.pages) page->changed = false;
  sheet.applied = true;
  return true;
}

void close(Sheet& sheet) {
  // Set before the window goes, so messages sent during destruction skip onSheetMessage and a
  // nested button press returns false.
  sheet.closed = true;
  if (IsWindow(sheet.frame)) DestroyWindow(sheet.frame);
}

// A null handle must not match, since pages not yet created hold a null window too.
int indexOfWindow(Sheet& sheet, HWND page) {
  for (size_t i = 0; i < sheet.pages.size(); ++i)
    if (page && sheet.pages[i]->window == page) return static_cast<int>(i);
  return -1;
}

// Compares pointers without following them, so an unknown handle just gives -1, which selectPage
// refuses.
int indexOfHandle(Sheet& sheet, HPROPSHEETPAGE handle) {
  for (size_t i = 0; i < sheet.pages.size(); ++i)
    if (reinterpret_cast<HPROPSHEETPAGE>(sheet.pages[i]) == handle) return static_cast<int>(i);
  return -1;
}

LRESULT onSetCurSel(Sheet& sheet, WPARAM wParam, LPARAM lParam) {
  // A page handle in lParam wins over the index in wParam.
  int index = lParam ? indexOfHandle(sheet, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
  return selectPage(sheet, index, true) ? TRUE : FALSE;
}

LRESULT onChanged(Sheet& sheet, WPARAM wParam, bool changed) {
  int index = indexOfWindow(sheet, reinterpret_cast<HWND>(wParam));
  // Stays set for the sheet's life, even after PSM_UNCHANGED or when wParam matches no page; only
  // the page's own mark goes back and forth.
  if (changed) sheet.changedSent = true;
  if (index >= 0) sheet.pages[static_cast<size_t>(index)]->changed = changed;
  return 0;
}

LRESULT onPressButton(Sheet& sheet, WPARAM button) {
  switch (button) {
    case PSBTN_OK:
      pressOk(sheet);
      break;
    case PSBTN_APPLYNOW:
      // The byUser default of false applies here, so a page can apply through this message even
      // when no page is marked changed.
      pressApply(sheet);
      break;
    case PSBTN_CANCEL:
      pressCancel(sheet);
      break;
    case PSBTN_HELP:
      pressHelp(sheet);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT onQuerySiblings(Sheet& sheet, WPARAM wParam, LPARAM lParam) {
  for (SheetPage* page : sheet.pages) {
    if (!page->window) continue;
    // The first nonzero answer ends the round, so later pages in tab order do not see the query.
    if (LRESULT answer = SendMessageW(page->window, PSM_QUERYSIBLINGS, wParam, lParam)) return answer;
  }
  return 0;
}

LRESULT onCommand(Sheet& sheet, WORD id) {
  switch (id) {
    case IDOK:
      pressOk(sheet);
      break;
    case IDCANCEL:
      pressCancel(sheet);
      break;
    case ID_APPLY_NOW:
      pressApply(sheet);
      break;
    case IDHELP:
      pressHelp(sheet);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT onSheetMessage(Sheet& sheet, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  // Whether a message was handled travels apart from the answer, because 0 is a valid answer to
  // many of them.
  handled = true;
  switch (msg) {
    case PSM_SETCURSEL:
      return onSetCurSel(sheet, wParam, lParam);
    case PSM_CHANGED:
      return onChanged(sheet, wParam, true);
    case PSM_UNCHANGED:
      return onChanged(sheet, wParam, false);
    case PSM_RESTARTWINDOWS:
      // The flags are combined with OR: the reboot value 3 contains the restart value 2, so a
      // reboot request wins whichever arrives first.
      sheet.restart |= ID_PSRESTARTWINDOWS;
      return 0;
    case PSM_REBOOTSYSTEM:
      sheet.restart |= ID_PSREBOOTSYSTEM;
      return 0;
    case PSM_CANCELTOCLOSE:
      sheet.cancelToClose = true;
      return 0;
    case PSM_QUERYSIBLINGS:
      return onQuerySiblings(sheet, wParam, lParam);
    case PSM_APPLY:
      return pressApply(sheet) ? TRUE : FALSE;
    case PSM_PRESSBUTTON:
      return onPressButton(sheet, wParam);
    case PSM_GETCURRENTPAGEHWND: {
      SheetPage* page = currentPage(sheet);
      return reinterpret_cast<LRESULT>(page && !sheet.closed ? page->window : nullptr);
    }
    case PSM_INDEXTOHWND:
      // A valid index still gives null while that page has not been created.
      return wParam < sheet.pages.size() ? reinterpret_cast<LRESULT>(sheet.pages[wParam]->window) : 0;
    case PSM_HWNDTOINDEX:
      return indexOfWindow(sheet, reinterpret_cast<HWND>(wParam));
    case PSM_GETRESULT:
      return sheet.closed ? sheet.result() : -1;
    case WM_COMMAND:
      return onCommand(sheet, LOWORD(wParam));
    case WM_CLOSE:
      pressCancel(sheet);
      // Handled even when a page refuses the cancel; otherwise DefWindowProcW would destroy the
      // frame regardless.
      return 0;
    default:
      handled = false;
      return 0;
  }
}

}  // namespace

// An earlier Apply counts even if the sheet is then cancelled: the result is 1, or the restart
// value if one was asked for. Without an apply it is 0, whatever was asked.
INT_PTR Sheet::result() const {
  if (!applied) return 0;
  return restart ? restart : 1;
}

bool Sheet::helpEnabled() const {
  return current >= 0 && current < static_cast<int>(pages.size()) &&
         (pages[static_cast<size_t>(current)]->page().dwFlags & PSP_HASHELP);
}

bool Sheet::applyEnabled() const {
  for (SheetPage* page : pages)
    if (page->changed) return true;
  return false;
}

Sheet* sheetOf(HWND frame) {
  WCHAR name[32] = {};
  // The class is checked first because DWLP_USER has this meaning only in the sheet's own frames.
  if (!GetClassNameW(frame, name, 32) || std::u16string_view(name) != kSheetFrameClass) return nullptr;
  return reinterpret_cast<Sheet*>(GetWindowLongPtrW(frame, DWLP_USER));
}

std::vector<Sheet*>& openSheets() { return registry().open; }
std::vector<SheetScript>& sheetScripts() { return registry().scripts; }
std::vector<std::string>& sheetFailures() { return registry().failures; }
std::vector<SheetSnapshot>& endedSheets() { return registry().ended; }
HWND& lastSheetFrame() { return registry().last; }

// Copies everything out, so the snapshot outlives the sheet and its pages. Titles are read from
// the page records, so it must be taken before destroyPage.
SheetSnapshot snapshotOf(Sheet& sheet) {
  SheetSnapshot out;
  out.frame = sheet.frame;
  out.open = !sheet.closed;
  out.caption = sheet.caption;
  for (SheetPage* page : sheet.pages) {
    HWND window = page->window && IsWindow(page->window) ? page->window : nullptr;
    // The stored handle remains after the window is destroyed, so an ended sheet still reports the
    // page as created, but with a null window.
    out.pages.push_back({page->title(), page->templateId(), page->created && page->window, window, page->changed});
  }
  out.current = sheet.current;
  out.changedSent = sheet.changedSent;
  out.applyEnabled = !sheet.noApplyNow && sheet.applyEnabled();
  out.helpEnabled = sheet.helpEnabled();
  out.cancelEnabled = !sheet.cancelToClose;
  out.applied = sheet.applied;
  out.cancelled = sheet.cancelled;
  out.received = sheet.received;
  return out;
}

bool selectPage(Sheet& sheet, int index, bool askCurrent) {
  if (sheet.closed || index < 0 || index >= static_cast<int>(sheet.pages.size())) return false;
  // Choosing the active page again succeeds without any notification.
  if (index == sheet.current) return true;
  if (askCurrent && !leaveCurrent(sheet)) return false;
  return activate(sheet, index);
}

bool pressOk(Sheet& sheet) {
  // The order matters: the active page must let go, then every created page must apply, and only
  // then does the sheet close. A refusal at either step keeps it open.
  if (sheet.closed || !leaveCurrent(sheet) || !applyAll(sheet, true)) return false;
  close(sheet);
  return true;
}

bool pressApply(Sheet& sheet, bool byUser) {
  // The button's state binds only the user; a call from the program still needs the active page's
  // consent.
  if (sheet.closed || (byUser && (sheet.noApplyNow || !sheet.applyEnabled())) || !leaveCurrent(sheet)) return false;
  return applyAll(sheet, false);
}

bool pressCancel(Sheet& sheet, bool byUser) {
  if (sheet.closed || (byUser && sheet.cancelToClose)) return false;
  // Only the active page can veto the cancel, but once it agrees, every created page gets
  // PSN_RESET while its window still exists.
  if (SheetPage* page = currentPage(sheet); page && notifyPage(sheet, page, PSN_QUERYCANCEL) != 0) return false;
  for (SheetPage* page : sheet.pages)
    if (page->window) notifyPage(sheet, page, PSN_RESET, FALSE);
  sheet.cancelled = true;
  close(sheet);
  return true;
}

bool pressHelp(Sheet& sheet, bool byUser) {
  SheetPage* page = currentPage(sheet);
  if (sheet.closed || !page || (byUser && !sheet.helpEnabled())) return false;
  notifyPage(sheet, page, PSN_HELP);
  return true;
}

LRESULT CALLBACK sheetFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Sheet* sheet = reinterpret_cast<Sheet*>(GetWindowLongPtrW(hWnd, DWLP_USER));
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    sheet = static_cast<Sheet*>(cs->lpCreateParams);
    // Messages that arrive before WM_NCCREATE find no sheet and get default handling. The frame
    // handle is stored here too, because pages and handlers need it before CreateWindowExW
    // returns.
    SetWindowLongPtrW(hWnd, DWLP_USER, reinterpret_cast<LONG_PTR>(sheet));
    sheet->frame = hWnd;
  }
  // Recorded before handling and regardless of closed, so the log also holds messages that are
  // refused or that nobody handles. The range runs from WM_USER up to but not including WM_APP,
  // plus WM_COMMAND.
  if (sheet && (msg >= WM_USER || msg == WM_COMMAND) && msg < WM_APP)
    sheet->received.push_back({msg, wParam, lParam});
  if (sheet && !sheet->closed) {
    bool handled = false;
    LRESULT answer = onSheetMessage(*sheet, msg, wParam, lParam, handled);
    if (handled) return answer;
  }
  if (msg == WM_NCDESTROY) {
    // Also covers a frame destroyed from elsewhere. The pointer is cleared because the Sheet may
    // be gone before the handle is used again.
    if (sheet) sheet->closed = true;
    SetWindowLongPtrW(hWnd, DWLP_USER, 0);
  }
  return DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace platform::comctl32
