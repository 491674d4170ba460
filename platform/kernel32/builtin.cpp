#include "kernel32/builtin.h"

#include <winsock2.h>

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace platform::loader {
namespace {

// Any function pointer as FARPROC; the detour through void(*)() keeps
// -Wcast-function-type quiet, as that type matches every function type.
template <class F>
FARPROC asFarProc(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

#define KALP_EXPORT_ROW(fn) ExportRow{#fn, asFarProc(&fn)}
// The C library declares functions of the same names; the type picks ours.
#define KALP_EXPORT_ROW_AS(fn, type) ExportRow{#fn, asFarProc<type>(&fn)}

// One row per exported function.
const ExportRow kKernel32Exports[] = {
    KALP_EXPORT_ROW(LoadLibraryExA),  KALP_EXPORT_ROW(LoadLibraryExW),   KALP_EXPORT_ROW(LoadLibraryW),
    KALP_EXPORT_ROW(LoadLibraryA),    KALP_EXPORT_ROW(FreeLibrary),      KALP_EXPORT_ROW(GetProcAddress),
    KALP_EXPORT_ROW(GetModuleHandleA), KALP_EXPORT_ROW(GetModuleHandleW),
};

const ExportRow kWs2_32Exports[] = {
    KALP_EXPORT_ROW(WSAStartup),      KALP_EXPORT_ROW(WSACleanup),  KALP_EXPORT_ROW(WSAGetLastError),
    KALP_EXPORT_ROW(WSASetLastError),
    KALP_EXPORT_ROW_AS(gethostname, int(char*, int)),
    KALP_EXPORT_ROW_AS(gethostbyname, hostent*(const char*)),
    KALP_EXPORT_ROW_AS(inet_ntoa, char*(in_addr)),
};

#undef KALP_EXPORT_ROW
#undef KALP_EXPORT_ROW_AS

const BuiltinModule kBuiltins[] = {
    {u"kernel32.dll", kKernel32Exports},
    {u"ws2_32.dll", kWs2_32Exports},
};

// What tests took away from the built-in modules of the current machine,
// each module by its upper-cased file name.
struct HiddenBuiltins {
  std::mutex lock;
  std::set<std::u16string> modules;
  std::set<std::pair<std::u16string, std::string>> exports;
};

HiddenBuiltins& hidden() { return sim::Machine::current().part<HiddenBuiltins>(); }

std::u16string moduleKey(std::u16string_view name) { return sim::upperCased(normalisedModuleName(name)); }

std::u16string moduleKeyOf(const ModuleRecord& record) {
  std::u16string_view path = record.winPath;
  return moduleKey(path.substr(path.rfind(u'\\') + 1));
}

}  // namespace

std::span<const BuiltinModule> builtinModules() { return kBuiltins; }

bool builtinHidden(const ModuleRecord& record) {
  HiddenBuiltins& h = hidden();
  std::lock_guard<std::mutex> lock(h.lock);
  return h.modules.count(moduleKeyOf(record)) > 0;
}

FARPROC builtinExport(const ModuleRecord& record, const char* name) {
  {
    HiddenBuiltins& h = hidden();
    std::lock_guard<std::mutex> lock(h.lock);
    if (h.exports.count({moduleKeyOf(record), name}) > 0) return nullptr;
  }
  auto row = std::find_if(record.exports.begin(), record.exports.end(),
                          [&](const ExportRow& r) { return std::strcmp(r.name, name) == 0; });
  return row == record.exports.end() ? nullptr : row->proc;
}

void hideBuiltin(std::u16string_view fileName) {
  HiddenBuiltins& h = hidden();
  std::lock_guard<std::mutex> lock(h.lock);
  h.modules.insert(moduleKey(fileName));
}

void hideBuiltinExport(std::u16string_view fileName, std::string_view exportName) {
  HiddenBuiltins& h = hidden();
  std::lock_guard<std::mutex> lock(h.lock);
  h.exports.emplace(moduleKey(fileName), std::string(exportName));
}

}  // namespace platform::loader
