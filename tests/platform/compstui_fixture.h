// A sheet of the common property-sheet UI for its tests: a caller module with
// the item button's string, a tree of items the test shapes, a callback that
// records every call and answers as the test says, and a sheet function that
// adds the tree page (and, when asked, one page of its own) at INIT.
#pragma once

#include <compstui.h>
#include <gtest/gtest.h>
#include <restable.h>
#include <sim/commctrl.h>
#include <sim/compstui.h>
#include <sim/machine.h>
#include <sim/modules.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/bytebuilder.h"

namespace cpstest {

// Opens one property sheet for each runSheet call and keeps what happened in records the test
// reads. runSheet hooks the test's script to the open sheet and calls CommonPropertySheetUIW,
// which calls sheetFunction; at INIT that adds the tree page described by sheetRecord, and the
// tree's callbacks arrive in treeCallback. The call record, the answers and the hook are statics
// shared by every test in the process, so SetUp empties them. Items, flags and page choices must
// be set before runSheet, because sheetFunction reads them while the sheet is being built.
inline const RESOURCE_ENTRY kCallerStrings[] = {
    STRING_RESOURCE(21407, 0x0409, u"Settings..."),
    STRING_RESOURCE(300, 0x0409, u"Paper Size"),
    STRING_RESOURCE(301, 0x0409, u"Letter"),
};
inline const RESOURCE_TABLE kCallerTable = {sizeof(kCallerStrings) / sizeof(kCallerStrings[0]), kCallerStrings};

// current is compared by address, so two calls are equal only when they name the same element of
// items_, not one that merely looks alike.
struct Call {
  WORD reason;
  const OPTITEM* current;
  LONG oldSel;
  LONG sel;  // the current item's Sel as the callback saw it
  bool operator==(const Call&) const = default;
};

// A static inside an inline function is one object for all test files linked together, so the
// callback and the tests see the same record. Tests also clear it inside their scripts to drop the
// calls made while the sheet opened.
inline std::vector<Call>& calls() {
  static std::vector<Call> all;
  return all;
}
// Answers by callback reason; a reason with no entry is answered with CPSUICB_ACTION_NONE.
inline std::map<WORD, LONG>& answers() {
  static std::map<WORD, LONG> all;
  return all;
}
// Extra work inside the callback, after it is recorded.
inline std::function<void(PCPSUICBPARAM)>& onCall() {
  static std::function<void(PCPSUICBPARAM)> hook;
  return hook;
}

// Records first, so sel is the value before the hook can change it. The answer is looked up after
// the hook, so a hook may still set the answer to its own call. A call without a current item is
// recorded with sel 0.
inline LONG CALLBACK treeCallback(PCPSUICBPARAM p) {
  calls().push_back({p->Reason, p->pCurItem, p->OldSel, p->pCurItem ? p->pCurItem->Sel : 0});
  if (onCall()) onCall()(p);
  auto answer = answers().find(p->Reason);
  return answer == answers().end() ? CPSUICB_ACTION_NONE : answer->second;
}

class CompstuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    answers().clear();
    onCall() = nullptr;
    caller_ = sim::registerProcessModule(sim::Machine::current().driverDir() + u"caller.dll", &kCallerTable, nullptr);
    ASSERT_NE(caller_, nullptr);
    texts_ = {u"Copies", u"One", u"Two", u"Three", u"Hidden", u"Tray", u"Auto", u"Upper", u"Restore", u"Advanced"};
    // Only taken once texts_ is complete: the pointers lead into the strings, and a vector that
    // grows moves them, which would leave short strings' pointers dangling.
    for (auto& t : texts_) names_.push_back(t.data());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"CompstuiOwner";
    RegisterClassExW(&wc);
    owner_ = CreateWindowExW(0, u"CompstuiOwner", u"Application", WS_OVERLAPPED, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
    // Comes last because the items point to the texts in names_.
    buildItems();
  }
  // Runs even when an assertion stops SetUp early, when owner_ may still be null.
  void TearDown() override {
    if (owner_) DestroyWindow(owner_);
  }

