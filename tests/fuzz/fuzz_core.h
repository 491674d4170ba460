// One simulated machine for a whole fuzz run, with the core attached to a
// process module once: each input then costs only the parser it feeds.
#pragma once

#include <windows.h>
#include <restable.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <cstdlib>
#include <string>

#include "common/coremain.h"

namespace fuzz {

inline constexpr char16_t kPrinter[] = u"Fuzz";
inline constexpr char16_t kDriver[] = u"Fuzz PS";
inline constexpr char16_t kDataFile[] = u"FUZZ.PPD";

inline const RESOURCE_ENTRY kCoreStrings[] = {
    STRING_RESOURCE(1, 1041, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"),
    STRING_RESOURCE(2, 1041, u"kalpfuzz"),
};
inline const RESOURCE_TABLE kCoreTable = {2, kCoreStrings};

// A machine with one printer of a driver whose data file is kDataFile, and
// the core library attached as a module of the driver folder would be.
inline void prepareMachine() {
  static const bool ready = [] {
    sim::Machine::reset({});
    sim::setAdministrator(true);
    sim::addDriver({.name = kDriver, .dataFile = kDataFile});
    sim::addPrinter({.name = kPrinter, .driverName = kDriver});
    HMODULE module = sim::registerProcessModule(sim::Machine::current().driverDir() + u"kalpfuzz.dll", &kCoreTable,
                                                nullptr);
    if (module == nullptr || !coreAttach(module)) std::abort();
    return true;
  }();
  (void)ready;
}

// The printer opened with every right, for the whole run.
inline HANDLE printer() {
  static HANDLE hPrinter = [] {
    HANDLE handle = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<LPWSTR>(kPrinter), &handle, &defaults)) std::abort();
    return handle;
  }();
  return hPrinter;
}

// The host path of a file in the driver folder.
inline std::filesystem::path driverFile(const std::u16string& name) {
  std::filesystem::path path;
  if (!sim::Machine::current().toHostPath(sim::Machine::current().driverDir() + name, path)) std::abort();
  return path;
}

}  // namespace fuzz
