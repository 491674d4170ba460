// PropertySheetW: the modal sheet. The frame is a popup owned by the
// caller's window; the start page is made and activated; what the user does
// comes from the next sheet script, after which a sheet still open is
// cancelled with a diagnostic, so that nothing waits for a user.
#include "comctl32/classes.h"
#include "comctl32/sheet.h"
#include "kernel32/loader.h"
#include "user32/queue.h"

#include <cstdio>
#include <string>

namespace platform::comctl32 {

namespace {

constexpr int kMaxText = 256;
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_CLIPCHILDREN;

std::u16string captionOf(const PROPSHEETHEADERW& header) {
  std::u16string caption;
  if (header.pszCaption && IS_INTRESOURCE(header.pszCaption)) {
    WCHAR buffer[kMaxText] = {};
    int count = LoadStringW(header.hInstance, LOWORD(header.pszCaption), buffer, kMaxText);
    caption.assign(buffer, static_cast<size_t>(count > 0 ? count : 0));
  } else if (header.pszCaption) {
    caption = header.pszCaption;
  }
  if (header.dwFlags & PSH_PROPTITLE) caption += u" Properties";
  return caption;
}

// The sheet's pages: copies of the records, or the caller's handles.
bool collectPages(const PROPSHEETHEADERW& header, Sheet& sheet) {
  // Records follow one another, each as long as its own dwSize.
  const auto* record = reinterpret_cast<const BYTE*>(header.ppsp);
  for (UINT i = 0; i < header.nPages; ++i) {
    SheetPage* page = nullptr;
    if (header.dwFlags & PSH_PROPSHEETPAGE) {
      const auto* source = reinterpret_cast<LPCPROPSHEETPAGEW>(record);
      page = pageOf(makePage(source));
      if (page) record += source->dwSize;
    } else {
      page = header.phpage ? pageOf(header.phpage[i]) : nullptr;
    }
    if (!page || page->inSheet) return false;
    page->inSheet = true;
    sheet.pages.push_back(page);
  }
  return !sheet.pages.empty();
}

int startIndex(const PROPSHEETHEADERW& header, Sheet& sheet) {
  if (header.dwFlags & PSH_USEPSTARTPAGE) {
    std::u16string wanted = header.pStartPage && !IS_INTRESOURCE(header.pStartPage) ? header.pStartPage : u"";
    for (size_t i = 0; i < sheet.pages.size(); ++i)
      if (sheet.pages[i]->title() == wanted) return static_cast<int>(i);
    return 0;
  }
  return header.nStartPage < sheet.pages.size() ? static_cast<int>(header.nStartPage) : 0;
}

void fail(const std::string& why) {
  std::fprintf(stderr, "PropertySheetW: %s\n", why.c_str());
  sheetFailures().push_back(why);
}

// The user's part: the next script, then the posted messages it left.
void runScript(Sheet& sheet) {
  std::vector<SheetScript>& scripts = sheetScripts();
  if (scripts.empty()) {
    fail("a sheet opened with no script to run it; cancelled");
  } else {
    SheetScript script = std::move(scripts.front());
    scripts.erase(scripts.begin());
    script(sheet.frame);
    platform::user32::pumpMessages();
    if (!sheet.closed) fail("the sheet's script ended without closing the sheet; cancelled");
  }
  platform::user32::pumpMessages();
  if (!sheet.closed) {
    pressCancel(sheet);
    if (!sheet.closed) DestroyWindow(sheet.frame);
    sheet.failed = true;
  }
}

INT_PTR runSheet(const PROPSHEETHEADERW& header, Sheet& sheet) {
  if (!collectPages(header, sheet)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  sheet.owner = header.hwndParent;
  sheet.noApplyNow = (header.dwFlags & PSH_NOAPPLYNOW) != 0;
  sheet.caption = captionOf(header);
  HWND frame = CreateWindowExW(WS_EX_CONTROLPARENT, kSheetFrameClass, sheet.caption.c_str(), kFrameStyle, 0, 0, 0, 0,
                               header.hwndParent, nullptr, header.hInstance, &sheet);
  if (!frame) return -1;
  lastSheetFrame() = frame;
  if ((header.dwFlags & PSH_USECALLBACK) && header.pfnCallback) header.pfnCallback(frame, PSCB_INITIALIZED, 0);
  if (!selectPage(sheet, startIndex(header, sheet), false)) {
    DestroyWindow(frame);
    endedSheets().push_back(snapshotOf(sheet));
    return -1;
  }
  openSheets().push_back(&sheet);
  if (sheet.owner) EnableWindow(sheet.owner, FALSE);
  ShowWindow(frame, SW_SHOW);
  runScript(sheet);
  if (sheet.owner) EnableWindow(sheet.owner, TRUE);
  std::erase(openSheets(), &sheet);
  endedSheets().push_back(snapshotOf(sheet));
  return sheet.failed ? -1 : sheet.result();
}

}  // namespace

}  // namespace platform::comctl32

using namespace platform::comctl32;
using platform::loader::guarded;

extern "C" INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph) {
  return guarded<INT_PTR>(-1, [&]() -> INT_PTR {
    registerClasses();
    if (!lppsph || lppsph->dwSize < PROPSHEETHEADERW_V1_SIZE || (lppsph->dwFlags & (PSH_MODELESS | PSH_WIZARD))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    Sheet sheet;
    INT_PTR result = runSheet(*lppsph, sheet);
    for (SheetPage* page : sheet.pages) destroyPage(page);
    return result;
  });
}
