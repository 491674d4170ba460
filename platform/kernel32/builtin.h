// System modules built into the loader: module code finds them by bare name
// (GetModuleHandleA("KERNEL32"), LoadLibraryW(L"Ws2_32")) and asks them for
// the platform's own functions with GetProcAddress.
#pragma once

#include "kernel32/loader.h"

#include <span>
#include <string_view>

namespace platform::loader {

struct BuiltinModule {
  const char16_t* fileName;  // in System32
  std::span<const ExportRow> exports;
};

std::span<const BuiltinModule> builtinModules();

// A built-in module that tests removed from the machine (sim::hideBuiltinModule).
bool builtinHidden(const ModuleRecord& record);
// The export by name, NULL when missing or hidden (sim::hideBuiltinExport).
FARPROC builtinExport(const ModuleRecord& record, const char* name);
// Takes a built-in module or one of its exports away until the machine is reset.
void hideBuiltin(std::u16string_view fileName);
void hideBuiltinExport(std::u16string_view fileName, std::string_view exportName);

}  // namespace platform::loader
