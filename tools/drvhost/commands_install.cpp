// drvhost install: the family's driver and a printer of model 9011. The
// spooler initializes the new printer through the plug-in and stores its
// default DEVMODE; then the setup helper gives it its printer ID as an
// installer does.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>
#include <optional>

#include "commands.h"
#include "family.h"
#include "machine_state.h"
#include "printer_events.h"
#include "setup_helper.h"

namespace drvhost {
namespace {

struct InstallRequest {
  std::u16string printer = kDefaultPrinter;
  std::u16string port = kDefaultPort;
};

std::optional<InstallRequest> parseInstall(const std::vector<std::string>& args) {
  InstallRequest request;
  bool named = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--port" && i + 1 < args.size()) {
      request.port = sim::toUtf16(args[++i]);
    } else if (!named && !args[i].starts_with("--")) {
      request.printer = sim::toUtf16(args[i]);
      named = true;
    } else {
      return std::nullopt;
    }
  }
  return request;
}

bool printerExists(const std::u16string& name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

}  // namespace

int installPrinter(const Invocation& call) {
  auto request = parseInstall(call.args);
  if (!request) return badUsage();
  const std::string name = sim::toUtf8(request->printer);
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  sim::setAdministrator(true);  // installing printers is an administrator's task
  if (printerExists(request->printer)) return fail("printer \"" + name + "\" exists");
  if (auto missing = installDriverFiles()) return fail(*missing);
  if (!sim::addDriver(familyDriver())) return fail("the driver does not install");
  if (!sim::addPrinter({.name = request->printer, .driverName = kFamilyDriver, .portName = request->port})) {
    return fail("\"" + name + "\" is not a printer name");
  }
  auto initialized = initializePrinter(request->printer, error);
  if (!initialized) return fail(error);
  if (FAILED(initialized->initialize)) {
    return fail("the plug-in's PRINTER_EVENT_INITIALIZE answered " + hresultText(initialized->initialize));
  }
  SetupHelper helper;
  if (!helper.loaded()) return fail(helper.error());
  std::optional<GUID> id = helper.createPrinterId(request->printer);
  if (!id) return fail("the setup helper made no printer ID for \"" + name + "\"");
  if (!saveMachine(call.stateDir, error)) return fail(error);
  std::printf("installed \"%s\"  driver \"%s\"  port %s\nprinter ID %s\n", name.c_str(),
              sim::toUtf8(kFamilyDriver).c_str(), sim::toUtf8(request->port).c_str(), guidText(*id).c_str());
  std::printf("PRINTER_EVENT_INITIALIZE %s\ndefault DEVMODE %zu bytes, plug-in part %zu bytes\n",
              hresultText(initialized->initialize).c_str(), initialized->devmodeSize, initialized->pluginPartSize);
  return 0;
}

}  // namespace drvhost
