#include "host/coreui/printerui.h"

#include <sim/machine.h>
#include <sim/text.h>

#include "host/coreui/featurekeyword.h"

namespace host::coreui {
namespace {

struct DriverFiles {
  std::u16string dataFile;
  std::u16string configFile;
};

std::optional<DriverFiles> driverFiles(HANDLE printer, std::string& error) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (!needed || !GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) {
    error = "GetPrinterDriverW level 2: error " + std::to_string(GetLastError());
    return std::nullopt;
  }
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  if (!info->pDataFile || !info->pConfigFile) {
    error = "the printer's driver names no data file";
    return std::nullopt;
  }
  return DriverFiles{info->pDataFile, info->pConfigFile};
}

// The folder part of a Windows path, with its backslash.
std::u16string folderOf(const std::u16string& path) {
  const size_t at = path.find_last_of(u"\\/");
  return at == std::u16string::npos ? std::u16string() : path.substr(0, at + 1);
}

}  // namespace

std::unique_ptr<PrinterUI> PrinterUI::open(std::u16string_view printer, std::string& error,
                                           const PrinterUIOptions& options) {
  auto ui = std::make_unique<PrinterUI>(Key{});
  ui->m_name = printer;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, options.access};
  if (!OpenPrinterW(ui->m_name.data(), &ui->m_printer, &defaults)) {
    ui->m_printer = nullptr;
    error = "OpenPrinterW \"" + sim::toUtf8(printer) + "\": error " + std::to_string(GetLastError());
    return nullptr;
  }
  auto files = driverFiles(ui->m_printer, error);
  if (!files) return nullptr;
  ui->m_dataFile = files->dataFile;
  std::filesystem::path hostPath;
  if (!sim::Machine::current().toHostPath(files->dataFile, hostPath)) {
    error = "the data file " + sim::toUtf8(files->dataFile) + " is outside the machine";
    return nullptr;
  }
  ui->m_model = PpdModel::open(hostPath, error);
  if (!ui->m_model) return nullptr;
  ui->m_core = std::make_unique<CoreUI>(ui->m_model);
  if (!takePrinterSticky(ui->m_printer, ui->m_core->settings(), ui->m_stickyProblem)) {
    ui->m_stickyProblem = "the printer's installable options are refused (" + ui->m_stickyProblem + ")";
  } else {
    ui->m_stickyProblem.clear();
  }
  ui->m_plugin = UiPlugin::load(folderOf(files->configFile) + options.pluginFile, ui->m_core.get(), error);
  if (!ui->m_plugin) return nullptr;
  return ui;
}

PrinterUI::~PrinterUI() {
  m_plugin.reset();  // its object releases the core's interface
  m_core.reset();
  if (m_printer) ClosePrinter(m_printer);
}

HRESULT PrinterUI::printerEvent(INT event, DWORD flags, LPARAM lParam) {
  return m_plugin->object()->PrinterEvent(m_name.data(), event, flags, lParam);
}

HRESULT PrinterUI::upgradePrinter() {
  DRIVER_UPGRADE_INFO_1 info{m_name.data(), nullptr};
  return m_plugin->object()->UpgradePrinter(1, reinterpret_cast<PBYTE>(&info));
}

DevmodeBuilder PrinterUI::builder() {
  return DevmodeBuilder(m_plugin->object(), m_plugin->module(), m_printer, m_name);
}

std::optional<std::vector<BYTE>> PrinterUI::defaultDevmode(std::string& error) {
  return builder().buildDefault(m_core->settings(), error);
}

std::optional<std::vector<BYTE>> PrinterUI::mergeDevmode(const DEVMODEW* in, size_t size, std::string& error) {
  return builder().merge(in, size, m_core->settings(), error);
}

std::optional<std::vector<BYTE>> PrinterUI::storeDefaultDevmode(std::string& error) {
  auto devmode = defaultDevmode(error);
  if (!devmode || !coreui::storeDefaultDevmode(m_printer, *devmode, error)) return std::nullopt;
  return devmode;
}

}  // namespace host::coreui
