// The built user-interface plug-in as the core driver meets it: its exports,
// class factory and object, every IPrintOemUI2 method in slot order.
#include <gtest/gtest.h>
#include <prcomoem.h>
#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "fake_coreui.h"
#include "ui_support.h"

namespace {

using namespace uitest;

constexpr CLSID kOtherClass = {0x6D6F7465, 0x1234, 0x4321, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x61, 0x61, 0x61}};
constexpr DWORD kFill = 0xCCCCCCCC;
// Not writable: the test program's read-only data.
const DWORD kReadOnlyWord = 0x12345678;

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::setAdministrator(true);
    addModelPrinter(kModelPpd);
    plugin.load();
  }

  FreshMachine machine;
  Plugin plugin;
};

struct ClassCase {
  const char* what;
  CLSID clsid;
  IID iid;
  HRESULT result;
};

const ClassCase kClassCases[] = {
    {"the plug-in class as a class factory", CLSID_OEMUI, IID_IClassFactory, S_OK},
    {"the plug-in class as IUnknown", CLSID_OEMUI, IID_IUnknown, S_OK},
    {"the plug-in class for an interface factories lack", CLSID_OEMUI, IID_IPrintOemUI, E_NOINTERFACE},
    {"another class", kOtherClass, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
    {"an interface id as a class", IID_IPrintOemUI2, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
};

TEST_F(PluginTest, ClassObjectOnlyForThePluginClass) {
  for (const ClassCase& c : kClassCases) {
    void* object = &machine;
    EXPECT_EQ(plugin.getClassObject(c.clsid, c.iid, &object), c.result) << c.what;
    EXPECT_EQ(object != nullptr, SUCCEEDED(c.result)) << c.what;
    if (object) static_cast<IUnknown*>(object)->Release();
  }
}

TEST_F(PluginTest, UnloadIsRefusedOnlyWhileTheServerIsLocked) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  EXPECT_EQ(plugin.canUnloadNow(), S_OK) << "live objects do not keep the module";
  Released<IClassFactory> factory{plugin.factory()};
  ASSERT_NE(factory.p, nullptr);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(plugin.canUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(plugin.canUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(plugin.canUnloadNow(), S_OK);
}

TEST_F(PluginTest, FactoryRefusesAggregationAndForeignInterfaces) {
  Released<IClassFactory> factory{plugin.factory()};
  ASSERT_NE(factory.p, nullptr);
  FakeCore outer;
  void* object = &outer;
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintCoreUI2, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->QueryInterface(IID_IPrintOemUI, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(outer.refs, 1);
}

TEST_F(PluginTest, ObjectIsOneObjectBehindItsThreeInterfaces) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  for (const IID& iid : {IID_IUnknown, IID_IPrintOemUI, IID_IPrintOemUI2}) {
    void* same = nullptr;
    ASSERT_EQ(object->QueryInterface(iid, &same), S_OK);
    EXPECT_EQ(same, static_cast<void*>(object.p));
    static_cast<IUnknown*>(same)->Release();
  }
  void* other = &machine;
  EXPECT_EQ(object->QueryInterface(IID_IPrintCoreUI2, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
}

struct InfoCase {
  const char* what;
  DWORD mode;
  DWORD size;  // 0 with no buffer
  HRESULT result;
  DWORD needed;
  DWORD error;  // last error of a failure
  DWORD value;  // what the buffer holds afterwards
};

const InfoCase kInfoCases[] = {
    {"signature", OEMGI_GETSIGNATURE, 4, S_OK, 4, 0, 0x46424644},
    {"interface version", OEMGI_GETINTERFACEVERSION, 4, S_OK, 4, 0, 0x00010000},
    {"version into a larger buffer", OEMGI_GETVERSION, 8, S_OK, 4, 0, 0x30343130},
    {"publisher information is not answered", OEMGI_GETPUBLISHERINFO, 4, E_FAIL, 0, ERROR_INVALID_PARAMETER, kFill},
    {"mode 0", 0, 4, E_FAIL, 0, ERROR_INVALID_PARAMETER, kFill},
    {"a two-byte buffer", OEMGI_GETSIGNATURE, 2, E_FAIL, 4, ERROR_INSUFFICIENT_BUFFER, kFill},
    {"no buffer", OEMGI_GETVERSION, 0, E_FAIL, 4, ERROR_INSUFFICIENT_BUFFER, kFill},
};

TEST_F(PluginTest, GetInfoAnswersOneDwordPerMode) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  for (const InfoCase& c : kInfoCases) {
    std::array<DWORD, 2> buffer = {kFill, kFill};
    DWORD needed = kFill;
    SetLastError(0);
    EXPECT_EQ(object->GetInfo(c.mode, c.size ? buffer.data() : nullptr, c.size, &needed), c.result) << c.what;
    EXPECT_EQ(needed, c.needed) << c.what;
    if (FAILED(c.result)) {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(buffer[0], c.value) << c.what;
    EXPECT_EQ(buffer[1], kFill) << c.what;
  }
}

TEST_F(PluginTest, GetInfoRefusesNoSizePointerAndAnUnwritableBuffer) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  DWORD buffer = kFill;
  SetLastError(0);
  EXPECT_EQ(object->GetInfo(OEMGI_GETSIGNATURE, &buffer, sizeof(buffer), nullptr), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(buffer, kFill);

  DWORD needed = kFill;
  SetLastError(0);
  EXPECT_EQ(object->GetInfo(OEMGI_GETSIGNATURE, const_cast<DWORD*>(&kReadOnlyWord), 4, &needed), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(kReadOnlyWord, 0x12345678u);
}

TEST_F(PluginTest, PublishDriverInterfaceKeepsTheFirstHelperThatAnswers) {
  FakeCore refusing, first, second;
  refusing.offersCoreUI2 = false;
  {
    Released<IPrintOemUI2> object{plugin.create()};
    ASSERT_NE(object.p, nullptr);
    EXPECT_EQ(object->PublishDriverInterface(nullptr), E_FAIL);
    EXPECT_EQ(object->PublishDriverInterface(&refusing), E_FAIL);
    EXPECT_EQ(object->PublishDriverInterface(&first), S_OK);
    EXPECT_EQ(object->PublishDriverInterface(&second), S_OK);
    EXPECT_EQ(first.refs, 2);
    EXPECT_EQ(second.refs, 1);
  }
  EXPECT_EQ(first.refs, 1) << "the object releases its helper when it goes";
  EXPECT_EQ(refusing.refs, 1);
}

TEST_F(PluginTest, PageMethodsNeedTheSecondInterface) {
  FakeCore core;
  Released<IPrintOemUI2> onlyFirst{plugin.create(IID_IPrintOemUI)};
  ASSERT_NE(onlyFirst.p, nullptr);
  ASSERT_EQ(onlyFirst->PublishDriverInterface(&core), S_OK);
  EXPECT_EQ(onlyFirst->CommonUIProp(OEMCUIP_DOCPROP, nullptr), E_NOTIMPL);
  EXPECT_EQ(onlyFirst->DocumentPropertySheets(nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(onlyFirst->DevicePropertySheets(nullptr, 0), E_NOTIMPL);

  Released<IPrintOemUI2> withoutHelper{plugin.create()};
  ASSERT_NE(withoutHelper.p, nullptr);
  SetLastError(0);
  EXPECT_EQ(withoutHelper->DevicePropertySheets(nullptr, 0), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PluginTest, SlotsThePluginDoesNotServe) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  EXPECT_EQ(object->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(object->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(object->FontInstallerDlgProc(nullptr, 0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(object->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(object->HideStandardUI(OEMCUIP_DOCPROP), S_OK) << "no standard document pages";
  EXPECT_EQ(object->HideStandardUI(OEMCUIP_PRNPROP), E_NOTIMPL);
  EXPECT_EQ(object->HideStandardUI(0), E_NOTIMPL);
}

struct CapabilityCase {
  const char* what;
  WORD capability;
  bool withResult;
  DWORD result;
};

const CapabilityCase kCapabilityCases[] = {
    {"media ready", DC_MEDIAREADY, true, 0},
    {"media ready without a result", DC_MEDIAREADY, false, kFill},
    {"papers", 2, true, kFill},
    {"bins", 6, true, kFill},
};

TEST_F(PluginTest, DeviceCapabilitiesAnswersOnlyMediaReady) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  Printer printer;
  for (const CapabilityCase& c : kCapabilityCases) {
    DWORD result = kFill;
    DWORD output = kFill;
    EXPECT_EQ(object->DeviceCapabilities(nullptr, printer.get(), const_cast<PWSTR>(kPrinter), c.capability, &output,
                                         nullptr, nullptr, 7, c.withResult ? &result : nullptr),
              S_OK)
        << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(output, kFill) << c.what;
  }
}

struct EventCase {
  const char* what;
  std::optional<DWORD> disabledFeatures;
  int result;
};

const EventCase kEventCases[] = {
    {"no value", std::nullopt, 77},
    {"another feature off", 0x2, 77},
    {"print-speed priority", 0x1, 0},
    {"every feature off", 0x80000000, 0},
};

TEST_F(PluginTest, DocumentEventAnswersOnlyTheDisabledFeatures) {
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  Printer printer;
  for (const EventCase& c : kEventCases) {
    if (c.disabledFeatures) printer.setDword(u"OEMDisablePSFeatures", *c.disabledFeatures);
    INT result = 77;
    EXPECT_EQ(object->DocumentEvent(printer.get(), nullptr, 1, 0, nullptr, 0, nullptr, &result), E_NOTIMPL) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

TEST_F(PluginTest, DriverEventLeavesEveryPrinterAlone) {
  // A printer that bears the driver's name must not be initialised as if new.
  ASSERT_TRUE(sim::addPrinter({.name = kDriver, .driverName = kDriver}));
  Printer printer(kDriver);
  printer.setText(u"OEMNetAddress", u"192.0.2.7");
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<LPWSTR>(kDriver);
  EXPECT_EQ(object->DriverEvent(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info), 0), S_OK);
  EXPECT_EQ(object->DriverEvent(DRIVER_EVENT_DELETE, 3, reinterpret_cast<LPBYTE>(&info), 0), S_OK);
  EXPECT_EQ(textData(u"OEMNetAddress", kDriver), u"192.0.2.7");
  EXPECT_FALSE(data(u"SPLUserModePrinterDriver", kDriver));
  EXPECT_FALSE(data(u"OEMPrinterID", kDriver));
}

}  // namespace
