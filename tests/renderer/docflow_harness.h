// A plug-in rendering system over a fake core driver and spooler: the bytes
// that reach the spooler in order, the events the job's functions see, and
// the driver's own hooked calls.
#pragma once

#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer_harness.h"
#include "test_printer.h"
#include "common/devmode.h"
#include "common/pdvalue.h"
#include "renderer/plugin/ddihook.h"
#include "renderer/plugin/oempdev.h"
#include "renderer/plugin/pluginrenderingsystem.h"

namespace flowtest {

inline std::vector<std::string>* g_driverCalls = nullptr;

inline BOOL APIENTRY driverStartDoc(SURFOBJ*, LPWSTR, DWORD) { return g_driverCalls->push_back("drv.StartDoc"), TRUE; }
inline BOOL APIENTRY driverEndDoc(SURFOBJ*, FLONG) { return g_driverCalls->push_back("drv.EndDoc"), TRUE; }
inline BOOL APIENTRY driverSendPage(SURFOBJ*) { return g_driverCalls->push_back("drv.SendPage"), TRUE; }
inline ULONG APIENTRY driverEscape(SURFOBJ*, ULONG iEsc, ULONG, PVOID, ULONG, PVOID) {
  g_driverCalls->push_back("drv.Escape(" + std::to_string(iEsc) + ")");
  return 7;
}

// Writes the header at RF_AFTERBEGINSTREAM and the trailer last at RF_ENDSTREAM.
class FakeJcl : public rendertest::RecordingFunction {
 public:
  FakeJcl(std::vector<std::string>* log, bool* deleted) : RecordingFunction("jcl", log, deleted) {}
  HRESULT onAfterBeginStream() override {
    RecordingFunction::onAfterBeginStream();
    return headerResult != S_OK ? headerResult : renderingSystem()->writeDirect("<HDR>", 5);
  }
  HRESULT onEndStreamLast() override {
    RecordingFunction::onEndStreamLast();
    return writeSpoolString("<TRL>") ? S_OK : E_FAIL;
  }
  HRESULT headerResult = S_OK;
};

class TestSystem : public PluginRenderingSystem {
 public:
  std::vector<std::string> events;
  std::string spooled;  // what the spooler took, in order
  std::vector<DWORD> writeSizes;
  int aborts = 0;
  bool failWrite = false;
  DWORD failError = 0;
  DWORD shortBy = 0;
  HRESULT headerResult = S_OK;
  bool jclDeleted = false;
  FakeJcl* jcl = nullptr;

 protected:
  HRESULT createSystemPair(SystemFunction* pair) override {
    jclDeleted = false;
    jcl = new FakeJcl(&events, &jclDeleted);
    jcl->headerResult = headerResult;
    auto* property = new PropertyHandler();
    HRESULT hr = jcl->initialize(renderingSystemPart());
    if (SUCCEEDED(hr)) hr = property->initialize(renderingSystemPart());
    *pair = {jcl, property};
    return hr;
  }
  BOOL spoolerWrite(HANDLE, const void* data, DWORD cb, DWORD* written) override {
    writeSizes.push_back(cb);
    if (failWrite) {
      SetLastError(failError);
      *written = 0;
      return FALSE;
    }
    DWORD taken = cb > shortBy ? cb - shortBy : 0;
    spooled.append(static_cast<const char*>(data), taken);
    *written = taken;
    return TRUE;
  }
  BOOL spoolerAbort(HANDLE) override { return ++aborts, TRUE; }
};

// The core driver: its helper's WritePrinter feeds the plug-in's, as the real one does.
class FakeCore : public rendertest::FakeCoreHelper {
 public:
  IPrintOemPS2* plugin = nullptr;
  STDMETHODIMP WritePrinter(PDEVOBJ dev, PVOID buffer, DWORD cb, PDWORD written) override {
    return plugin->WritePrinter(dev, buffer, cb, written);
  }
};

// One printer, one PDEV, the hooks as the core routes them.
class Flow {
 public:
  explicit Flow(bool deferred) {
    g_driverCalls = &driverCalls;
    if (!deferred) {
      sim::setAdministrator(true);
      PDValue value(printer);
      EXPECT_TRUE(value.disablePsFeature(0));
    }
    system = new TestSystem();
    core.result = E_FAIL;  // no options known
    core.plugin = system->oemPart();
    IPrintOemPS2* part = nullptr;
    EXPECT_EQ(system->QueryInterface(IID_IPrintOemPS2, reinterpret_cast<void**>(&part)), S_OK);
    part->Release();
    system->PublishDriverInterface(&core);
    DRVENABLEDATA ded{};
    EXPECT_EQ(system->EnableDriver(0, sizeof(ded), &ded), S_OK);
    for (ULONG i = 0; i < ded.c; ++i) hooks.push_back(ded.pdrvfn[i]);
    enablePdev(dev);
    surface.dhpdev = reinterpret_cast<DHPDEV>(&dev);
  }
  ~Flow() {
    system->DisablePDEV(&dev);
    system->DisableDriver();
    system->Release();
    g_driverCalls = nullptr;
  }

