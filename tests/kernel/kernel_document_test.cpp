// A document through the kernel-mode build as the engine and a core driver
// meet it: the keyword prefix from the engine's data file name, printer data
// through EngGetPrinterData, the job attributes of the document start, and no
// log file.
#include <windows.h>
#include <objbase.h>
#include <prcomoem.h>
#include <prcomoemps.h>
#include <winddi.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver_settings.h"
#include "fresh_machine.h"
#include "host/engine/engine.h"
#include "renderer/renderingsystem.h"
#include "test_printer.h"

namespace {

using DllInitializeFn = ULONG (*)(ULONG);


// The core driver's helper: the options it knows, and every keyword asked for.
class FakeCore : public IPrintCorePS2 {
 public:
  std::map<std::string, std::string> options;
  std::vector<std::string> asked;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintCorePS2)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IPrintCorePS2*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_refs); }
  STDMETHODIMP WritePrinter(PDEVOBJ, PVOID, DWORD cb, PDWORD written) override {
    if (written) *written = cb;
    return S_OK;
  }
  STDMETHODIMP GetOptions(PDEVOBJ, DWORD, PCSTR request, DWORD, PSTR out, DWORD cb, PDWORD needed) override {
    std::string answer;
    for (PCSTR p = request; *p; p += std::strlen(p) + 1) {
      asked.push_back(p);
      auto it = options.find(p);
      if (it != options.end()) answer += std::string(p) + '\0' + it->second + '\0';
    }
    if (answer.empty()) return E_FAIL;
    answer += '\0';
    if (needed) *needed = static_cast<DWORD>(answer.size());
    if (out == nullptr || cb < answer.size()) return E_OUTOFMEMORY;
    std::memcpy(out, answer.data(), answer.size());
    return S_OK;
  }
  STDMETHODIMP GetGlobalAttribute(PDEVOBJ, DWORD, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override { return E_FAIL; }
  STDMETHODIMP GetFeatureAttribute(PDEVOBJ, DWORD, PCSTR, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override {
    return E_FAIL;
  }
  STDMETHODIMP GetOptionAttribute(PDEVOBJ, DWORD, PCSTR, PCSTR, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override {
    return E_FAIL;
  }
  STDMETHODIMP EnumFeatures(PDEVOBJ, DWORD, PSTR, DWORD, PDWORD) override { return E_FAIL; }
  STDMETHODIMP EnumOptions(PDEVOBJ, DWORD, PCSTR, PSTR, DWORD, PDWORD) override { return E_FAIL; }

 private:
  LONG m_refs = 1;
};

// The items of a JobInfoBlob: index -> bytes.
std::map<DWORD, std::string> blobItems(const std::string& blob) {
  std::map<DWORD, std::string> items;
  auto dword = [&](size_t at) {
    DWORD value = 0;
    if (at + 4 <= blob.size()) std::memcpy(&value, blob.data() + at, 4);
    return value;
  };
  size_t at = 16;
  for (DWORD i = 0; i < dword(8) && at + 12 <= blob.size(); ++i) {
    DWORD index = dword(at);
    DWORD length = dword(at + 8);
    at += 12;
    if (at + length > blob.size()) break;
    items[index] = blob.substr(at, length);
    at += length;
  }
  return items;
}

// The data bytes of the first property line of that name in the stream.
std::string propertyData(const std::string& stream, const std::string& name) {
  size_t at = stream.find(" name=" + name + " ");
  if (at == std::string::npos) return {};
  at = stream.find("data=", at);
  if (at == std::string::npos) return {};
  std::string bytes;
  for (at += 5; at + 1 < stream.size() && std::isxdigit(static_cast<unsigned char>(stream[at])); at += 2) {
    bytes += static_cast<char>(std::stoi(stream.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

class KernelDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    engine::setWriteHook([this](HANDLE, const BYTE* pb, DWORD cb, DWORD* written) {
      spooled.append(reinterpret_cast<const char*>(pb), cb);
      *written = cb;
      return TRUE;
    });
    ASSERT_TRUE(sim::installModule("kalpdrvk.dll"));
    module = LoadLibraryW((machine->driverDir() + u"kalpdrvk.dll").c_str());
    ASSERT_NE(module, nullptr);
    auto initialize = reinterpret_cast<DllInitializeFn>(GetProcAddress(module, "DllInitialize"));
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_EQ(initialize(1), 1u);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&plugin)), S_OK);
    factory->Release();
    ASSERT_NE(plugin, nullptr);
    core.options = {{"%PagePerSheet", "4"}, {"%OutputFormat", "Normal"}, {"%CtrlDAfter", "False"}};
  }
  void TearDown() override {
    if (plugin) {
      if (dev.pdevOEM) plugin->DisablePDEV(&dev);
      plugin->DisableDriver();
      plugin->Release();
    }
    kernelPrinter.reset();
    if (module) {
      auto initialize = reinterpret_cast<DllInitializeFn>(GetProcAddress(module, "DllInitialize"));
      initialize(0);
      FreeLibrary(module);
    }
    engine::reset();
  }

  void addPrinter(const std::u16string& dataFile) {
    printer = kernelPrinter.emplace(TestPrinterOptions{.name = u"K1", .driver = u"Kernel PS", .dataFile = dataFile});
  }
  void setPrinterData(const char16_t* name, DWORD type, std::vector<BYTE> data) {
    kernelPrinter->setData(name, type, data.data(), static_cast<DWORD>(data.size()));
  }

  // EnablePDEV on a device the engine knows (or not), then DrvStartDoc.
  BOOL startDocument(bool bound = true) {
    plugin->PublishDriverInterface(&core);
    DRVENABLEDATA hooks{};
    EXPECT_EQ(plugin->EnableDriver(0, sizeof(hooks), &hooks), S_OK);
    const HDEV device = reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x4D));
    if (bound) engine::bindDevice(device, printer);
    dev.dwSize = sizeof(DEVOBJ);
    dev.hEngine = reinterpret_cast<HANDLE>(device);
    dev.hPrinter = printer;
    // The public DEVMODE with the plug-in's own default part behind it.
    OEMDMPARAM param{};
    param.cbSize = sizeof(param);
    param.hPrinter = printer;
    EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, &param), S_OK);
    devmode.assign(sizeof(DEVMODEW) + param.cbBufSize, 0);
    dev.pPublicDM = reinterpret_cast<DEVMODEW*>(devmode.data());
    dev.pPublicDM->dmSize = sizeof(DEVMODEW);
    dev.pPublicDM->dmDriverExtra = static_cast<WORD>(param.cbBufSize);
    dev.pOEMDM = devmode.data() + sizeof(DEVMODEW);
    param.pOEMDMOut = dev.pOEMDM;
    EXPECT_EQ(plugin->DevMode(OEMDM_DEFAULT, &param), S_OK);
    DRVENABLEDATA driver{};
    EXPECT_EQ(plugin->EnablePDEV(&dev, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, &driver, &dev.pdevOEM), S_OK);
    surface.dhpdev = reinterpret_cast<DHPDEV>(&dev);
    for (ULONG i = 0; i < hooks.c; ++i) {
      if (hooks.pdrvfn[i].iFunc != INDEX_DrvStartDoc) continue;
      auto startDoc = reinterpret_cast<PFN_DrvStartDoc>(reinterpret_cast<void (*)()>(hooks.pdrvfn[i].pfn));
      return startDoc(&surface, const_cast<LPWSTR>(u"Report"), 42);
    }
    ADD_FAILURE() << "no DrvStartDoc hook";
    return FALSE;
  }

  // The keyword the core driver is asked for when a rendering function asks for keyword.
  std::string askedThroughHelper(const char* keyword) {
    IRenderingSystem* system = nullptr;
    EXPECT_EQ(plugin->QueryInterface(IID_IRenderingSystem, reinterpret_cast<void**>(&system)), S_OK);
    if (system == nullptr) return {};
    IPrintCorePS2* helper = nullptr;
    EXPECT_EQ(system->getDriverHelper(&helper), S_OK);
    system->Release();
    if (helper == nullptr) return {};
    core.asked.clear();
    std::string request = std::string(keyword) + '\0' + '\0';
    char answer[64] = {};
    DWORD needed = 0;
    helper->GetOptions(&dev, 0, request.data(), static_cast<DWORD>(request.size()), answer, sizeof(answer), &needed);
    helper->Release();
    return core.asked.empty() ? std::string() : core.asked.front();
  }

  FreshMachine machine;
  HMODULE module = nullptr;
  IPrintOemPS2* plugin = nullptr;
  FakeCore core;
  std::optional<TestPrinter> kernelPrinter;
  HANDLE printer = nullptr;
  DEVOBJ dev{};
  SURFOBJ surface{};
  std::vector<BYTE> devmode;
  std::string spooled;
};