  // 0 "Copies" header; 1 "Tray" list (Auto, Upper, Hidden option, warned
  // option); 2 "Paper Size" list by resource ids; 3 "Restore" push button;
  // 4 a hidden item; 5 "Two" under the hidden item; 6 "One", disabled.
  void buildItems() {
    for (auto& p : params_) p.cbSize = sizeof(OPTPARAM);
    params_[0].pData = names_[6];
    params_[1].pData = names_[7];
    // An option's index here is the Sel value that picks it: 0 Auto, 1 Upper, 2 Hidden, 3 Three, 4
    // One.
    params_[2].pData = names_[4];
    params_[2].Flags = OPTPF_HIDE;
    params_[3].pData = names_[3];
    params_[3].Flags = OPTPF_OVERLAY_WARNING_ICON;
    params_[4].pData = names_[1];
    params_[4].Flags = OPTPF_DISABLED;
    // Items 1, 4, 5 and 6 share this type, so a change to it or to params_ reaches all four. The
    // selection is kept in each item's own Sel. The 5 must match the length of params_.
    listType_ = {sizeof(OPTTYPE), TVOT_LISTBOX, 0, 5, 0, params_, 0, {}, {}};
    sizeParams_[0].cbSize = sizeParams_[1].cbSize = sizeof(OPTPARAM);
    // A resource id in place of a pointer: 301 is "Letter" in kCallerStrings, found through the
    // sheet's hInstCaller. The second option uses a real string, so both kinds of name are
    // covered.
    sizeParams_[0].pData = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(301));
    sizeParams_[1].pData = names_[2];
    sizeType_ = {sizeof(OPTTYPE), TVOT_LISTBOX, 0, 2, 0, sizeParams_, 0, {}, {}};
    pushParam_.cbSize = sizeof(OPTPARAM);
    pushParam_.Style = PUSHBUTTON_TYPE_CALLBACK;
    // The push button's option data is the function itself. This and the extension's pfnCallBack
    // both lead to treeCallback, so their calls land in the same record.
    pushParam_.pData = reinterpret_cast<LPWSTR>(treeCallback);
    pushType_ = {sizeof(OPTTYPE), TVOT_PUSHBUTTON, 0, 1, 0, &pushParam_, 0, {}, {}};
    push_.cbSize = sizeof(EXTPUSH);
    push_.pfnCallBack = reinterpret_cast<FARPROC>(treeCallback);
    check_.cbSize = sizeof(EXTCHKBOX);
    check_.pTitle = names_[0];
    items_.assign(7, OPTITEM{});
    for (auto& item : items_) item.cbSize = sizeof(OPTITEM);
    // Level makes the tree: a level 1 item belongs to the nearest level 0 item before it, so 1 to
    // 3 lie under "Copies" and 5 under the hidden item 4.
    items_[0] = item(0, names_[0], nullptr, 0);
    items_[0].pExtChkBox = &check_;
    // pExtPush and pExtChkBox share storage in OPTITEM; OPTIF_EXT_IS_EXTPUSH says that the pointer
    // is a push button's. Item 0 lacks the flag, so its pointer is read as a check box.
    items_[1] = item(1, names_[5], &listType_, OPTIF_CALLBACK | OPTIF_EXT_IS_EXTPUSH);
    items_[1].pExtPush = &push_;
    items_[2] = item(1, reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(300)), &sizeType_, 0);
    items_[3] = item(1, names_[8], &pushType_, OPTIF_CALLBACK);
    items_[4] = item(0, names_[4], &listType_, OPTIF_CALLBACK | OPTIF_HIDE);
    items_[5] = item(1, names_[2], &listType_, OPTIF_CALLBACK);
    items_[6] = item(0, names_[1], &listType_, OPTIF_CALLBACK | OPTIF_DISABLED);
  }
  // Starts from zeros, so Sel is 0 and each list begins at its first option.
  OPTITEM item(BYTE level, LPWSTR name, POPTTYPE type, DWORD flags) {
    OPTITEM i{};
    i.cbSize = sizeof(OPTITEM);
    i.Level = level;
    i.pName = name;
    i.pOptType = type;
    i.Flags = flags;
    return i;
  }
  // The record is returned by value but points to page_ and items_, which are members so that they
  // outlive it. items_ must not be resized while a sheet is open, as that could move the array.
  // names_[9], "Advanced", becomes the tab's title.
  COMPROPSHEETUI sheetRecord(WORD flags = CPSUIF_UPDATE_PERMISSION | CPSUIF_ABOUT_CALLBACK) {
    page_ = {sizeof(DLGPAGE), 0, nullptr, names_[9], 0, {DP_STD_TREEVIEWPAGE}};
    COMPROPSHEETUI sheet{};
    sheet.cbSize = sizeof(sheet);
    sheet.Flags = flags;
    sheet.hInstCaller = caller_;
    sheet.UserData = 0x55;
    sheet.pfnCallBack = treeCallback;
    sheet.pOptItem = items_.data();
    sheet.cOptItem = static_cast<WORD>(items_.size());
    sheet.pDlgPage = &page_;
    sheet.cDlgPage = 1;
    return sheet;
  }

  // Runs a sheet with the tree page (and one page of the test's own when
  // ownPage); script acts on the open sheet with the tree page shown.
  LONG runSheet(std::function<void(HWND frame, HWND tree)> script, WORD flags = CPSUIF_UPDATE_PERMISSION |
                                                                                   CPSUIF_ABOUT_CALLBACK) {
    // sheetFunction is static and gets only the info and lParam, so the flags and the fixture
    // reach it through these members.
    sheetFlags_ = flags;
    s_self = this;
    sim::onPropertySheet([script](HWND frame) {
      auto pages = sim::compstui::treePages();
      // Null when the sheet opens on another page and the tree page has not been created yet.
      HWND tree = pages.empty() ? nullptr : pages.front();
      script(frame, tree);
    });
    DWORD result = 0;
    const LONG answer = CommonPropertySheetUIW(owner_, sheetFunction, 0x1234, &result);
    sheetResult_ = result;
    return answer;
  }
  // Logs every reason before acting on it, so reasons_ shows the whole order from INIT to DESTROY.
  // INIT answers 0 when the tree page could not be added.
  static LONG CALLBACK sheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam) {
    CompstuiTest* self = s_self;
    self->reasons_.push_back(info->Reason);
    switch (info->Reason) {
      case PROPSHEETUI_REASON_INIT: {
        self->lParams_.push_back(lParam);
        COMPROPSHEETUI sheet = self->sheetRecord(self->sheetFlags_);
        LONG pages = 0;
        self->treeHandle_ = reinterpret_cast<HANDLE>(info->pfnComPropSheet(
            info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&sheet),
            reinterpret_cast<LPARAM>(&pages)));
        // Kept so that scripts can call the sheet functions themselves while the sheet is open.
        self->group_ = info->hComPropSheet;
        self->pfn_ = info->pfnComPropSheet;
        // Added after the tree page, which gives the tree index 0 and this page index 1.
        if (self->ownPage_) self->addOwnPage(info);
        return self->treeHandle_ != nullptr;
      }
      case PROPSHEETUI_REASON_SET_RESULT:
        // Copying the result into info is what carries it up to the caller of
        // CommonPropertySheetUIW.
        info->Result = reinterpret_cast<PSETRESULT_INFO>(lParam)->Result;
        self->setResults_.push_back(*reinterpret_cast<PSETRESULT_INFO>(lParam));
        return 1;
      default:
        return 1;
    }
  }
  void addOwnPage(PPROPSHEETUI_INFO info) {
    fixture::ByteBuilder b;
    // An extended dialog template written by hand: no controls, 200 by 120 dialog units, no menu,
    // the default class and the title "Own".
    b.u16(1).u16(0xFFFF).u32(0).u32(0).u32(WS_CHILD | DS_CONTROL | WS_CAPTION).u16(0);
    b.i16(0).i16(0).i16(200).i16(120).u16(0).u16(0).text(u"Own");
    // Held in a member because the page keeps only a pointer and the dialog may be created long
    // after this method returns.
    ownTemplate_ = b.take();
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_DLGINDIRECT;
    page.pResource = ownTemplate_.data();
    page.pfnDlgProc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
    ownHandle_ = reinterpret_cast<HANDLE>(
        info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0));
    if (startOwn_) info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, (LPARAM)ownHandle_, 0);
  }
  // Each entry repeats the reason asked for, so the result serves as a count: callers read its
  // size or whether it is empty.
  std::vector<WORD> reasonsOf(WORD reason) const {
    std::vector<WORD> out;
    for (const Call& c : calls()) {
      if (c.reason == reason) out.push_back(c.reason);
    }
    return out;
  }

  inline static CompstuiTest* s_self = nullptr;
  // Declared first, so it is built before the other members and destroyed after them.
  FreshMachine machine_;
  HMODULE caller_ = nullptr;
  HWND owner_ = nullptr;
  std::vector<std::u16string> texts_;
  std::vector<LPWSTR> names_;
  OPTPARAM params_[5]{};
  OPTPARAM sizeParams_[2]{};
  OPTPARAM pushParam_{};
  OPTTYPE listType_{}, sizeType_{}, pushType_{};
  EXTPUSH push_{};
  EXTCHKBOX check_{};
  DLGPAGE page_{};
  std::vector<OPTITEM> items_;
  WORD sheetFlags_ = 0;
  // startOwn_ has an effect only together with ownPage_, since addOwnPage is what reads it.
  bool ownPage_ = false;
  bool startOwn_ = false;
  std::vector<BYTE> ownTemplate_;
  HANDLE treeHandle_ = nullptr, ownHandle_ = nullptr, group_ = nullptr;
  PFNCOMPROPSHEET pfn_ = nullptr;
  std::vector<WORD> reasons_;
  std::vector<LPARAM> lParams_;
  std::vector<SETRESULT_INFO> setResults_;
  DWORD sheetResult_ = 0;
};

}  // namespace cpstest
