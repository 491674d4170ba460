// Shared pieces of the renderer tests: the core context of the test program's
// own module, a rendering system and a core driver helper that record what
// reaches them, and a rendering function that records its operations.
#pragma once

#include <windows.h>
#include <restable.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/coremain.h"
#include "common/jobinfo.h"
#include "driver_settings.h"
#include "fresh_machine.h"
#include "renderer/renderingfunction.h"
#include "renderer/renderingsystem.h"

namespace rendertest {

using testsupport::kSettingsKey;
using testsupport::setDebugLevel;

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The log of a module, by its file name, in the machine's temporary folder.
inline std::string moduleLog(const std::u16string& moduleName) {
  std::filesystem::path path;
  if (!sim::Machine::current().toHostPath(sim::Machine::current().tempDir() + moduleName + u".log", path)) return {};
  return readFile(path);
}

inline const RESOURCE_ENTRY kTestModuleStrings[] = {
    STRING_RESOURCE(1, 1041, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"),
    STRING_RESOURCE(2, 1041, u"kalpdrvj"),
};
inline const RESOURCE_TABLE kTestModuleTable = {2, kTestModuleStrings};
inline constexpr char16_t kTestModuleName[] = u"kalprtest.dll";

// A fresh machine and the core context of a module inside this program, so
// that the renderer's sources run here as they do in a module.
class CoreContext {
 public:
  explicit CoreContext(std::optional<DWORD> debugLevel = std::nullopt) {
    if (debugLevel) setDebugLevel(*debugLevel);
    m_module = sim::registerProcessModule(m_machine->driverDir() + kTestModuleName, &kTestModuleTable, nullptr);
    m_attached = m_module != nullptr && coreAttach(m_module);
  }
  ~CoreContext() {
    if (m_attached) coreShutdown();
    if (m_module) sim::unregisterProcessModule(m_module);
  }
  CoreContext(const CoreContext&) = delete;
  CoreContext& operator=(const CoreContext&) = delete;

  bool attached() const { return m_attached; }
  std::string logText() const { return moduleLog(kTestModuleName); }

 private:
  FreshMachine m_machine;
  HMODULE m_module = nullptr;
  bool m_attached = false;
};

// One reference, released at the end of the scope.
template <class T>
class Owned {
 public:
  explicit Owned(T* p = nullptr) : m_p(p) {}
  ~Owned() { reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T** out() { reset(); return &m_p; }
  T* release() { T* p = m_p; m_p = nullptr; return p; }
  void reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }

 private:
  T* m_p;
};

struct PropertyWrite {
  std::string owner;
  std::string name;
  DWORD type;
  std::vector<BYTE> data;
};

// A public DEVMODE with a few private bytes behind it.
struct TestDevMode {
  static constexpr WORD kExtra = 8;
  TestDevMode() : bytes(sizeof(DEVMODEW) + kExtra) {
    devmode()->dmSize = sizeof(DEVMODEW);
    devmode()->dmDriverExtra = kExtra;
    for (WORD i = 0; i < kExtra; ++i) bytes[sizeof(DEVMODEW) + i] = static_cast<BYTE>(0xA0 + i);
  }
  DEVMODEW* devmode() { return reinterpret_cast<DEVMODEW*>(bytes.data()); }
  std::vector<BYTE> bytes;
};

// The job values a rendering function asks for, and every write recorded.
class FakeRenderingSystem : public RenderingSystem {
 public:
  explicit FakeRenderingSystem(RenderingMode mode = RENDERING_MODE_USER) { setMode(mode); }

  HANDLE printer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5150));
  PDEVMODEW devMode = nullptr;
  JobInfo* jobInfo = nullptr;
  PDEVOBJ devObj = nullptr;
  IPrintCorePS2* driver = nullptr;
  HRESULT propertyResult = S_OK;

  std::vector<PropertyWrite> properties;
  std::vector<std::string> directWrites;
  std::string spooled;
  size_t spoolWrites = 0;

