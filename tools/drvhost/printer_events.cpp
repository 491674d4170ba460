#include "printer_events.h"

#include <winspool.h>

#include <cstdio>

#include "family.h"
#include "host/coreui/printerui.h"

namespace drvhost {
namespace {

// The core's user-interface side over the printer, with the driver's files in place.
std::unique_ptr<host::coreui::PrinterUI> openUI(std::u16string_view printer, std::string& error) {
  if (auto missing = installDriverFiles()) {
    error = *missing;
    return nullptr;
  }
  return host::coreui::PrinterUI::open(printer, error);
}

}  // namespace

std::string hresultText(HRESULT hr) {
  struct Name {
    HRESULT hr;
    const char* text;
  };
  constexpr Name kNames[] = {
      {S_OK, "S_OK"},           {S_FALSE, "S_FALSE"},           {E_FAIL, "E_FAIL"},
      {E_NOTIMPL, "E_NOTIMPL"}, {E_INVALIDARG, "E_INVALIDARG"}, {E_OUTOFMEMORY, "E_OUTOFMEMORY"}};
  for (const Name& n : kNames) {
    if (n.hr == hr) return n.text;
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

std::optional<InstallReport> initializePrinter(std::u16string_view printer, std::string& error) {
  auto ui = openUI(printer, error);
  if (!ui) return std::nullopt;
  InstallReport report;
  report.initialize = ui->printerEvent(PRINTER_EVENT_INITIALIZE);
  auto devmode = ui->storeDefaultDevmode(error);
  if (!devmode) return std::nullopt;
  report.devmodeSize = devmode->size();
  report.pluginPartSize = host::coreui::partsOf(*devmode).oemSize;
  return report;
}

std::optional<HRESULT> upgradePrinter(std::u16string_view printer, std::string& error) {
  auto ui = openUI(printer, error);
  if (!ui) return std::nullopt;
  return ui->upgradePrinter();
}

std::optional<HRESULT> deletePrinterEvent(std::u16string_view printer, std::string& error) {
  auto ui = openUI(printer, error);
  if (!ui) return std::nullopt;
  return ui->printerEvent(PRINTER_EVENT_DELETE);
}

}  // namespace drvhost
