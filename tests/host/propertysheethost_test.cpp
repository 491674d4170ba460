// The core driver opening the printing preferences and the printer
// properties through the common property-sheet UI: its own trees beside the
// plug-in's part, committed on OK and discarded on Cancel.
#include <compstui.h>
#include <gtest/gtest.h>
#include <sim/commctrl.h>
#include <sim/compstui.h>

#include "host/coreui/featurekeyword.h"
#include "host/coreui/propertysheethost.h"
#include "printer_fixture.h"

namespace printer_test {
namespace {

using host::coreui::runPropertySheets;
using host::coreui::SheetKind;
using host::coreui::SheetRequest;

// The plug-in's items carry their keyword behind the item's user data's size.
struct PluginItemData {
  DWORD dwSize;
  LPSTR pszKeyword;
};


class PropertySheetHostTest : public OpenedPrinterTest {
 protected:
  std::vector<BYTE> storedDevmode() {
    DWORD needed = 0;
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    EXPECT_TRUE(GetPrinterW(printer_, 2, info.data(), needed, &needed));
    const DEVMODEW* dm = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    if (!dm) return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(dm);
    return std::vector<BYTE>(bytes, bytes + dm->dmSize + dm->dmDriverExtra);
  }
  std::string stickyOption(const std::string& feature) {
    std::string problem;
    auto records = host::coreui::readFeatureKeywords(printer_, problem);
    if (!records) return "damaged: " + problem;
    for (const auto& [f, o] : *records) {
      if (f == feature) return o;
    }
    return "";
  }
  // "#N" of an option other than the item's current one.
  static std::string otherOption(HWND page, const std::string& keyword) {
    for (OPTITEM* item : sim::compstui::treeItems(page)) {
      const auto* data = reinterpret_cast<const USERDATA*>(item->UserData);
      if (!data) continue;
      // The core's record, or the plug-in's {size, keyword}.
      const char* name = data->dwSize == sizeof(USERDATA)
                             ? data->pKeyWordName
                             : reinterpret_cast<const PluginItemData*>(item->UserData)->pszKeyword;
      if (name && keyword == name) return item->Sel == 1 ? "#0" : "#1";
    }
    return "#1";
  }
  // The first tree page of the open sheet.
  static HWND treePage(HWND frame) {
    sim::SheetInfo info;
    EXPECT_TRUE(sim::sheetInfo(frame, info));
    for (size_t i = 0; i < info.pages.size(); ++i) {
      sim::selectPage(frame, static_cast<int>(i));
      auto pages = sim::compstui::treePages();
      if (!pages.empty()) return pages.front();
    }
    return nullptr;
  }
};

TEST_F(PropertySheetHostTest, PrinterPropertiesShowTheCoresTreeWithTheFormTrayTableHidden) {
  std::vector<std::u16string> captions;
  bool hiddenTable = false;
  SheetRequest request{.kind = SheetKind::Printer, .script = [&](HWND frame) {
                         sim::SheetInfo info;
                         ASSERT_TRUE(sim::sheetInfo(frame, info));
                         captions.push_back(info.caption);
                         HWND page = treePage(frame);
                         ASSERT_NE(page, nullptr);
                         for (OPTITEM* item : sim::compstui::treeItems(page)) {
                           if (reinterpret_cast<ULONG_PTR>(item->pName) == 64798) {
                             hiddenTable = (item->Flags & OPTIF_HIDE) != 0;
                           }
                         }
                         sim::pressCancel(frame);
                       }};
  std::string error;
  auto outcome = runPropertySheets(kPrinter, request, error);
  ASSERT_TRUE(outcome) << error;
  EXPECT_EQ(outcome->result, CPSUI_CANCEL);
  EXPECT_FALSE(outcome->stored);
  EXPECT_EQ(captions, (std::vector<std::u16string>{std::u16string(kPrinter) + u" Properties"}));
  EXPECT_TRUE(hiddenTable);
}

TEST_F(PropertySheetHostTest, AnInstallableOptionChangedInThePrinterTreeIsStoredOnOkOnly) {
  const std::string before = stickyOption("TVHardDisk");
  const std::string changed = before == "True" ? "False" : "True";
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SheetRequest request{.kind = SheetKind::Printer, .script = [&](HWND frame) {
                           HWND page = treePage(frame);
                           ASSERT_NE(page, nullptr);
                           auto action = sim::compstui::selectOption(page, "TVHardDisk", changed == "True" ? "#0" : "#1");
                           EXPECT_TRUE(action.done) << action.refusal;
                           ok ? sim::pressOk(frame) : sim::pressCancel(frame);
                         }};
    std::string error;
    auto outcome = runPropertySheets(kPrinter, request, error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_EQ(outcome->stored, ok);
    EXPECT_EQ(stickyOption("TVHardDisk"), ok ? changed : before);
  }
}

TEST_F(PropertySheetHostTest, TheDocumentTreesChoiceIsStoredInTheDefaultDevmodeOnOkOnly) {
  const std::vector<BYTE> before = storedDevmode();
  ASSERT_FALSE(before.empty());
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SheetRequest request{.kind = SheetKind::Document, .script = [&](HWND frame) {
                           HWND page = treePage(frame);
                           ASSERT_NE(page, nullptr);
                           auto action = sim::compstui::selectOption(page, "MediaType", otherOption(page, "MediaType"));
                           EXPECT_TRUE(action.done) << action.refusal;
                           ok ? sim::pressOk(frame) : sim::pressCancel(frame);
                         },
                         .documentTree = true};
    std::string error;
    auto outcome = runPropertySheets(kPrinter, request, error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_EQ(outcome->stored, ok);
    if (ok) {
      EXPECT_NE(storedDevmode(), before);
      EXPECT_EQ(storedDevmode(), outcome->devmode);
    } else {
      EXPECT_EQ(storedDevmode(), before);
    }
  }
}

}  // namespace
}  // namespace printer_test

