// The spooler's side of a printer's life, through the core driver's
// user-interface side and the family's plug-in: the printer events at
// installation and removal, the driver upgrade, and the printer's default
// DEVMODE.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace drvhost {

// "S_OK", "E_FAIL", ... or the code in hex.
std::string hresultText(HRESULT hr);

struct InstallReport {
  HRESULT initialize = E_FAIL;  // PrinterEvent(PRINTER_EVENT_INITIALIZE)
  size_t devmodeSize = 0;       // the stored default DEVMODE
  size_t pluginPartSize = 0;    // the plug-in's part of it
};

// PRINTER_EVENT_INITIALIZE, then the default DEVMODE stored as the printer's.
// nullopt with the reason when the plug-in cannot be reached or the DEVMODE not built.
std::optional<InstallReport> initializePrinter(std::u16string_view printer, std::string& error);
// UpgradePrinter(1, DRIVER_UPGRADE_INFO_1); nullopt when the plug-in cannot be reached.
std::optional<HRESULT> upgradePrinter(std::u16string_view printer, std::string& error);
// PRINTER_EVENT_DELETE while the printer can still be opened.
std::optional<HRESULT> deletePrinterEvent(std::u16string_view printer, std::string& error);

}  // namespace drvhost
