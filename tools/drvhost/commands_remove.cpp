// drvhost remove PRINTER: the printer goes, and with it the per-user data the
// setup helper finds: the printer's own key, then every key of a printer that
// no longer exists.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>

#include "commands.h"
#include "machine_state.h"
#include "setup_helper.h"

namespace drvhost {

int removePrinter(const Invocation& call) {
  if (call.args.size() != 1) return badUsage();
  const std::u16string printer = sim::toUtf16(call.args[0]);
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, nullptr)) {
    return fail("no printer \"" + call.args[0] + "\"");
  }
  ClosePrinter(handle);
  SetupHelper helper;
  if (!helper.loaded()) return fail(helper.error());
  // Its own key while the printer still opens; the sweep once it is gone.
  DWORD removed = helper.removeUserData(printer);
  if (!sim::removePrinter(printer)) return fail("\"" + call.args[0] + "\" cannot be removed");
  removed += helper.removeUserData(std::nullopt);
  if (!saveMachine(call.stateDir, error)) return fail(error);
  std::printf("removed \"%s\"\n%u per-user keys removed\n", call.args[0].c_str(), static_cast<unsigned>(removed));
  return 0;
}

}  // namespace drvhost
