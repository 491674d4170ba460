// drvhost: the command-line host of the simulated machine.
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.h"
#include "commands.h"
#include "machine_state.h"

namespace {

const char kUsage[] =
    "usage: drvhost [--state DIR] <command>\n"
    "\n"
    "commands:\n"
    "  check-modules            install every module into a fresh machine, load each one,\n"
    "                           show its file name, strings 1 and 2 and which entry points\n"
    "                           resolve, and unload it; exit 0 when every module loads\n"
    "  install [PRINTER] [--ppd FILE] [--port PORT] [--legacy]\n"
    "                           install the modules and the family's driver, add a printer\n"
    "                           of model 9011 (default name: the model's), initialize it\n"
    "                           through the plug-in (PRINTER_EVENT_INITIALIZE), store its\n"
    "                           default DEVMODE and give it its printer ID through the\n"
    "                           setup helper; --ppd FILE: the printer's own printer\n"
    "                           description, copied into the driver folder; --legacy: a\n"
    "                           printer of the older generation, printing through the\n"
    "                           kernel-mode rendering build and the spooler-side job\n"
    "                           processor\n"
    "  upgrade PRINTER          the driver upgrade: the plug-in's UpgradePrinter\n"
    "  data PRINTER [NAME [dword:N | sz:TEXT | binary:HEX | multi:TEXT|TEXT... | delete]]\n"
    "                           show the printer's printer data (name, type, value) or\n"
    "                           one value; with a value after NAME set it, or delete it\n"
    "  options PRINTER [FEATURE=OPTION ...]\n"
    "                           show or change the printer's installable options (as\n"
    "                           TVHardDisk=True; QV for the printer's own prefix), kept in\n"
    "                           its printer data \"FeatureKeyword\" and \"FeatureKeywordSize\"\n"
    "  device ADDRESS [NAME=VALUE ...]\n"
    "                           show or set what the printer at a network address answers\n"
    "                           the device library (_QVZADC_NetworkAddress,\n"
    "                           _QVZADC_CommunityName, HardDisk, InTrayEx1..3 =True|False,\n"
    "                           PaperSizeGroupSetting, MemorySizeInMByte =N); NAME= stops\n"
    "                           it answering that value\n"
    "  defaults PRINTER [KEY=VALUE ...]\n"
    "                           show or change the printer's default document settings:\n"
    "                           $ private keywords ($JobType=Proof), # public fields\n"
    "                           (#Copies, #Scale, #Color, #TTOption, #ICMMethod,\n"
    "                           #ICMIntent), PPD features (own prefix or QV) and %\n"
    "                           features (%PagePerSheet=4)\n"
    "  printers [--files]       list the printers, marking those of the older generation;\n"
    "                           --files adds each driver's dependent files as the setup\n"
    "                           helper lists them\n"
    "  remove PRINTER           tell the plug-in PRINTER_EVENT_DELETE, remove the printer\n"
    "                           and, through the setup helper, its per-user data and that\n"
    "                           of printers no longer there\n"
    "  print [PRINTER] [FILE.ps] [--pages N] [--doc NAME] [--user NAME] [--host NAME]\n"
    "        [--copies N] [--set KEY=VALUE ...] [-o FILE] [--show]\n"
    "                           print as an application does: CreateDC with the printer's\n"
    "                           defaults changed by --set (any KEY=VALUE of defaults),\n"
    "                           StartDoc, the pages of FILE.ps or N generated pages (default\n"
    "                           1), EndDoc, through the core driver and the plug-ins to the\n"
    "                           port; -o writes the bytes that reached it to FILE (- for\n"
    "                           standard output), --show shows them readably. With no\n"
    "                           PRINTER the family's default printer, installed on first use\n"
    "  prefs PRINTER [--printer] [--script FILE|-] [--image DIR]\n"
    "                           open the printing preferences (--printer: the printer\n"
    "                           properties) on the default DEVMODE; without a script list\n"
    "                           the pages and the start page's controls, with one act as a\n"
    "                           user one line at a time (see the README); --image writes\n"
    "                           PNG pictures of the pages and dialogs shown\n"
    "  --help                   show this text\n"
    "\n"
    "--state DIR keeps the machine between commands (default $XDG_STATE_HOME/kalpdrv\n"
    "or ~/.local/state/kalpdrv).\n";

// With at most readsUpTo arguments a command only reads the state folder
// (a shared lock), with more it may change it (an exclusive one).
constexpr int kNoState = -2;  // check-modules keeps no state
constexpr int kChanges = -1;  // print too: it installs the default printer on first use
constexpr int kReads = std::numeric_limits<int>::max();

struct Command {
  std::string_view name;
  int (*run)(const drvhost::Invocation&);
  int readsUpTo;
};

constexpr Command kCommands[] = {
    {"check-modules", drvhost::checkModules, kNoState},
    {"install", drvhost::installPrinter, kChanges},
    {"printers", drvhost::listPrinters, kReads},
    {"remove", drvhost::removePrinter, kChanges},
    {"upgrade", drvhost::upgradePrinter, kChanges},
    {"data", drvhost::showPrinterData, 2},
    {"options", drvhost::installableOptions, 1},
    {"defaults", drvhost::documentDefaults, 1},
    {"device", drvhost::deviceDescription, 1},
    {"print", drvhost::printJob, kChanges},
    {"prefs", drvhost::printingPreferences, kChanges},
};

}  // namespace

namespace drvhost {

int fail(const std::string& message) {
  std::fprintf(stderr, "drvhost: %s\n", message.c_str());
  return 1;
}

int badUsage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace drvhost

int main(int argc, char** argv) {
  if (auto refused = drvhost::checkArguments(argc, argv)) return drvhost::fail(*refused);
  drvhost::Invocation call;
  int at = 1;
  for (; at < argc; ++at) {
    std::string_view arg = argv[at];
    if (arg == "--state" && at + 1 < argc) {
      call.stateDir = argv[++at];
    } else if (arg.starts_with("--state=")) {
      call.stateDir = std::string(arg.substr(8));
    } else {
      break;
    }
  }
  std::string_view command = at < argc ? argv[at] : "";
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (call.stateDir.empty()) call.stateDir = drvhost::defaultStateDir();
  call.args.assign(argv + (at < argc ? at + 1 : argc), argv + argc);
  for (const auto& c : kCommands) {
    if (c.name != command) continue;
    auto access = static_cast<int>(call.args.size()) <= c.readsUpTo ? drvhost::StateAccess::Read
                                                                     : drvhost::StateAccess::Change;
    return drvhost::runCommand(c.name, c.run, call,
                               c.readsUpTo == kNoState ? std::nullopt : std::optional(access));
  }
  return drvhost::badUsage();
}
