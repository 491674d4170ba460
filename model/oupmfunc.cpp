// The model library's one export: every question that the other modules ask
// about a printer type, answered from the model table.
#include <windows.h>
#include <restable.h>

#include <string.h>

#include "common/modelquery.h"
#include "model/deviceinfo.h"
#include "model/devicequery.h"
#include "model/modeltable.h"

KALP_EXPORT void WINAPI OupmFunction(DWORD dwFuncId, DWORD dwPrinterType, PVOID pIn, PVOID pOut);

// Every id but the picture's, for the row of the printer type.
void dispatchModelFunction(DWORD dwFuncId, WORD wPrinterType, PVOID pIn, PVOID pOut);

// The ids that id 0 reports as supported for a known type; ends with -1.
static const DWORD kSupportedIds[] = {
    OUPF_FUNCID_ISSUPPORTFUNC,
    QVPS_MDLQUERY_GETPRINTERTYPE,
    OUPF_FUNCID_GETPAIRFEATURE,
    OUPF_FUNCID_ISNOTPAIROPTION,
    OUPF_FUNCID_GETSUPPORTTYPE_JCL,
    OUPF_FUNCID_GETSUPPORTTYPE_VESTREL,
    OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT,
    OUPF_FUNCID_GETHARDDISKKEYWORD,
    OUPF_FUNCID_ISHARDDISKSTANDARD,
    OPMP_FUNCID_GETDEVICEOPTION,
    OPMP_FUNCID_GETDEVICEOPTIONNUM,
    OPMP_FUNCID_GETDEVICEINFO,
    OUPF_FUNCID_GETSUPPORTCAPABILITY,
    OUPF_FUNCID_GETEDITRULES,
    OUPF_FUNCID_GETJCLATTRRULES,
    OUPF_FUNCID_GETPICTUREKEYWORDS,
    OUPF_FUNCID_GETPICTUREID,
    (DWORD)-1,
};

// The paper-source code of "*UseFormTrayTable", and of every option without a table.
static const CHAR kUseFormTrayTable[] = "*UseFormTrayTable";
#define PAPER_SOURCE_FORM_TRAY_TABLE 0
#define PAPER_SOURCE_NO_TABLE 11
// A paper-source code that lets the media type choose the code.
#define PAPER_SOURCE_BY_MEDIA 8

typedef void (*PFN_MODELHANDLER)(const ModelEntry* pEntry, WORD wPrinterType, PVOID pIn, PVOID pOut);

struct ModelHandler {
  DWORD dwFuncId;
  PFN_MODELHANDLER pfnHandler;
};

static BOOL isSupportedId(DWORD dwFuncId) {
  for (const DWORD* pdwId = kSupportedIds; *pdwId != (DWORD)-1; ++pdwId) {
    if (*pdwId == dwFuncId) return TRUE;
  }
  return FALSE;
}

static void putWord(PVOID pOut, WORD wValue) {
  if (pOut != NULL) *(WORD*)pOut = wValue;
}

static void putDword(PVOID pOut, DWORD dwValue) {
  if (pOut != NULL) *(DWORD*)pOut = dwValue;
}

// NULL stands for "": the answer of a row without the text.
static void putText(PVOID pOut, LPCSTR pszText) {
  if (pOut != NULL) lstrcpynA((LPSTR)pOut, pszText != NULL ? pszText : "", MODEL_KEYWORD_BYTES);
}

static void answerIsSupported(const ModelEntry* pEntry, WORD, PVOID pIn, PVOID pOut) {
  DWORD dwTested = (DWORD)(ULONG_PTR)pIn;
  BOOL bSupported = dwTested == QVPS_MDLQUERY_GETPRINTERTYPE || (!isZeroModelRow(pEntry) && isSupportedId(dwTested));
  putDword(pOut, bSupported ? 1 : 0);
}

static void answerPrinterType(const ModelEntry*, WORD, PVOID pIn, PVOID pOut) {
  putWord(pOut, findPrinterTypeByProduct((LPCSTR)pIn));
}

static void answerPairFeature(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  const FeatureOptionPair* pPair = findModelPair(pEntry, MODEL_PAIR_KEY_PAIRED_FEATURE);
  putText(pOut, pPair != NULL ? pPair->pszFeature : NULL);
}

static void answerIsNotPairOption(const ModelEntry* pEntry, WORD, PVOID pIn, PVOID pOut) {
  const FeatureOptionPair* pPair = findModelPair(pEntry, MODEL_PAIR_KEY_PAIRED_FEATURE);
  LPCSTR pszOption = (LPCSTR)pIn;
  putDword(pOut, pPair != NULL && (pszOption == NULL || strcmp(pszOption, pPair->pszOption) != 0) ? 1 : 0);
}

static WORD paperSourceCode(const ModelEntry* pEntry, LPCSTR pszInputSlot) {
  if (pszInputSlot != NULL && strcmp(pszInputSlot, kUseFormTrayTable) == 0) return PAPER_SOURCE_FORM_TRAY_TABLE;
  return findModelCode(pEntry->pPaperSourceCodes, pszInputSlot, PAPER_SOURCE_NO_TABLE);
}

static void answerPaperSourceCode(const ModelEntry* pEntry, WORD, PVOID pIn, PVOID pOut) {
  putWord(pOut, paperSourceCode(pEntry, (LPCSTR)pIn));
}

static void answerPaperMediaCode(const ModelEntry* pEntry, WORD, PVOID pIn, PVOID pOut) {
  const PaperMediaQuery* pQuery = (const PaperMediaQuery*)pIn;
  if (pQuery == NULL) return;
  WORD wCode = paperSourceCode(pEntry, pQuery->pszInputSlot);
  // Without a media table the slot's code stands.
  if (wCode == PAPER_SOURCE_BY_MEDIA) wCode = findModelCode(pEntry->pMediaTypeCodes, pQuery->pszMediaType, wCode);
  putWord(pOut, wCode);
}

