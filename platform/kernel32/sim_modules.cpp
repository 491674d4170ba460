// The simulation's view of the module loader (sim/modules.h): the built
// deliverables installed into the machine, modules of the calling process and
// built-in modules taken away.
#include <sim/modules.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "internal/text.h"
#include "kernel32/builtin.h"
#include "kernel32/loader.h"
#include "machine/machine.h"

namespace sim {
namespace fs = std::filesystem;
using namespace platform::loader;

namespace {

std::u16string joinWinPath(std::u16string_view dir, std::u16string_view name) {
  std::u16string path(dir);
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
  return path + std::u16string(name);
}

std::u16string targetDir(std::u16string_view winDir) {
  return winDir.empty() ? Machine::current().driverDir() : std::u16string(winDir);
}

// Copied, never linked, so that deleting the copy really removes the module;
// an earlier copy is unlinked first because a loaded module may still map it.
bool copyInto(const fs::path& source, std::u16string_view winDir, std::u16string& installed) {
  std::u16string dir = targetDir(winDir);
  std::u16string winPath = joinWinPath(dir, toUtf16(source.filename().string()));
  const Machine& machine = Machine::current();
  fs::path hostDir;
  fs::path hostFile;
  if (!machine.toHostPath(dir, hostDir)) return false;
  std::error_code ec;
  fs::create_directories(hostDir, ec);
  if (!machine.toHostPath(winPath, hostFile)) return false;
  fs::remove(hostFile, ec);
  if (!fs::copy_file(source, hostFile, ec)) return false;
  installed = winPath;
  return true;
}

}  // namespace

std::string builtModuleDir() {
  const char* overridden = std::getenv("KALP_MODULE_DIR");
  if (overridden && *overridden) return overridden;
  return KALP_MODULE_DIR;
}

bool installModule(std::string_view fileName, std::u16string_view winDir) {
  fs::path source = fs::path(builtModuleDir()) / std::string(fileName);
  std::error_code ec;
  if (fileName.empty() || !fs::is_regular_file(source, ec)) return false;
  std::u16string installed;
  return copyInto(source, winDir, installed);
}

std::vector<std::u16string> installModules(std::u16string_view winDir) {
  std::vector<fs::path> sources;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(builtModuleDir(), ec))
    if (entry.is_regular_file(ec)) sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  std::vector<std::u16string> installed;
  for (const fs::path& source : sources) {
    std::u16string winPath;
    if (copyInto(source, winDir, winPath)) installed.push_back(std::move(winPath));
  }
  return installed;
}

HMODULE registerProcessModule(std::u16string_view winPath, const RESOURCE_TABLE* resources,
                              FARPROC (*lookup)(const char* name)) {
  std::u16string path = normalisedModuleName(winPath);
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  ModuleRecord* record = findByWinPath(path);
  if (record && record->kind != ModuleKind::Process) return nullptr;
  if (!record) {
    auto created = std::make_unique<ModuleRecord>();
    created->kind = ModuleKind::Process;
    created->pinned = true;
    created->winPath = path;
    record = addRecord(std::move(created));
  }
  record->resources = resources;
  record->lookup = lookup;
  return handleOf(record);
}

void unregisterProcessModule(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  ModuleRecord* record = module ? recordOf(module) : nullptr;
  if (record && record->kind == ModuleKind::Process) removeRecord(record);
}

int moduleLoadCount(std::u16string_view winPath) {
  std::u16string wanted = normalisedModuleName(winPath);
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  bool bare = wanted.find_first_of(u"\\:") == std::u16string::npos;
  const ModuleRecord* record = bare ? findByFileName(wanted) : findByWinPath(wanted);
  return record ? record->loads : 0;
}

void setMainProgramPath(std::u16string_view winPath) { platform::loader::setMainProgramPath(winPath); }

void hideBuiltinModule(std::u16string_view fileName) { platform::loader::hideBuiltin(fileName); }

void hideBuiltinExport(std::u16string_view fileName, std::string_view exportName) {
  platform::loader::hideBuiltinExport(fileName, exportName);
}

}  // namespace sim
