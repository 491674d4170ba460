// The device family's driver as drvhost installs it: the core PostScript
// driver with the family's printer description, the deliverables as its
// dependent files.
#pragma once

#include <sim/spooler.h>

#include <filesystem>
#include <optional>
#include <string>

namespace drvhost {

// The printer description of model 9011 and the driver named by its NickName.
inline constexpr char16_t kFamilyDriver[] = u"Tevra Color Lumaprint 4150D PS";
inline constexpr char16_t kFamilyDataFile[] = u"TVLP4150.PPD";
inline constexpr char16_t kDefaultPrinter[] = u"Tevra Color Lumaprint 4150D";
inline constexpr char16_t kDefaultPort[] = u"FILE:";

// The per-user store of the family's plug-ins under HKEY_CURRENT_USER, one key per printer ID.
inline constexpr char16_t kPerUserDataKey[] = u"Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData";

sim::DriverSpec familyDriver();

// The spooler knows the printer.
bool printerExists(const std::u16string& name);

// Copies every deliverable and the family's printer description into the
// machine's driver folder, where the driver's files are looked for (a saved
// state keeps the registry, not the files); the reason when one cannot be.
// The environment variable KALP_PPD_DIR overrides the build's PPD folder.
std::optional<std::string> installDriverFiles();

}  // namespace drvhost