namespace printer_test {
namespace {

void addPluginItemReader() {
  static const bool added = [] {
    sim::compstui::addItemReaders(
        [](const OPTITEM& item) -> std::string {
          const auto* data = reinterpret_cast<const PluginItemData*>(item.UserData);
          if (!data || data->dwSize == sizeof(USERDATA) || !data->pszKeyword) return {};
          return data->pszKeyword;
        },
        nullptr);
    return true;
  }();
  (void)added;
}

using PrintingPreferencesTest = PropertySheetHostTest;

TEST_F(PrintingPreferencesTest, TheAdvancedTreesChangeIsStoredOnOkAndNothingOnCancel) {
  addPluginItemReader();
  const std::vector<BYTE> before = storedDevmode();
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    bool subclassed = false;
    SheetRequest request{.kind = SheetKind::Document, .script = [&](HWND frame) {
                           HWND page = treePage(frame);
                           ASSERT_NE(page, nullptr);
                           // The plug-in took the common UI's item button at the page's activation.
                           HWND button = FindWindowExW(page, nullptr, u"Button", nullptr);
                           subclassed = button && GetPropW(button, u"QvpsOldProc") != nullptr;
                           auto action = sim::compstui::selectOption(page, "#TTOption", otherOption(page, "#TTOption"));
                           EXPECT_TRUE(action.done) << action.refusal;
                           EXPECT_EQ(action.answer, CPSUICB_ACTION_OPTIF_CHANGED);
                           ok ? sim::pressOk(frame) : sim::pressCancel(frame);
                         }};
    std::string error;
    auto outcome = runPropertySheets(kPrinter, request, error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_TRUE(subclassed);
    EXPECT_EQ(outcome->stored, ok);
    if (ok) {
      EXPECT_EQ(outcome->sheetResult, static_cast<DWORD>(CPSUI_OK));
      EXPECT_NE(storedDevmode(), before);
    } else {
      EXPECT_EQ(storedDevmode(), before);
    }
  }
}

}  // namespace
}  // namespace printer_test
