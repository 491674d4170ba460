// Printer installation, upgrade and deletion through the built plug-in, as the
// spooler drives them: the printer data of model 9011, what only installation
// does, a model library without document-server answers, large printer records.
#include <gtest/gtest.h>
#include <prcomoem.h>
#include <sim/modules.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data_bytes.h"
#include "ui_support.h"

namespace {

using namespace uitest;

class InstallTest : public ::testing::Test {
 protected:
  void start(std::vector<BYTE> devMode = {}) {
    sim::setAdministrator(true);
    addModelPrinter(kModelPpd, kPrinter, std::move(devMode));
    plugin.load();
    object.p = plugin.create();
    ASSERT_NE(object.p, nullptr);
  }
  HRESULT initialize(const char16_t* name = kPrinter) {
    return object->PrinterEvent(const_cast<PWSTR>(name), PRINTER_EVENT_INITIALIZE, 0, 0);
  }
  HRESULT upgrade() {
    DRIVER_UPGRADE_INFO_1 info{const_cast<LPWSTR>(kPrinter), nullptr};
    return object->UpgradePrinter(1, reinterpret_cast<PBYTE>(&info));
  }

  FreshMachine machine;
  Plugin plugin;
  Released<IPrintOemUI2> object;
};

std::optional<DWORD> capabilitySlot1() {
  auto value = data(u"OEMSupportCapability");
  if (!value || value->type != REG_BINARY || value->data.size() != 16) return std::nullopt;
  DWORD slot = 0;
  std::memcpy(&slot, value->data.data(), sizeof(slot));
  return slot;
}

// The values both installation and upgrade write for model 9011.
void expectModelValues() {
  EXPECT_EQ(textData(u"SPLUserModePrinterDriver"), u"kalpdrvm.dll");
  EXPECT_EQ(capabilitySlot1(), kModelCapability);
  EXPECT_EQ(dwordData(u"SupportJobOwnerTool"), 0u) << "capability 0x100000 is clear";
  EXPECT_EQ(dwordData(u"OEMSupportJCL"), 3u);
  EXPECT_EQ(dwordData(u"OEMSupportVestrel"), 0u);
  EXPECT_EQ(dwordData(u"OEMSupportSecurePrint"), 7u);
  auto id = textData(u"OEMPrinterID");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->size(), 36u);
}

TEST_F(InstallTest, InstallationStoresTheModelValues) {
  start();
  const DWORD before = Printer().attributes();
  ASSERT_EQ(before & PRINTER_ATTRIBUTE_RAW_ONLY, 0u);
  EXPECT_EQ(initialize(), S_OK);
  expectModelValues();
  EXPECT_EQ(textData(u"OEMNetAddress"), u"");
  EXPECT_EQ(dwordData(u"Protocol"), 0u) << "FILE: is a local port, classified under capability 0x1000";
  EXPECT_EQ(textData(u"OEMLastCheckedPort"), u"FILE:");
  EXPECT_EQ(Printer().attributes(), before | PRINTER_ATTRIBUTE_RAW_ONLY);
}

TEST_F(InstallTest, UpgradeLeavesTheInstallationStepsAlone) {
  start();
  {
    Printer printer;
    printer.setText(u"OEMNetAddress", u"192.0.2.7");
    printer.setText(u"OEMPrinterID", u"0a1b2c3d-0000-4000-8000-00000000abcd");
  }
  const DWORD before = Printer().attributes();
  EXPECT_EQ(upgrade(), S_OK);
  expectModelValues();
  EXPECT_EQ(textData(u"OEMPrinterID"), u"0a1b2c3d-0000-4000-8000-00000000abcd") << "the printer keeps its ID";
  EXPECT_EQ(textData(u"OEMNetAddress"), u"192.0.2.7");
  EXPECT_FALSE(data(u"Protocol"));
  EXPECT_EQ(Printer().attributes(), before);
}

