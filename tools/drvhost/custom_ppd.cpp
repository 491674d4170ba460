/*
 * Brings a user's own printer description into the machine's driver folder and keeps a copy in the
 * state folder, from which it can be put back. checkCustomPpd comes first: it refuses unsuitable
 * files and records the bytes and whether an identical copy was already kept. installCustomPpd and
 * forgetCustomPpd rely on that record, so that undoing a failed installation does not take away a
 * copy that was there before. restoreCustomPpds works from the kept folder alone and writes each
 * file in it to the driver folder.
 */
#include "custom_ppd.h"

#include <host/coreui/ppdmodel.h>
#include <sim/machine.h>
#include <sim/state.h>
#include <sim/text.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "family.h"

namespace drvhost {
namespace fs = std::filesystem;

namespace {

constexpr char kKeptFolder[] = "printer-descriptions";

// nullopt means the file could not be opened or read; an empty file gives an empty string.
std::optional<std::string> contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The kept folder is the state folder's own: a link or anything but a folder there is refused.
std::optional<std::string> keptFolderRefusal(const fs::path& folder) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link is seen as a link even if it leads to a
  // folder. A folder that does not exist yet is accepted, since installation makes it.
  auto status = fs::symlink_status(folder, ec);
  if (!fs::exists(status) || fs::is_directory(status)) return std::nullopt;
  return folder.string() + (fs::is_symlink(status) ? ": is a symbolic link: refused" : ": is not a folder: refused");
}

std::optional<std::string> writeInto(const std::string& bytes, const fs::path& target) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  std::string error;
  if (!sim::writeStateFile(target, bytes, error)) return error;
  return std::nullopt;
}

// Replaces a file of the same name in the target folder.
std::optional<std::string> copyInto(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (!ec) fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) return source.string() + " does not copy: " + ec.message();
  return std::nullopt;
}

// Maps a name in the machine's driver folder to the host's path, or nullopt when the machine has
// no host path for it.
std::optional<fs::path> driverFolderPath(const std::u16string& fileName) {
  fs::path target;
  if (!sim::Machine::current().toHostPath(sim::Machine::current().driverDir() + fileName, target)) return std::nullopt;
  return target;
}

}  // namespace

// Only reads: nothing is written until installCustomPpd, so a refusal needs no undoing.
std::optional<CustomPpd> checkCustomPpd(const fs::path& source, const fs::path& stateDir, std::string& error) {
  const std::string name = source.filename().string();
  auto bytes = fs::is_regular_file(source) ? contentsOf(source) : std::nullopt;
  if (!bytes) {
    error = source.string() + " is not readable";
    return std::nullopt;
  }
  std::string parseError;
  if (!host::coreui::PpdModel::open(source, parseError)) {
    error = source.string() + " is not a printer description: " + parseError;
    return std::nullopt;
  }
  CustomPpd ppd{source, sim::toUtf16(name), false, {}};
  // Under that name, in any letter case, the copy into the driver folder would replace the
  // description the family's own driver uses.
  if (sim::equalsNoCase(ppd.fileName, kFamilyDataFile)) {
    error = name + " is the file name of the family's own printer description";
    return std::nullopt;
  }
  if (auto refused = keptFolderRefusal(stateDir / kKeptFolder)) {
    error = *refused;
    return std::nullopt;
  }
  // Another printer's description of that name stays as it is.
  const fs::path kept = stateDir / kKeptFolder / name;
  std::error_code ec;
  // Even a dangling link counts as present here, because the status is that of the entry and not
  // of its target.
  ppd.keptBefore = fs::exists(fs::symlink_status(kept, ec));
  std::string keptBytes;
  if (ppd.keptBefore && !sim::readStateFile(kept, keptBytes, error)) return std::nullopt;
  // The same bytes under the same name are fine, so several printers can share one description;
  // differing bytes would change it for the others.
  if (ppd.keptBefore && keptBytes != *bytes) {
    error = "another printer description is installed as " + name;
    return std::nullopt;
  }
  ppd.bytes = std::move(*bytes);
  return ppd;
}

// The file name in brackets sets the driver apart from the family's: "x.ppd" adds " [x.ppd]" to
// its name. The rest of the family's specification stays.
sim::DriverSpec customDriver(const CustomPpd& ppd) {
  sim::DriverSpec driver = familyDriver();
  driver.name += u" [" + ppd.fileName + u"]";
  driver.dataFile = ppd.fileName;
  return driver;
}

std::optional<std::string> installCustomPpd(const CustomPpd& ppd, const fs::path& stateDir) {
  auto target = driverFolderPath(ppd.fileName);
  if (!target) return "the driver folder is outside the machine";
  if (auto failed = copyInto(ppd.source, *target)) return failed;
  // Checked again right before the folder is used, as it may have changed since checkCustomPpd.
  if (auto refused = keptFolderRefusal(stateDir / kKeptFolder)) return refused;
  std::error_code ec;
  fs::create_directories(stateDir / kKeptFolder, ec);
  if (ec) return (stateDir / kKeptFolder).string() + ": " + ec.message();
  // The kept copy was found to be identical, so there is nothing to write.
  if (ppd.keptBefore) return std::nullopt;
  return writeInto(ppd.bytes, stateDir / kKeptFolder / sim::toUtf8(ppd.fileName));
}

// Undoes the kept copy only; the one in the driver folder stays. A copy from before this
// installation is left alone because another printer may need it, and a failed removal is ignored.
void forgetCustomPpd(const CustomPpd& ppd, const fs::path& stateDir) {
  if (ppd.keptBefore) return;
  std::error_code ec;
  fs::remove(stateDir / kKeptFolder / sim::toUtf8(ppd.fileName), ec);
}

std::optional<std::string> restoreCustomPpds(const fs::path& stateDir) {
  if (auto refused = keptFolderRefusal(stateDir / kKeptFolder)) return refused;
  std::error_code ec;
  // No kept folder simply means that there is nothing to restore.
  if (!fs::is_directory(stateDir / kKeptFolder, ec)) return std::nullopt;
  for (const auto& entry : fs::directory_iterator(stateDir / kKeptFolder, ec)) {
    auto target = driverFolderPath(sim::toUtf16(entry.path().filename().string()));
    if (!target) return "the driver folder is outside the machine";
    std::string bytes, error;
    if (!sim::readStateFile(entry.path(), bytes, error)) return error;
    if (auto failed = writeInto(bytes, *target)) return failed;
  }
  // If the folder cannot be opened, the iterator starts at its end and the loop does nothing, so
  // the error has to be looked for here.
  if (ec) return (stateDir / kKeptFolder).string() + ": " + ec.message();
  return std::nullopt;
}

}  // namespace drvhost
