// The administrator's pre-configuration: a section's lines as the file gives
// them (the input's lines, each ended by a NUL) split, expanded into their
// shorthands' lines and turned into records, every record then found by its name.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/preconfig.h"
#include "common/stringlist.h"
#include "fuzz_core.h"

namespace {

// The profile reader's form: one text a line, no empty ones, an empty text last.
std::string sectionLines(const uint8_t* data, size_t size) {
  std::string lines;
  std::string line;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n' && data[i] != '\0') {
      line.push_back(static_cast<char>(data[i]));
      continue;
    }
    if (!line.empty()) lines.append(line).push_back('\0');
    line.clear();
  }
  lines.push_back('\0');
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepareMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PreConfig* const pConfig = new PreConfig(fuzz::printer());
  std::string lines = sectionLines(data, size);
  if (!pConfig->loadSection(lines.c_str())) return 0;
  StringList names = pConfig->featureNames();
  DWORD cFound = 0;
  for (LPCSTR pszName = names.first(); pszName != NULL; pszName = names.next()) {
    if (pConfig->find(pszName) == NULL) std::abort();
    ++cFound;
  }
  if (cFound > pConfig->recordCount()) std::abort();
  return 0;
}
