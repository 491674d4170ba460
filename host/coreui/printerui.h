// The core driver's user-interface side for one printer: the printer opened
// through the spooler, its PPD (GetPrinterDriverW level 2 pDataFile), the
// helper object over it and the user-interface plug-in loaded from the
// driver's folder. It builds the printer's DEVMODE and forwards the spooler's
// events to the plug-in as the spooler's process does.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/coreui.h"
#include "host/coreui/devmode.h"
#include "host/coreui/plugin.h"
#include "host/coreui/ppdmodel.h"

namespace host::coreui {

// The user-interface plug-in of the family's driver, beside the core's configuration module.
inline constexpr char16_t kUiPluginFile[] = u"kalpdrvu.dll";

struct PrinterUIOptions {
  std::u16string pluginFile = kUiPluginFile;
  // The spooler's process holds administrative access; applications ask for use only.
  ACCESS_MASK access = PRINTER_ALL_ACCESS;
};

class PrinterUI {
 public:
  // nullptr with the step that failed in `error`.
  static std::unique_ptr<PrinterUI> open(std::u16string_view printer, std::string& error,
                                         const PrinterUIOptions& options = {});
  ~PrinterUI();
  PrinterUI(const PrinterUI&) = delete;
  PrinterUI& operator=(const PrinterUI&) = delete;

  HANDLE printer() const { return m_printer; }
  const std::u16string& name() const { return m_name; }
  const PpdModel& model() const { return *m_model; }
  CoreUI& core() { return *m_core; }
  UiPlugin& plugin() { return *m_plugin; }
  // The PPD's Windows path as GetPrinterDriverW answers it.
  const std::u16string& dataFile() const { return m_dataFile; }

  // Why the printer's "FeatureKeyword" records were refused at open (the
  // session then has the PPD's installable defaults); empty when they were taken.
  const std::string& stickyProblem() const { return m_stickyProblem; }

  // The spooler's calls of sequence F.
  HRESULT printerEvent(INT event, DWORD flags = 0, LPARAM lParam = 0);
  HRESULT upgradePrinter();

  // The default DEVMODE of the core's current settings (sequence B).
  std::optional<std::vector<BYTE>> defaultDevmode(std::string& error);
  // A DEVMODE from outside taken into a default one; the core's settings follow it.
  std::optional<std::vector<BYTE>> mergeDevmode(const DEVMODEW* in, size_t size, std::string& error);
  // Builds the default DEVMODE and stores it as the printer's.
  std::optional<std::vector<BYTE>> storeDefaultDevmode(std::string& error);

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit PrinterUI(Key) {}

 private:
  DevmodeBuilder builder();

  HANDLE m_printer = nullptr;
  std::u16string m_name;
  std::u16string m_dataFile;
  std::string m_stickyProblem;
  std::shared_ptr<const PpdModel> m_model;
  std::unique_ptr<CoreUI> m_core;
  std::unique_ptr<UiPlugin> m_plugin;  // released before the core it holds
};

}  // namespace host::coreui
