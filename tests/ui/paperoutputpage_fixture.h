// The Paper/Output page of the model library's templates over a feature model
// of the test description, shown in the platform's sheet frame and driven as a
// user drives it.
#pragma once

#include <prsht.h>
#include <sim/commctrl.h>
#include <sim/controls.h>
#include <sim/ui.h>

#include <functional>
#include <string>
#include <vector>

#include "common/coremain.h"
#include "features_fixture.h"
#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/paperoutputpage.h"
#include "ui/sheetcontext.h"
#include "ui/uibitmap.h"

namespace potest {

// The newer page's capability, which also keeps the job-type list from opening dialogs.
constexpr DWORD kNewerPage = 0x00200000;
constexpr DWORD kOlderCapabilities = featuretest::kAllCapabilities & ~kNewerPage;

class PaperOutputTest : public featuretest::FeaturesTest {
 protected:
  void open(DWORD capability, bool hardDisk = true, const featuretest::PpdVariant& variant = {},
            const std::string& preConfig = "", const char* file = "QVTEST.PPD") {
    install(variant, capability, file, preConfig);
    const std::string records = featuretest::featureRecords({{"TVHardDisk", hardDisk ? "True" : "False"}});
    printer_->setData(u"FeatureKeyword", REG_BINARY, records.data(), static_cast<DWORD>(records.size()));
    printer_->setDword(u"FeatureKeywordSize", static_cast<DWORD>(records.size()));
    setCore("QVOutputOptions", "Finisher2Holes");
    build();
    sheet_.bUpdatePermission = TRUE;
    sheet_.pFeatures = &f();
    sheet_.bXPOrLater = TRUE;
    sheet_.hModelLibrary = getModelLibrary();
    sheet_.pHelper = proxy_;
    owner_.cbSize = sizeof(owner_);
    owner_.pOEMUserData = &sheet_;
    owner_.dwFlags = DM_USER_DEFAULT;
    owner_.hPrinter = printer_->get();
    owner_.poemuiobj = core_->session();
    owner_.pOEMDM = oem();
    application_ = CreateWindowExW(0, u"Static", u"An application", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
  }

  // An option of the core driver's, the keyword in the plug-ins' words.
  void setCore(const std::string& keyword, const std::string& value) {
    const std::string pair = word(keyword) + '\0' + value + '\0' + '\0';
    DWORD result = 0;
    ASSERT_TRUE(SUCCEEDED(core_->SetOptions(core_->session(), SETOPTIONS_FLAG_KEEP_CONFLICT, pair.data(),
                                            static_cast<DWORD>(pair.size()), &result)));
  }

  // The page of the template in a sheet; the script acts on it, and the sheet
  // is cancelled after it when still open.
  void run(WORD templateId, std::function<void(PaperOutputPage& page, HWND hPage, HWND sheet)> script) {
    PaperOutputPage page(&owner_);
    PROPSHEETPAGEW psp{};
    psp.dwSize = sizeof(psp);
    psp.hInstance = getModelLibrary();
    psp.pszTemplate = MAKEINTRESOURCEW(templateId);
    psp.pfnDlgProc = pageDialogProc;
    psp.lParam = reinterpret_cast<LPARAM>(&page);
    sim::onPropertySheet([&](HWND sheet) {
      sim::SheetInfo info;
      ASSERT_TRUE(sim::sheetInfo(sheet, info));
      ASSERT_FALSE(info.pages.empty());
      sim::pump();
      openingBoxes_ = boxTexts();
      sim::clearMessageBoxes();
      script(page, info.pages[0].window, sheet);
      if (sim::sheetInfo(sheet, info) && info.open) sim::pressCancel(sheet);
    });
    PROPSHEETHEADERW psh{};
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_PROPSHEETPAGE;
    psh.nPages = 1;
    psh.ppsp = &psp;
    psh.pszCaption = u"Printing Preferences";
    psh.hwndParent = application_;
    PropertySheetW(&psh);
  }

  static UIBitmap* picture(PaperOutputPage& page, HWND hPage, int id) {
    return static_cast<UIBitmap*>(page.findControlByWindow(GetDlgItem(hPage, id)));
  }
  static std::u16string entry(HWND combo, LRESULT index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return u"";
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  // The entry a combo box shows.
  static std::u16string shown(HWND hPage, int id) {
    HWND combo = GetDlgItem(hPage, id);
    return entry(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0));
  }
  // The display name of an option of the model.
  std::u16string nameOf(const char* keyword, const char* option) {
    FeatureItem item;
    item.bind(&f(), keyword);
    LPCWSTR name = item.optionName(item.optionIndexOf(option));
    return name ? name : u"";
  }
  // The combo box's entry that shows an option; -1 when none does.
  int entryOf(HWND hPage, int id, const char* keyword, const char* option) {
    const std::u16string name = nameOf(keyword, option);
    HWND combo = GetDlgItem(hPage, id);
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      if (entry(combo, i) == name) return static_cast<int>(i);
    }
    return -1;
  }
  static std::vector<WORD> opened() {
    std::vector<WORD> out;
    for (const sim::DialogEvent& e : sim::dialogEvents()) {
      if (e.open) out.push_back(e.templateId);
    }
    return out;
  }
  static std::vector<std::u16string> boxTexts() {
    std::vector<std::u16string> out;
    for (const sim::MessageBoxRecord& box : sim::messageBoxes()) out.push_back(box.text);
    return out;
  }
  std::u16string modelString(UINT id) {
    WCHAR text[1024] = {};
    LoadStringW(getModelLibrary(), id, text, 1024);
    return text;
  }
  std::string option(const char* keyword) {
    LPCSTR value = f().getOptionKeyword(keyword);
    return value ? value : "<none>";
  }

  HWND application_ = nullptr;
  std::vector<std::u16string> openingBoxes_;  // shown while the page opened
  SheetContext sheet_{};
  OEMUIPSPARAM owner_{};
};

}  // namespace potest
