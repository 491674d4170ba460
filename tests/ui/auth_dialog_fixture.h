// The authentication dialogs over the model library's templates and a
// printer's values, run modally with a script as a user would.
#pragma once

#include <sim/controls.h>
#include <sim/ui.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/coremain.h"
#include "tests/ui/features_fixture.h"
#include "tests/ui/sd_dialog_fixture.h"
#include "ui/authdialogstate.h"

namespace authtest {

using sdtest::checked;
using sdtest::enabled;
using sdtest::itemText;
using sdtest::modelText;
using sdtest::visible;

// Prepares an AuthDialogState for tests of the authentication dialogs and offers helpers that
// type, press and read controls as a user would. A test calls start first: it installs the printer
// with the chosen capabilities, opens a PDValue on it and points the state at that and at the
// shared rules. The input helpers then work on an open dialog and pump messages, so that pending
// ones are handled before the next step.
constexpr int kOk = 10000, kCancel = 10001;

// The rules the dialogs' callers build.
inline TextRule g_rules[] = {
    {10206, 0x4000F, nullptr, 1, 32}, {10303, 0x4000F, nullptr, 1, 32}, {10208, 0x3, nullptr, 4, 12},
    {10210, 0x40003, nullptr, 0, 32}, {10214, 0x4000F, nullptr, 0, 24}, {10213, 0x1, nullptr, 0, 12},
    {0, 0, nullptr, 0, 0},
};

// The field must have room for the text and its terminator, as no size is passed.
inline void put(WCHAR* field, const std::u16string& text) { std::copy(text.begin(), text.end() + 1, field); }

inline std::u16string ruleWords(UINT id) {
  const std::u16string text = modelText(id);
  // Keeps the words before the first placeholder; with no '%', find returns npos and the whole
  // text is kept.
  return text.substr(0, text.find(u'%'));
}

class AuthDialogTest : public featuretest::FeaturesTest {
 protected:
  void start(DWORD capability = featuretest::kAllCapabilities) {
    install({}, capability);
    values_ = std::make_unique<PDValue>(printer_->get());
    // Cleared before the fields are set, so whatever start does not fill is zero.
    std::memset(&state_, 0, sizeof(state_));
    state_.hModule = getModelLibrary();
    state_.pValues = values_.get();
    state_.pRules = g_rules;
    put(state_.szHelpFile, u"C:\\drivers\\kalpdrvj.hlp");
    put(state_.szLoginName, u"loginuser");
    sim::clearMessageBoxes();
  }
  void TearDown() override {
    // The PDValue was built on the printer's handle, so it goes before the base class tears down.
    values_.reset();
    featuretest::FeaturesTest::TearDown();
  }
  static void typeInto(HWND hDlg, int id, const std::u16string& text) {
    sim::type(GetDlgItem(hDlg, id), text);
    sim::pump();
  }
  static void replaceText(HWND hDlg, int id, const std::u16string& text) {
    // With the old text selected, typing replaces it instead of adding to it.
    sim::selectAll(GetDlgItem(hDlg, id));
    typeInto(hDlg, id, text);
  }
  static void press(HWND hDlg, int id) {
    sim::click(GetDlgItem(hDlg, id));
    sim::pump();
  }
  static sim::ControlView view(HWND hDlg, int id) {
    sim::ControlView out;
    sim::viewControl(GetDlgItem(hDlg, id), out);
    return out;
  }
  std::vector<std::u16string> boxes() const {
    std::vector<std::u16string> out;
    for (const sim::MessageBoxRecord& box : sim::messageBoxes()) out.push_back(box.text);
    return out;
  }
  bool logHas(const std::u16string& text) const {
    // Narrows each character to a char, so it finds ASCII text only.
    return logText().find(std::string(text.begin(), text.end())) != std::string::npos;
  }

  std::unique_ptr<PDValue> values_;
  AuthDialogState state_{};
};

}  // namespace authtest
