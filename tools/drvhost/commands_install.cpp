// drvhost install: the family's driver and a printer of model 9011 (with
// --ppd, a driver of the family's with that printer description; with
// --legacy, the older generation's driver with the kernel-mode build). The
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
#include "custom_ppd.h"
#include "family.h"
#include "machine_state.h"
#include "printer_events.h"
#include "setup_helper.h"

namespace drvhost {
namespace {

struct InstallRequest {
  std::u16string printer = kDefaultPrinter;
  std::u16string port = kDefaultPort;
  std::optional<std::filesystem::path> ppd;
  bool legacy = false;
};

// nullopt: bad usage, with the one-line reason in message when there is one.
std::optional<InstallRequest> parseInstall(const std::vector<std::string>& args, std::string& message) {
  InstallRequest request;
  bool named = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--legacy") {
      request.legacy = true;
    } else if (args[i] == "--port" && i + 1 < args.size()) {
      request.port = sim::toUtf16(args[++i]);
      if (request.port.empty()) {
        message = "--port takes a port name";
        return std::nullopt;
      }
    } else if (args[i] == "--ppd" && i + 1 < args.size() && !args[i + 1].empty()) {
      request.ppd = args[++i];
    } else if (!named && !args[i].starts_with("--")) {
      request.printer = sim::toUtf16(args[i]);
      named = true;
    } else {
      return std::nullopt;
    }
  }
  return request;
}

}  // namespace

int installPrinter(const Invocation& call) {
  std::string message;
  auto request = parseInstall(call.args, message);
  if (!request) return message.empty() ? badUsage() : fail(message);
  const std::string name = sim::toUtf8(request->printer);
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  sim::setAdministrator(true);  // installing printers is an administrator's task
  if (printerExists(request->printer)) return fail("printer \"" + name + "\" exists");
  std::optional<CustomPpd> ppd;
  if (request->ppd && !(ppd = checkCustomPpd(*request->ppd, call.stateDir, error))) return fail(error);
  if (auto missing = installDriverFiles()) return fail(*missing);
  sim::DriverSpec driver = ppd ? customDriver(*ppd) : familyDriver();
  if (request->legacy) driver = olderGeneration(std::move(driver));
  if (!sim::addDriver(driver)) return fail("the driver does not install");
  if (!sim::addPrinter({.name = request->printer, .driverName = driver.name, .portName = request->port})) {
    return fail("\"" + name + "\" is not a printer name");
  }
  if (ppd) {
    if (auto failed = installCustomPpd(*ppd, call.stateDir)) {
      forgetCustomPpd(*ppd, call.stateDir);
      return fail(*failed);
    }
  }
  // Any later failure leaves the state folder as it was.
  auto failing = [&](const std::string& message) {
    if (ppd) forgetCustomPpd(*ppd, call.stateDir);
    return fail(message);
  };
  auto initialized = initializePrinter(request->printer, error);
  if (!initialized) return failing(error);
  if (FAILED(initialized->initialize)) {
    return failing("the plug-in's PRINTER_EVENT_INITIALIZE answered " + hresultText(initialized->initialize));
  }
  SetupHelper helper;
  if (!helper.loaded()) return failing(helper.error());
  std::optional<GUID> id = helper.createPrinterId(request->printer);
  if (!id) return failing("the setup helper made no printer ID for \"" + name + "\"");
  if (!saveMachine(call.stateDir, error)) return failing(error);
  std::printf("installed \"%s\"  driver \"%s\"  port %s\nprinter ID %s\n", name.c_str(),
              sim::toUtf8(driver.name).c_str(), sim::toUtf8(request->port).c_str(), guidText(*id).c_str());
  std::printf("PRINTER_EVENT_INITIALIZE %s\ndefault DEVMODE %zu bytes, plug-in part %zu bytes\n",
              hresultText(initialized->initialize).c_str(), initialized->devmodeSize, initialized->pluginPartSize);
  return 0;
}

}  // namespace drvhost
