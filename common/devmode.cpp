// The private DEVMODE record: finding it, defaults, fields by keyword, merge.
#include "common/devmode.h"

#include <printoem.h>
#include <string.h>

#include "common/debuglog.h"
#include "common/dmnames.h"
#include "common/stringlist.h"

static const CHAR kDbgSource[] = "devmode";

static const CHAR kMsgInvalidOption[] = "Invalid Option Keyword.";
static const CHAR kMsgDevmodeTooSmall[] = "DEVMODE dmSize(%u) is smaller than its header.\n";
static const CHAR kMsgRecordSize[] = "Private DEVMODE at extra byte %u: dwSize(%u), not %u.\n";
static const CHAR kMsgRecordCut[] = "Private DEVMODE at extra byte %u: only %u of %u bytes.\n";
static const CHAR kMsgOptionIndex[] = "%s: option index %u is outside its list.\n";
static const CHAR kMsgMergeHeader[] = "mergeOemDevmode: %s record header %08x %08x %08x is not current.\n";

static const CHAR kJobTypeOptions[] =
    DMOPT_JOBTYPE_NORMAL "\0" DMOPT_JOBTYPE_SECURE "\0" DMOPT_JOBTYPE_PROOF "\0" DMOPT_JOBTYPE_DELAY "\0";
static const CHAR kImageRotationOptions[] =
    DMOPT_ROTATION_NONE "\0" DMOPT_ROTATION_ALL "\0" DMOPT_ROTATION_PORTONLY "\0" DMOPT_ROTATION_LANDONLY "\0";
static const CHAR kDocNameOptions[] = DMOPT_DOCNAME_AUTO "\0" DMOPT_DOCNAME_INPUT "\0";
static const CHAR kBannerOptions[] = DMOPT_BANNER_PRINTER "\0" DMOPT_BANNER_START "\0" DMOPT_BANNER_NONE "\0";
static const CHAR kBindOptions[] = DMOPT_BIND_NONE "\0" DMOPT_BIND_TOPSEF "\0" DMOPT_BIND_LEFTSEF
    "\0" DMOPT_BIND_RIGHTSEF "\0" DMOPT_BIND_BOTTOMSEF "\0" DMOPT_BIND_TOPLEF "\0" DMOPT_BIND_LEFTLEF
    "\0" DMOPT_BIND_RIGHTLEF "\0" DMOPT_BIND_BOTTOMLEF "\0";
static const CHAR kGraphicsOptions[] = DMOPT_GRAPHICS_GENERAL "\0" DMOPT_GRAPHICS_EXPERT "\0";
static const DWORD kJobTypeFlags[] = {0, OEMDM_FLAG_JOB_SECURE, OEMDM_FLAG_JOB_PROOF, OEMDM_FLAG_JOB_DELAY};
static const DWORD kJobTypeMask = OEMDM_FLAG_JOB_SECURE | OEMDM_FLAG_JOB_PROOF | OEMDM_FLAG_JOB_DELAY;

#define BODY_OFFSET(field) ((DWORD)(offsetof(OemDevmode, field) - OEMDEVMODE_HEADER_SIZE))
#define BODY_DENSITY(i) (BODY_OFFSET(acColorDensity) + (i))

static const DWORD kFlagsOffset = BODY_OFFSET(dwFlags);
static const DWORD kRotationOffset = BODY_OFFSET(wImageRotation);

static_assert(BODY_OFFSET(bSpecifyDocName) == 26 && BODY_OFFSET(bBannerSheet) == 164 &&
                  BODY_OFFSET(bBindMarginLocation) == 168 && BODY_OFFSET(bMixSizedOrientation) == 184 &&
                  BODY_OFFSET(dwFlags) == 20 && BODY_OFFSET(wStartPrintTime) == 78 &&
                  BODY_OFFSET(dwUserPtWidth) == 144 && BODY_OFFSET(dwUserPtHeight) == 148 &&
                  BODY_OFFSET(dwBindMarginFrontWidth) == 172 && BODY_OFFSET(dwBindMarginBackWidth) == 176 &&
                  BODY_OFFSET(dwSaddleMarginWidth) == 180 && BODY_OFFSET(szDocumentName) == 28 &&
                  BODY_OFFSET(szUserSizeName) == 80 && BODY_OFFSET(bGraphicsMode) == 188 &&
                  BODY_OFFSET(bColorBalanceTarget) == 189 && BODY_OFFSET(acColorDensity) == 190,
              "body offsets of the field table");

