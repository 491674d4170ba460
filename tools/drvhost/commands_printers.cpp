// drvhost printers [--files]: the machine's printers and connections, those
// of the older generation marked, with the driver's dependent files as the
// setup helper lists them.
#include <windows.h>
#include <winspool.h>

#include <sim/text.h>

#include <cstdio>
#include <optional>

#include "commands.h"
#include "host/render/renderplugin.h"
#include "machine_state.h"
#include "setup_helper.h"

namespace drvhost {
namespace {

// Owns copies of the spooler's strings, so a line stays valid after the enumeration buffer is
// gone.
struct PrinterLine {
  std::u16string name;
  std::u16string driver;
  std::u16string port;
  bool kernelMode = false;
};

// A printer that cannot be opened counts as not kernel-mode, so it is still listed, just without
// the mark.
bool kernelModeDriver(const std::u16string& name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, nullptr)) return false;
  const bool kernel = host::render::driverGeneration(printer) == host::render::Generation::Kernel;
  ClosePrinter(printer);
  return kernel;
}

// Returns an empty list when there are no printers, and nullopt only when the enumeration itself
// fails.
std::optional<std::vector<PrinterLine>> enumPrinters() {
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0;
  DWORD returned = 0;
  // This call only asks for the size: with no buffer it sets needed to the bytes required, so its
  // result is ignored.
  EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) return std::nullopt;
  std::vector<PrinterLine> lines;
  const auto* infos = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    // The names point into buffer and are copied here; kernelMode keeps its default until the loop
    // below.
    lines.push_back({infos[i].pPrinterName, infos[i].pDriverName, infos[i].pPortName});
  }
  for (auto& line : lines) line.kernelMode = kernelModeDriver(line.name);
  return lines;
}

// Having no list is shown as a note under the printer and does not stop the listing.
void showFiles(const SetupHelper& helper, const std::u16string& printer) {
  auto files = helper.dependentFiles(printer);
  if (!files) {
    std::printf("  (the setup helper lists no dependent files)\n");
    return;
  }
  for (const auto& file : *files) std::printf("  %s\n", sim::toUtf8(file).c_str());
}

}  // namespace

// Takes --files, even repeated, and refuses any other argument.
int listPrinters(const Invocation& call) {
  bool withFiles = false;
  for (const auto& arg : call.args) {
    if (arg != "--files") return badUsage();
    withFiles = true;
  }
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  auto printers = enumPrinters();
  if (!printers) return fail("the printers cannot be listed (error " + std::to_string(GetLastError()) + ")");
  std::optional<SetupHelper> helper;
  // The helper is loaded only when there are files to show, so a plain listing works without it.
  // Below, an empty helper means that no files were asked for.
  if (withFiles && !printers->empty()) {
    helper.emplace();
    if (!helper->loaded()) return fail(helper->error());
  }
  if (printers->empty()) std::printf("no printers\n");
  for (const auto& p : *printers) {
    std::printf("%s  driver \"%s\"  port %s%s\n", sim::toUtf8(p.name).c_str(), sim::toUtf8(p.driver).c_str(),
                sim::toUtf8(p.port).c_str(), p.kernelMode ? "  (older generation, kernel mode)" : "");
    if (helper) showFiles(*helper, p.name);
  }
  return 0;
}

}  // namespace drvhost
