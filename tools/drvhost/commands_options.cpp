// drvhost options PRINTER [FEATURE=OPTION ...]: the printer's installable
// options and "%CtrlDAfter", which the core driver keeps in printer data, not
// in DEVMODEs.
#include <windows.h>
#include <winspool.h>

#include <cstdio>

#include "commands.h"
#include "host/coreui/printerui.h"
#include "machine_state.h"
#include "installed_options.h"

namespace drvhost {

int installableOptions(const Invocation& call) {
  if (call.args.empty() || call.args[0].starts_with("-")) return badUsage();
  std::string error;
  auto session = openSettingsSession(call, error);
  if (!session) return fail(error);
  auto& ui = session->ui;
  if (session->changing()) {
    if (!storeInstalledOptions(ui->printer(), ui->model(), session->changes, error)) return fail(error);
    ui.reset();
    if (!saveMachine(call.stateDir, error)) return fail(error);
    return 0;
  }
  auto options = installedOptions(ui->printer(), ui->model(), error);
  if (!options) return fail(error);
  for (const Setting& option : *options) std::printf("%s=%s\n", option.key.c_str(), option.value.c_str());
  return 0;
}

}  // namespace drvhost