  void enablePdev(DEVOBJ& d) {
    d.dwSize = sizeof(DEVOBJ);
    d.hPrinter = printer;
    d.pPublicDM = devmode.devmode();
    EXPECT_EQ(system->EnablePDEV(&d, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, &driverTable, &d.pdevOEM), S_OK);
  }
  OemPdev* oem() const { return static_cast<OemPdev*>(dev.pdevOEM); }

  template <class T>
  T hook(ULONG index) const {
    for (const DRVFN& row : hooks) {
      if (row.iFunc == index) return reinterpret_cast<T>(reinterpret_cast<void (*)()>(row.pfn));
    }
    return nullptr;
  }
  BOOL startDoc(DWORD jobId = 7) {
    return hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(&surface, const_cast<LPWSTR>(u"Report"), jobId);
  }
  BOOL sendPage() { return hook<PFN_DrvSendPage>(INDEX_DrvSendPage)(&surface); }
  BOOL endDoc(FLONG fl = 0) { return hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(&surface, fl); }
  ULONG escape(ULONG code, const std::vector<BYTE>& in) {
    return hook<PFN_DrvEscape>(INDEX_DrvEscape)(&surface, code, static_cast<ULONG>(in.size()),
                                                 in.empty() ? nullptr : const_cast<BYTE*>(in.data()), 0, nullptr);
  }
  HRESULT command(DWORD index) {
    DWORD result = 0;
    return system->Command(&dev, index, nullptr, 0, &result);
  }
  HRESULT write(const std::string& text, DWORD* written = nullptr) {
    DWORD local = 0;
    return system->WritePrinter(&dev, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()),
                                written ? written : &local);
  }
  // A whole document of the given pages, as the core emits it.
  void document(int pages) {
    ASSERT_TRUE(startDoc());
    command(PSINJECT_BEGINSTREAM);
    write("%!PS");
    for (int page = 0; page < pages; ++page) {
      write("<P" + std::to_string(page + 1) + ">");
      sendPage();
    }
    command(PSINJECT_ENDSTREAM);
    endDoc();
  }

  rendertest::CoreContext context;
  std::vector<std::string> driverCalls;
  // Opened by a user; a flow that is not deferred is an administrator's afterwards.
  TestPrinter printer{{.name = u"Flow", .driver = u"Flow Driver", .dataFile = u"QVFLOW.PPD", .asUser = true}};
  rendertest::TestDevMode devmode;
  TestSystem* system = nullptr;
  FakeCore core;
  std::vector<DRVFN> hooks;
  DRVFN driverRows[4] = {{INDEX_DrvStartDoc, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(driverStartDoc))},
                         {INDEX_DrvEndDoc, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(driverEndDoc))},
                         {INDEX_DrvSendPage, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(driverSendPage))},
                         {INDEX_DrvEscape, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(driverEscape))}};
  DRVENABLEDATA driverTable{0x00010000, 4, driverRows};
  DEVOBJ dev{};
  SURFOBJ surface{};
};

}  // namespace flowtest