// A stored capability value as another program might have left it.
struct StoredCapabilityCase {
  const char* what;
  std::optional<sim::PrinterDataValue> stored;  // nullopt: no value
  const char* logged;                           // the refusal, or nullptr
};

const StoredCapabilityCase kStoredCapabilityCases[] = {
    {"Short", sim::PrinterDataValue{REG_BINARY, {1, 2, 3, 4}},
     "Damaged value OEMSupportCapability refused (type 3, 4 bytes)."},
    {"Long", sim::PrinterDataValue{REG_BINARY, std::vector<BYTE>(20, 0x5A)},
     "Insufficient buffer size more than 20."},
    {"WrongType", sim::PrinterDataValue{REG_SZ, std::vector<BYTE>(16, 0x41)},
     "Damaged value OEMSupportCapability refused (type 1, 16 bytes)."},
    {"Missing", std::nullopt, nullptr},
};

void PrintTo(const StoredCapabilityCase& c, std::ostream* os) { *os << c.what; }

class StoredCapabilityTest : public InstallTest, public ::testing::WithParamInterface<StoredCapabilityCase> {};

TEST_P(StoredCapabilityTest, UpgradeReplacesAValueItCannotUse) {
  const StoredCapabilityCase& c = GetParam();
  setDebugLevel(1);
  start();
  if (c.stored) {
    Printer().setData(u"OEMSupportCapability", c.stored->type, c.stored->data.data(),
                      static_cast<DWORD>(c.stored->data.size()));
  }
  EXPECT_EQ(upgrade(), S_OK);
  std::vector<BYTE> expected = testsupport::dwordBytes(kModelCapability);
  expected.resize(16, 0);
  auto value = data(u"OEMSupportCapability");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(value->data, expected);
  expectModelValues();
  if (c.logged) {
    EXPECT_NE(plugin.logText().find(c.logged), std::string::npos) << plugin.logText();
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredCapabilityTest, ::testing::ValuesIn(kStoredCapabilityCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(InstallTest, EventsOfUnknownPrintersAndOtherEvents) {
  start();
  EXPECT_EQ(initialize(u"No Such Printer"), E_FAIL);
  DRIVER_UPGRADE_INFO_1 unknown{const_cast<LPWSTR>(u"No Such Printer"), nullptr};
  EXPECT_EQ(object->UpgradePrinter(1, reinterpret_cast<PBYTE>(&unknown)), E_FAIL);
  EXPECT_EQ(object->UpgradePrinter(1, nullptr), E_FAIL);
  for (INT event : {PRINTER_EVENT_ADD_CONNECTION, PRINTER_EVENT_CACHE_REFRESH, PRINTER_EVENT_ATTRIBUTES_CHANGED}) {
    EXPECT_EQ(object->PrinterEvent(const_cast<PWSTR>(kPrinter), event, 0, 0), S_OK) << event;
  }
  EXPECT_EQ(object->PrinterEvent(const_cast<PWSTR>(u"No Such Printer"), PRINTER_EVENT_DELETE, 0, 0), S_OK);
  EXPECT_FALSE(data(u"SPLUserModePrinterDriver")) << "only installation and upgrade write";
}

TEST_F(InstallTest, InstallationNeedsFullAccess) {
  start();
  sim::setAdministrator(false);
  EXPECT_EQ(initialize(), E_FAIL);
  EXPECT_FALSE(data(u"SPLUserModePrinterDriver"));
}

// A DEVMODE that makes the printer record `size` bytes long.
std::vector<BYTE> devModeForRecord(DWORD baseRecord, DWORD size) {
  std::vector<BYTE> dm(size - baseRecord, 0);
  DEVMODEW* header = reinterpret_cast<DEVMODEW*>(dm.data());
  header->dmSpecVersion = 0x0401;
  header->dmSize = sizeof(DEVMODEW);
  header->dmDriverExtra = static_cast<WORD>(dm.size() - sizeof(DEVMODEW));
  return dm;
}

struct RecordCase {
  DWORD size;
  bool rawOnly;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class RecordSizeTest : public InstallTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordSizeTest, LargePrinterRecordsKeepTheirAttributes) {
  const RecordCase& c = GetParam();
  sim::setAdministrator(true);
  addModelPrinter(kModelPpd);
  const DWORD baseRecord = Printer(kPrinter, PRINTER_ACCESS_USE).recordSize();
  ASSERT_TRUE(sim::removePrinter(kPrinter));
  ASSERT_TRUE(
      sim::addPrinter({.name = kPrinter, .driverName = kDriver, .devMode = devModeForRecord(baseRecord, c.size)}));
  ASSERT_EQ(Printer().recordSize(), c.size);
  plugin.load();
  object.p = plugin.create();
  ASSERT_NE(object.p, nullptr);
  EXPECT_EQ(initialize(), S_OK);
  EXPECT_EQ((Printer().attributes() & PRINTER_ATTRIBUTE_RAW_ONLY) != 0, c.rawOnly);
  EXPECT_EQ(dwordData(u"OEMSupportJCL"), 3u) << "the rest of the installation runs";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordSizeTest,
                         ::testing::Values(RecordCase{8190, true}, RecordCase{8192, false}, RecordCase{12000, false}),
                         [](const auto& info) { return std::to_string(info.param.size); });

// Per-user keys: HKEY_CURRENT_USER\<string 1>PrinterDriverData\<printer ID>.
std::u16string userKeyOf(const std::u16string& id) {
  return std::u16string(kSettingsKey) + u"PrinterDriverData\\" + id;
}
void createUserKey(const std::u16string& id, DWORD attributes) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, userKeyOf(id).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  RegSetValueExW(key, nullptr, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&attributes), sizeof(attributes));
  RegCloseKey(key);
}
bool userKeyExists(const std::u16string& id) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, userKeyOf(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST_F(InstallTest, DeletionRemovesThePrintersOwnUserKey) {
  start();
  ASSERT_EQ(initialize(), S_OK);
  const std::u16string id = *textData(u"OEMPrinterID");
  const std::u16string other = u"0a1b2c3d-0000-4000-8000-00000000abcd";
  createUserKey(id, PRINTER_ATTRIBUTE_LOCAL);
  createUserKey(other, PRINTER_ATTRIBUTE_NETWORK);
  for (INT event : {PRINTER_EVENT_DELETE, PRINTER_EVENT_DELETE_CONNECTION}) {
    createUserKey(id, PRINTER_ATTRIBUTE_LOCAL);
    EXPECT_EQ(object->PrinterEvent(const_cast<PWSTR>(kPrinter), event, 0, 0), S_OK) << event;
    EXPECT_FALSE(userKeyExists(id)) << event;
  }
  EXPECT_TRUE(userKeyExists(other));
}

TEST_F(InstallTest, InstallationSweepsKeysOfVanishedLocalPrinters) {
  start();
  const std::u16string vanishedLocal = u"11111111-0000-4000-8000-000000000001";
  const std::u16string connection = u"22222222-0000-4000-8000-000000000002";
  createUserKey(vanishedLocal, PRINTER_ATTRIBUTE_LOCAL);
  createUserKey(connection, PRINTER_ATTRIBUTE_NETWORK);
  ASSERT_EQ(initialize(), S_OK);
  EXPECT_FALSE(userKeyExists(vanishedLocal));
  EXPECT_TRUE(userKeyExists(connection));
}

// A model library that answers only the questions of its row.
struct FakeModel {
  std::vector<DWORD> supported;
  WORD type = 9011;
  DWORD capability = 0x00101000;
  WORD jcl = 2;
  WORD vestrel = 2;
  DWORD vlFunction = 1;
  WORD securePrint = 5;
};
FakeModel g_model;

void WINAPI fakeOupmFunction(DWORD id, DWORD, PVOID in, PVOID out) {
  auto listed = [](DWORD tested) {
    for (DWORD s : g_model.supported) {
      if (s == tested) return true;
    }
    return false;
  };
  switch (id) {
    case 0:
      *static_cast<DWORD*>(out) = listed(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(in))) ? 1 : 0;
      break;
    case 1:
      *static_cast<WORD*>(out) = g_model.type;
      break;
    case 101:
      *static_cast<DWORD*>(out) = g_model.vlFunction;
      break;
    case 102:
      *static_cast<WORD*>(out) = g_model.jcl;
      break;
    case 103:
      *static_cast<WORD*>(out) = g_model.vestrel;
      break;
    case 105:
      *static_cast<WORD*>(out) = g_model.securePrint;
      break;
    case 1001:
      *static_cast<DWORD*>(out) = g_model.capability;
      break;
    default:
      break;
  }
}

FARPROC fakeModelLookup(const char* name) {
  return std::strcmp(name, "OupmFunction") == 0 ? reinterpret_cast<FARPROC>(&fakeOupmFunction) : nullptr;
}

struct ModelCase {
  const char* what;
  std::vector<DWORD> supported;
  HRESULT result;
  std::optional<DWORD> jcl, vestrel, securePrint;
  const char* logged;  // a line of the log, or nullptr
};

const ModelCase kModelCases[] = {
    {"every question", {1, 1001, 102, 103, 105}, S_OK, 2, 2, 5, nullptr},
    {"the older document-server question",
     {1, 1001, 102, 101, 105},
     S_OK,
     2,
     1,
     5,
     "Not support OUPF_FUNCID_GETSUPPORTTYPE_VESTREL. wPrnType=[9011]"},
    {"neither document-server question",
     {1, 1001, 102, 105},
     E_FAIL,
     2,
     std::nullopt,
     std::nullopt,
     "Not support OUPF_FUNCID_ISSUPPORTVLFUNC. wPrnType=[9011]"},
    {"no dialect and no secure print",
     {1, 1001, 103},
     S_OK,
     1,
     2,
     0,
     "Not support OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT. wPrnType=[9011]"},
    {"no dialect", {1, 1001, 103, 105}, S_OK, 1, 2, 5, "Not support OUPF_FUNCID_GETSUPPORTTYPE_JCL. wPrnType=[9011]"},
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.what; }

class FakeModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(FakeModelTest, DocumentServerAnswerDecidesTheInstallation) {
  const ModelCase& c = GetParam();
  FreshMachine machine;
  g_model = FakeModel{};
  g_model.supported = c.supported;
  sim::setAdministrator(true);
  setDebugLevel(1);
  addModelPrinter(kModelPpd);
  HMODULE model = sim::registerProcessModule(machine->driverDir() + u"kalpdrvj.fpl", nullptr, &fakeModelLookup);
  ASSERT_NE(model, nullptr);
  {
    Plugin plugin(false);
    plugin.load();
    Released<IPrintOemUI2> object{plugin.create()};
    ASSERT_NE(object.p, nullptr);
    EXPECT_EQ(object->PrinterEvent(const_cast<PWSTR>(kPrinter), PRINTER_EVENT_INITIALIZE, 0, 0), c.result);
    EXPECT_EQ(capabilitySlot1(), 0x00101000u);
    EXPECT_EQ(dwordData(u"SupportJobOwnerTool"), 1u);
    EXPECT_EQ(dwordData(u"OEMSupportJCL"), c.jcl);
    EXPECT_EQ(dwordData(u"OEMSupportVestrel"), c.vestrel);
    EXPECT_EQ(dwordData(u"OEMSupportSecurePrint"), c.securePrint);
    EXPECT_EQ(data(u"OEMNetAddress").has_value(), SUCCEEDED(c.result)) << "installation stopped before it";
    EXPECT_EQ((Printer().attributes() & PRINTER_ATTRIBUTE_RAW_ONLY) != 0, SUCCEEDED(c.result));
    if (c.logged) {
      EXPECT_NE(plugin.logText().find(c.logged), std::string::npos) << plugin.logText();
    }
  }
  sim::unregisterProcessModule(model);
}

INSTANTIATE_TEST_SUITE_P(Models, FakeModelTest, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
