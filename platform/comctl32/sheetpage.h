// What an HPROPSHEETPAGE points to: the page's record copy (the caller's
// dwSize bytes, so data a caller keeps behind the record comes along), its
// window once created, and who owns it. Handles are checked against the
// machine's live pages before use.
#pragma once

#include <commctrl.h>

#include <string>
#include <vector>

namespace platform::comctl32 {

struct SheetPage {
  std::vector<BYTE> record;  // at least sizeof(PROPSHEETPAGEW), zero-filled past dwSize
  HWND window = nullptr;
  bool created = false;      // creation was tried (a page is never recreated)
  bool inSheet = false;      // handed to a sheet, which destroys it
  bool changed = false;      // PSM_CHANGED without PSM_UNCHANGED since

  PROPSHEETPAGEW& page() { return *reinterpret_cast<PROPSHEETPAGEW*>(record.data()); }
  // The tab's text: PSP_USETITLE's text or string, else the template's caption.
  std::u16string title();
  // The template's resource id, or 0 (a name, or PSP_DLGINDIRECT).
  WORD templateId();
};

SheetPage* pageOf(HPROPSHEETPAGE handle);
HPROPSHEETPAGE makePage(const PROPSHEETPAGEW* source);
// PSPCB_RELEASE, the window destroyed, the handle gone.
void destroyPage(SheetPage* page);
// Creates the page's dialog as a child of frame (PSPCB_CREATE first); false
// when it cannot be made.
bool createPageWindow(SheetPage* page, HWND frame);

}  // namespace platform::comctl32
