// drvhost options PRINTER [FEATURE=OPTION ...]: the printer's installable
// options, which the core driver keeps in printer data, not in DEVMODEs.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>

#include "commands.h"
#include "family.h"
#include "host/coreui/printerui.h"
#include "machine_state.h"
#include "settings_keys.h"

namespace drvhost {

int installableOptions(const Invocation& call) {
  if (call.args.empty() || call.args[0].starts_with("-")) return badUsage();
  std::string error;
  const std::vector<std::string> texts(call.args.begin() + 1, call.args.end());
  auto changes = parseSettings(texts, error);
  if (!changes) return fail(error);
  if (!openMachine(call.stateDir, error)) return fail(error);
  if (auto missing = installDriverFiles()) return fail(*missing);
  const std::u16string printer = sim::toUtf16(call.args[0]);
  if (!printerExists(printer)) return fail("no printer \"" + call.args[0] + "\"");
  const bool change = !changes->empty();
  // Changing a printer's configuration is an administrator's task.
  sim::setAdministrator(change);
  host::coreui::PrinterUIOptions access;
  if (!change) access.access = PRINTER_ACCESS_USE;
  auto ui = host::coreui::PrinterUI::open(printer, error, access);
  if (!ui) return fail(error);
  if (change) {
    if (!storeInstalledOptions(ui->printer(), ui->model(), *changes, error)) return fail(error);
    ui.reset();
    if (!saveMachine(call.stateDir, error)) return fail(error);
    return 0;
  }
  for (const Setting& option : installedOptions(ui->printer(), ui->model())) {
    std::printf("%s=%s\n", option.key.c_str(), option.value.c_str());
  }
  return 0;
}

}  // namespace drvhost
