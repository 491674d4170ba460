// drvhost install: the family's driver and a printer of model 9011, with its
// printer ID created by the setup helper as an installer does.
#include <windows.h>
#include <winspool.h>

#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>
#include <optional>

#include "commands.h"
#include "deliverables.h"
#include "family.h"
#include "machine_state.h"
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

// Every deliverable goes into the machine's driver directory.
std::optional<std::string> installModules() {
  for (const auto& deliverable : deliverables()) {
    if (!sim::installModule(deliverable.fileName)) return std::string(deliverable.fileName) + " is not built";
  }
  return std::nullopt;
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
  if (auto missing = installModules()) return fail(*missing);
  if (!sim::addDriver(familyDriver())) return fail("the driver does not install");
  if (!sim::addPrinter({.name = request->printer, .driverName = kFamilyDriver, .portName = request->port})) {
    return fail("\"" + name + "\" is not a printer name");
  }
  SetupHelper helper;
  if (!helper.loaded()) return fail(helper.error());
  std::optional<GUID> id = helper.createPrinterId(request->printer);
  if (!id) return fail("the setup helper made no printer ID for \"" + name + "\"");
  if (!saveMachine(call.stateDir, error)) return fail(error);
  std::printf("installed \"%s\"  driver \"%s\"  port %s\nprinter ID %s\n", name.c_str(),
              sim::toUtf8(kFamilyDriver).c_str(), sim::toUtf8(request->port).c_str(), guidText(*id).c_str());
  return 0;
}

}  // namespace drvhost
