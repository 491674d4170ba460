// drvhost defaults PRINTER [KEY=VALUE ...]: the printer's default document
// settings, changed in its stored default DEVMODE.
#include <windows.h>
#include <winspool.h>

#include <cstdio>

#include "commands.h"
#include "host/coreui/printerui.h"
#include "machine_state.h"
#include "settings_keys.h"

namespace drvhost {

int documentDefaults(const Invocation& call) {
  if (call.args.empty() || call.args[0].starts_with("-")) return badUsage();
  std::string error;
  auto session = openSettingsSession(call, error);
  if (!session) return fail(error);
  auto& ui = session->ui;
  auto devmode = printerDevmode(*ui, error);
  if (!devmode) return fail(error);
  DevmodeEditor editor(*devmode, ui->model(), ui->printer());
  if (!editor.problem().empty()) return fail(editor.problem());
  if (!session->changing()) {
    for (const Setting& s : editor.list()) std::printf("%s=%s\n", s.key.c_str(), s.value.c_str());
    return 0;
  }
  if (!editor.apply(session->changes, error)) return fail(error);
  // Taken in once more, so that the plug-in's merge rules hold for what is stored.
  auto merged = ui->mergeDevmode(reinterpret_cast<const DEVMODEW*>(devmode->data()), devmode->size(), error);
  if (!merged || !host::coreui::storeDefaultDevmode(ui->printer(), *merged, error)) return fail(error);
  ui.reset();
  if (!saveMachine(call.stateDir, error)) return fail(error);
  return 0;
}

}  // namespace drvhost
