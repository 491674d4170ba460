// The "FeatureKeyword" records of a printer's data as both readers take
// them: the host's parser, whose records format back into what parses to
// the same records, and the core's lookup of one keyword's option, which
// stays within the value and the size stored beside it.
#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/ppdlookup.h"
#include "fuzz_core.h"
#include "host/coreui/featurekeyword.h"

namespace {

void hostRoundTrip(std::string_view bytes) {
  std::string problem;
  auto records = host::coreui::parseFeatureKeywords(bytes, problem);
  if (!records) return;
  std::string formatted = host::coreui::formatFeatureKeywords(*records);
  auto again = host::coreui::parseFeatureKeywords(formatted, problem);
  if (!again || *again != *records) std::abort();
}

void setValue(LPCWSTR pszName, DWORD dwType, const void* pData, DWORD cb) {
  SetPrinterDataW(fuzz::printer(), const_cast<LPWSTR>(pszName), dwType, static_cast<BYTE*>(const_cast<void*>(pData)),
                  cb);
}

// The first byte says whether the stored size is the value's or one of its own.
void coreLookup(const uint8_t* data, size_t size) {
  if (size < 5) return;
  DWORD cbStored = static_cast<DWORD>(size - 5);
  if (data[0] & 1) std::memcpy(&cbStored, data + 1, sizeof(cbStored));
  setValue(u"FeatureKeyword", REG_BINARY, data + 5, static_cast<DWORD>(size - 5));
  setValue(u"FeatureKeywordSize", REG_DWORD, &cbStored, sizeof(cbStored));
  static const char* const kKeywords[] = {"QVHardDisk", "%CtrlDAfter"};
  CHAR szOption[64];
  for (const char* pszKeyword : kKeywords) {
    if (getFeatureKeywordValue(fuzz::printer(), pszKeyword, szOption, sizeof(szOption)) &&
        std::memchr(szOption, '\0', sizeof(szOption)) == nullptr) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepareMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hostRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
  coreLookup(data, size);
  return 0;
}
