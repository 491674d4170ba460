// drvhost defaults PRINTER [KEY=VALUE ...]: the printer's default document
// settings, changed in its stored default DEVMODE.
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

int documentDefaults(const Invocation& call) {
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
  // The printer's defaults are an administrator's to change.
  sim::setAdministrator(change);
  host::coreui::PrinterUIOptions access;
  if (!change) access.access = PRINTER_ACCESS_USE;
  auto ui = host::coreui::PrinterUI::open(printer, error, access);
  if (!ui) return fail(error);
  auto devmode = printerDevmode(*ui, error);
  if (!devmode) return fail(error);
  DevmodeEditor editor(*devmode, ui->model(), ui->printer());
  if (!editor.problem().empty()) return fail(editor.problem());
  if (!change) {
    for (const Setting& s : editor.list()) std::printf("%s=%s\n", s.key.c_str(), s.value.c_str());
    return 0;
  }
  if (!editor.apply(*changes, error)) return fail(error);
  // Taken in once more, so that the plug-in's merge rules hold for what is stored.
  auto merged = ui->mergeDevmode(reinterpret_cast<const DEVMODEW*>(devmode->data()), devmode->size(), error);
  if (!merged || !host::coreui::storeDefaultDevmode(ui->printer(), *merged, error)) return fail(error);
  ui.reset();
  if (!saveMachine(call.stateDir, error)) return fail(error);
  return 0;
}

}  // namespace drvhost
