// The loader's process-wide module table, shared by the module functions,
// resources, built-in modules and the simulation's module API. Modules outlive
// machine resets: the table is not per machine.
#pragma once

#include <windows.h>
#include <restable.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace platform::loader {

enum class ModuleKind { Main, Builtin, Process, File };

struct ExportRow {
  const char* name;
  FARPROC proc;
};

struct ModuleRecord {
  ModuleKind kind = ModuleKind::File;
  std::u16string winPath;          // as loaded, with backslashes
  std::filesystem::path hostPath;  // File only
  void* dl = nullptr;              // File only
  void* linkMap = nullptr;         // tells the module's own symbols from its dependencies'
  int loads = 0;                   // LoadLibrary references
  bool pinned = false;             // never unloaded by FreeLibrary
  bool dataOnly = false;           // LOAD_LIBRARY_AS_DATAFILE and kin: no DllMain, no exports
  bool attached = false;           // DllMain(DLL_PROCESS_ATTACH) answered TRUE
  const RESOURCE_TABLE* resources = nullptr;
  const ORDINAL_ENTRY* ordinals = nullptr;
  FARPROC (*lookup)(const char* name) = nullptr;  // Process
  std::span<const ExportRow> exports;             // Builtin
};

// Held around every use of the table and its records; recursive because
// DllMain may call back into the loader on the same thread.
std::recursive_mutex& tableLock();

// The record behind a handle (NULL: the main program), or nullptr.
ModuleRecord* recordOf(HMODULE module);
inline HMODULE handleOf(ModuleRecord* record) { return reinterpret_cast<HMODULE>(record); }

ModuleRecord* findByWinPath(std::u16string_view winPath);
// By file name ("KERNEL32.DLL") or path, without case; data-file loads included.
ModuleRecord* findByFileName(std::u16string_view fileName);
ModuleRecord* addRecord(std::unique_ptr<ModuleRecord> record);
void removeRecord(ModuleRecord* record);
void setMainProgramPath(std::u16string_view winPath);

// '/' becomes '\'; a file name without extension gets ".dll", one ending in '.' none.
std::u16string normalisedModuleName(std::u16string_view name);

// Runs body; an exception (only allocation can throw here) becomes failValue
// with ERROR_NOT_ENOUGH_MEMORY, so none crosses the C boundary.
template <class R, class F>
R guarded(R failValue, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return failValue;
  }
}

}  // namespace platform::loader
