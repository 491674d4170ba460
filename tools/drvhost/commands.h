// drvhost's commands. Each answers the process exit code: 0 done, 1 failed
// (one line on stderr, the saved state as it was), 2 bad usage.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace drvhost {

struct Invocation {
  std::filesystem::path stateDir;
  std::vector<std::string> args;  // after the command's name
};

int checkModules(const Invocation& call);
int installPrinter(const Invocation& call);
int listPrinters(const Invocation& call);
int removePrinter(const Invocation& call);
int upgradePrinter(const Invocation& call);
int showPrinterData(const Invocation& call);
int changePrinterData(const Invocation& call);
int installableOptions(const Invocation& call);
int documentDefaults(const Invocation& call);
int deviceDescription(const Invocation& call);
int printJob(const Invocation& call);
int printingPreferences(const Invocation& call);

// "drvhost: <message>" on stderr; answers 1.
int fail(const std::string& message);
// The usage text on stderr; answers 2.
int badUsage();

}  // namespace drvhost
