// Property-sheet pages: CreatePropertySheetPageW, DestroyPropertySheetPage,
// the page's title and template, and the page's dialog made at first need.
#include "comctl32/sheetpage.h"

#include "comctl32/classes.h"
#include "kernel32/loader.h"
#include "machine/machine.h"
#include "user32/dlgtemplate.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace platform::comctl32 {

namespace {

constexpr int kMaxTitle = 256;
constexpr size_t kIndirectBound = 0x10000;

// The map owns the pages and is keyed by their address, so a handle can be looked up without being
// followed.
struct LivePages {
  std::map<SheetPage*, std::unique_ptr<SheetPage>> pages;
};

LivePages& livePages() { return sim::Machine::current().part<LivePages>(); }

std::u16string loadText(HINSTANCE instance, LPCWSTR text) {
  if (!text) return {};
  // A value that fits in 16 bits is a string resource id, not a pointer; a string that cannot be
  // loaded gives empty text.
  if (!IS_INTRESOURCE(text)) return text;
  WCHAR buffer[kMaxTitle] = {};
  int count = LoadStringW(instance, LOWORD(text), buffer, kMaxTitle);
  return std::u16string(buffer, static_cast<size_t>(std::max(count, 0)));
}

// Styles a page never keeps: it is a child of the frame, without a frame of its own.
constexpr DWORD kThickFrame = 0x00040000L;  // WS_THICKFRAME
constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | kThickFrame | DS_MODALFRAME;
constexpr DWORD kPageStyles = WS_CHILD | WS_TABSTOP | DS_3DLOOK | DS_CONTROL;
constexpr size_t kExtendedStyleOffset = 12;  // dlgVer, signature, helpID, exStyle

// The page's resource template copied with a child's style into `copy`; an
// in-memory template as it is (its size is unknown). Null when missing.
const void* templateOf(PROPSHEETPAGEW& page, std::vector<BYTE>& copy) {
  // The caller's template is used in place, so its styles are not adjusted.
  if (page.dwFlags & PSP_DLGINDIRECT) return page.pResource;
  HRSRC resource = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
  const BYTE* data = resource ? static_cast<const BYTE*>(LockResource(LoadResource(page.hInstance, resource))) : nullptr;
  DWORD size = resource ? SizeofResource(page.hInstance, resource) : 0;
  // The style field must lie within the data even in the extended layout, which takes 12 + 4 = 16
  // bytes; anything shorter is returned unchanged.
  if (!data || size < kExtendedStyleOffset + sizeof(DWORD)) return data;
  copy.assign(data, data + size);
  // An extended template begins with version 1 and signature 0xFFFF, low byte first; a classic one
  // begins with the style itself, at offset 0.
  bool extended = copy[0] == 1 && copy[1] == 0 && copy[2] == 0xFF && copy[3] == 0xFF;
  BYTE* field = copy.data() + (extended ? kExtendedStyleOffset : 0);
  DWORD style = 0;
  std::memcpy(&style, field, sizeof style);
  // Bits outside both masks survive: WS_POPUP | WS_CAPTION | WS_VISIBLE loses the first two, keeps
  // WS_VISIBLE and gains the page styles.
  style = (style & ~kFrameStyles) | kPageStyles;
  std::memcpy(field, &style, sizeof style);
  return copy.data();
}

}  // namespace

std::u16string SheetPage::title() {
  PROPSHEETPAGEW& p = page();
  if (p.dwFlags & PSP_USETITLE) return loadText(p.hInstance, p.pszTitle);
  platform::dialog::DialogTemplateInfo info;
  if (p.dwFlags & PSP_DLGINDIRECT) {
    // The caller's template carries no size; like the dialog manager, trust it.
    return p.pResource && platform::dialog::parseTemplate(p.pResource, kIndirectBound, info) ? info.caption : u"";
  }
  if (!platform::dialog::findDialogTemplate(p.hInstance, p.pszTemplate, info)) return {};
  return info.caption;
}

