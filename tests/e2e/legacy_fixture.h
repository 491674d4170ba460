// A printer of the older generation: the driver record carries the
// kernel-mode rendering build in place of the user-mode plug-in, so the core
// driver writes through the engine and the spooler-side job processor
// finishes each job. Also what the tests read from the serialised stream.
#pragma once

#include <sim/spooler.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e_fixture.h"
#include "host/engine/engine.h"

namespace e2e {

inline constexpr std::string_view kPropertyPrefix = "%QVPS PROPERTY ";

// One write as the engine or the spool file saw it.
struct SeenWrite {
  std::string bytes;
  bool property() const { return bytes.starts_with(kPropertyPrefix); }
  // "owner/name" of a property line; empty for data.
  std::string label() const {
    if (!property()) return {};
    auto field = [&](std::string_view key) {
      const size_t at = bytes.find(key);
      if (at == std::string::npos) return std::string();
      const size_t from = at + key.size();
      return bytes.substr(from, bytes.find(' ', from) - from);
    };
    return field(" owner=") + "/" + field(" name=");
  }
};

class LegacyTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    engine::reset();
  }
  void TearDown() override {
    engine::reset();
    sim::observeSpoolWrites({});
    E2eTest::TearDown();
  }

  // The printer's driver becomes the older generation's, as an installer of it records it.
  void useOlderGeneration() {
    ASSERT_TRUE(sim::addDriver({.name = printer_test::kDriver,
                                .dataFile = u"TVLP4150.PPD",
                                .dependentFiles = {u"kalpdrvk.dll", u"kalpdrvm.dll", u"kalpdrvu.dll",
                                                   u"kalpdrvj.fpl", u"kalzown32.dll"}}));
  }

  // Every EngWritePrinter, passed on to the spooler's WritePrinter as the engine does.
  void watchEngineWrites(std::vector<SeenWrite>& seen) {
    engine::setWriteHook([&seen](HANDLE printer, const BYTE* pb, DWORD cb, DWORD* written) {
      seen.push_back({std::string(reinterpret_cast<const char*>(pb), cb)});
      return WritePrinter(printer, const_cast<BYTE*>(pb), cb, written);
    });
  }
  // Every write that reached the job's spool file.
  void watchSpoolWrites(std::vector<SeenWrite>& seen) {
    sim::observeSpoolWrites([&seen](const void* data, DWORD size) {
      seen.push_back({std::string(static_cast<const char*>(data), size)});
    });
  }
};

}  // namespace e2e
