// The simulated machine's modules: installing the built deliverables into the
// machine, and modules that live in the calling process itself.
#pragma once

#include <windows.h>
#include <restable.h>

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The host folder where the build puts the deliverables (kalpdrvu.dll, ...);
// the environment variable KALP_MODULE_DIR overrides the build's folder.
std::string builtModuleDir();

// Copies one built deliverable (by its file name, e.g. "kalpdrvj.fpl", or its
// path under the build's folder, e.g. "w32x86/kalpdrvj.fpl" for the second
// build of a module) into a folder of the machine (default:
// Machine::driverDir()) under its file name, replacing an earlier copy. False
// when it is not built or cannot be copied.
bool installModule(std::string_view fileName, std::u16string_view winDir = {});
// Copies every built deliverable of the build's folder itself; answers the Windows paths installed.
std::vector<std::u16string> installModules(std::u16string_view winDir = {});

// A module inside the calling process (a test or the host linking module code
// directly): LoadLibraryW of winPath, GetModuleFileNameW, resources and
// GetProcAddress then work on it as on a loaded file. `lookup` answers an
// export by name (NULL when missing). Attach and detach are not called; the
// module stays until unregistered, whatever FreeLibrary is called on it.
// Registering the same path again replaces its tables and answers the same
// handle; NULL when a module loaded from a file or built in holds the path.
HMODULE registerProcessModule(std::u16string_view winPath, const RESOURCE_TABLE* resources,
                              FARPROC (*lookup)(const char* name));
void unregisterProcessModule(HMODULE module);

// How many LoadLibrary references a loaded module holds, by its Windows path
// or file name (0: not loaded).
int moduleLoadCount(std::u16string_view winPath);

// Takes a built-in system module ("Ws2_32") or one of its exports away from
// the current machine until Machine::reset: LoadLibrary and GetModuleHandle
// fail with ERROR_MOD_NOT_FOUND, GetProcAddress with ERROR_PROC_NOT_FOUND.
void hideBuiltinModule(std::u16string_view fileName);
void hideBuiltinExport(std::u16string_view fileName, std::string_view exportName);

// The Windows path of the main program (GetModuleFileNameW(NULL, ...));
// default C:\Windows\System32\drvhost.exe.
void setMainProgramPath(std::u16string_view winPath);

}  // namespace sim
