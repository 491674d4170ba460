// The plug-in's sheets built as the common property-sheet UI asks for them:
// a recording sheet function in place of pfnComPropSheet, the OEMUIPSPARAM
// over the feature fixture's printer, core and DEVMODE, and an owned window
// standing for the page.
#pragma once

#include <compstui.h>
#include <gtest/gtest.h>
#include <prsht.h>
#include <windows.h>

#include <string>
#include <vector>

#include "features_fixture.h"
#include "ui/propertysheets.h"
#include "ui/sheetcontext.h"

namespace sheettest {

// One call to the recording function, copied so that a test can look at it after the call has
// returned. The copy is shallow: the texts are duplicated, but pointers inside sheet and page,
// such as pOptItem, still lead to the plug-in's own memory, and SheetsTest::callback() works on
// those live items. For functions other than the two page additions, the records stay zeroed.
struct SheetCall {
  UINT function = 0;
  LPARAM lParam1 = 0;
  LPARAM lParam2 = 0;
  COMPROPSHEETUI sheet{};  // ADD_PCOMPROPSHEETUIW: the record as given
  DLGPAGE page{};
  std::u16string tabName, callerName, itemName, helpFile;
  PROPSHEETPAGEW propPage{};  // ADD_PROPSHEETPAGEW
};

// The static in an inline function gives one list for the whole program, however many sources
// include this header. It outlives each test, so SetUp() has to clear it.
inline std::vector<SheetCall>& sheetCalls() {
  static std::vector<SheetCall> calls;
  return calls;
}

// A text field may hold a resource id in place of a pointer. Such a value has nothing above its
// low 16 bits and must not be read as a string; it gives an empty text, as NULL does.
inline std::u16string textOf(LPCWSTR psz) { return psz && (reinterpret_cast<ULONG_PTR>(psz) >> 16) ? psz : u""; }

// Handles 0x100, 0x101, ... in the order pages are added.
inline LONG_PTR CALLBACK recordingComPropSheet(HANDLE, UINT function, LPARAM lParam1, LPARAM lParam2) {
  SheetCall call;
  call.function = function;
  call.lParam1 = lParam1;
  call.lParam2 = lParam2;
  if (function == CPSFUNC_ADD_PCOMPROPSHEETUIW) {
    call.sheet = *reinterpret_cast<const COMPROPSHEETUI*>(lParam1);
    if (call.sheet.pDlgPage) call.page = *call.sheet.pDlgPage;
    // Taken from the copied page, which stays zeroed when the record has no pDlgPage; the tab name
    // is then empty.
    call.tabName = textOf(call.page.pTabName);
    call.callerName = textOf(call.sheet.pCallerName);
    call.itemName = textOf(call.sheet.pOptItemName);
    call.helpFile = textOf(call.sheet.pHelpFile);
  } else if (function == CPSFUNC_ADD_PROPSHEETPAGEW) {
    call.propPage = *reinterpret_cast<const PROPSHEETPAGEW*>(lParam1);
  }
  // Recorded before the count, so the new page is included: the first gives 0xFF + 1 = 0x100, the
  // second 0x101. Calls that add no page do not use up a handle.
  sheetCalls().push_back(call);
  size_t pages = 0;
  for (const SheetCall& c : sheetCalls()) {
    if (c.function == CPSFUNC_ADD_PCOMPROPSHEETUIW || c.function == CPSFUNC_ADD_PROPSHEETPAGEW) ++pages;
  }
  switch (function) {
    case CPSFUNC_ADD_PCOMPROPSHEETUIW:
    case CPSFUNC_ADD_PROPSHEETPAGEW:
      return static_cast<LONG_PTR>(0xFF + pages);
    default:
      return 1;
  }
}

// A top-level window of the test's own class, standing for a page.
inline HWND makeTopWindow(const char16_t* title) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"SheetsTestPage";
  // The result is not checked. From the second call on, the class already exists and registration
  // fails, but the first registration still serves CreateWindowExW.
  RegisterClassExW(&wc);
  return CreateWindowExW(0, u"SheetsTestPage", title, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

class SheetsTest : public featuretest::FeaturesTest {
 protected:
  void SetUp() override { sheetCalls().clear(); }
  void TearDown() override {
    // The DESTROY call has to come while the plug-in's heap, the window and the base fixture's
    // objects still exist, so everything else is released after it.
    if (param_.pOEMUserData) destroy();
    if (heap_) HeapDestroy(heap_);
    if (window_) DestroyWindow(window_);
    featuretest::FeaturesTest::TearDown();
  }
  void prepare(DWORD flags = DM_USER_DEFAULT) {
    heap_ = HeapCreate(0, 0, 0);
    param_.cbSize = sizeof(param_);
    param_.poemuiobj = core_->session();
    param_.hPrinter = printer_->get();
    param_.pPrinterName = const_cast<LPWSTR>(uitest::kPrinter);
    param_.hOEMHeap = heap_;
    param_.pPublicDM = dm();
    param_.pOEMDM = oem();
    param_.dwFlags = flags;
    info_.cbSize = sizeof(info_);
    info_.hComPropSheet = reinterpret_cast<HANDLE>(0x77);
    info_.pfnComPropSheet = recordingComPropSheet;
    // The plug-in gets the address of param_ itself, so what it stores there, pOEMUserData above
    // all, is visible to the fixture.
    info_.lParamInit = reinterpret_cast<LPARAM>(&param_);
  }
  BOOL init(bool document = true) {
    info_.Reason = PROPSHEETUI_REASON_INIT;
    return document ? documentPropertySheets(&info_, info_.lParamInit, proxy_)
                    : devicePropertySheets(&info_, info_.lParamInit, core_.get());
  }
  BOOL destroy(bool document = true) {
    // Unlike at INIT, the lParam is 0 here. The parameter block can be reached only through
    // info_.lParamInit, which prepare() set.
    info_.Reason = PROPSHEETUI_REASON_DESTROY;
    return document ? documentPropertySheets(&info_, 0, proxy_) : devicePropertySheets(&info_, 0, core_.get());
  }
  SheetContext* context() { return static_cast<SheetContext*>(param_.pOEMUserData); }
  // The pointer leads into the vector of calls. A further recorded call may move the elements, so
  // it should not be kept across one.
  const SheetCall* firstCall(UINT function) const {
    for (const SheetCall& c : sheetCalls()) {
      if (c.function == function) return &c;
    }
    return nullptr;
  }
  // The Advanced page's callback as the common UI calls it.
  LONG callback(WORD reason, POPTITEM current = nullptr, LONG oldSel = 0) {
    CPSUICBPARAM cb{};
    cb.cbSize = sizeof(cb);
    cb.Reason = reason;
    cb.hDlg = window();
    // The callback and its items come from the recorded page addition, so init() must have added
    // such a page before this is called.
    const SheetCall* add = firstCall(CPSFUNC_ADD_PCOMPROPSHEETUIW);
    cb.pOptItem = add ? add->sheet.pOptItem : nullptr;
    cb.cOptItem = add ? add->sheet.cOptItem : 0;
    cb.pCurItem = current;
    cb.OldSel = oldSel;
    cb.UserData = reinterpret_cast<ULONG_PTR>(&param_);
    return add->sheet.pfnCallBack(&cb);
  }
  HWND window() {
    // Made on first use and then kept, so all callbacks of a test see the same hDlg; TearDown()
    // destroys it.
    if (!window_) window_ = makeTopWindow(u"Lumaprint 4150D Printing Preferences");
    return window_;
  }
  Features& sheetFeatures() { return *context()->pFeatures; }
  POPTITEM item(const char* keyword) { return sheetFeatures().findItem(keyword); }

  HANDLE heap_ = nullptr;
  OEMUIPSPARAM param_{};
  PROPSHEETUI_INFO info_{};
  HWND window_ = nullptr;
};

}  // namespace sheettest