struct PrefixCase {
  const char16_t* dataFile;
  bool bound;
  const char* expected;
};

void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << std::string(c.dataFile, c.dataFile + std::char_traits<char16_t>::length(c.dataFile))
      << (c.bound ? "" : " unbound");
}

class KernelPrefix : public KernelDocument, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(KernelPrefix, KeywordPrefixComesFromTheEnginesDataFileName) {
  const PrefixCase& c = GetParam();
  addPrinter(c.dataFile);
  startDocument(c.bound);
  EXPECT_EQ(askedThroughHelper("QVStaple"), c.expected);
  EXPECT_EQ(askedThroughHelper("%PagePerSheet"), "%PagePerSheet");
}

INSTANTIATE_TEST_SUITE_P(DataFiles, KernelPrefix,
                         ::testing::Values(PrefixCase{u"QVP4500.PPD", true, "QVStaple"},
                                           PrefixCase{u"TVP4500.PPD", true, "TVStaple"},
                                           PrefixCase{u"tvp4500.ppd", true, "TVStaple"},
                                           PrefixCase{u"TVP4500.PPD", false, "QVStaple"}));

TEST_F(KernelDocument, DisabledFeatureReadThroughTheEngineDecidesThePath) {
  // Pass-through writes the job data at DrvStartDoc; the deferred path holds everything.
  struct Case {
    const char* name;
    DWORD type;  // REG_NONE: no value
    std::vector<BYTE> data;
    bool passThrough;
  };
  const Case kCases[] = {
      {"missing: the default 0", REG_NONE, {}, false},
      {"feature 0 disabled", REG_DWORD, {1, 0, 0, 0}, true},
      {"too large (ERROR_MORE_DATA): the read fails", REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}, false},
      {"wrong type: refused, the default 0", REG_BINARY, {1, 0, 0, 0}, false},
  };
  addPrinter(u"QVP4500.PPD");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DeletePrinterDataW(printer, const_cast<LPWSTR>(u"OEMDisablePSFeatures"));
    if (c.type != REG_NONE) setPrinterData(u"OEMDisablePSFeatures", c.type, c.data);
    spooled.clear();
    if (dev.pdevOEM) {
      plugin->DisablePDEV(&dev);
      dev.pdevOEM = nullptr;
    }
    EXPECT_TRUE(startDocument());
    EXPECT_EQ(spooled.find("name=__StartDoc__") != std::string::npos, c.passThrough) << spooled;
  }
}

