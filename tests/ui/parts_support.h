// The plug-in's inner parts linked into the test: the core context attached to
// a module of the test process in the driver folder, with the plug-in's own
// strings, so that the built model library next to it answers.
#pragma once

#include <gtest/gtest.h>
#include <restable.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <windows.h>

#include "common/coremain.h"
#include "common/modulestrings.h"

namespace uitest {

inline const RESOURCE_ENTRY kPartsStrings[] = {KALP_MODULE_STRING_ROWS};
inline const RESOURCE_TABLE kPartsTable = {sizeof(kPartsStrings) / sizeof(kPartsStrings[0]), kPartsStrings};

class AttachedCore {
 public:
  AttachedCore() {
    EXPECT_TRUE(sim::installModule("kalpdrvj.fpl"));
    m_module =
        sim::registerProcessModule(sim::Machine::current().driverDir() + u"kalpuitest.dll", &kPartsTable, nullptr);
    EXPECT_NE(m_module, nullptr);
    m_attached = m_module != nullptr && coreAttach(m_module);
    EXPECT_TRUE(m_attached);
  }
  ~AttachedCore() {
    if (m_attached) coreShutdown();
    if (m_module) sim::unregisterProcessModule(m_module);
  }
  AttachedCore(const AttachedCore&) = delete;
  AttachedCore& operator=(const AttachedCore&) = delete;

 private:
  HMODULE m_module = nullptr;
  bool m_attached = false;
};

}  // namespace uitest
