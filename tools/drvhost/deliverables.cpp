#include "deliverables.h"

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace drvhost {
namespace fs = std::filesystem;

bool installDeliverable(std::string_view fileName) {
  const fs::path source = fs::absolute(fs::path(sim::builtModuleDir()) / std::string(fileName));
  std::error_code ec;
  if (fileName.empty() || !fs::is_regular_file(source, ec)) return false;
  const sim::Machine& machine = sim::Machine::current();
  fs::path target;
  if (!machine.toHostPath(machine.driverDir() + sim::toUtf16(fileName), target)) return false;
  fs::create_directories(target.parent_path(), ec);
  fs::remove(target, ec);
  fs::create_symlink(source, target, ec);
  return !ec || sim::installModule(fileName);
}

const std::vector<Deliverable>& deliverables() {
  static const std::vector<Deliverable> kDeliverables = {
      {"kalpdrvj.fpl", {"OupmFunction"}},
      {"kalzown32.dll",
       {"VLIsValidJobOwnerStringCodeAndLengthA", "VLIsValidJobOwnerStringCodeAndLengthExA",
        "VLIsValidJobOwnerStringCodeAndLengthW", "VLIsValidJobOwnerStringCodeAndLengthExW",
        "VLGetHJCLStringOfJobOwnerFromInputA", "VLGetHJCLStringOfJobOwnerFromInputExA",
        "VLGetHJCLStringOfJobOwnerFromInputWithIPA", "VLGetHJCLStringOfJobOwnerFromInputWithIPExA",
        "VLGetHJCLStringOfJobOwnerFromInputW", "VLGetHJCLStringOfJobOwnerFromInputExW",
        "VLGetHJCLStringOfJobOwnerStringFromUserHostName", "VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx",
        "VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP",
        "VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx", "VLGetHJCLStringOfHostNameEx",
        "VLGetHJCLStringOfHostAddress", "VLGetHJCLStringOfNup"}},
      {"kalpdrvr.dll", {"DllCanUnloadNow", "DllGetClassObject"}},
      {"kalpdrvk.dll", {"DllCanUnloadNow", "DllGetClassObject", "DllInitialize"}},
      {"kalpdrvm.dll", {"DrvSplStartDoc", "DrvSplWritePrinter", "DrvSplEndDoc", "DrvSplClose"}},
      {"kalpdrvu.dll", {"DllCanUnloadNow", "DllGetClassObject"}},
      {kSetupHelperFile, {"QvpsCreatePRNID", "QvpsEnumDependentFiles", "QvpsGarbageUserPrinterData"}},
  };
  return kDeliverables;
}

}  // namespace drvhost
