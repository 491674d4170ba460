// System modules built into the loader: module code finds them by bare name
// (GetModuleHandleA("KERNEL32"), LoadLibraryW(L"Ws2_32")) and asks them for
// the platform's own functions with GetProcAddress.
#pragma once

#include "kernel32/loader.h"

#include <span>

namespace platform::loader {

struct BuiltinModule {
  const char16_t* fileName;  // in System32
  std::span<const ExportRow> exports;
};

std::span<const BuiltinModule> builtinModules();

}  // namespace platform::loader
