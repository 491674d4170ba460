// Dialogs made from templates: CreateDialogIndirectParamW and
// CreateDialogParamW, with the items in template order, WM_MEASUREITEM for
// owner-drawn combo boxes and WM_INITDIALOG.
#include "kernel32/loader.h"
#include "user32/dialogmanager.h"

#include <cstdio>
#include <string>

namespace platform::user32 {

namespace {

// Fixed dialog base units: 4 horizontal units are 6 pixels, 8 vertical units 12.
constexpr LONG kBaseX = 6;
constexpr LONG kBaseY = 12;
// The item height an owner-drawn combo box offers before its parent measures.
constexpr UINT kDefaultItemHeight = 13;
// CB_SETITEMHEIGHT: the height measured for the selection field (-1) or the items (0).
constexpr UINT kComboSetItemHeight = 0x0153;
// The largest template read from memory, whose size the caller does not give.
constexpr size_t kMemoryTemplateBound = 0x100000;

// Half the denominator is added to the magnitude, so halves round away from zero on both sides.
// Seven horizontal units give 42, then (42 + 2) / 4 = 11 pixels, and -7 gives -11. The product is
// 64 bits wide so that it cannot overflow.
LONG mulDivRounded(LONG value, LONG numerator, LONG denominator) {
  long long product = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<LONG>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// An ordinal title becomes two characters, 0xFFFF and the number, the form in which a control's
// window text names a resource.
std::u16string titleText(const dialog::NameOrOrdinal& title) {
  if (title.isOrdinal) return std::u16string{char16_t{0xFFFF}, static_cast<char16_t>(title.ordinal)};
  return title.text;
}

// The pointer may lead into info's own string, so info must outlive its use.
LPCWSTR classOf(const dialog::DialogTemplateInfo& info) {
  if (info.windowClass.isOrdinal) return MAKEINTATOM(info.windowClass.ordinal);
  if (!info.windowClass.text.empty()) return info.windowClass.text.c_str();
  return WC_DIALOG;
}

// Where a popup dialog's units count from: the owner's client area.
POINT originFor(const dialog::DialogTemplateInfo& info, HWND parent) {
  // Child dialogs already count from their parent's client area, and DS_ABSALIGN asks for screen
  // coordinates, so both keep the origin (0, 0), as does a dialog without an owner.
  POINT origin = {0, 0};
  if ((info.style & WS_CHILD) || (info.style & DS_ABSALIGN) || !parent) return origin;
  WindowState& state = windowState();
  Lock lock(state.lock);
  return screenOrigin(state, parent);
}

// WS_VISIBLE is held back so that the dialog does not appear before its items exist and
// WM_INITDIALOG has run; createDialog or the modal loop shows it later. The DLGPROC is stored only
// after CreateWindowExW returns, so it does not see the messages of the window's own creation.
HWND makeDialogWindow(const dialog::DialogTemplateInfo& info, const DialogRequest& request) {
  POINT origin = originFor(info, request.parent);
  HWND hDlg = CreateWindowExW(info.exStyle, classOf(info), info.caption.c_str(), info.style & ~WS_VISIBLE,
                              origin.x + dluToPixelsX(info.x), origin.y + dluToPixelsY(info.y),
                              dluToPixelsX(info.cx), dluToPixelsY(info.cy), request.parent, nullptr,
                              request.instance, nullptr);
  if (!hDlg) return nullptr;
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hDlg, false);
    if (!window) return nullptr;
    window->dialog = std::make_shared<DialogInfo>();
    window->dialog->templateId = request.templateId;
    window->dialog->modal = request.modal;
    window->helpId = info.helpID;
  }
  DWORD error = GetLastError();
  // SetWindowLongPtrW returns the slot's previous value, so 0 can mean an empty slot as well as a
  // failure. Clearing the last error first makes the two distinguishable; the caller's value is
  // restored on success.
  SetLastError(ERROR_SUCCESS);
  if (!SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(request.proc)) &&
      GetLastError() == ERROR_INVALID_INDEX) {
    std::fprintf(stderr, "CreateDialogIndirectParamW: the dialog's class has no room for the dialog slots\n");
    DestroyWindow(hDlg);
    // Set after DestroyWindow, whose processing could change the last error.
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
  }
  SetLastError(error);
  return hDlg;
}

