// Control objects on a dialog of the model library, over a feature model with
// its rules: the dialog procedure routes messages to the controls as the
// dialog framework does (by id, else by window) and counts the refreshes that
// the controls' change notices bring.
#pragma once

#include <commctrl.h>
#include <sim/controls.h>
#include <sim/ui.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "features_rules_fixture.h"
#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/sheetcontext.h"
#include "ui/uicntrl.h"
#include "ui/uicontrol.h"

namespace uctest {

class ControlDialogTest : public featuretest::RulesOverFeatures {
 protected:
  // The feature model of the worked cases' printer and the dialog of templateId.
  void open(WORD templateId, const featuretest::PpdVariant& variant = {},
            DWORD capability = featuretest::kStartCapabilities) {
    start("QVTEST.PPD", capability, true, "", variant);
    if (HasFatalFailure()) return;
    InitCommonControls();
    // Room for the page, whose pixels are on this window's surface.
    MoveWindow(owner_, 0, 0, 800, 600, FALSE);
    std::memset(context_, 0, sizeof(context_));
    sheet()->pFeatures = features_.get();
    param_.cbSize = sizeof(param_);
    param_.hPrinter = printer_->get();
    param_.hOEMHeap = GetProcessHeap();
    param_.pOEMUserData = sheet();
    dialog_ = CreateDialogParamW(getModelLibrary(), MAKEINTRESOURCEW(templateId), owner_, routeProc,
                                 reinterpret_cast<LPARAM>(this));
    ASSERT_NE(dialog_, nullptr) << templateId;
    // A user reaches only what is shown.
    ShowWindow(owner_, SW_SHOW);
    ShowWindow(dialog_, SW_SHOW);
    f().setOwnerWindow(dialog_);
    sim::clearMessageBoxes();
  }
  void TearDown() override {
    // The controls go first: pictures give their windows back their own procedures.
    for (UIControl* control : controls_) delete control;
    controls_.clear();
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    RulesOverFeatures::TearDown();
  }
  // Attached as the dialog's add-control operation does; nullptr when refused (and deleted).
  template <class T>
  T* add(T* control) {
    if (!control->attach(&param_)) {
      delete control;
      return nullptr;
    }
    controls_.push_back(control);
    return control;
  }
  // What the framework does for the posted messages: refresh on UIM_REFRESH.
  size_t settle() {
    const int before = refreshes_;
    sim::pump();
    return static_cast<size_t>(refreshes_ - before);
  }
  HWND item(int id) const { return GetDlgItem(dialog_, id); }
  std::u16string text(int id) const {
    WCHAR buffer[1024] = {};
    GetWindowTextW(item(id), buffer, 1024);
    return buffer;
  }
  std::u16string entry(int id) const {
    sim::ControlView view;
    return sim::viewControl(item(id), view) ? view.entry : u"<none>";
  }
  int selection(int id) const { return static_cast<int>(SendMessageW(item(id), CB_GETCURSEL, 0, 0)); }
  std::vector<std::u16string> entries(int id) const {
    std::vector<std::u16string> out;
    const LRESULT count = SendMessageW(item(id), CB_GETCOUNT, 0, 0);
    for (LRESULT l = 0; l < count; ++l) {
      WCHAR buffer[256] = {};
      SendMessageW(item(id), CB_GETLBTEXT, l, reinterpret_cast<LPARAM>(buffer));
      out.emplace_back(buffer);
    }
    return out;
  }
  // Display names of the keyword's options that are not hidden, in option order.
  std::vector<std::u16string> visibleOptions(const char* keyword) {
    FeatureItem accessor;
    accessor.bind(features_.get(), keyword);
    std::vector<std::u16string> out;
    for (LONG l = 0; l < accessor.optionCount(); ++l) {
      if (accessor.optionState(l) != FEATURE_STATE_HIDDEN && accessor.optionName(l) != nullptr) {
        out.emplace_back(accessor.optionName(l));
      }
    }
    return out;
  }
  std::u16string optionName(const char* keyword, const char* option) {
    FeatureItem accessor;
    accessor.bind(features_.get(), keyword);
    LPCWSTR name = accessor.optionName(accessor.optionIndexOf(option));
    return name == nullptr ? u"<none>" : name;
  }
  LONG number(const char* keyword) { return f().getSelection(keyword); }
  DWORD style(int id) const { return static_cast<DWORD>(GetWindowLongW(item(id), GWL_STYLE)); }
  bool shown(int id) const { return (style(id) & WS_VISIBLE) != 0; }
  bool enabled(int id) const { return (style(id) & WS_DISABLED) == 0; }
  SheetContext* sheet() { return reinterpret_cast<SheetContext*>(context_); }

  static INT_PTR CALLBACK routeProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
      return TRUE;
    }
    auto* self = reinterpret_cast<ControlDialogTest*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (self == nullptr) return FALSE;
    DialogMessage msg(message, wParam, lParam, hDlg);
    return self->route(msg);
  }
  INT_PTR route(DialogMessage& msg) {
    switch (msg.message()) {
      case UIM_REFRESH:
        ++refreshes_;
        for (UIControl* control : controls_) control->update();
        return TRUE;
      case WM_COMMAND:
      case WM_HSCROLL:
        if (UIControl* control = find(msg)) control->onCommand(&msg);
        return FALSE;
      case WM_NOTIFY:
        if (UIControl* control = find(msg)) return control->onNotify(&msg);
        return FALSE;
      case WM_DRAWITEM:
        if (UIControl* control = find(msg))
          return control->onDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(msg.lParam()));
        return FALSE;
      case UIM_CONTROLCOMMAND:
        ++controlCommands_;
        if (UIControl* control = find(msg)) return control->onControlCommand(&msg);
        return FALSE;
      default: return FALSE;
    }
  }
  UIControl* find(const DialogMessage& msg) const {
    const UINT id = msg.message() == WM_HSCROLL ? 0 : commandIdOf(&msg);
    const HWND window = controlWindowOf(&msg);
    for (UIControl* control : controls_) {
      if (id != 0 ? control->hasId(id) : (window != nullptr && control->hasWindow(window))) return control;
    }
    return nullptr;
  }

  alignas(SheetContext) unsigned char context_[sizeof(SheetContext)] = {};
  OEMUIPSPARAM param_ = {};
  HWND dialog_ = nullptr;
  std::vector<UIControl*> controls_;
  int refreshes_ = 0;
  int controlCommands_ = 0;
};

}  // namespace uctest
