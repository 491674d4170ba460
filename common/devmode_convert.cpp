// Private DEVMODE version conversion: "0010", "0020", "0030", "0040" to "0140".
#include "common/devmode_convert.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/memory.h"

// Brings a private DEVMODE record from an older layout up to the one the output header names, one
// version at a time. convertOemDmRequest works out how many input bytes may be read and hands both
// records to convertOemDevmode, which checks them and then either copies a record of equal version
// whole or lets runSteps do the work. Versions are handled as indexes into kVersions, and a step
// turns index i into i + 1 between two work areas. The output's size and version must be filled in
// before the call, because they choose the target.
static const CHAR kDbgSource[] = "devmode_convert";

static const CHAR kMsgUnknownSignature[] = "Unknown OEM Private DEVMODE signature.\n";
static const CHAR kMsgNoHeader[] = "convertOemDevmode: a buffer of %u bytes holds no header.\n";
static const CHAR kMsgBadRecord[] = "convertOemDevmode: %s record version %08x of %u bytes refused (buffer %u).\n";

// The largest of the five bodies (788 against 504, 764, 188 and 316), so either work area can hold
// the input or the output of any step.
#define WORK_AREA_BYTES OEMDEVMODE_BODY_0010

// The versions in the order of the steps, with their body sizes.
static const DWORD kVersions[] = {OEMDEVMODE_VERSION_0010, OEMDEVMODE_VERSION_0020, OEMDEVMODE_VERSION_0030,
                                  OEMDEVMODE_VERSION_0040, OEMDEVMODE_VERSION};
// Parallel to kVersions: entry i is the body size of version i. convertStep also subtracts
// neighbouring entries, so a new version needs its entry at the same place in both tables.
static const DWORD kBodySizes[] = {OEMDEVMODE_BODY_0010, OEMDEVMODE_BODY_0020, OEMDEVMODE_BODY_0030,
                                   OEMDEVMODE_BODY_0040, OEMDEVMODE_BODY_SIZE};
static const int kVersionCount = sizeof(kVersions) / sizeof(kVersions[0]);

// Offsets of the older bodies.
static const DWORD kOff0010Type = 0;
static const DWORD kOff0010Text = 2;
static const DWORD kOff0010DocMon = 132;
static const DWORD kOff0010Staple = 134;
static const DWORD kOff0010PaperSource = 786;
static const DWORD kOff0020Type = 0;
static const DWORD kOff0020Text = 2;
static const DWORD kOff0020Flags = 132;
static const DWORD kOff0020PaperSource = 136;
static const DWORD kOff0020DocNameMode = 138;
static const DWORD kOff0020DocName1 = 140;
// The document name lies in two pieces, 142 characters here and 13 at kOff0020DocName2: 140 + 284
// = 424, and 424 + 26 = 450, where the start time follows.
static const DWORD kOff0020DocName2 = 424;
static const DWORD kOff0020StartTime = 450;
// This offset and the next two lie behind the 504 bytes of body 0020, in the part convertStep
// fills with zeros, so a record that began as 0020 ends up with an empty user size.
static const DWORD kOff0030SizeName = 508;
static const DWORD kOff0030Width = 572;
static const DWORD kOff0030Height = 576;
static const DWORD kCchOldText = 64;
static const DWORD kCchDocName1 = 284 / sizeof(WCHAR);
static const DWORD kCchDocName2 = 26 / sizeof(WCHAR);

// Body pointers start behind the header, so a record offset loses 12 here: dwFlags at 32 becomes
// 20.
#define BODY_OFFSET(field) ((DWORD)(offsetof(OemDevmode, field) - OEMDEVMODE_HEADER_SIZE))

// The -1 for an unknown version sorts below the real indexes; convertOemDevmode relies on this to
// refuse an unknown target with iTarget < iFrom.
static int versionIndex(DWORD dwVersion) {
  for (int i = 0; i < kVersionCount; ++i) {
    if (kVersions[i] == dwVersion) return i;
  }
  return -1;
}

DWORD getOemBodySize(DWORD dwVersion) {
  int i = versionIndex(dwVersion);
  return i < 0 ? 0 : kBodySizes[i];
}

// Copies bytes instead of dereferencing a WORD pointer, since the packed record may begin at an
// odd address.
static WORD readWord(const BYTE* pb) {
  WORD w;
  memcpy(&w, pb, sizeof(w));
  return w;
}

// Copies a text of at most cchSrc characters up to its terminator, at most
// cchDst characters; answers the characters copied. Nothing behind is touched.
static DWORD copyWideText(BYTE* pDst, DWORD cchDst, const BYTE* pSrc, DWORD cchSrc) {
  DWORD cch = 0;
  // No terminator is written, so the callers zero the destination first; a text that fills all
  // cchDst characters stays without one.
  while (cch < cchDst && cch < cchSrc && readWord(pSrc + cch * sizeof(WCHAR)) != 0) {
    memcpy(pDst + cch * sizeof(WCHAR), pSrc + cch * sizeof(WCHAR), sizeof(WCHAR));
    ++cch;
  }
  return cch;
}