#define ROW_OPTIONS(kw, field, options) {kw, OEMDM_TYPE_ANSI, BODY_OFFSET(field), 0, options, 0, NULL, NULL}
#define ROW_FLAG(kw, mask) {kw, OEMDM_TYPE_BOOL, kFlagsOffset, 0, NULL, mask, NULL, NULL}
#define ROW_VALUE(kw, type, offset, size) {kw, type, offset, size, NULL, 0, NULL, NULL}

static const OemDevmodeField kFields[] = {
    {kDmJobType, OEMDM_TYPE_ANSI, kFlagsOffset, 0, kJobTypeOptions, kJobTypeMask, getJobTypeKeyword,
     setJobTypeKeyword},
    {kDmImageRotation, OEMDM_TYPE_ANSI, kRotationOffset, 0, kImageRotationOptions, OEMDM_FLAG_IMAGEROTATION,
     getImageRotationKeyword, setImageRotationKeyword},
    ROW_OPTIONS(kDmSpecifyDocName, bSpecifyDocName, kDocNameOptions),
    ROW_OPTIONS(kDmBannerSheet, bBannerSheet, kBannerOptions),
    ROW_OPTIONS(kDmBindMarginLocation, bBindMarginLocation, kBindOptions),
    ROW_OPTIONS("$MixSizedOrientation", bMixSizedOrientation, "Portrait\0Landscape\0"),
    ROW_FLAG(kDmUseDocumentMonitor, OEMDM_FLAG_USEDOCMON),
    ROW_FLAG(kDmStapleNotificationForDocMon, OEMDM_FLAG_STAPLENOTIFY),
    ROW_FLAG(kDmIntUserSize, OEMDM_FLAG_INTUSERSIZE),
    ROW_FLAG(kDmDisableFrameNup, OEMDM_FLAG_DISABLEFRAMENUP),
    ROW_FLAG(kDmSaddleMargin, OEMDM_FLAG_SADDLEMARGIN),
    ROW_FLAG("$MixSizedStapleDocument", OEMDM_FLAG_MIXSTAPLE),
    ROW_FLAG("$MixSizedPunchDocument", OEMDM_FLAG_MIXPUNCH),
    ROW_VALUE(kDmStartPrintTime, OEMDM_TYPE_WORD, BODY_OFFSET(wStartPrintTime), 0),
    ROW_VALUE(kDmIntUserPtWidth, OEMDM_TYPE_DWORD, BODY_OFFSET(dwUserPtWidth), 0),
    ROW_VALUE(kDmIntUserPtHeight, OEMDM_TYPE_DWORD, BODY_OFFSET(dwUserPtHeight), 0),
    ROW_VALUE(kDmBindMarginFrontWidth, OEMDM_TYPE_DWORD, BODY_OFFSET(dwBindMarginFrontWidth), 0),
    ROW_VALUE(kDmBindMarginBackWidth, OEMDM_TYPE_DWORD, BODY_OFFSET(dwBindMarginBackWidth), 0),
    ROW_VALUE(kDmSaddleMarginWidth, OEMDM_TYPE_DWORD, BODY_OFFSET(dwSaddleMarginWidth), 0),
    ROW_VALUE(kDmDocumentName, OEMDM_TYPE_WIDE, BODY_OFFSET(szDocumentName), OEMDM_DOCNAME_CHARS * sizeof(WCHAR)),
    ROW_VALUE(kDmIntUserSizeName, OEMDM_TYPE_WIDE, BODY_OFFSET(szUserSizeName),
              OEMDM_USERSIZENAME_CHARS * sizeof(WCHAR)),
#ifndef KALP_OLDER_GENERATION
    ROW_FLAG(kDmLineCorrection, OEMDM_FLAG_LINECORRECTION),
    ROW_FLAG(kDmBookletSetting, OEMDM_FLAG_BOOKLET),
#endif
    ROW_OPTIONS(kDmGraphicsMode, bGraphicsMode, kGraphicsOptions),
    ROW_FLAG(kDmColorBalanceAdjustment, OEMDM_FLAG_COLORBALANCE),
    ROW_OPTIONS("$ColorBalanceTarget", bColorBalanceTarget, "Black\0Cyan\0Magenta\0Yellow\0"),
    ROW_VALUE("$ColorDensity", OEMDM_TYPE_RAW, BODY_OFFSET(acColorDensity), OEMDM_COLORDENSITY_COUNT),
    ROW_VALUE("$ColorDensity_BlackLow", OEMDM_TYPE_CHAR, BODY_DENSITY(0), 0),
    ROW_VALUE("$ColorDensity_BlackMiddle", OEMDM_TYPE_CHAR, BODY_DENSITY(1), 0),
    ROW_VALUE("$ColorDensity_BlackHigh", OEMDM_TYPE_CHAR, BODY_DENSITY(2), 0),
    ROW_VALUE("$ColorDensity_CyanLow", OEMDM_TYPE_CHAR, BODY_DENSITY(3), 0),
    ROW_VALUE("$ColorDensity_CyanMiddle", OEMDM_TYPE_CHAR, BODY_DENSITY(4), 0),
    ROW_VALUE("$ColorDensity_CyanHigh", OEMDM_TYPE_CHAR, BODY_DENSITY(5), 0),
    ROW_VALUE("$ColorDensity_MagentaLow", OEMDM_TYPE_CHAR, BODY_DENSITY(6), 0),
    ROW_VALUE("$ColorDensity_MagentaMiddle", OEMDM_TYPE_CHAR, BODY_DENSITY(7), 0),
    ROW_VALUE("$ColorDensity_MagentaHigh", OEMDM_TYPE_CHAR, BODY_DENSITY(8), 0),
    ROW_VALUE("$ColorDensity_YellowLow", OEMDM_TYPE_CHAR, BODY_DENSITY(9), 0),
    ROW_VALUE("$ColorDensity_YellowMiddle", OEMDM_TYPE_CHAR, BODY_DENSITY(10), 0),
    ROW_VALUE("$ColorDensity_YellowHigh", OEMDM_TYPE_CHAR, BODY_DENSITY(11), 0),
    {NULL, 0, 0, 0, NULL, 0, NULL, NULL},
};

