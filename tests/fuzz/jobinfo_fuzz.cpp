// The job-information escape's blob as the rendering side loads it: every
// entry that lies whole within the blob is taken, and the set's own blob
// loads back into the same blob.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/jobinfo.h"
#include "fuzz_core.h"

namespace {

void readEveryItem(const JobInfo& info) {
  WCHAR szText[1024];
  BYTE abRecord[2048];
  for (DWORD dwIndex = 0; dwIndex <= JOBINFO_ITEM_COUNT + 1; ++dwIndex) {
    info.getWord(dwIndex);
    info.getDword(dwIndex);
    info.getBinary(dwIndex);
    info.getString(dwIndex);
    info.getStringW(dwIndex, szText, sizeof(szText));
    info.copyBinary(dwIndex, abRecord, sizeof(abRecord));
    info.itemLength(dwIndex);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepareMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The blob in a buffer of exactly its size, so that a read past it is seen.
  std::vector<BYTE> blob(data, data + size);
  JobInfo loaded;
  if (!loaded.hasBlock()) std::abort();
  if (!loaded.load(blob.data(), static_cast<DWORD>(blob.size()))) return 0;
  readEveryItem(loaded);
  std::vector<BYTE> again(loaded.serializedSize());
  if (loaded.serialize(again.data(), static_cast<DWORD>(again.size())) != again.size()) std::abort();
  JobInfo reloaded;
  if (!reloaded.load(again.data(), static_cast<DWORD>(again.size()))) std::abort();
  std::vector<BYTE> third(reloaded.serializedSize());
  reloaded.serialize(third.data(), static_cast<DWORD>(third.size()));
  if (third != again) std::abort();
  return 0;
}