WORD SheetPage::templateId() {
  PROPSHEETPAGEW& p = page();
  if ((p.dwFlags & PSP_DLGINDIRECT) || !IS_INTRESOURCE(p.pszTemplate)) return 0;
  return LOWORD(p.pszTemplate);
}

SheetPage* pageOf(HPROPSHEETPAGE handle) {
  // The pointer is only looked up here, never followed, so a destroyed or foreign handle gives
  // null.
  auto* page = reinterpret_cast<SheetPage*>(handle);
  LivePages& live = livePages();
  return live.pages.count(page) ? page : nullptr;
}

HPROPSHEETPAGE makePage(const PROPSHEETPAGEW* source) {
  if (!source || source->dwSize < PROPSHEETPAGEW_V1_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto page = std::make_unique<SheetPage>();
  // A short older record is zero-filled to the full structure, and a longer one keeps its trailing
  // bytes. The vector must not be resized later, since callbacks and the dialog receive pointers
  // into it.
  page->record.assign(std::max<size_t>(source->dwSize, sizeof(PROPSHEETPAGEW)), 0);
  std::memcpy(page->record.data(), source, source->dwSize);
  PROPSHEETPAGEW& p = page->page();
  // With a smaller dwSize, the bytes at this field may be the caller's own trailing data and not a
  // handle.
  if (p.dwSize < PROPSHEETPAGEW_V3_SIZE) p.hActCtx = nullptr;
  SheetPage* raw = page.get();
  livePages().pages.emplace(raw, std::move(page));
  if ((p.dwFlags & PSP_USEREFPARENT) && p.pcRefParent) ++*p.pcRefParent;
  if ((p.dwFlags & PSP_USECALLBACK) && p.pfnCallback) p.pfnCallback(nullptr, PSPCB_ADDREF, &p);
  return reinterpret_cast<HPROPSHEETPAGE>(raw);
}

void destroyPage(SheetPage* page) {
  if (!page) return;
  PROPSHEETPAGEW& p = page->page();
  // The window goes first, while the record its dialog was given still exists. The release
  // callback and the count follow, and the erase comes last because it frees the record p refers
  // to.
  if (page->window && IsWindow(page->window)) DestroyWindow(page->window);
  if ((p.dwFlags & PSP_USECALLBACK) && p.pfnCallback) p.pfnCallback(nullptr, PSPCB_RELEASE, &p);
  if ((p.dwFlags & PSP_USEREFPARENT) && p.pcRefParent) --*p.pcRefParent;
  livePages().pages.erase(page);
}

bool createPageWindow(SheetPage* page, HWND frame) {
  // A failed attempt is remembered: later calls return false without running PSPCB_CREATE again.
  if (page->created) return page->window != nullptr;
  page->created = true;
  PROPSHEETPAGEW& p = page->page();
  if ((p.dwFlags & PSP_USECALLBACK) && p.pfnCallback && !p.pfnCallback(nullptr, PSPCB_CREATE, &p)) return false;
  // Must live until the dialog is created, as the template pointer may point into it.
  std::vector<BYTE> copy;
  const void* dialogTemplate = templateOf(p, copy);
  if (!dialogTemplate) return false;
  // The dialog gets the page's own record as its WM_INITDIALOG parameter, not the structure the
  // caller passed in.
  page->window = CreateDialogIndirectParamW(p.hInstance, static_cast<LPCDLGTEMPLATEW>(dialogTemplate), frame,
                                            p.pfnDlgProc, reinterpret_cast<LPARAM>(&p));
  return page->window != nullptr;
}

}  // namespace platform::comctl32

using namespace platform::comctl32;
using platform::loader::guarded;

extern "C" HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer) {
  return guarded<HPROPSHEETPAGE>(nullptr, [&] {
    registerClasses();
    return makePage(constPropSheetPagePointer);
  });
}

extern "C" BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPage) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    SheetPage* page = pageOf(hPage);
    // PropertySheetW destroys the pages of its sheet when it ends, so destroying one here would
    // leave that sheet with a dangling pointer.
    if (!page || page->inSheet) return FALSE;
    destroyPage(page);
    return TRUE;
  });
}
