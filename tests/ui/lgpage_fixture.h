// A document page or sub-dialog object of the plug-in on its template of the
// model library, over the feature model with its rules: the page is made by
// the page dialog procedure as a property sheet would make it, then shown.
#pragma once

#include <prsht.h>

#include "uicontrol_fixture.h"
#include "ui/dialogbase.h"
#include "ui/documentpage.h"
#include "ui/uicontrol.h"

namespace lgtest {

class PageTest : public uctest::ControlDialogTest {
 protected:
  // The feature model and the page on its template; the page is activated,
  // then takes the settings with a refresh.
  template <class Page>
  void openPage(WORD templateId, DWORD helpId, const featuretest::PpdVariant& variant = {},
                const std::vector<std::pair<std::string, std::string>>& settings = {},
                const std::vector<std::pair<std::string, std::string>>& beforeInit = {}) {
    open(templateId, variant);
    if (HasFatalFailure()) return;
    DestroyWindow(dialog_);
    sheet()->bUpdatePermission = TRUE;
    if (!beforeInit.empty()) given(beforeInit);
    Page* page = new Page(&param_, helpId);
    page_ = page;
    PROPSHEETPAGEW psp = {};
    psp.dwSize = sizeof(psp);
    psp.lParam = reinterpret_cast<LPARAM>(page);
    dialog_ = CreateDialogParamW(getModelLibrary(), MAKEINTRESOURCEW(templateId), owner_, pageDialogProc,
                                 reinterpret_cast<LPARAM>(&psp));
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
    NMHDR header = {dialog_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(dialog_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    settle();
    if (!settings.empty()) given(settings);
    refresh();
  }
  // The change notices posted to the page, each handled; then the rest.
  size_t notices() {
    size_t count = 0;
    MSG msg = {};
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) {
      ++count;
      DispatchMessageW(&msg);
    }
    settle();
    return count;
  }
  // What a change notice brings: every control updates.
  void refresh() {
    SendMessageW(dialog_, UIM_REFRESH, 0, 0);
    settle();
  }
  void TearDown() override {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    dialog_ = nullptr;
    delete page_;
    page_ = nullptr;
    ControlDialogTest::TearDown();
  }
  // The page's control of the keyword; nullptr when it has none.
  UIControl* control(const char* keyword) const {
    for (WORD w = 0; page_ != nullptr && w < page_->controlCount(); ++w) {
      if (std::strcmp(page_->control(w)->keyword(), keyword) == 0) return page_->control(w);
    }
    return nullptr;
  }
  bool checked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

  DialogBase* page_ = nullptr;
};

}  // namespace lgtest
