// The sub-dialogs of the Paper/Output page over a real feature model and the
// model library's templates, run modally with a script as a user would.
#pragma once

#include <sim/controls.h>
#include <sim/ui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/coremain.h"
#include "tests/ui/features_fixture.h"
#include "ui/sheetcontext.h"
#include "ui/subdialog.h"

namespace sdtest {

// A string of the model library with each "%S" and "%s" replaced in turn.
inline std::u16string modelText(UINT id, std::vector<std::u16string> args = {}) {
  WCHAR text[1024] = {};
  LoadStringW(getModelLibrary(), id, text, 1024);
  std::u16string out(text);
  size_t at = 0;
  for (const std::u16string& arg : args) {
    at = out.find(u"%", at);
    while (at != std::u16string::npos && out.compare(at, 2, u"%S") != 0 && out.compare(at, 2, u"%s") != 0) {
      at = out.find(u"%", at + 1);
    }
    if (at == std::u16string::npos) break;
    out.replace(at, 2, arg);
    at += arg.size();
  }
  return out;
}

inline std::u16string textOf(HWND hWnd) {
  WCHAR text[256] = {};
  GetWindowTextW(hWnd, text, 256);
  return text;
}

inline std::u16string itemText(HWND hDlg, int id) { return textOf(GetDlgItem(hDlg, id)); }
inline bool enabled(HWND hDlg, int id) { return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE; }
inline bool visible(HWND hDlg, int id) { return IsWindowVisible(GetDlgItem(hDlg, id)) != FALSE; }
inline bool checked(HWND hDlg, int id) { return IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

// The entries a combo box lists.
inline std::vector<std::u16string> entries(HWND hDlg, int id) {
  std::vector<std::u16string> out;
  const LRESULT count = SendDlgItemMessageW(hDlg, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendDlgItemMessageW(hDlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

template <class Base>
class DialogOn : public Base {
 protected:
  // The sheet's record over the fixture's features.
  void attachSheet() {
    sheet_.bUpdatePermission = TRUE;
    sheet_.pFeatures = &this->f();
    sheet_.hModelLibrary = getModelLibrary();
    const std::u16string help = u"C:\\drivers\\kalpdrvj.hlp";
    std::copy(help.begin(), help.end(), sheet_.szHelpFile);
    owner_.cbSize = sizeof(owner_);
    owner_.hPrinter = this->printer_->get();
    owner_.pOEMUserData = &sheet_;
    sim::clearMessageBoxes();
  }
  // The dialog from the model library's template, run with the script.
  INT_PTR run(SubDialog& dialog, WORD templateId, sim::DialogScript script) {
    sim::scriptDialog(templateId, std::move(script));
    return DialogBoxParamW(getModelLibrary(), MAKEINTRESOURCEW(templateId), nullptr, subDialogProc,
                           reinterpret_cast<LPARAM>(&dialog));
  }
  // The help id F1 on each control shows.
  static std::vector<DWORD> helpIdsOf(HWND hDlg, const std::vector<int>& ids) {
    std::vector<DWORD> out;
    for (int id : ids) {
      sim::clearHelpCalls();
      sim::help(GetDlgItem(hDlg, id));
      const std::vector<sim::HelpCall> calls = sim::helpCalls();
      out.push_back(calls.empty() ? 0 : calls.back().helpId);
    }
    return out;
  }
  std::vector<std::u16string> messageTexts() const {
    std::vector<std::u16string> out;
    for (const sim::MessageBoxRecord& box : sim::messageBoxes()) out.push_back(box.text);
    return out;
  }

  SheetContext sheet_{};
  OEMUIPSPARAM owner_{};
};

}  // namespace sdtest