bool isOwnerDrawnCombo(const dialog::DialogItemInfo& item) {
  return sameName(item.className, u"ComboBox") && (item.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}

// The parent measures the selection field and, with fixed heights, the items.
void measureCombo(HWND hDlg, HWND combo, const dialog::DialogItemInfo& item) {
  // The selection field is measured first. The items follow only with CBS_OWNERDRAWFIXED, since
  // variable heights are not one number for all items. As a WPARAM the first id is 0xFFFFFFFF,
  // which indexOf reads as -1.
  for (UINT itemId : {static_cast<UINT>(-1), 0u}) {
    if (itemId == 0 && !(item.style & CBS_OWNERDRAWFIXED)) break;
    MEASUREITEMSTRUCT measure = {ODT_COMBOBOX, item.id, itemId, 0, kDefaultItemHeight, 0};
    // The DLGPROC gets this before WM_INITDIALOG and while later items do not exist yet. If it
    // leaves itemHeight alone, the default of 13 is passed on to the combo box.
    SendMessageW(hDlg, WM_MEASUREITEM, item.id, reinterpret_cast<LPARAM>(&measure));
    if (IsWindow(combo)) SendMessageW(combo, kComboSetItemHeight, itemId, static_cast<LPARAM>(measure.itemHeight));
  }
}

// WS_CHILD is added whatever the template says, and the id travels in the menu argument, as
// CreateWindowExW expects for child windows. An item with an empty class name is not attempted and
// counts as failed. The creation data points into the item itself.
bool makeItem(HWND hDlg, const dialog::DialogItemInfo& item, const DialogRequest& request) {
  std::u16string title = titleText(item.title);
  void* creation = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
  HWND control = nullptr;
  if (!item.className.empty()) {
    control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), title.c_str(),
                              item.style | WS_CHILD, dluToPixelsX(item.x), dluToPixelsY(item.y),
                              dluToPixelsX(item.cx), dluToPixelsY(item.cy), hDlg,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), request.instance, creation);
  }
  if (!control) {
    std::fprintf(stderr, "CreateDialogIndirectParamW: item %u of template %u (class \"%s\") cannot be made\n",
                 static_cast<unsigned>(item.id), static_cast<unsigned>(request.templateId),
                 std::string(item.className.begin(), item.className.end()).c_str());
    return false;
  }
  if (item.helpID) SetWindowContextHelpId(control, item.helpID);
  if (isOwnerDrawnCombo(item)) measureCombo(hDlg, control, item);
  return true;
}

bool makeItems(HWND hDlg, const dialog::DialogTemplateInfo& info, const DialogRequest& request) {
  for (const dialog::DialogItemInfo& item : info.items) {
    // Creating or measuring an item can run the DLGPROC, which may destroy the dialog, so it is
    // checked before each item and once more after the last. DS_NOFAILCREATE excuses a failed item
    // but not a lost dialog.
    if (!IsWindow(hDlg)) return false;
    if (!makeItem(hDlg, item, request) && !(info.style & DS_NOFAILCREATE)) return false;
  }
  return IsWindow(hDlg);
}

// TRUE from WM_INITDIALOG asks for the focus on the first tab item; a
// visible child dialog (a page) leaves the focus where it is.
void initialize(HWND hDlg, const dialog::DialogTemplateInfo& info, LPARAM param) {
  // Found before the message because WM_INITDIALOG carries it in wParam. The handler may destroy
  // the item or the whole dialog, hence the checks before the focus is set.
  HWND first = firstTabItem(hDlg);
  LRESULT wantsFocus = SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!wantsFocus || !IsWindow(hDlg)) return;
  if ((info.style & DS_CONTROL) && (info.style & WS_VISIBLE)) return;
  if (first && IsWindow(first)) SetFocus(first);
}

}  // namespace

LONG dluToPixelsX(LONG units) { return mulDivRounded(units, kBaseX, 4); }
LONG dluToPixelsY(LONG units) { return mulDivRounded(units, kBaseY, 8); }

// Null both for a missing window and for one that createDialog did not make.
std::shared_ptr<DialogInfo> dialogInfo(WindowState& state, HWND hDlg) {
  std::shared_ptr<Window> window = findWindow(state, hDlg, false);
  return window ? window->dialog : nullptr;
}

