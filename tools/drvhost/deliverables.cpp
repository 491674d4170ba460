#include "deliverables.h"

namespace drvhost {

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
