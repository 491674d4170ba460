// drvhost upgrade PRINTER: the spooler's call after a driver upgrade, which
// lets the plug-in store the model's capabilities again.
#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>

#include "commands.h"
#include "family.h"
#include "machine_state.h"
#include "printer_events.h"

namespace drvhost {

int upgradePrinter(const Invocation& call) {
  if (call.args.size() != 1) return badUsage();
  const std::u16string printer = sim::toUtf16(call.args[0]);
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  if (!printerExists(printer)) return fail(noPrinter(call.args[0]));
  sim::setAdministrator(true);  // the spooler's process
  auto answer = drvhost::upgradePrinter(printer, error);
  if (!answer) return fail(error);
  if (FAILED(*answer)) return fail("the plug-in's UpgradePrinter answered " + hresultText(*answer));
  if (!saveMachine(call.stateDir, error)) return fail(error);
  std::printf("upgraded \"%s\"\nUpgradePrinter %s\n", call.args[0].c_str(), hresultText(*answer).c_str());
  return 0;
}

}  // namespace drvhost
