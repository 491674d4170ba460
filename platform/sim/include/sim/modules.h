// The simulated machine's modules: installing the built deliverables into the
// machine, and modules that live in the calling process itself.
#pragma once

#include <windows.h>
#include <restable.h>

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The host folder where the build puts the deliverables (kalpdrvu.dll, ...).
std::string builtModuleDir();

// Copies one built deliverable (by its file name, e.g. "kalpdrvj.fpl") into a
// folder of the machine (default: Machine::driverDir()). False when it is not built.
bool installModule(std::string_view fileName, std::u16string_view winDir = {});
// Copies every built deliverable; answers the Windows paths installed.
std::vector<std::u16string> installModules(std::u16string_view winDir = {});

// A module inside the calling process (a test or the host linking module code
// directly): LoadLibraryW of winPath, GetModuleFileNameW, resources and
// GetProcAddress then work on it as on a loaded file. `lookup` answers an
// export by name (NULL when missing). Attach and detach are not called.
HMODULE registerProcessModule(std::u16string_view winPath, const RESOURCE_TABLE* resources,
                              FARPROC (*lookup)(const char* name));
void unregisterProcessModule(HMODULE module);

// How many LoadLibrary references a loaded module holds (0: not loaded).
int moduleLoadCount(std::u16string_view winPath);

}  // namespace sim
