// A printer DC over the family's printer on a fresh machine, every call into
// the plug-ins recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/render/printdc.h"
#include "printer_fixture.h"

namespace render_test {

class RenderTest : public printer_test::PrinterTest {
 protected:
  std::unique_ptr<host::render::PrintDC> createDC(host::render::PrintDCOptions options = {}) {
    open();  // the spooler's installation: the printer's data and default DEVMODE
    ui_->printerEvent(PRINTER_EVENT_INITIALIZE);
    std::string stored;
    EXPECT_TRUE(ui_->storeDefaultDevmode(stored)) << stored;
    ui_.reset();
    options.trace = [this](const std::string& call) { calls_.push_back(call); };
    std::string error;
    auto dc = host::render::PrintDC::create(printer_test::kPrinter, nullptr, 0, std::move(options), error);
    EXPECT_TRUE(dc) << error;
    return dc;
  }
  // Prints `pages` generated pages; the bytes that reached the port.
  std::string print(host::render::PrintDC& dc, int pages) {
    std::string error;
    EXPECT_NE(dc.startDoc({.document = u"Report"}, error), 0u) << error;
    for (int n = 1; n <= pages; ++n) {
      EXPECT_TRUE(dc.startPage());
      EXPECT_TRUE(dc.drawPage(host::render::samplePage(n, pages)));
      EXPECT_TRUE(dc.endPage());
    }
    EXPECT_TRUE(dc.endDoc(error)) << error;
    auto bytes = dc.spool()->delivered();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  // The recorded calls that start with `prefix`, in order.
  std::vector<std::string> callsOf(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& call : calls_) {
      if (call.starts_with(prefix)) out.push_back(call.substr(prefix.size()));
    }
    return out;
  }

  std::vector<std::string> calls_;
};

}  // namespace render_test
