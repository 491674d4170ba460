// The core's lookups in a mapped printer description: a quoted value behind
// a key and the product name, each within the file's bytes and the caller's buffer.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/ppdlookup.h"
#include "fuzz_core.h"

namespace {

void lookInMemory(const uint8_t* data, size_t size) {
  std::vector<CHAR> bytes(data, data + size);
  MappedFile file{INVALID_HANDLE_VALUE, NULL, static_cast<DWORD>(size), bytes.data()};
  static const char* const kKeys[] = {"*Product", "*PCFileName", "*ModelName", "*%", "\"", ""};
  for (const char* pszKey : kKeys) {
    LPCSTR pszValue = findPpdValue(&file, pszKey);
    if (pszValue != NULL && (pszValue <= bytes.data() || pszValue > bytes.data() + size)) std::abort();
  }
}

void productName(const uint8_t* data, size_t size) {
  std::vector<CHAR> bytes(data, data + size);
  MappedFile file{INVALID_HANDLE_VALUE, NULL, static_cast<DWORD>(size), bytes.data()};
  for (DWORD cbBuf : {0u, 1u, 8u, 128u}) {
    std::vector<CHAR> buffer(cbBuf + 1, '\x7f');
    DWORD cbLength = cbBuf;
    BOOL bFound = readPpdProductName(&file, buffer.data(), &cbLength);
    // Nothing is written past the buffer given, and a name found fits it with its NUL.
    if (buffer[cbBuf] != '\x7f') std::abort();
    if (bFound && (cbLength >= cbBuf || buffer[cbLength] != '\0')) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepareMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lookInMemory(data, size);
  productName(data, size);
  return 0;
}