  STDMETHODIMP getDevObj(PDEVOBJ* pp) override { return answer(devObj, pp); }
  STDMETHODIMP getDriverHelper(IPrintCorePS2** pp) override {
    HRESULT hr = answer(driver, pp);
    if (SUCCEEDED(hr)) driver->AddRef();
    return hr;
  }
  STDMETHODIMP getPrinterHandle(HANDLE* p) override { return answer(printer, p); }
  STDMETHODIMP getDevMode(PDEVMODEW* pp) override { return answer(devMode, pp); }
  STDMETHODIMP getJobInfo(JobInfo** pp) override { return answer(jobInfo, pp); }
  STDMETHODIMP writeProperty(LPCSTR owner, LPCSTR name, DWORD type, DWORD cb, const void* data) override {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    properties.push_back({owner, name, type, std::vector<BYTE>(bytes, bytes + cb)});
    return propertyResult;
  }
  STDMETHODIMP write(const void* data, DWORD cb) override { return writeSpool(data, cb); }
  STDMETHODIMP reserved() override { return E_NOTIMPL; }
  STDMETHODIMP writeDirect(const void* data, DWORD cb) override {
    directWrites.emplace_back(static_cast<const char*>(data), cb);
    return S_OK;
  }
  STDMETHODIMP writeSpool(const void* data, DWORD cb) override {
    spooled.append(static_cast<const char*>(data), cb);
    ++spoolWrites;
    return S_OK;
  }

 private:
  template <class T>
  static HRESULT answer(T value, T* out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = value;
    return value ? S_OK : E_FAIL;
  }
};

// Records "name.operation" into a shared log and answers what the test set
// for that operation (S_OK otherwise); initialize and attach run the base's
// attach first, so the function really holds its job values.
class RecordingFunction : public RenderingFunction {
 public:
  RecordingFunction(std::string name, std::vector<std::string>* log, bool* deleted = nullptr)
      : m_name(std::move(name)), m_log(log), m_deleted(deleted) {}
  ~RecordingFunction() override {
    if (m_deleted) *m_deleted = true;
  }

  std::map<std::string, HRESULT> results;
  std::vector<BYTE> state;  // written by serialize when not empty

  HRESULT getName(LPCSTR* ppszName) override {
    *ppszName = m_name.c_str();
    return S_OK;
  }
  HRESULT initialize(IRenderingSystem* system) override {
    HRESULT hr = RenderingFunction::initialize(system);
    return record("initialize", hr);
  }
  HRESULT attach(IRenderingSystem* system) override {
    HRESULT hr = RenderingFunction::attach(system);
    if (m_log) m_log->push_back(m_name + ".attach");
    return results.count("attach") ? results["attach"] : hr;
  }
  HRESULT serialize() override {
    if (!state.empty() && !serializeState(state.data(), static_cast<DWORD>(state.size()))) return E_FAIL;
    return record("serialize");
  }
  HRESULT deserialize(const void* data, DWORD cb) override {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    received.assign(bytes, bytes + cb);
    return record("deserialize");
  }
  HRESULT onStartDoc(LPCWSTR name, DWORD jobId) override {
    return record("onStartDoc(" + sim::toUtf8(name ? name : u"") + "," + std::to_string(jobId) + ")");
  }
  HRESULT onEndDoc() override { return record("onEndDoc"); }
  HRESULT onBeginStreamFirst() override { return record("onBeginStreamFirst"); }
  HRESULT onEndStreamLast() override { return record("onEndStreamLast"); }
  HRESULT onBeginStream() override { return record("onBeginStream"); }
  HRESULT onEndStream() override { return record("onEndStream"); }
  HRESULT onAfterBeginStream() override { return record("onAfterBeginStream"); }
  HRESULT onBeforeEndStream() override { return record("onBeforeEndStream"); }
  HRESULT onCommand(DWORD index) override { return record("onCommand(" + std::to_string(index) + ")"); }

