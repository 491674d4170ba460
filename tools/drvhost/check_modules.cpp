// drvhost check-modules: every deliverable installed into a fresh machine,
// loaded, shown and unloaded.
#include <windows.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "commands.h"
#include "deliverables.h"

namespace drvhost {
namespace {

// Modules that read no string of their own and so carry no string table.
constexpr std::string_view kWithoutStrings[] = {"kalzown32.dll", "kalpdrvk.dll"};

bool carriesStrings(std::string_view fileName) {
  for (std::string_view name : kWithoutStrings) {
    if (name == fileName) return false;
  }
  return true;
}

std::string loadString(HMODULE module, UINT id) {
  WCHAR text[512];
  int count = LoadStringW(module, id, text, 512);
  if (count <= 0) return "-";
  return "\"" + sim::toUtf8(std::u16string_view(text, count)) + "\"";
}

// One line: name, loaded path, strings 1 and 2, and each export as name+ or name-;
// then a failure line when the module's string table is not as it should be.
bool checkModule(const Deliverable& deliverable, const std::u16string& winPath) {
  std::string name(deliverable.fileName);
  HMODULE module = LoadLibraryW(reinterpret_cast<LPCWSTR>(winPath.c_str()));
  if (module == nullptr) {
    std::printf("%-14s FAILED to load (error %u)\n", name.c_str(), static_cast<unsigned>(GetLastError()));
    return false;
  }
  WCHAR path[MAX_PATH];
  DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  std::string line = name + "  " + sim::toUtf8(std::u16string_view(path, length)) + "  [1] " + loadString(module, 1) +
                     "  [2] " + loadString(module, 2) + "  exports:";
  for (std::string_view exportName : deliverable.exports) {
    std::string symbol(exportName);
    bool found = GetProcAddress(module, symbol.c_str()) != nullptr;
    line += " " + symbol + (found ? "+" : "-");
  }
  const bool hasStrings = loadString(module, 1) != "-";
  FreeLibrary(module);
  std::printf("%s\n", line.c_str());
  if (hasStrings == carriesStrings(deliverable.fileName)) return true;
  std::printf("%-14s FAILED: %s\n", name.c_str(), hasStrings ? "a string table it should not carry" : "no string table");
  return false;
}

}  // namespace

int checkModules(const Invocation& call) {
  if (!call.args.empty()) return badUsage();
  sim::Machine& machine = sim::Machine::reset();
  sim::installModules();
  bool allAsBuilt = true;
  for (const auto& deliverable : deliverables()) {
    std::u16string winPath = machine.driverDir() + sim::toUtf16(deliverable.fileName);
    allAsBuilt = checkModule(deliverable, winPath) && allAsBuilt;
  }
  return allAsBuilt ? 0 : 1;
}

}  // namespace drvhost