static DWORD readDword(const BYTE* pb) {
  DWORD dw;
  memcpy(&dw, pb, sizeof(dw));
  return dw;
}

static void writeDword(BYTE* pb, DWORD dw) { memcpy(pb, &dw, sizeof(dw)); }

static WORD readWord(const BYTE* pb) {
  WORD w;
  memcpy(&w, pb, sizeof(w));
  return w;
}

// The index-th option of a row's list (the row's own text), or NULL.
static LPCSTR optionAt(LPCSTR pmszOptions, DWORD dwIndex) {
  if (dwIndex > 0x7FFFFFFF) return NULL;
  StringList options(pmszOptions);
  LPCSTR pszCopy = options.at((LONG)dwIndex);
  return pszCopy != NULL ? pmszOptions + (pszCopy - options.buffer()) : NULL;
}

// Index of the exactly equal option, or -1.
static LONG optionIndex(LPCSTR pmszOptions, LPCSTR pszValue) {
  LONG lIndex = -1;
  return findInMultiSz(pmszOptions, pszValue, &lIndex) != NULL ? lIndex : -1;
}

static BOOL copyText(LPCSTR pszText, DWORD cbBuf, void* pBuf) {
  DWORD cb = (DWORD)strlen(pszText) + 1;
  if (cb > cbBuf) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(pBuf, pszText, cb);
  return TRUE;
}

const OemDevmodeField* getOemFieldTable(void) { return kFields; }

const OemDevmodeField* findOemField(LPCSTR pszKeyword) {
  if (pszKeyword == NULL) return NULL;
  for (const OemDevmodeField* pField = kFields; pField->pszKeyword != NULL; ++pField) {
    if (strcmp(pField->pszKeyword, pszKeyword) == 0) return pField;
  }
  return NULL;
}

BYTE* oemDevmodeBody(OemDevmode* pDevmode) { return (BYTE*)pDevmode + OEMDEVMODE_HEADER_SIZE; }

const BYTE* oemDevmodeBody(const OemDevmode* pDevmode) { return (const BYTE*)pDevmode + OEMDEVMODE_HEADER_SIZE; }

