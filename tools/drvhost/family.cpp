#include "family.h"

#include <windows.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include <cstdlib>
#include <system_error>

#include "deliverables.h"
#include "host/render/renderplugin.h"

namespace drvhost {

sim::DriverSpec familyDriver() {
  sim::DriverSpec driver{.name = kFamilyDriver, .dataFile = kFamilyDataFile};
  for (const auto& deliverable : deliverables()) driver.dependentFiles.push_back(sim::toUtf16(deliverable.fileName));
  return driver;
}

sim::DriverSpec olderGeneration(sim::DriverSpec driver) {
  driver.name += u" (kernel mode)";
  std::erase_if(driver.dependentFiles,
                [](const std::u16string& file) { return sim::equalsNoCase(file, host::render::kRenderPluginFile); });
  return driver;
}

std::optional<std::string> installDriverFiles() {
  for (const auto& deliverable : deliverables()) {
    if (!installDeliverable(deliverable.fileName)) return std::string(deliverable.fileName) + " is not built";
  }
  // The outside device-communication library ships beside the driver.
  if (!sim::installModule("kalzdev.dll")) return std::string("kalzdev.dll is not built");
  const char* overridden = std::getenv("KALP_PPD_DIR");
  const std::filesystem::path source =
      std::filesystem::path(overridden && *overridden ? overridden : KALP_PPD_DIR) / sim::toUtf8(kFamilyDataFile);
  std::filesystem::path target;
  if (!sim::Machine::current().toHostPath(sim::Machine::current().driverDir() + kFamilyDataFile, target)) {
    return "the driver folder is outside the machine";
  }
  std::error_code ec;
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return source.string() + " does not copy: " + ec.message();
  return std::nullopt;
}

bool printerExists(const std::u16string& name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

std::string noPrinter(std::string_view name) { return "no printer \"" + std::string(name) + "\""; }

}  // namespace drvhost
