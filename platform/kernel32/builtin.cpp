#include "kernel32/builtin.h"

namespace platform::loader {
namespace {

// Any function pointer as FARPROC; the detour through void(*)() keeps
// -Wcast-function-type quiet, as that type matches every function type.
template <class F>
FARPROC asFarProc(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

#define KALP_EXPORT_ROW(fn) ExportRow{#fn, asFarProc(&fn)}

// One row per exported function.
const ExportRow kKernel32Exports[] = {
    KALP_EXPORT_ROW(LoadLibraryExA),  KALP_EXPORT_ROW(LoadLibraryExW),   KALP_EXPORT_ROW(LoadLibraryW),
    KALP_EXPORT_ROW(LoadLibraryA),    KALP_EXPORT_ROW(FreeLibrary),      KALP_EXPORT_ROW(GetProcAddress),
    KALP_EXPORT_ROW(GetModuleHandleA), KALP_EXPORT_ROW(GetModuleHandleW),
};

// Filled in with the sockets functions.
const std::span<const ExportRow> kWs2_32Exports{};

#undef KALP_EXPORT_ROW

const BuiltinModule kBuiltins[] = {
    {u"kernel32.dll", kKernel32Exports},
    {u"ws2_32.dll", kWs2_32Exports},
};

}  // namespace

std::span<const BuiltinModule> builtinModules() { return kBuiltins; }

}  // namespace platform::loader
