// A printer of model 9011 at the standard TCP/IP port of 192.168.1.20, the
// plug-in's parts attached in its driver folder beside the stand-in device
// library, the core driver's user-interface side with its printer tree, and
// a sheet context over them, for the device query and the web page.
#pragma once

#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <sim/ui.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/coremain.h"
#include "common/devmode.h"
#include "features_fixture.h"
#include "host/components/devcomm/devcomm.h"
#include "host/components/devcomm/devices.h"
#include "host/coreui/coreui.h"
#include "host/coreui/ppdmodel.h"
#include "parts_support.h"
#include "ui/coreuihelperproxy.h"
#include "ui/sheetcontext.h"
#include "ui_support.h"

namespace devicetest {

inline constexpr char kAddress[] = "192.168.1.20";
inline constexpr char16_t kPort[] = u"IP_192.168.1.20";

template <class F>
F exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule("kalzdev.dll"));
    library_ = LoadLibraryW(libraryPath().c_str());
    ASSERT_NE(library_, nullptr);
    testsupport::addTestPrinter({.name = uitest::kPrinter,
                                 .driver = uitest::kDriver,
                                 .dataFile = u"TVLP4150.PPD",
                                 .copyPpd = true,
                                 .configFile = u"kalpdrvu.dll",
                                 .portName = kPort});
    sim::setAdministrator(true);
    printer_ = std::make_unique<uitest::Printer>(uitest::kPrinter);
    printer_->setCapability(uitest::kModelCapability);
    std::string error;
    model_ = host::coreui::PpdModel::open(uitest::hostPath(driverDir() + u"TVLP4150.PPD").string(), error);
    ASSERT_TRUE(model_) << error;
    core_ = std::make_unique<host::coreui::CoreUI>(model_);
    proxy_ = CoreUIHelperProxy::create(printer_->get(), core_.get());
    ASSERT_NE(proxy_, nullptr);
    host::coreui::DriverTree& tree = core_->printerTree();
    context_.pHelper = proxy_;
    context_.hModelLibrary = getModelLibrary();
    context_.pDriverItems = tree.items();
    context_.cDriverItems = tree.count();
    context_.dwMode = SHEET_MODE_DEVICE;
    ASSERT_NE(context_.hModelLibrary, nullptr);
    page_ = makePage();
  }
  void TearDown() override {
    if (page_) DestroyWindow(page_);
    delete proxy_;
    proxy_ = nullptr;
  }

  static std::u16string driverDir() { return sim::Machine::current().driverDir(); }
  static std::u16string libraryPath() { return driverDir() + KALZDEV_FILE_NAME; }

  // The printer at kAddress answers its address, "public" and these values.
  static void describe(const std::vector<std::pair<std::string, std::string>>& values,
                       const std::string& address = kAddress) {
    ASSERT_TRUE(kalzdev::createDevice(address));
    for (const auto& [name, text] : values) {
      std::string reason;
      auto value = kalzdev::parseValue(name, text, reason);
      ASSERT_TRUE(value) << reason;
      ASSERT_TRUE(kalzdev::writeValue(address, *value));
    }
  }

  std::string deviceLog() const {
    auto log = exportOf<PFN_KALZDEV_LOG>(library_, "KalzDevLog");
    std::string text(log(nullptr, 0), '\0');
    log(text.data(), static_cast<DWORD>(text.size()));
    text.pop_back();
    return text;
  }
  void failOpen() { exportOf<PFN_KALZDEV_SET_OPEN_RESULT>(library_, "KalzDevSetOpenResult")(FALSE); }

  // The printer tree's option of an installable option.
  std::string treeOption(const std::string& keyword) {
    host::coreui::DriverTree& tree = core_->printerTree();
    for (DWORD i = 0; i < tree.count(); ++i) {
      const auto* data = reinterpret_cast<const USERDATA*>(tree.items()[i].UserData);
      if (!data || !data->pKeyWordName || keyword != data->pKeyWordName) continue;
      auto selected = tree.selectedOption(i);
      return selected ? selected->second : "";
    }
    return "";
  }

  static HWND makePage() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"DeviceTestPage";
    RegisterClassExW(&wc);
    HWND page = CreateWindowExW(0, u"DeviceTestPage", u"Initial Settings", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    for (int id : {10111, 10112}) {
      CreateWindowExW(0, u"DeviceTestPage", u"", WS_CHILD, 0, 0, 100, 20, page,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    return page;
  }

  FreshMachine machine_;
  int logged_ = (uitest::setDebugLevel(1), 0);
  uitest::AttachedCore attached_;
  HMODULE library_ = nullptr;
  std::unique_ptr<uitest::Printer> printer_;
  std::shared_ptr<const host::coreui::PpdModel> model_;
  std::unique_ptr<host::coreui::CoreUI> core_;
  CoreUIHelperProxy* proxy_ = nullptr;
  SheetContext context_{};
  HWND page_ = nullptr;
};

}  // namespace devicetest
