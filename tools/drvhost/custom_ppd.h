// A printer's own printer description (install --ppd): checked with the PPD
// model, kept in the state folder (a saved state keeps the registry, not the
// machine's files) and copied into the machine's driver folder under its own
// file name, with a driver of the family's that names it as its data file.
#pragma once

#include <sim/spooler.h>

#include <filesystem>
#include <optional>
#include <string>

namespace drvhost {

struct CustomPpd {
  std::filesystem::path source;
  std::u16string fileName;  // its own file name, in the driver folder
  bool keptBefore = false;  // another printer's install kept the same file
  std::string bytes;        // as checked, so the kept copy is what was checked
};

// The description when it reads and parses and its file name is free; else the reason.
std::optional<CustomPpd> checkCustomPpd(const std::filesystem::path& source, const std::filesystem::path& stateDir,
                                        std::string& error);
// The family's driver with the description as its data file.
sim::DriverSpec customDriver(const CustomPpd& ppd);
// Copies it into the state folder and the driver folder; the reason when it cannot be.
std::optional<std::string> installCustomPpd(const CustomPpd& ppd, const std::filesystem::path& stateDir);
// Takes the copy back out of the state folder (an install that failed later)
// unless it was kept before.
void forgetCustomPpd(const CustomPpd& ppd, const std::filesystem::path& stateDir);
// Copies every description kept in the state folder into the driver folder.
std::optional<std::string> restoreCustomPpds(const std::filesystem::path& stateDir);

}  // namespace drvhost