BOOL pluginInfoValue(DWORD dwMode, DWORD* pdwValue) {
  switch (dwMode) {
    case OEMGI_GETSIGNATURE:
      *pdwValue = OEMDEVMODE_SIGNATURE;
      return TRUE;
    case OEMGI_GETINTERFACEVERSION:
      *pdwValue = PRINTER_OEMINTF_VERSION;
      return TRUE;
    case OEMGI_GETVERSION:
      *pdwValue = OEMDEVMODE_VERSION;
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL isCurrentOemDevmode(const OemDevmode* pDevmode) {
  return pDevmode != NULL && pDevmode->dwSize == OEMDEVMODE_SIZE && pDevmode->dwSignature == OEMDEVMODE_SIGNATURE &&
         pDevmode->dwVersion == OEMDEVMODE_VERSION;
}

BOOL getOemDevmodeSize(DWORD* pdwSize) {
  if (pdwSize == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pdwSize = OEMDEVMODE_SIZE;
  return TRUE;
}

OemDevmode* findOemDevmode(const DEVMODEW* pdm) {
  if (pdm == NULL) return NULL;
  DWORD cbPublic = pdm->dmSize;
  if (cbPublic < offsetof(DEVMODEW, dmFields)) {
    DBGLOG(DBG_ERROR, kMsgDevmodeTooSmall, cbPublic);
    return NULL;
  }
  DWORD cbExtra = pdm->dmDriverExtra;
  const BYTE* pbExtra = (const BYTE*)pdm + cbPublic;
  for (DWORD dwAt = 0; dwAt + OEMDEVMODE_HEADER_SIZE <= cbExtra; ++dwAt) {
    const OemDevmode* pCandidate = (const OemDevmode*)(pbExtra + dwAt);
    if (pCandidate->dwSignature != OEMDEVMODE_SIGNATURE || pCandidate->dwVersion != OEMDEVMODE_VERSION) continue;
    // The host driver's own part rarely carries our signature and version: a
    // mismatch behind them is a damaged record of ours, not a stranger.
    if (pCandidate->dwSize != OEMDEVMODE_SIZE) {
      DBGLOG(DBG_ERROR, kMsgRecordSize, dwAt, pCandidate->dwSize, (DWORD)OEMDEVMODE_SIZE);
      return NULL;
    }
    if (dwAt + OEMDEVMODE_SIZE > cbExtra) {
      DBGLOG(DBG_ERROR, kMsgRecordCut, dwAt, cbExtra - dwAt, (DWORD)OEMDEVMODE_SIZE);
      return NULL;
    }
    return (OemDevmode*)pCandidate;
  }
  return NULL;
}

BOOL initOemDevmode(OemDevmode* pDevmode) {
  if (pDevmode == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  memset(pDevmode, 0, sizeof(*pDevmode));
  pDevmode->dwSize = OEMDEVMODE_SIZE;
  pDevmode->dwSignature = OEMDEVMODE_SIGNATURE;
  pDevmode->dwVersion = OEMDEVMODE_VERSION;
  pDevmode->dwFlags = OEMDM_FLAG_USEDOCMON;
  return TRUE;
}

BOOL getDevmodeField(const OemDevmode* pDevmode, LPCSTR pszKeyword, DWORD* pdwType, void* pBuf, DWORD cbBuf) {
  if (pDevmode == NULL || pszKeyword == NULL || pdwType == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const OemDevmodeField* pField = findOemField(pszKeyword);
  if (pField == NULL) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  return readOemField(pField, pdwType, cbBuf, oemDevmodeBody(pDevmode), pBuf);
}

BOOL setDevmodeField(OemDevmode* pDevmode, LPCSTR pszKeyword, DWORD dwType, const void* pValue) {
  (void)dwType;
  if (pDevmode == NULL || pszKeyword == NULL || pValue == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const OemDevmodeField* pField = findOemField(pszKeyword);
  if (pField == NULL) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  return writeOemField(pField, pValue, oemDevmodeBody(pDevmode));
}

DWORD getOemFieldSize(const OemDevmodeField* pField) {
  if (pField == NULL) return 0;
  if (pField->dwSize != 0) return pField->dwSize;
  switch (pField->dwType) {
    case OEMDM_TYPE_BOOL:
    case OEMDM_TYPE_DWORD:
    case OEMDM_TYPE_LONG:
      return 4;
    case OEMDM_TYPE_WORD:
    case OEMDM_TYPE_SHORT:
      return 2;
    case OEMDM_TYPE_BYTE:
    case OEMDM_TYPE_CHAR:
      return 1;
    default:
      return 0;
  }
}

BOOL readOemField(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody, void* pBuf) {
  if (pField == NULL || pdwType == NULL || pBody == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pdwType = pField->dwType;
  if (pBuf == NULL) return TRUE;
  if (pField->pfnRead != NULL) return pField->pfnRead(pField, pdwType, cbBuf, pBody, pBuf);
  if (pField->dwType == OEMDM_TYPE_ANSI && pField->pmszOptions != NULL) {
    DWORD dwIndex = pBody[pField->dwOffset];
    LPCSTR pszOption = optionAt(pField->pmszOptions, dwIndex);
    if (pszOption == NULL) {
      DBGLOG(DBG_ERROR, kMsgOptionIndex, pField->pszKeyword, dwIndex);
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    return copyText(pszOption, cbBuf, pBuf);
  }
  if (pField->dwType == OEMDM_TYPE_BOOL) {
    if (cbBuf < sizeof(DWORD)) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    DWORD dwValue = readDword(pBody + pField->dwOffset) & pField->dwMask;
    memcpy(pBuf, &dwValue, sizeof(dwValue));
    return TRUE;
  }
  DWORD cbField = getOemFieldSize(pField);
  // A full-length text has no terminator in the record: the buffer gets one.
  DWORD cbNeeded = cbField + (pField->dwType == OEMDM_TYPE_WIDE ? sizeof(WCHAR) : 0);
  if (cbField == 0 || cbBuf < cbNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(pBuf, pBody + pField->dwOffset, cbField);
  if (pField->dwType == OEMDM_TYPE_WIDE) memset((BYTE*)pBuf + cbField, 0, sizeof(WCHAR));
  return TRUE;
}

BOOL writeOemField(const OemDevmodeField* pField, const void* pValue, BYTE* pBody) {
  if (pField == NULL || pValue == NULL || pBody == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pField->pfnWrite != NULL) return pField->pfnWrite(pField, pValue, pBody);
  if (pField->dwType == OEMDM_TYPE_ANSI && pField->pmszOptions != NULL) {
    LONG lIndex = optionIndex(pField->pmszOptions, (LPCSTR)pValue);
    if (lIndex < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    pBody[pField->dwOffset] = (BYTE)lIndex;
    return TRUE;
  }
  if (pField->dwType == OEMDM_TYPE_BOOL) {
    DWORD dwValue;
    memcpy(&dwValue, pValue, sizeof(dwValue));
    DWORD dwWord = readDword(pBody + pField->dwOffset);
    writeDword(pBody + pField->dwOffset, dwValue != 0 ? (dwWord | pField->dwMask) : (dwWord & ~pField->dwMask));
    return TRUE;
  }
  DWORD cbField = getOemFieldSize(pField);
  if (cbField == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pField->dwType == OEMDM_TYPE_WIDE) {
    // Only the text up to its terminator is read; the rest of the field is zeroed.
    const BYTE* pbText = (const BYTE*)pValue;
    DWORD cbText = 0;
    while (cbText < cbField && (pbText[cbText] != 0 || pbText[cbText + 1] != 0)) cbText += sizeof(WCHAR);
    memcpy(pBody + pField->dwOffset, pbText, cbText);
    memset(pBody + pField->dwOffset + cbText, 0, cbField - cbText);
    return TRUE;
  }
  memcpy(pBody + pField->dwOffset, pValue, cbField);
  return TRUE;
}

WORD getPrinterType(const OemDevmode* pDevmode) { return pDevmode != NULL ? pDevmode->wPrinterType : 0; }

BOOL setPrinterType(OemDevmode* pDevmode, WORD wPrinterType) {
  if (pDevmode == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pDevmode->wPrinterType = wPrinterType;
  return TRUE;
}

BOOL getPrinterGuid(const OemDevmode* pDevmode, GUID* pGuid) {
  if (pDevmode == NULL || pGuid == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  memcpy(pGuid, pDevmode->abPrinterId, sizeof(*pGuid));
  return TRUE;
}

BOOL setPrinterGuid(OemDevmode* pDevmode, const GUID* pGuid) {
  if (pDevmode == NULL || pGuid == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  memcpy(pDevmode->abPrinterId, pGuid, sizeof(*pGuid));
  return TRUE;
}

WORD getPaperSourceCode(const OemDevmode* pDevmode) { return pDevmode != NULL ? pDevmode->wPaperSource : 0; }

BOOL setPaperSourceCode(OemDevmode* pDevmode, WORD wCode) {
  if (pDevmode == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pDevmode->wPaperSource = wCode;
  return TRUE;
}

static BOOL isZeroId(const BYTE* pbId) {
  for (int i = 0; i < 16; ++i) {
    if (pbId[i] != 0) return FALSE;
  }
  return TRUE;
}

BOOL mergeOemDevmode(OemDevmode* pOut, const OemDevmode* pIn) {
  if (pOut == NULL || pIn == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const OemDevmode* apCheck[] = {pIn, pOut};
  const LPCSTR apszRole[] = {"input", "output"};
  for (int i = 0; i < 2; ++i) {
    if (!isCurrentOemDevmode(apCheck[i])) {
      DBGLOG(DBG_ERROR, kMsgMergeHeader, apszRole[i], apCheck[i]->dwSize, apCheck[i]->dwSignature,
             apCheck[i]->dwVersion);
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
  }
  for (const OemDevmodeField* pField = kFields; pField->pszKeyword != NULL; ++pField) {
    BYTE abValue[256];
    memset(abValue, 0, sizeof(abValue));
    DWORD dwType = 0;
    if (readOemField(pField, &dwType, sizeof(abValue), oemDevmodeBody(pIn), abValue)) {
      writeOemField(pField, abValue, oemDevmodeBody(pOut));
    }
  }
  if (pOut->wPrinterType == 0) pOut->wPrinterType = pIn->wPrinterType;
  if (isZeroId(pOut->abPrinterId)) memcpy(pOut->abPrinterId, pIn->abPrinterId, sizeof(pOut->abPrinterId));
  pOut->wPaperSource = pIn->wPaperSource;
  return TRUE;
}

BOOL getJobTypeKeyword(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody, void* pBuf) {
  (void)pdwType;
  DWORD dwFlags = readDword(pBody + kFlagsOffset);
  // Secure wins over Proof, Proof over Delay.
  DWORD dwIndex = 0;
  for (DWORD i = 1; i < sizeof(kJobTypeFlags) / sizeof(kJobTypeFlags[0]); ++i) {
    if ((dwFlags & kJobTypeFlags[i]) != 0) {
      dwIndex = i;
      break;
    }
  }
  return copyText(optionAt(pField->pmszOptions, dwIndex), cbBuf, pBuf);
}

BOOL setJobTypeKeyword(const OemDevmodeField* pField, const void* pValue, BYTE* pBody) {
  LONG lIndex = optionIndex(pField->pmszOptions, (LPCSTR)pValue);
  if (lIndex < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwFlags = readDword(pBody + kFlagsOffset);
  writeDword(pBody + kFlagsOffset, (dwFlags & ~kJobTypeMask) | kJobTypeFlags[lIndex]);
  return TRUE;
}

BOOL getImageRotationKeyword(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody,
                             void* pBuf) {
  (void)pdwType;
  DWORD dwIndex = 0;
  if ((readDword(pBody + kFlagsOffset) & OEMDM_FLAG_IMAGEROTATION) != 0) {
    WORD wRotation = readWord(pBody + kRotationOffset);
    dwIndex = (DWORD)wRotation + 1;
  }
  LPCSTR pszOption = optionAt(pField->pmszOptions, dwIndex);
  if (pszOption == NULL) {
    DBGLOG(DBG_ERROR, kMsgOptionIndex, pField->pszKeyword, dwIndex);
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  return copyText(pszOption, cbBuf, pBuf);
}

BOOL setImageRotationKeyword(const OemDevmodeField* pField, const void* pValue, BYTE* pBody) {
  LONG lIndex = optionIndex(pField->pmszOptions, (LPCSTR)pValue);
  if (lIndex < 0) {
    DBGLOG(DBG_ERROR, kMsgInvalidOption);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwFlags = readDword(pBody + kFlagsOffset);
  if (lIndex == 0) {
    writeDword(pBody + kFlagsOffset, dwFlags & ~OEMDM_FLAG_IMAGEROTATION);
    return TRUE;
  }
  WORD wRotation = (WORD)(lIndex - 1);
  memcpy(pBody + kRotationOffset, &wRotation, sizeof(wRotation));
  writeDword(pBody + kFlagsOffset, dwFlags | OEMDM_FLAG_IMAGEROTATION);
  return TRUE;
}
