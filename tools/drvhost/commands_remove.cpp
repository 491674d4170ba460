// drvhost remove PRINTER: the spooler tells the plug-in PRINTER_EVENT_DELETE
// while the printer can still be opened, then the printer goes, and with it
// the per-user data the setup helper finds: the printer's own key, then every
// key of a printer that no longer exists.
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <cstdio>

#include "commands.h"
#include "family.h"
#include "machine_state.h"
#include "printer_events.h"
#include "setup_helper.h"

namespace drvhost {
namespace {

// The per-user keys of the family's printers, whoever removes them.
DWORD countUserKeys() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kPerUserDataKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD count = 0;
  for (;; ++count) {
    WCHAR name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key, count, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
  }
  RegCloseKey(key);
  return count;
}

}  // namespace

int removePrinter(const Invocation& call) {
  if (call.args.size() != 1) return badUsage();
  const std::u16string printer = sim::toUtf16(call.args[0]);
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, nullptr)) {
    return fail(noPrinter(call.args[0]));
  }
  ClosePrinter(handle);
  sim::setAdministrator(true);  // the spooler's process, as at installation
  const DWORD keysBefore = countUserKeys();
  auto event = deletePrinterEvent(printer, error);
  if (!event) return fail(error);
  SetupHelper helper;
  if (!helper.loaded()) return fail(helper.error());
  // Its own key while the printer still opens; the sweep once it is gone.
  helper.removeUserData(printer);
  if (!sim::removePrinter(printer)) return fail("\"" + call.args[0] + "\" cannot be removed");
  helper.removeUserData(std::nullopt);
  const DWORD keysAfter = countUserKeys();
  if (!saveMachine(call.stateDir, error)) return fail(error);
  std::printf("PRINTER_EVENT_DELETE %s\nremoved \"%s\"\n%u per-user keys removed\n", hresultText(*event).c_str(),
              call.args[0].c_str(), static_cast<unsigned>(keysBefore - keysAfter));
  return 0;
}

}  // namespace drvhost
