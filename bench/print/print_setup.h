// The family's printer installed on a fresh simulated machine with its port
// discarding what reaches it, and jobs of generated pages printed through the
// host's print path with or without the rendering plug-in.
#pragma once

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/coreui/printerui.h"
#include "host/render/printdc.h"

namespace printbench {

inline constexpr char16_t kPrinter[] = u"Office";
inline constexpr char16_t kDriver[] = u"Tevra Color Lumaprint 4150D PS";
inline constexpr char kPpd[] = "TVLP4150.PPD";
inline constexpr size_t kMiB = size_t{1} << 20;
// Applications hand GDI a page's marks in pieces; 64 KiB per call, 1 MiB per page.
inline constexpr size_t kDrawSize = 64 * 1024;
inline constexpr size_t kPageSize = kMiB;

// The machine's spooler, as the plug-in's own writes reach it too, without
// reading the finished job back into memory the way the tests' spool does.
class DiscardingSpool final : public host::render::JobSpool {
 public:
  ~DiscardingSpool() override {
    if (m_printer && m_open) AbortPrinter(m_printer);
  }
  DWORD start(HANDLE printer, const host::render::JobNames& names) override {
    std::u16string document = names.document;
    std::u16string datatype = u"RAW";
    DOC_INFO_1W info{document.data(), nullptr, datatype.data()};
    const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    if (jobId) {
      m_printer = printer;
      m_open = true;
    }
    return jobId;
  }
  BOOL write(const void* data, DWORD size, DWORD* written) override {
    return WritePrinter(m_printer, const_cast<void*>(data), size, written);
  }
  BOOL end() override {
    if (!m_open || !EndDocPrinter(m_printer)) return FALSE;
    m_open = false;
    return TRUE;
  }
  BOOL abort() override {
    if (!m_open || !AbortPrinter(m_printer)) return FALSE;
    m_open = false;
    return TRUE;
  }
  std::optional<std::vector<BYTE>> delivered() const override { return std::nullopt; }

 private:
  HANDLE m_printer = nullptr;
  bool m_open = false;
};

// Installs the printer on a fresh machine as the spooler's process does; false with the reason.
inline bool installPrinter(std::string& error) {
  sim::Machine& machine = sim::Machine::reset();
  if (sim::installModules().empty()) {
    error = "no built modules in " + sim::builtModuleDir();
    return false;
  }
  std::filesystem::path target;
  if (!machine.toHostPath(machine.driverDir() + sim::toUtf16(kPpd), target)) {
    error = "no driver folder";
    return false;
  }
  std::filesystem::copy_file(std::string(KALP_PPD_DIR) + "/" + kPpd, target,
                             std::filesystem::copy_options::overwrite_existing);
  if (!sim::addDriver({.name = kDriver, .dataFile = sim::toUtf16(kPpd)}) ||
      !sim::addPrinter({.name = kPrinter, .driverName = kDriver})) {
    error = "the driver or printer could not be added";
    return false;
  }
  sim::setAdministrator(true);
  sim::setPortFile(kPrinter, "/dev/null");
  auto ui = host::coreui::PrinterUI::open(kPrinter, error);
  if (!ui) return false;
  ui->printerEvent(PRINTER_EVENT_INITIALIZE);
  return ui->storeDefaultDevmode(error).has_value();
}

// A DC on the printer; without the plug-in the core driver prints alone.
inline std::unique_ptr<host::render::PrintDC> createDC(
    bool plugin, std::string& error, host::render::StreamStart start = host::render::StreamStart::AtFirstPage) {
  host::render::PrintDCOptions options;
  options.renderPlugin = plugin;
  options.streamStart = start;
  options.spool = [] { return std::make_unique<DiscardingSpool>(); };
  return host::render::PrintDC::create(kPrinter, nullptr, 0, std::move(options), error);
}

// Exactly 64 KiB of page marks in device units, whole lines.
inline const std::string& drawing() {
  static const std::string text = [] {
    std::string out;
    out.reserve(kDrawSize);
    char line[96];
    for (int n = 0;; ++n) {
      const int len = std::snprintf(line, sizeof line, "%d %d moveto %d %d lineto 2 setlinewidth stroke\r\n",
                                    600 + n % 3000, 600 + n % 5000, 700 + n % 2900, 650 + n % 4900);
      if (out.size() + static_cast<size_t>(len) + 3 > kDrawSize) break;
      out.append(line, static_cast<size_t>(len));
    }
    // A comment line fills the block to exactly 64 KiB.
    out += '%';
    out.append(kDrawSize - out.size() - 2, ' ');
    return out + "\r\n";
  }();
  return text;
}

// One document of `bytes` of page content in whole 1 MiB pages; false with the reason.
inline bool printJob(host::render::PrintDC& dc, size_t bytes, std::string& error) {
  if (!dc.startDoc({.document = u"Benchmark"}, error)) return false;
  const std::string& marks = drawing();
  bool drawn = true;
  for (size_t page = 0; drawn && page < bytes / kPageSize; ++page) {
    drawn = dc.startPage();
    for (size_t done = 0; drawn && done < kPageSize; done += marks.size()) drawn = dc.drawPage(marks);
    drawn = dc.endPage() && drawn;
  }
  if (!drawn) error = "a page could not be drawn";
  return dc.endDoc(error) && drawn;
}

}  // namespace printbench