HWND firstTabItem(HWND hDlg) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> dialog = findWindow(state, hDlg, false);
  if (!dialog) return nullptr;
  for (HWND child : dialog->children) {
    std::shared_ptr<Window> window = findWindow(state, child, false);
    if (!window || window->life != Life::Alive) continue;
    // Only the child's own style bits count, not the dialog's, so an item is found even while the
    // dialog is still hidden, as it is during WM_INITDIALOG.
    DWORD style = window->style;
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
  }
  return nullptr;
}

// The order matters: window, items, WM_INITDIALOG, then showing, so the DLGPROC finds all created
// items when it initializes. NULL is also the answer when the DLGPROC destroys the dialog
// meanwhile.
HWND createDialog(const dialog::DialogTemplateInfo& info, const DialogRequest& request) {
  HWND hDlg = makeDialogWindow(info, request);
  if (!hDlg) return nullptr;
  if (!makeItems(hDlg, info, request)) {
    // Destroying the dialog takes the items already made with it. The error is set afterwards so
    // that the destruction cannot replace it.
    if (IsWindow(hDlg)) DestroyWindow(hDlg);
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  initialize(hDlg, info, request.param);
  if (!IsWindow(hDlg)) return nullptr;
  // A modal dialog stays hidden here, because runModal shows it.
  if ((info.style & WS_VISIBLE) && !request.modal) ShowWindow(hDlg, SW_SHOWNORMAL);
  return hDlg;
}

namespace {

// A template given by the caller: read as far as it reaches.
bool readMemoryTemplate(LPCDLGTEMPLATEW lpTemplate, dialog::DialogTemplateInfo& info) {
  // The bound of 0x100000 bytes is an upper limit for the parser, not the template's real size.
  if (!lpTemplate || !dialog::parseTemplate(lpTemplate, kMemoryTemplateBound, info)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

bool readResourceTemplate(HINSTANCE hInstance, LPCWSTR name, dialog::DialogTemplateInfo& info) {
  return name && dialog::findDialogTemplate(hInstance, name, info);
}

// A name made from an integer carries the id in its low word. A string name gives 0, the same
// value as a template from memory.
WORD templateIdOf(LPCWSTR name) { return IS_INTRESOURCE(name) ? LOWORD(name) : 0; }

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

// The request carries template id 0, as memory templates have no resource id.
extern "C" HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                                  DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    platform::dialog::DialogTemplateInfo info;
    if (!readMemoryTemplate(lpTemplate, info)) return nullptr;
    return createDialog(info, {hInstance, hWndParent, lpDialogFunc, dwInitParam, 0, false});
  });
}

extern "C" HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    platform::dialog::DialogTemplateInfo info;
    if (!readResourceTemplate(hInstance, lpTemplateName, info)) return nullptr;
    return createDialog(info, {hInstance, hWndParent, lpDialogFunc, dwInitParam, templateIdOf(lpTemplateName), false});
  });
}

// The modal flag keeps createDialog from showing the dialog and leaves that to runModal. -1
// reports an unreadable template or a dialog that was not made.
extern "C" INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                                  HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return guarded<INT_PTR>(-1, [&]() -> INT_PTR {
    platform::dialog::DialogTemplateInfo info;
    if (!readMemoryTemplate(hDialogTemplate, info)) return -1;
    HWND hDlg = createDialog(info, {hInstance, hWndParent, lpDialogFunc, dwInitParam, 0, true});
    return hDlg ? runModal(hDlg) : -1;
  });
}

extern "C" INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return guarded<INT_PTR>(-1, [&]() -> INT_PTR {
    platform::dialog::DialogTemplateInfo info;
    if (!readResourceTemplate(hInstance, lpTemplateName, info)) return -1;
    HWND hDlg =
        createDialog(info, {hInstance, hWndParent, lpDialogFunc, dwInitParam, templateIdOf(lpTemplateName), true});
    return hDlg ? runModal(hDlg) : -1;
  });
}

// The horizontal unit is in the low word and the vertical one in the high word: 0x000C0006.
extern "C" LONG WINAPI GetDialogBaseUnits(void) { return MAKELONG(kBaseX, kBaseY); }

// Converts in place, each edge on its own: left 4 becomes 6 and top 8 becomes 12. Width and height
// are not converted separately, so a size can differ by a pixel from one converted alone.
extern "C" BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hDlg)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (!lpRect) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *lpRect = {dluToPixelsX(lpRect->left), dluToPixelsY(lpRect->top), dluToPixelsX(lpRect->right),
               dluToPixelsY(lpRect->bottom)};
    return TRUE;
  });
}
