// A printer of the family with its printer data, a DEVMODE with the private
// part, the job's attribute set and a fake model library that answers the
// hard-disk question; the JCL handler runs over the recording rendering system.
#pragma once

#include <windows.h>
#include <restable.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/jobinfo.h"
#include "common/modelquery.h"
#include "common/pdvalue.h"
#include "renderer/jclhandler.h"
#include "renderer_harness.h"
#include "test_printer.h"

namespace jcltest {

inline constexpr char16_t kPrinter[] = u"KALP 4150";
inline constexpr char16_t kDriver[] = u"KALP 4150 PS";
inline constexpr WORD kPrinterType = 9011;
inline constexpr char kUel[] = "\x1b%-12345X";

inline DWORD g_hardDiskStandard = 1;

inline void WINAPI fakeOupm(DWORD id, DWORD, PVOID in, PVOID out) {
  if (id == OUPF_FUNCID_ISSUPPORTFUNC) {
    *static_cast<DWORD*>(out) = reinterpret_cast<ULONG_PTR>(in) == OUPF_FUNCID_ISHARDDISKSTANDARD ? 1 : 0;
  } else if (id == OUPF_FUNCID_ISHARDDISKSTANDARD) {
    *static_cast<DWORD*>(out) = g_hardDiskStandard;
  }
}
inline FARPROC modelLookup(const char* name) {
  return std::strcmp(name, "OupmFunction") == 0 ? reinterpret_cast<FARPROC>(fakeOupm) : nullptr;
}
inline const RESOURCE_TABLE kNoResources = {0, nullptr};

// The rendering system whose direct writes can be made to fail.
class JclSystem : public rendertest::FakeRenderingSystem {
 public:
  HRESULT directResult = S_OK;
  STDMETHODIMP writeDirect(const void* data, DWORD cb) override {
    if (FAILED(directResult)) return directResult;
    return FakeRenderingSystem::writeDirect(data, cb);
  }
};

class JclTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hardDiskStandard = 1;
    ASSERT_TRUE(core.attached());
    ASSERT_NE(sim::registerProcessModule(sim::Machine::current().driverDir() + u"kalpdrvj.fpl", &kNoResources,
                                         modelLookup),
              nullptr);
    devmodeBytes.assign(sizeof(DEVMODEW) + OEMDEVMODE_SIZE, 0);
    dm()->dmSize = sizeof(DEVMODEW);
    dm()->dmDriverExtra = OEMDEVMODE_SIZE;
    dm()->dmCopies = 1;
    ASSERT_TRUE(initOemDevmode(oem()));
    ASSERT_TRUE(setPrinterType(oem(), kPrinterType));
    setBool("$UseDocumentMonitor", FALSE);
    job = std::make_unique<JobInfo>();
    ASSERT_TRUE(job->hasBlock());
    for (DWORD item = 1; item <= JOBINFO_ITEM_COUNT; ++item)
      if (job->itemLength(item) != 0 && item != JOBINFO_ACCOUNT_INFO && item != JOBINFO_PAGES_PER_SHEET)
        job->setString(item, "");
    setItem(JOBINFO_USER, "alice");
    setItem(JOBINFO_HOST, "PC01");
    setItem(JOBINFO_DOCUMENT, "report");
    job->setWord(JOBINFO_PAGES_PER_SHEET, 1);
    storeDword(u"OEMSpecifyJobOwner", 0);
    driver.answer = std::string("%OutputFormat\0Normal\0%CtrlDAfter\0False\0", 39);
    system->printer = printer;
    system->devMode = dm();
    system->jobInfo = job.get();
    system->devObj = &devObj;
    system->driver = &driver;
  }

  DEVMODEW* dm() { return reinterpret_cast<DEVMODEW*>(devmodeBytes.data()); }
  OemDevmode* oem() { return reinterpret_cast<OemDevmode*>(devmodeBytes.data() + sizeof(DEVMODEW)); }

  void storeDword(const char16_t* name, DWORD value) { printer.setDword(name, value); }
  void setKind(DWORD kind) { storeDword(u"OEMSupportJCL", kind); }
  void setCapability(DWORD bits) { printer.setCapability(bits); }
  void setText(const char* keyword, const char* value) {
    DevmodeValues values(oem(), nullptr, nullptr);
    ASSERT_TRUE(values.setValue(keyword, OEMDM_TYPE_ANSI, value)) << keyword << "=" << value;
  }
  void setWide(const char* keyword, const char16_t* value) {
    DevmodeValues values(oem(), nullptr, nullptr);
    ASSERT_TRUE(values.setValue(keyword, OEMDM_TYPE_WIDE, value)) << keyword;
  }
  void setBool(const char* keyword, BOOL on) {
    DevmodeValues values(oem(), nullptr, nullptr);
    ASSERT_TRUE(values.setBool(keyword, on)) << keyword;
  }
  void setDword(const char* keyword, DWORD value) {
    DevmodeValues values(oem(), nullptr, nullptr);
    ASSERT_TRUE(values.setDword(keyword, value)) << keyword;
  }
  void setItem(DWORD item, const std::string& text) { ASSERT_TRUE(job->setString(item, text.c_str())) << item; }
  // A Proof job that qualifies: two copies, a disk, a secure-print user.
  void makeProofJob() {
    setText("$JobType", "Proof");
    dm()->dmCopies = 2;
    setItem(JOBINFO_SECURE_USER, "alice");
  }

  // The header that reached writeDirect and the trailer that reached writeSpool.
  struct Frame {
    HRESULT headerResult = E_UNEXPECTED;
    std::string header;
    std::string trailer;
  };
  Frame runJob() {
    Frame frame;
    JclHandler handler;
    if (FAILED(handler.initialize(system.get()))) return frame;
    frame.headerResult = handler.onAfterBeginStream();
    for (const std::string& write : system->directWrites) frame.header += write;
    system->directWrites.clear();
    if (frame.headerResult == S_OK) handler.onEndStreamLast();
    frame.trailer = system->spooled;
    system->spooled.clear();
    return frame;
  }
  std::string header() { return runJob().header; }

  rendertest::CoreContext core;
  TestPrinter printer{{.name = kPrinter, .driver = kDriver}};
  std::vector<BYTE> devmodeBytes;
  std::unique_ptr<JobInfo> job;
  DEVOBJ devObj{};
  rendertest::FakeCoreHelper driver;
  rendertest::Owned<JclSystem> system{new JclSystem()};
};

}  // namespace jcltest
