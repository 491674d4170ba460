// Every deliverable installs, loads through the platform loader with its
// entry point run, answers its strings, exports only what it names, unloads
// and loads again; a removed file does not load.
#include <gtest/gtest.h>

#include <windows.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver_settings.h"
#include "fresh_machine.h"

namespace {

using testsupport::kSettingsKey;

struct Deliverable {
  const char* fileName;
  const char16_t* string1;  // nullptr: the module has no string 1
  const char16_t* string2;
  std::vector<const char*> exports;
  bool ordinals;  // exports by ordinal 1..n in the order above
};

void PrintTo(const Deliverable& d, std::ostream* os) { *os << d.fileName; }

const Deliverable kDeliverables[] = {
    {"kalpdrvj.fpl", kSettingsKey, u"kalpdrvj", {"OupmFunction"}, false},
    {"kalzown32.dll", nullptr, nullptr,
     {"VLIsValidJobOwnerStringCodeAndLengthA", "VLIsValidJobOwnerStringCodeAndLengthExA",
      "VLIsValidJobOwnerStringCodeAndLengthW", "VLIsValidJobOwnerStringCodeAndLengthExW",
      "VLGetHJCLStringOfJobOwnerFromInputA", "VLGetHJCLStringOfJobOwnerFromInputExA",
      "VLGetHJCLStringOfJobOwnerFromInputWithIPA", "VLGetHJCLStringOfJobOwnerFromInputWithIPExA",
      "VLGetHJCLStringOfJobOwnerFromInputW", "VLGetHJCLStringOfJobOwnerFromInputExW",
      "VLGetHJCLStringOfJobOwnerStringFromUserHostName", "VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx",
      "VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP",
      "VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx", "VLGetHJCLStringOfHostNameEx",
      "VLGetHJCLStringOfHostAddress", "VLGetHJCLStringOfNup"},
     false},
    {"kalpdrvr.dll", kSettingsKey, u"kalpdrvj", {"DllCanUnloadNow", "DllGetClassObject"}, false},
    // The kernel-mode build reads no string: it carries no string table.
    {"kalpdrvk.dll", nullptr, nullptr, {"DllCanUnloadNow", "DllGetClassObject", "DllInitialize"}, false},
    {"kalpdrvm.dll", kSettingsKey, u"kalpdrvj", {"DrvSplStartDoc", "DrvSplWritePrinter", "DrvSplEndDoc", "DrvSplClose"},
     false},
    {"kalpdrvu.dll", kSettingsKey, u"kalpdrvj", {"DllCanUnloadNow", "DllGetClassObject"}, false},
    {"kalpdrvz.dll", kSettingsKey, u"kalpdrvj.fpl",
     {"QvpsCreatePRNID", "QvpsEnumDependentFiles", "QvpsGarbageUserPrinterData"}, true},
};

// Names inside every module that carries the core, which must stay local.
const char* const kLocalNames[] = {"_Z10coreAttachP11HINSTANCE__", "_Z8memAllocPvPS_j", "_Z6memFreePv"};

std::u16string loadString(HMODULE module, UINT id) {
  WCHAR text[512];
  int count = LoadStringW(module, id, text, 512);
  return count > 0 ? std::u16string(text, count) : std::u16string();
}

class SmokeTest : public ::testing::TestWithParam<Deliverable> {
 protected:
  std::u16string winPath() const { return machine->driverDir() + sim::toUtf16(GetParam().fileName); }
  FreshMachine machine;
};

TEST_P(SmokeTest, LoadsAnswersAndUnloads) {
  const Deliverable& d = GetParam();
  ASSERT_TRUE(sim::installModule(d.fileName)) << d.fileName << " is not built";
  const std::u16string path = winPath();
  for (int round = 0; round < 2; ++round) {
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr) << d.fileName << " error " << GetLastError();
    EXPECT_EQ(sim::moduleLoadCount(path), 1);

    WCHAR name[MAX_PATH];
    DWORD length = GetModuleFileNameW(module, name, MAX_PATH);
    EXPECT_EQ(std::u16string(name, length), path);
    EXPECT_EQ(loadString(module, 1), d.string1 ? d.string1 : u"");
    EXPECT_EQ(loadString(module, 2), d.string2 ? d.string2 : u"");

    EXPECT_NE(GetProcAddress(module, "DllMain"), nullptr);
    EXPECT_NE(GetProcAddress(module, "KalpResourceTable"), nullptr);
    for (const char* local : kLocalNames) EXPECT_EQ(GetProcAddress(module, local), nullptr) << local;
    // An ordinal answers what its name answers: the entry once built, NULL before.
    for (size_t i = 0; d.ordinals && i < d.exports.size(); ++i) {
      EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(i + 1)), GetProcAddress(module, d.exports[i])) << d.exports[i];
    }
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(sim::moduleLoadCount(path), 0);
  }
}

TEST_P(SmokeTest, RemovedFileDoesNotLoad) {
  const Deliverable& d = GetParam();
  ASSERT_TRUE(sim::installModule(d.fileName));
  std::filesystem::path host;
  ASSERT_TRUE(machine->toHostPath(winPath(), host));
  ASSERT_TRUE(std::filesystem::remove(host));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(winPath().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(SmokeInstallTest, EveryDeliverableIsInstalled) {
  FreshMachine machine;
  std::vector<std::u16string> installed = sim::installModules();
  for (const auto& d : kDeliverables) {
    std::u16string path = machine->driverDir() + sim::toUtf16(d.fileName);
    bool found = false;
    for (const auto& p : installed) found = found || sim::equalsNoCase(p, path);
    EXPECT_TRUE(found) << d.fileName;
  }
}

std::string nameOf(const ::testing::TestParamInfo<Deliverable>& info) {
  std::string name = info.param.fileName;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Deliverables, SmokeTest, ::testing::ValuesIn(kDeliverables), nameOf);

}  // namespace
