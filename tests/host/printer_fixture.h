// A fresh machine with the family's modules, one of the model's PPDs as the
// driver's data file and one printer, opened by the core driver's
// user-interface side as the spooler's process opens it.
#pragma once

#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <memory>
#include <optional>
#include <string>

#include "fresh_machine.h"
#include "host/coreui/printerui.h"
#include "test_printer.h"

namespace printer_test {

inline constexpr char16_t kPrinter[] = u"Office";
inline constexpr char16_t kDriver[] = u"Tevra Color Lumaprint 4150D PS";
inline constexpr char16_t kPerUserKey[] = u"Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData\\";

class PrinterTest : public testing::Test {
 protected:
  // The printer with `ppd` as its data file, not yet opened, in the spooler's
  // process (an administrator's).
  void install(const char* ppd = "TVLP4150.PPD") {
    installed_.emplace(TestPrinterOptions{.name = kPrinter,
                                          .driver = kDriver,
                                          .dataFile = sim::toUtf16(ppd),
                                          .copyPpd = true,
                                          .allModules = true,
                                          .open = false});
  }
  void open(const char* ppd = "TVLP4150.PPD") {
    install(ppd);
    std::string error;
    ui_ = host::coreui::PrinterUI::open(kPrinter, error);
    ASSERT_TRUE(ui_) << error;
  }

  std::optional<sim::PrinterDataValue> data(std::u16string_view name) const {
    return sim::printerDataValue(kPrinter, name);
  }

  FreshMachine machine_;
  std::optional<TestPrinter> installed_;
  std::unique_ptr<host::coreui::PrinterUI> ui_;
};

// The printer initialised as the spooler does when it is added, its default
// DEVMODE stored, then opened with full access as printer_; the
// user-interface side closed again.
class OpenedPrinterTest : public PrinterTest {
 protected:
  void SetUp() override {
    open();
    ASSERT_EQ(ui_->printerEvent(PRINTER_EVENT_INITIALIZE), S_OK);
    std::string stored;
    ASSERT_TRUE(ui_->storeDefaultDevmode(stored)) << stored;
    ui_.reset();
    installed_->open();
    printer_ = *installed_;
  }

  HANDLE printer_ = nullptr;
};

}  // namespace printer_test