  std::vector<BYTE> received;

 private:
  HRESULT record(const std::string& operation, HRESULT base = S_OK) {
    if (m_log) m_log->push_back(m_name + "." + operation);
    auto key = operation.substr(0, operation.find('('));
    auto it = results.find(key);
    return it != results.end() ? it->second : base;
  }

  std::string m_name;
  std::vector<std::string>* m_log;
  bool* m_deleted;
};

// The core driver's helper: records the keywords that reach it and answers
// what the test set. Lives on the test's stack; Release never deletes.
class FakeCoreHelper : public IPrintCorePS2 {
 public:
  LONG refs = 1;
  HRESULT result = S_OK;
  std::string answer;            // copied into the caller's buffer when it fits
  std::vector<std::string> seen;  // "Method:keyword,keyword"
  DWORD lastCbIn = 0;
  IUnknown* other = nullptr;  // answered for kOtherIid

  static constexpr IID kOtherIid = {0x0BADF00D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintCorePS2)) {
      *ppv = static_cast<IPrintCorePS2*>(this);
    } else if (IsEqualIID(riid, kOtherIid) && other) {
      *ppv = other;
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }

  STDMETHODIMP WritePrinter(PDEVOBJ, PVOID buffer, DWORD cb, PDWORD written) override {
    seen.push_back("WritePrinter:" + std::string(static_cast<const char*>(buffer), cb));
    if (written) *written = cb;
    return result;
  }
  STDMETHODIMP GetOptions(PDEVOBJ, DWORD, PCSTR request, DWORD cbIn, PSTR out, DWORD cb, PDWORD needed) override {
    lastCbIn = cbIn;
    seen.push_back("GetOptions:" + list(request));
    return fill(out, cb, needed);
  }
  STDMETHODIMP GetGlobalAttribute(PDEVOBJ, DWORD, PCSTR attribute, PDWORD, PBYTE, DWORD, PDWORD) override {
    seen.push_back(std::string("GetGlobalAttribute:") + attribute);
    return result;
  }
  STDMETHODIMP GetFeatureAttribute(PDEVOBJ, DWORD, PCSTR feature, PCSTR attribute, PDWORD, PBYTE, DWORD,
                                   PDWORD) override {
    seen.push_back(std::string("GetFeatureAttribute:") + feature + "," + attribute);
    return result;
  }
  STDMETHODIMP GetOptionAttribute(PDEVOBJ, DWORD, PCSTR feature, PCSTR option, PCSTR attribute, PDWORD, PBYTE,
                                  DWORD, PDWORD) override {
    seen.push_back(std::string("GetOptionAttribute:") + feature + "," + option + "," + attribute);
    return result;
  }
  STDMETHODIMP EnumFeatures(PDEVOBJ, DWORD, PSTR out, DWORD cb, PDWORD needed) override {
    seen.push_back("EnumFeatures:");
    return fill(out, cb, needed);
  }
  STDMETHODIMP EnumOptions(PDEVOBJ, DWORD, PCSTR feature, PSTR out, DWORD cb, PDWORD needed) override {
    seen.push_back(std::string("EnumOptions:") + feature);
    return fill(out, cb, needed);
  }

  // "a\0b\0\0" as "a,b".
  static std::string list(PCSTR multi) {
    std::string text;
    for (PCSTR p = multi; p && *p; p += strlen(p) + 1) text += (text.empty() ? "" : ",") + std::string(p);
    return text;
  }

 private:
  HRESULT fill(PSTR out, DWORD cb, PDWORD needed) {
    if (needed) *needed = static_cast<DWORD>(answer.size());
    if (FAILED(result)) return result;
    if (out == nullptr || answer.size() > cb) return E_OUTOFMEMORY;
    memcpy(out, answer.data(), answer.size());
    return result;
  }
};

}  // namespace rendertest
