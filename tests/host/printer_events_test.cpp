// The spooler's side with the real plug-in: loading it over the core's helper,
// PRINTER_EVENT_INITIALIZE at installation, UpgradePrinter after a driver
// upgrade and PRINTER_EVENT_DELETE before removal, seen in the printer data,
// the printer's attributes and the per-user store.
#include <prcomoem.h>

#include <cstring>
#include <vector>

#include "printer_fixture.h"

namespace printer_test {
namespace {

std::u16string textOf(const sim::PrinterDataValue& value) {
  std::u16string text(value.data.size() / 2, u'\0');
  std::memcpy(text.data(), value.data.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

DWORD attributesOf(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  EXPECT_TRUE(GetPrinterW(printer, 2, info.data(), needed, &needed));
  return reinterpret_cast<PRINTER_INFO_2W*>(info.data())->Attributes;
}

void setAttributes(HANDLE printer, DWORD attributes) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, info.data(), needed, &needed));
  reinterpret_cast<PRINTER_INFO_2W*>(info.data())->Attributes = attributes;
  ASSERT_TRUE(SetPrinterW(printer, 2, info.data(), 0));
}

bool userKeyExists(const std::u16string& id) {
  HKEY key = nullptr;
  const std::u16string path = kPerUserKey + id;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

using PrinterEvents = PrinterTest;

TEST_F(PrinterEvents, LoadingThePlugInAsksItsInfoAndPublishesTheHelper) {
  open();
  const host::coreui::PluginInfo& info = ui_->plugin().info();
  EXPECT_EQ(info.signature, 0x46424644u);
  EXPECT_EQ(info.interfaceVersion, 0x00010000u);
  EXPECT_EQ(info.version, 0x30343130u);
  // The plug-in keeps the helper it was given.
  EXPECT_EQ(ui_->core().references(), 2u);
  EXPECT_EQ(sim::moduleLoadCount(u"kalpdrvu.dll"), 1);
}

struct DataCase {
  const char16_t* name;
  DWORD type;
  const char16_t* text;  // REG_SZ content, or nullptr
  size_t size;           // other types: the size, or 0 for any
};
constexpr DataCase kInstalled[] = {
    {u"SPLUserModePrinterDriver", REG_SZ, u"kalpdrvm.dll", 0},
    {u"OEMPrinterID", REG_SZ, nullptr, 0},
    {u"OEMSupportCapability", REG_BINARY, nullptr, 16},
    {u"SupportJobOwnerTool", REG_DWORD, nullptr, 4},
    {u"OEMSupportJCL", REG_DWORD, nullptr, 4},
    {u"OEMSupportVestrel", REG_DWORD, nullptr, 4},
    {u"OEMSupportSecurePrint", REG_DWORD, nullptr, 4},
    {u"OEMNetAddress", REG_SZ, u"", 0},
};

TEST_F(PrinterEvents, InitializeStoresTheModelsCapabilitiesAndMakesThePrinterRawOnly) {
  open();
  ASSERT_EQ(attributesOf(ui_->printer()) & PRINTER_ATTRIBUTE_RAW_ONLY, 0u);
  ASSERT_EQ(ui_->printerEvent(PRINTER_EVENT_INITIALIZE), S_OK);
  for (const DataCase& c : kInstalled) {
    SCOPED_TRACE(sim::toUtf8(c.name));
    auto value = data(c.name);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, c.type);
    if (c.text) {
      EXPECT_EQ(textOf(*value), c.text);
    }
    if (c.size) {
      EXPECT_EQ(value->data.size(), c.size);
    }
  }
  EXPECT_EQ(textOf(*data(u"OEMPrinterID")).size(), 36u);
  EXPECT_NE(attributesOf(ui_->printer()) & PRINTER_ATTRIBUTE_RAW_ONLY, 0u);
}

TEST_F(PrinterEvents, AnUpgradeStoresTheCapabilitiesAgainButLeavesTheInstallationsChoices) {
  open();
  ASSERT_EQ(ui_->printerEvent(PRINTER_EVENT_INITIALIZE), S_OK);
  const auto id = data(u"OEMPrinterID");
  WCHAR address[] = u"192.0.2.7";
  ASSERT_EQ(SetPrinterDataW(ui_->printer(), const_cast<LPWSTR>(u"OEMNetAddress"), REG_SZ,
                            reinterpret_cast<BYTE*>(address), sizeof address),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(DeletePrinterDataW(ui_->printer(), const_cast<LPWSTR>(u"OEMSupportJCL")),
            static_cast<DWORD>(ERROR_SUCCESS));
  setAttributes(ui_->printer(), attributesOf(ui_->printer()) & ~PRINTER_ATTRIBUTE_RAW_ONLY);
  ASSERT_EQ(ui_->upgradePrinter(), S_OK);
  EXPECT_TRUE(data(u"OEMSupportJCL"));
  EXPECT_EQ(textOf(*data(u"OEMNetAddress")), u"192.0.2.7");
  EXPECT_EQ(attributesOf(ui_->printer()) & PRINTER_ATTRIBUTE_RAW_ONLY, 0u);
  EXPECT_EQ(data(u"OEMPrinterID")->data, id->data);
}

TEST_F(PrinterEvents, DeleteRemovesThePrintersPerUserKey) {
  open();
  ASSERT_EQ(ui_->printerEvent(PRINTER_EVENT_INITIALIZE), S_OK);
  const std::u16string id = textOf(*data(u"OEMPrinterID"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kPerUserKey + id).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Events the plug-in does not handle leave the key.
  EXPECT_EQ(ui_->printerEvent(PRINTER_EVENT_ADD_CONNECTION), S_OK);
  EXPECT_TRUE(userKeyExists(id));
  EXPECT_EQ(ui_->printerEvent(PRINTER_EVENT_DELETE), S_OK);
  EXPECT_FALSE(userKeyExists(id));
}

TEST_F(PrinterEvents, APrinterWithoutItsFilesDoesNotOpen) {
  install();
  struct Case {
    const char* name;
    const char16_t* printer;
    host::coreui::PrinterUIOptions options;
    const char* error;
  };
  const Case kCases[] = {
      {"no plug-in", kPrinter, {.pluginFile = u"missing.dll"}, "LoadLibraryW"},
      {"a module that is no plug-in", kPrinter, {.pluginFile = u"kalpdrvz.dll"}, "exports no DllGetClassObject"},
      {"no such printer", u"Nobody", {}, "OpenPrinterW"},
  };
  for (const Case& c : kCases) {
    std::string error;
    EXPECT_FALSE(host::coreui::PrinterUI::open(c.printer, error, c.options)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
  std::filesystem::path ppd;
  ASSERT_TRUE(machine_->toHostPath(machine_->driverDir() + u"TVLP4150.PPD", ppd));
  std::filesystem::remove(ppd);
  std::string error;
  EXPECT_FALSE(host::coreui::PrinterUI::open(kPrinter, error));
  EXPECT_NE(error.find("TVLP4150.PPD"), std::string::npos) << error;
}

}  // namespace
}  // namespace printer_test