void convertBody0010(const BYTE* pBody0010, BYTE* pBody0020) {
  // Body 0010 supplies no document name, name mode or start time, and these keep the zeros set
  // here.
  memset(pBody0020, 0, OEMDEVMODE_BODY_0020);
  memcpy(pBody0020 + kOff0020Type, pBody0010 + kOff0010Type, sizeof(WORD));
  copyWideText(pBody0020 + kOff0020Text, kCchOldText, pBody0010 + kOff0010Text, kCchOldText);
  DWORD dwFlags = 0;
  // Body 0010 holds each switch in a word of its own. Just the value 1 sets the flag bit; any
  // other value leaves it off.
  if (readWord(pBody0010 + kOff0010DocMon) == 1) dwFlags |= OEMDM_FLAG_USEDOCMON;
  if (readWord(pBody0010 + kOff0010Staple) == 1) dwFlags |= OEMDM_FLAG_STAPLENOTIFY;
  memcpy(pBody0020 + kOff0020Flags, &dwFlags, sizeof(dwFlags));
  memcpy(pBody0020 + kOff0020PaperSource, pBody0010 + kOff0010PaperSource, sizeof(WORD));
}

void convertBody0030(const BYTE* pBody0030, BYTE* pBody0040) {
  // Fields without an older counterpart, such as the printer ID, stay zero. The text at
  // kOff0020Text is not carried into the new body.
  memset(pBody0040, 0, OEMDEVMODE_BODY_0040);
  memcpy(pBody0040 + BODY_OFFSET(wPrinterType), pBody0030 + kOff0020Type, sizeof(WORD));
  memcpy(pBody0040 + BODY_OFFSET(dwFlags), pBody0030 + kOff0020Flags, sizeof(DWORD));
  memcpy(pBody0040 + BODY_OFFSET(wPaperSource), pBody0030 + kOff0020PaperSource, sizeof(WORD));
  // The mode word covers "$SpecifyDocName" and the reserved byte behind it.
  memcpy(pBody0040 + BODY_OFFSET(bSpecifyDocName), pBody0030 + kOff0020DocNameMode, sizeof(WORD));
  BYTE* pName = pBody0040 + BODY_OFFSET(szDocumentName);
  DWORD cch = copyWideText(pName, OEMDM_DOCNAME_CHARS, pBody0030 + kOff0020DocName1, kCchDocName1);
  // The second piece gets the room the first one left: after 20 characters from the first, at most
  // 5 of the second's 13 are appended. If the first fills all 25, the room is 0 and nothing is
  // copied.
  copyWideText(pName + cch * sizeof(WCHAR), OEMDM_DOCNAME_CHARS - cch, pBody0030 + kOff0020DocName2, kCchDocName2);
  memcpy(pBody0040 + BODY_OFFSET(wStartPrintTime), pBody0030 + kOff0020StartTime, sizeof(WORD));
  copyWideText(pBody0040 + BODY_OFFSET(szUserSizeName), OEMDM_USERSIZENAME_CHARS, pBody0030 + kOff0030SizeName,
               OEMDM_USERSIZENAME_CHARS);
  memcpy(pBody0040 + BODY_OFFSET(dwUserPtWidth), pBody0030 + kOff0030Width, sizeof(DWORD));
  memcpy(pBody0040 + BODY_OFFSET(dwUserPtHeight), pBody0030 + kOff0030Height, sizeof(DWORD));
}

// One step from version index iFrom to iFrom + 1.
static void convertStep(int iFrom, const BYTE* pFrom, BYTE* pTo) {
  switch (iFrom) {
    case 0:
      convertBody0010(pFrom, pTo);
      break;
    case 2:
      convertBody0030(pFrom, pTo);
      break;
    default:  // 0020 and 0040 grow by zero bytes behind the old body
      // 0020 grows by 260 bytes and 0040 by 128. Body offset 188 is bGraphicsMode, so the graphics
      // mode, colour balance and densities of a converted record start as zero.
      memcpy(pTo, pFrom, kBodySizes[iFrom]);
      memset(pTo + kBodySizes[iFrom], 0, kBodySizes[iFrom + 1] - kBodySizes[iFrom]);
      break;
  }
}

// A record of a known version whose size is exactly that version's and fits cbBytes.
static BOOL isSoundRecord(const OemDevmodeHeader* pRecord, DWORD cbBytes) {
  DWORD cbBody = getOemBodySize(pRecord->dwVersion);
  // An unknown version has body size 0 and fails the first test. A "0040" record must say exactly
  // 188 + 12 = 200; this equality lets the later copies use dwSize as their length.
  return cbBody != 0 && pRecord->dwSize == cbBody + OEMDEVMODE_HEADER_SIZE && pRecord->dwSize <= cbBytes;
}

