// What drvhost takes from its command line, and how a command ends: every
// failure is one line on stderr and a non-zero exit, and main returns, so the
// simulated machine's temporary folder goes with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "machine_state.h"

namespace drvhost {

// Why an argument is refused: text that is not UTF-8 (overlong forms,
// surrogates and cut sequences included) or holds a control character, which
// would reach names in the state file and lines of the job header.
std::optional<std::string> argumentProblem(std::string_view arg);
// The first refused argument's one-line reason.
std::optional<std::string> checkArguments(int argc, char** argv);

// Runs the command (every command but check-modules on a state folder, which
// must be a folder or not be there yet, held locked for the access given for
// the whole run); an exception ends it as a failure.
int runCommand(std::string_view name, int (*run)(const Invocation&), const Invocation& call,
               std::optional<StateAccess> access);

}  // namespace drvhost
