// The device family's driver as drvhost installs it: the core PostScript
// driver with the family's printer description, the deliverables as its
// dependent files; for the older generation without the user-mode plug-in.
#pragma once

#include <sim/spooler.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drvhost {

// The printer description of model 9011 and the driver named by its NickName.
inline constexpr char16_t kFamilyDriver[] = u"Tevra Color Lumaprint 4150D PS";
inline constexpr char16_t kFamilyDataFile[] = u"TVLP4150.PPD";
inline constexpr char16_t kDefaultPrinter[] = u"Tevra Color Lumaprint 4150D";
inline constexpr char16_t kDefaultPort[] = u"FILE:";

// The per-user store of the family's plug-ins under HKEY_CURRENT_USER, one key per printer ID.
inline constexpr char16_t kPerUserDataKey[] = u"Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData";

sim::DriverSpec familyDriver();
// The same driver of the older generation: the kernel-mode rendering build in
// place of the user-mode plug-in, under a name of its own so that printers of
// both generations can share a machine.
sim::DriverSpec olderGeneration(sim::DriverSpec driver);

// The spooler knows the printer.
bool printerExists(const std::u16string& name);
// The one refusal of a printer the spooler does not know: no printer "NAME".
std::string noPrinter(std::string_view name);

// Copies every deliverable and the family's printer description into the
// machine's driver folder, where the driver's files are looked for (a saved
// state keeps the registry, not the files); the reason when one cannot be.
// The environment variable KALP_PPD_DIR overrides the build's PPD folder.
std::optional<std::string> installDriverFiles();

}  // namespace drvhost