TEST_F(KernelDocument, DocumentStartGivesOnlyJobIdDocumentAndPagesPerSheet) {
  addPrinter(u"QVP4500.PPD");
  setPrinterData(u"OEMDisablePSFeatures", REG_DWORD, {1, 0, 0, 0});
  ASSERT_TRUE(startDocument());
  std::map<DWORD, std::string> items = blobItems(propertyData(spooled, "__JobInfo__"));
  const DWORD jobId = 42;
  const WORD pages = 4;
  // 3, 5 and 15 are a fresh set's defaults: the engine knows no user or computer.
  const std::map<DWORD, std::string> expected = {
      {1, std::string(reinterpret_cast<const char*>(&jobId), 4)},
      {2, std::string("Report", 7)},
      {3, std::string("UnknownUser", 12)},
      {5, std::string("UnknownHost", 12)},
      {7, std::string(reinterpret_cast<const char*>(&pages), 2)},
  };
  for (const auto& [index, bytes] : expected) EXPECT_EQ(items[index], bytes) << index;
  std::vector<DWORD> indexes;
  for (const auto& entry : items) indexes.push_back(entry.first);
  EXPECT_EQ(indexes, (std::vector<DWORD>{1, 2, 3, 5, 7, 15}));
}

TEST_F(KernelDocument, NoLogIsWrittenWhateverTheDebugLevel) {
  testsupport::setDebugLevel(1);
  addPrinter(u"QVP4500.PPD");
  startDocument();
  // Refusals that the user-mode plug-in logs.
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  void* object = nullptr;
  EXPECT_EQ(getClassObject(CLSID_OEMUI, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(plugin->QueryInterface(CLSID_OEMUI, &object), E_NOINTERFACE);
  std::filesystem::path temp;
  ASSERT_TRUE(sim::Machine::current().toHostPath(sim::Machine::current().tempDir(), temp));
  std::vector<std::string> logs;
  if (std::filesystem::exists(temp)) {
    for (const auto& entry : std::filesystem::directory_iterator(temp)) {
      if (entry.path().filename().string().starts_with("kalpdrvk")) logs.push_back(entry.path().string());
    }
  }
  EXPECT_TRUE(logs.empty()) << logs.front();
}

}  // namespace
