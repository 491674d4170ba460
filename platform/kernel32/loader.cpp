#include "kernel32/loader.h"

#include "internal/ansi.h"
#include "kernel32/builtin.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform::loader {
namespace fs = std::filesystem;

namespace {

// Fixed by the machine's layout; built-in records exist before any machine does.
constexpr std::u16string_view kSystemDir = u"C:\\Windows\\System32\\";
constexpr std::u16string_view kMainProgram = u"C:\\Windows\\System32\\drvhost.exe";

typedef BOOL(WINAPI* DllEntry)(HINSTANCE, DWORD, LPVOID);

struct Table {
  std::recursive_mutex lock;
  std::vector<std::unique_ptr<ModuleRecord>> records;  // [0] is the main program
};

void seed(Table& t) {
  auto main = std::make_unique<ModuleRecord>();
  main->kind = ModuleKind::Main;
  main->pinned = true;
  main->winPath = kMainProgram;
  t.records.push_back(std::move(main));
  for (const BuiltinModule& builtin : builtinModules()) {
    auto record = std::make_unique<ModuleRecord>();
    record->kind = ModuleKind::Builtin;
    record->pinned = true;
    record->winPath = std::u16string(kSystemDir) + builtin.fileName;
    record->exports = builtin.exports;
    t.records.push_back(std::move(record));
  }
}

// Never destroyed: modules may still call the loader from their exit code.
Table& table() {
  static Table* const t = [] {
    auto created = std::make_unique<Table>();
    seed(*created);
    return created.release();
  }();
  return *t;
}

std::u16string_view fileNameOf(std::u16string_view path) {
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

bool hasFolder(std::u16string_view name) { return name.find_first_of(u"\\:") != std::u16string_view::npos; }

bool isDriveAbsolute(std::u16string_view path) { return path.size() >= 3 && path[1] == u':' && path[2] == u'\\'; }

// The file name as it stands on disk, the folders as the caller wrote them.
std::u16string withHostFileName(std::u16string_view winPath, const fs::path& host) {
  std::u16string_view dir = winPath.substr(0, winPath.size() - fileNameOf(winPath).size());
  return std::u16string(dir) + sim::toUtf16(host.filename().string());
}

bool isFile(const fs::path& host) {
  std::error_code ec;
  return fs::is_regular_file(host, ec);
}

bool looksLikeElf(const fs::path& host) {
  std::ifstream in(host, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// What Windows answers for the same kind of failure.
DWORD errorOfFailedOpen() {
  const char* message = dlerror();
  std::string_view text = message ? message : "";
  if (text.find("cannot open shared object file") != std::string_view::npos) return ERROR_MOD_NOT_FOUND;
  if (text.find("undefined symbol") != std::string_view::npos) return ERROR_PROC_NOT_FOUND;
  return ERROR_BAD_EXE_FORMAT;
}

// dlsym also answers symbols of the module's dependencies; GetProcAddress
// answers only the module's own exports.
void* ownSymbol(const ModuleRecord& record, const char* name) {
  if (!record.dl) return nullptr;
  void* symbol = dlsym(record.dl, name);
  if (!symbol) return nullptr;
  Dl_info info;
  void* map = nullptr;
  if (!dladdr1(symbol, &info, &map, RTLD_DL_LINKMAP) || map != record.linkMap) return nullptr;
  return symbol;
}

DllEntry entryOf(const ModuleRecord& record) {
  return reinterpret_cast<DllEntry>(ownSymbol(record, "DllMain"));
}

ModuleRecord* findByHostPath(const fs::path& host) {
  for (auto& record : table().records)
    if (record->kind == ModuleKind::File && record->hostPath == host) return record.get();
  return nullptr;
}

ModuleRecord* findByDl(void* dl) {
  for (auto& record : table().records)
    if (record->dl == dl) return record.get();
  return nullptr;
}

// Windows calls the entry point with DLL_PROCESS_DETACH right after a refused attach.
bool attach(ModuleRecord& record) {
  DllEntry entry = entryOf(record);
  HINSTANCE self = handleOf(&record);
  if (entry && !entry(self, DLL_PROCESS_ATTACH, nullptr)) {
    entry(self, DLL_PROCESS_DETACH, nullptr);
    return false;
  }
  record.attached = true;
  return true;
}

void unload(ModuleRecord& record) {
  if (record.attached) {
    record.attached = false;
    if (DllEntry entry = entryOf(record)) entry(handleOf(&record), DLL_PROCESS_DETACH, nullptr);
  }
  void* dl = record.dl;
  removeRecord(&record);
  if (dl) dlclose(dl);
}

bool wantsCode(DWORD flags) {
  return !(flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}
bool wantsAttach(DWORD flags) { return wantsCode(flags) && !(flags & DONT_RESOLVE_DLL_REFERENCES); }

// A further load of a module already in the table; a code load of a data-file
// load turns it into a real one.
HMODULE reuse(ModuleRecord& record, DWORD flags) {
  ++record.loads;
  if (record.dataOnly && wantsCode(flags)) {
    record.dataOnly = false;
    if (wantsAttach(flags) && !attach(record)) {
      record.dataOnly = true;
      --record.loads;
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return handleOf(&record);
}

HMODULE loadFile(std::u16string_view winPath, const fs::path& host, DWORD flags) {
  if (ModuleRecord* known = findByHostPath(host)) return reuse(*known, flags);
  if (!looksLikeElf(host)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  dlerror();
  void* dl = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    SetLastError(errorOfFailedOpen());
    return nullptr;
  }
  // The same file under another name (a link): one module, as on Windows.
  if (ModuleRecord* known = findByDl(dl)) {
    dlclose(dl);
    return reuse(*known, flags);
  }
  auto created = std::make_unique<ModuleRecord>();
  created->kind = ModuleKind::File;
  created->winPath = withHostFileName(winPath, host);
  created->hostPath = host;
  created->dl = dl;
  created->loads = 1;
  created->dataOnly = !wantsCode(flags);
  dlinfo(dl, RTLD_DI_LINKMAP, &created->linkMap);
  created->resources = static_cast<const RESOURCE_TABLE*>(ownSymbol(*created, RESOURCE_TABLE_SYMBOL));
  created->ordinals = static_cast<const ORDINAL_ENTRY*>(ownSymbol(*created, ORDINAL_TABLE_SYMBOL));
  ModuleRecord* record = addRecord(std::move(created));
  if (wantsAttach(flags) && !attach(*record)) {
    unload(*record);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return handleOf(record);
}

HMODULE notFound() {
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// A bare name: built-in and loaded modules first, then System32, then the driver folder.
HMODULE loadByName(std::u16string_view name, DWORD flags) {
  if (ModuleRecord* known = findByFileName(name)) return reuse(*known, flags);
  const sim::Machine& machine = sim::Machine::current();
  for (const std::u16string& dir : {machine.systemDir(), machine.driverDir()}) {
    std::u16string candidate = dir + std::u16string(name);
    fs::path host;
    if (machine.toHostPath(candidate, host) && isFile(host)) return loadFile(candidate, host, flags);
  }
  return notFound();
}

HMODULE loadModule(std::u16string_view fileName, DWORD flags) {
  std::u16string wanted = normalisedModuleName(fileName);
  if (fileNameOf(wanted).empty()) return notFound();
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  if (!hasFolder(wanted)) return loadByName(wanted, flags);
  // Relative paths with folders would depend on a current directory the machine does not have.
  if (!isDriveAbsolute(wanted)) return notFound();
  if (ModuleRecord* known = findByWinPath(wanted)) return reuse(*known, flags);
  fs::path host;
  if (!sim::Machine::current().toHostPath(wanted, host) || !isFile(host)) return notFound();
  return loadFile(wanted, host, flags);
}

const char* ordinalName(const ModuleRecord& record, WORD ordinal) {
  if (!record.ordinals || ordinal == 0) return nullptr;
  for (const ORDINAL_ENTRY* entry = record.ordinals; entry->ordinal != 0; ++entry)
    if (entry->ordinal == ordinal) return entry->name;
  return nullptr;
}

FARPROC exportOf(const ModuleRecord& record, const char* name) {
  if (!name) return nullptr;
  switch (record.kind) {
    case ModuleKind::Builtin:
      return builtinExport(record, name);
    case ModuleKind::Process:
      return record.lookup ? record.lookup(name) : nullptr;
    case ModuleKind::File:
      return record.dataOnly ? nullptr : reinterpret_cast<FARPROC>(ownSymbol(record, name));
    case ModuleKind::Main:
      break;
  }
  return nullptr;
}

// Windows' rule: a name that does not fit is cut to size-1 units plus the
// terminator, the answer is size and the last error ERROR_INSUFFICIENT_BUFFER.
template <class Char>
DWORD copyModuleName(std::basic_string_view<Char> name, Char* buffer, DWORD size) {
  if (!buffer && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (name.size() < size) {
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    return static_cast<DWORD>(name.size());
  }
  if (size > 0) {
    std::copy_n(name.begin(), size - 1, buffer);
    buffer[size - 1] = 0;
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

HMODULE moduleHandle(std::u16string_view name) {
  std::u16string wanted = normalisedModuleName(name);
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  ModuleRecord* record = nullptr;
  if (!hasFolder(wanted)) {
    record = findByFileName(wanted);
  } else if (!(record = findByWinPath(wanted))) {
    fs::path host;
    if (sim::Machine::current().toHostPath(wanted, host)) record = findByHostPath(host);
  }
  // A data-file load is no module of the process.
  if (!record || record->dataOnly) return notFound();
  return handleOf(record);
}

}  // namespace

std::recursive_mutex& tableLock() { return table().lock; }

ModuleRecord* recordOf(HMODULE module) {
  auto& records = table().records;
  if (!module) return records.front().get();
  for (auto& record : records)
    if (handleOf(record.get()) == module) return record.get();
  return nullptr;
}

// A hidden built-in module is not on the machine: found by no name.
static bool present(const ModuleRecord& record) { return record.kind != ModuleKind::Builtin || !builtinHidden(record); }

ModuleRecord* findByWinPath(std::u16string_view winPath) {
  for (auto& record : table().records)
    if (sim::equalsNoCase(record->winPath, winPath) && present(*record)) return record.get();
  return nullptr;
}

ModuleRecord* findByFileName(std::u16string_view fileName) {
  for (auto& record : table().records)
    if (sim::equalsNoCase(fileNameOf(record->winPath), fileName) && present(*record)) return record.get();
  return nullptr;
}

ModuleRecord* addRecord(std::unique_ptr<ModuleRecord> record) {
  ModuleRecord* added = record.get();
  table().records.push_back(std::move(record));
  return added;
}

void removeRecord(ModuleRecord* record) {
  auto& records = table().records;
  std::erase_if(records, [&](const std::unique_ptr<ModuleRecord>& r) { return r.get() == record; });
}

void setMainProgramPath(std::u16string_view winPath) {
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  table().records.front()->winPath = normalisedModuleName(winPath);
}

std::u16string normalisedModuleName(std::u16string_view name) {
  std::u16string out(name);
  std::replace(out.begin(), out.end(), u'/', u'\\');
  std::u16string_view file = fileNameOf(out);
  if (file.empty()) return out;
  if (file.back() == u'.')
    out.pop_back();
  else if (file.find(u'.') == std::u16string_view::npos)
    out += u".dll";
  return out;
}

}  // namespace platform::loader

using namespace platform::loader;

extern "C" HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  return guarded<HMODULE>(nullptr, [&]() -> HMODULE {
    if (!lpLibFileName || hFile) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    return loadModule(lpLibFileName, dwFlags);
  });
}

extern "C" HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  return guarded<HMODULE>(nullptr, [&]() -> HMODULE {
    if (!lpLibFileName) return LoadLibraryExW(nullptr, hFile, dwFlags);
    std::u16string wide = platform::ansiToWide(lpLibFileName);
    return LoadLibraryExW(wide.c_str(), hFile, dwFlags);
  });
}

extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) { return LoadLibraryExA(lpLibFileName, nullptr, 0); }

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> lock(tableLock());
    ModuleRecord* record = hLibModule ? recordOf(hLibModule) : nullptr;
    if (!record) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (record->loads > 0) --record->loads;
    if (!record->pinned && record->loads == 0) unload(*record);
    return TRUE;
  });
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  return guarded<FARPROC>(nullptr, [&]() -> FARPROC {
    std::lock_guard<std::recursive_mutex> lock(tableLock());
    const ModuleRecord* record = recordOf(hModule);
    if (!record) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    const char* name = IS_INTRESOURCE(lpProcName) ? ordinalName(*record, LOWORD(lpProcName)) : lpProcName;
    FARPROC proc = exportOf(*record, name);
    if (!proc) SetLastError(ERROR_PROC_NOT_FOUND);
    return proc;
  });
}

extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  return guarded<DWORD>(0, [&]() -> DWORD {
    std::lock_guard<std::recursive_mutex> lock(tableLock());
    const ModuleRecord* record = recordOf(hModule);
    if (!record || record->dataOnly) {  // a data-file load is no module of the process
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    return copyModuleName(std::u16string_view(record->winPath), lpFilename, nSize);
  });
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  return guarded<DWORD>(0, [&]() -> DWORD {
    std::u16string wide;
    {
      std::lock_guard<std::recursive_mutex> lock(tableLock());
      const ModuleRecord* record = recordOf(hModule);
      if (!record || record->dataOnly) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
      }
      wide = record->winPath;
    }
    std::string ansi = platform::wideToAnsi(wide);
    return copyModuleName(std::string_view(ansi), lpFilename, nSize);
  });
}

extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  return guarded<HMODULE>(nullptr, [&]() -> HMODULE {
    if (!lpModuleName) {
      std::lock_guard<std::recursive_mutex> lock(tableLock());
      return handleOf(recordOf(nullptr));
    }
    return moduleHandle(lpModuleName);
  });
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  return guarded<HMODULE>(nullptr, [&]() -> HMODULE {
    if (!lpModuleName) return GetModuleHandleW(nullptr);
    std::u16string wide = platform::ansiToWide(lpModuleName);
    return GetModuleHandleW(wide.c_str());
  });
}
