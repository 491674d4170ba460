// Pages and sub-dialogs of the framework over recording controls, on a
// sheet record of their own (features, permission, help file and the
// sheet's function set by the case), shown in the platform's sheet frame.
#pragma once

#include <commctrl.h>
#include <gtest/gtest.h>
#include <sim/commctrl.h>
#include <sim/ui.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control_double.h"
#include "dialog_template.h"
#include "fresh_machine.h"
#include "ui/documentpage.h"
#include "ui/sheetcontext.h"
#include "ui/subdialog.h"

namespace fwtest {

// The controls a page or sub-dialog makes: {id, label id, flags, help id}.
struct ControlSpec {
  DWORD id;
  DWORD labelId = 0;
  DWORD flags = 0;
  DWORD helpId = 0;
  LPCSTR keyword = "$FeatureNone";
};

template <class Base>
class TestDialog : public Base {
 public:
  TestDialog(POEMUIPSPARAM owner, DWORD helpContext, ControlLog& log, std::vector<ControlSpec> specs)
      : Base(owner, helpContext), log_(log), specs_(std::move(specs)) {}
  BOOL createControls() override {
    ++created;
    for (const ControlSpec& s : specs_) {
      auto* control = new RecordingControl(log_, s.id, this->window(), s.labelId, s.flags, s.helpId, s.keyword);
      if (configure) configure(*control);
      this->addControl(control);
    }
    return TRUE;
  }
  void usePageHelp(const HelpPair* table) { this->setPageHelp(table); }
  RecordingControl* at(WORD index) const { return static_cast<RecordingControl*>(this->control(index)); }

  int created = 0;
  std::function<void(RecordingControl&)> configure;

 private:
  ControlLog& log_;
  std::vector<ControlSpec> specs_;
};

using TestPage = TestDialog<DocumentPage>;
using TestSubDialog = TestDialog<SubDialog>;

struct SheetCall {
  UINT function;
  LPARAM lParam1;
  LPARAM lParam2;
};

class FrameworkTest : public testing::Test {
 protected:
  FrameworkTest() {
    sheet_.bUpdatePermission = TRUE;
    sheet_.hComPropSheet = reinterpret_cast<HANDLE>(0x5150);
    sheet_.hFirstPage = reinterpret_cast<HANDLE>(0xADAD);
    sheet_.pfnComPropSheet = &FrameworkTest::recordSheetCall;
    std::u16string help = u"C:\\drivers\\kalpdrvj.hlp";
    std::copy(help.begin(), help.end(), sheet_.szHelpFile);
    owner_.cbSize = sizeof(owner_);
    owner_.pOEMUserData = &sheet_;
    calls().clear();
  }

  static std::vector<SheetCall>& calls() {
    static std::vector<SheetCall> recorded;
    return recorded;
  }
  static LONG_PTR CALLBACK recordSheetCall(HANDLE, UINT function, LPARAM lParam1, LPARAM lParam2) {
    calls().push_back({function, lParam1, lParam2});
    return 1;
  }

  std::unique_ptr<TestPage> page(std::vector<ControlSpec> specs, DWORD helpContext = 11200) {
    return std::make_unique<TestPage>(&owner_, helpContext, log_, std::move(specs));
  }

  // A page record over a template of its own; kept alive for the sheet.
  PROPSHEETPAGEW record(TestPage& object, DialogTemplateBuilder& builder, const char16_t* title) {
    PROPSHEETPAGEW psp{};
    psp.dwSize = sizeof(psp);
    psp.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    psp.pResource = builder.build().data();
    psp.pszTitle = title;
    psp.pfnDlgProc = pageDialogProc;
    psp.lParam = reinterpret_cast<LPARAM>(&object);
    return psp;
  }

  // Runs a sheet of the pages with the script; PropertySheetW's answer.
  INT_PTR runSheet(std::vector<PROPSHEETPAGEW> pages, std::function<void(HWND)> script) {
    sim::onPropertySheet(std::move(script));
    PROPSHEETHEADERW psh{};
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_PROPSHEETPAGE;
    psh.nPages = static_cast<UINT>(pages.size());
    psh.ppsp = pages.data();
    psh.pszCaption = u"Sheet";
    return PropertySheetW(&psh);
  }

  // A page window with the object attached, outside any sheet.
  void attach(TestPage& object, DialogTemplateBuilder& t) {
    PROPSHEETPAGEW psp = record(object, t, u"One");
    window_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(psp.pResource), nullptr,
                                         pageDialogProc, reinterpret_cast<LPARAM>(&psp));
    ASSERT_NE(window_, nullptr);
  }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : log_.calls) n += c == call;
    return n;
  }

  FreshMachine machine_;
  bool items_ = registerItemClass();
  HWND window_ = nullptr;
  SheetContext sheet_{};
  OEMUIPSPARAM owner_{};
  ControlLog log_;
};

}  // namespace fwtest