static void answerJclDialect(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  putWord(pOut, pEntry->wJclDialect);
}

static void answerDocServerType(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  putWord(pOut, pEntry->wDocServerType);
}

static void answerSecurePrintType(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  putWord(pOut, pEntry->wSecurePrintType);
}

static void answerHardDiskKeyword(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  const ModelKeywordEntry* pKeyword = findModelKeyword(pEntry, MODEL_KEYWORD_KEY_HARD_DISK);
  putText(pOut, pKeyword != NULL ? pKeyword->pszKeyword : NULL);
}

static void answerHardDiskStandard(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  const ModelKeywordEntry* pKeyword = findModelKeyword(pEntry, MODEL_KEYWORD_KEY_HARD_DISK);
  putDword(pOut, pKeyword != NULL ? pKeyword->dwValue : 0);
}

static void answerUserSizeFeature(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  const FeatureOptionPair* pPair = findModelPair(pEntry, MODEL_PAIR_KEY_USER_SIZE);
  putText(pOut, pPair != NULL ? pPair->pszFeature : NULL);
}

static void answerIsUserSizeOption(const ModelEntry* pEntry, WORD, PVOID pIn, PVOID pOut) {
  const FeatureOptionPair* pPair = findModelPair(pEntry, MODEL_PAIR_KEY_USER_SIZE);
  LPCSTR pszOption = (LPCSTR)pIn;
  putDword(pOut, pPair != NULL && pszOption != NULL && strcmp(pszOption, pPair->pszOption) == 0 ? 1 : 0);
}

static void answerDeviceOptionCount(const ModelEntry*, WORD wPrinterType, PVOID, PVOID pOut) {
  getDeviceOptionCount(wPrinterType, (DWORD*)pOut);
}

static void answerCapabilities(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  putDword(pOut, pEntry->dwCapabilities);
}

static void answerDeviceInfo(const ModelEntry*, WORD wPrinterType, PVOID, PVOID pOut) {
  getDeviceAccessInfo(wPrinterType, (DeviceAccessInfo*)pOut);
}

static void answerDeviceOptions(const ModelEntry*, WORD wPrinterType, PVOID pIn, PVOID pOut) {
  getDeviceOptions(wPrinterType, (const DeviceOptionQuery*)pIn, (DeviceOptionList*)pOut);
}

// The rule tables stay the library's; callers copy rows from them.
static void answerEditRules(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  if (pOut != NULL) *(const TextRule**)pOut = pEntry->pEditRules;
}

static void answerJclAttrRules(const ModelEntry* pEntry, WORD, PVOID, PVOID pOut) {
  if (pOut != NULL) *(const TextRule**)pOut = pEntry->pJclAttrRules;
}

static const ModelHandler kHandlers[] = {
    {OUPF_FUNCID_ISSUPPORTFUNC, answerIsSupported},
    {QVPS_MDLQUERY_GETPRINTERTYPE, answerPrinterType},
    {OUPF_FUNCID_GETPAIRFEATURE, answerPairFeature},
    {OUPF_FUNCID_ISNOTPAIROPTION, answerIsNotPairOption},
    {OUPF_FUNCID_GETPAPERSOURCECODE, answerPaperSourceCode},
    {OUPF_FUNCID_GETPAPERMEDIACODE, answerPaperMediaCode},
    {OUPF_FUNCID_GETSUPPORTTYPE_JCL, answerJclDialect},
    {OUPF_FUNCID_GETSUPPORTTYPE_VESTREL, answerDocServerType},
    {OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT, answerSecurePrintType},
    {OUPF_FUNCID_GETHARDDISKKEYWORD, answerHardDiskKeyword},
    {OUPF_FUNCID_ISHARDDISKSTANDARD, answerHardDiskStandard},
    {OUPF_FUNCID_GETUSERSIZEFEATURE, answerUserSizeFeature},
    {OUPF_FUNCID_ISUSERSIZEOPTION, answerIsUserSizeOption},
    {OPMP_FUNCID_GETDEVICEOPTIONNUM, answerDeviceOptionCount},
    {OUPF_FUNCID_GETSUPPORTCAPABILITY, answerCapabilities},
    {OPMP_FUNCID_GETDEVICEINFO, answerDeviceInfo},
    {OPMP_FUNCID_GETDEVICEOPTION, answerDeviceOptions},
    {OUPF_FUNCID_GETEDITRULES, answerEditRules},
    {OUPF_FUNCID_GETJCLATTRRULES, answerJclAttrRules},
};

void dispatchModelFunction(DWORD dwFuncId, WORD wPrinterType, PVOID pIn, PVOID pOut) {
  for (const ModelHandler& handler : kHandlers) {
    if (handler.dwFuncId == dwFuncId) {
      handler.pfnHandler(findModelEntry(wPrinterType), wPrinterType, pIn, pOut);
      return;
    }
  }
}

void WINAPI OupmFunction(DWORD dwFuncId, DWORD dwPrinterType, PVOID pIn, PVOID pOut) {
  switch (dwFuncId) {
    case OUPF_FUNCID_GETPICTUREKEYWORDS:
      getPaperTrayKeywords((const DWORD*)pIn, (LPSTR)pOut);
      return;
    case OUPF_FUNCID_GETPICTUREID:
      getPrinterPictureId((LPCSTR)pIn, (DWORD*)pOut);
      return;
    default:
      dispatchModelFunction(dwFuncId, LOWORD(dwPrinterType), pIn, pOut);
      return;
  }
}