static BOOL refuseRecord(LPCSTR pszRole, const OemDevmodeHeader* pRecord, DWORD cbBytes) {
  DBGLOG(DBG_ERROR, kMsgBadRecord, pszRole, pRecord->dwVersion, pRecord->dwSize, cbBytes);
  SetLastError(ERROR_INVALID_DATA);
  return FALSE;
}

// The steps from iFrom up to iTarget through two work areas; the result
// replaces pOut's body.
static BOOL runSteps(OemDevmodeHeader* pOut, const OemDevmodeHeader* pIn, int iFrom, int iTarget) {
  // The NULLs let the failure branch tell whether the first allocation succeeded; if it failed,
  // the second is not tried.
  BYTE* apArea[2] = {NULL, NULL};
  if (!memAllocZero((void**)&apArea[0], WORK_AREA_BYTES) || !memAllocZero((void**)&apArea[1], WORK_AREA_BYTES)) {
    if (apArea[0] != NULL) memFree(apArea[0]);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  memcpy(apArea[0], (const BYTE*)pIn + OEMDEVMODE_HEADER_SIZE, pIn->dwSize - OEMDEVMODE_HEADER_SIZE);
  int iResult = 0;
  // The areas swap roles after each step, and iResult names the one holding the newest body. From
  // "0010" to "0140" four steps run and the result is back in area 0.
  for (int i = iFrom; i < iTarget; ++i) {
    convertStep(i, apArea[iResult], apArea[1 - iResult]);
    iResult = 1 - iResult;
  }
  // pOut's header is left as the caller filled it. Its dwSize was checked against the target
  // version, so the length equals the body the last step produced.
  memcpy((BYTE*)pOut + OEMDEVMODE_HEADER_SIZE, apArea[iResult], pOut->dwSize - OEMDEVMODE_HEADER_SIZE);
  memFree(apArea[0]);
  memFree(apArea[1]);
  return TRUE;
}

BOOL convertOemDevmode(OemDevmodeHeader* pOut, const OemDevmodeHeader* pIn, DWORD cbIn, DWORD cbBuffer) {
  if (pOut == NULL || pIn == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Must come before the first read of a header field in either record.
  if (cbIn < OEMDEVMODE_HEADER_SIZE || cbBuffer < OEMDEVMODE_HEADER_SIZE) {
    DBGLOG(DBG_ERROR, kMsgNoHeader, cbIn < cbBuffer ? cbIn : cbBuffer);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Tested before the size checks, so a foreign record is not judged by our sizes. TRUE therefore
  // does not prove that pOut was filled.
  if (pIn->dwSignature != OEMDEVMODE_SIGNATURE) return TRUE;
  // An older record is larger than the current one: only its own bytes bound it.
  if (!isSoundRecord(pIn, cbIn)) return refuseRecord("input", pIn, cbIn);
  if (pIn->dwSize == pOut->dwSize && pIn->dwVersion == pOut->dwVersion && pOut->dwSignature == OEMDEVMODE_SIGNATURE) {
    // pOut's size equals that of the input, which was just checked, so the room in the buffer is
    // all that is left to test.
    if (pOut->dwSize > cbBuffer) return refuseRecord("output", pOut, cbBuffer);
    memcpy(pOut, pIn, pIn->dwSize);
    return TRUE;
  }
  int iFrom = versionIndex(pIn->dwVersion);
  int iTarget = versionIndex(pOut->dwVersion);
  // The steps only go forward: an older or unknown target is never reached.
  if (iTarget < iFrom) {
    DBGLOG(DBG_ERROR, kMsgUnknownSignature);
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (!isSoundRecord(pOut, cbBuffer)) return refuseRecord("output", pOut, cbBuffer);
  return runSteps(pOut, pIn, iFrom, iTarget);
}

// pParam must not be NULL; convertOemDmRequest checks it first. Addresses are compared as integers
// because pOEMDMIn need not point into the DEVMODE at all.
DWORD getOemDmInputBytes(const OEMDMPARAM* pParam) {
  const DEVMODEW* pdm = pParam->pPublicDMIn;
  if (pdm == NULL) return pParam->cbBufSize;
  // With dmSize 220 and dmDriverExtra 1000 the area ends at offset 1220; a plug-in part at offset
  // 700 then has 520 readable bytes.
  ULONG_PTR uStart = (ULONG_PTR)pdm + pdm->dmSize;
  ULONG_PTR uEnd = uStart + pdm->dmDriverExtra;
  ULONG_PTR uIn = (ULONG_PTR)pParam->pOEMDMIn;
  if (uIn < uStart || uIn >= uEnd) return pParam->cbBufSize;
  return (DWORD)(uEnd - uIn);
}

BOOL convertOemDmRequest(const OEMDMPARAM* pParam) {
  if (pParam == NULL || pParam->pOEMDMOut == NULL || pParam->pOEMDMIn == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return convertOemDevmode((OemDevmodeHeader*)pParam->pOEMDMOut, (const OemDevmodeHeader*)pParam->pOEMDMIn,
                           getOemDmInputBytes(pParam), pParam->cbBufSize);
}
