// A DEVMODE from outside: the plug-in's record found behind the public part
// and the host driver's, every field read by keyword, merged into a default
// record, and the same bytes taken as a record of an older release and
// converted. Nothing may read outside the bytes given.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/devmode.h"
#include "common/devmode_convert.h"
#include "common/dmvalue.h"
#include "fuzz_core.h"

namespace {

// A DEVMODE whose public size and driver extra never reach past the input.
std::vector<BYTE> boundedDevmode(const uint8_t* data, size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  if (size < offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD)) return {};
  DEVMODEW head;
  std::memcpy(&head, bytes.data(), offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD));
  WORD cbPublic = static_cast<WORD>(head.dmSize <= size ? head.dmSize : size);
  WORD cbExtra = static_cast<WORD>(head.dmDriverExtra <= size - cbPublic ? head.dmDriverExtra : size - cbPublic);
  std::memcpy(bytes.data() + offsetof(DEVMODEW, dmSize), &cbPublic, sizeof(WORD));
  std::memcpy(bytes.data() + offsetof(DEVMODEW, dmDriverExtra), &cbExtra, sizeof(WORD));
  // The record must be readable as a DEVMODEW however short its dmSize says it is.
  bytes.resize(size < sizeof(DEVMODEW) ? sizeof(DEVMODEW) : size);
  return bytes;
}

// Each field as it is stored, and a few (chosen by the input, since each
// lookup by keyword is a walk of the table) through the typed values as a
// number and as text.
void readEveryField(OemDevmode* pRecord, const uint8_t* data, size_t size) {
  BYTE abValue[512];
  const OemDevmodeField* pTable = getOemFieldTable();
  DWORD cFields = 0;
  for (const OemDevmodeField* pField = pTable; pField->pszKeyword != NULL; ++pField, ++cFields) {
    DWORD dwType = pField->dwType;
    readOemField(pField, &dwType, sizeof(abValue), oemDevmodeBody(pRecord), abValue);
  }
  DevmodeValues values(pRecord, NULL, NULL);
  for (size_t i = 0; i < 4 && i < size; ++i) {
    LPCSTR pszKeyword = pTable[data[i] % cFields].pszKeyword;
    for (DWORD dmType : {OEMDM_TYPE_DWORD, OEMDM_TYPE_ANSI, OEMDM_TYPE_WIDE}) {
      values.getValue(pszKeyword, dmType, abValue, sizeof(abValue), FALSE);
    }
  }
}

void findAndMerge(const uint8_t* data, size_t size) {
  std::vector<BYTE> bytes = boundedDevmode(data, size);
  if (bytes.empty()) return;
  OemDevmode* pFound = findOemDevmode(reinterpret_cast<const DEVMODEW*>(bytes.data()));
  if (pFound == NULL) return;
  const BYTE* pbFound = reinterpret_cast<const BYTE*>(pFound);
  if (pbFound < bytes.data() || pbFound + OEMDEVMODE_SIZE > bytes.data() + size) std::abort();
  // Read from a copy: the record found is the caller's.
  OemDevmode found;
  std::memcpy(&found, pFound, sizeof(found));
  readEveryField(&found, data, size);
  OemDevmode merged;
  if (!initOemDevmode(&merged)) std::abort();
  mergeOemDevmode(&merged, &found);
  readEveryField(&merged, data, size);
}

// The input as a record of any release, converted into a current one in a
// host buffer of the current size.
void convert(const uint8_t* data, size_t size) {
  if (size < OEMDEVMODE_HEADER_SIZE) return;
  std::vector<BYTE> in(data, data + size);
  OemDevmode out;
  if (!initOemDevmode(&out)) std::abort();
  OemDevmode before = out;
  BOOL bConverted = convertOemDevmode(reinterpret_cast<OemDevmodeHeader*>(&out),
                                      reinterpret_cast<const OemDevmodeHeader*>(in.data()),
                                      static_cast<DWORD>(size), sizeof(out));
  // A refused record leaves the output as it was.
  if (!bConverted && std::memcmp(&out, &before, sizeof(out)) != 0) std::abort();
  readEveryField(&out, data, size);
}

// The host driver's request: the record behind the core's own 128 bytes of
// the input DEVMODE's driver extra, bounded by that DEVMODE.
void convertRequest(const uint8_t* data, size_t size) {
  std::vector<BYTE> bytes = boundedDevmode(data, size);
  if (bytes.empty()) return;
  DEVMODEW* pdm = reinterpret_cast<DEVMODEW*>(bytes.data());
  if (pdm->dmDriverExtra < 128 + OEMDEVMODE_HEADER_SIZE) return;
  OemDevmode out;
  if (!initOemDevmode(&out)) std::abort();
  OEMDMPARAM param{};
  param.cbSize = sizeof(param);
  param.pPublicDMIn = pdm;
  param.pOEMDMIn = bytes.data() + pdm->dmSize + 128;
  param.pOEMDMOut = &out;
  param.cbBufSize = sizeof(out);
  convertOemDmRequest(&param);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepareMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  findAndMerge(data, size);
  convert(data, size);
  convertRequest(data, size);
  return 0;
}
