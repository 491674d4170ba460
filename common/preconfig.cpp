// Administrator pre-configuration read from <model base name>.cfg.
#include "common/preconfig.h"

#include <string.h>
#include <winspool.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/dmnames.h"
#include "common/memory.h"

static const CHAR kDbgSource[] = "preconfig";

static const CHAR kConfigExtension[] = ".cfg";
static const CHAR kDefaultSection[] = "DEFAULT";
static const CHAR kAttrEnforced[] = "enforced";
static const CHAR kAttrDefault[] = "default";
static const CHAR kAttrDisplay[] = "display";
static const CHAR kShorthandFeature[] = "SECURE_PRINT";
static const CHAR kShorthandOn[] = "1";
static const CHAR* const kShorthandLines[] = {
    "Option_HardDisk.default=on",
    "JobType.display=dimout",
    "JobType.enforced=secure_print",
};
#define SHORTHAND_LINES (sizeof(kShorthandLines) / sizeof(kShorthandLines[0]))

// Why a line was refused; the line's text stays out of the log.
static const CHAR kMsgLineRefused[] = "pre-configuration line %u refused: %s.\n";
static const CHAR kWhyNoEquals[] = "no '='";
static const CHAR kWhyPointBehindEquals[] = "first '.' behind the '='";
static const CHAR kWhyTooLong[] = "a part of 64 characters or more";
static const CHAR kWhyNoFeature[] = "no feature name";

struct WordEntry {
  LPCSTR pszWord;
  LPCSTR pszNumber;
};
static const WordEntry kWords[] = {
    {"on", "1"},           {"true", "1"},         {"off", "0"},          {"false", "0"},
    {"auto_color", "0"},   {"gray", "1"},         {"color", "2"},        {"hide", "0"},
    {"dimout", "1"},       {"show", "2"},         {"normal_print", "0"}, {"secure_print", "1"},
    {"sample_print", "2"}, {"box_print", "3"},    {"delay_print", "4"},
};

struct OptionEntry {
  LPCSTR pszNumber;
  LPCSTR pszOption;
};
static const OptionEntry kJobTypeOptions[] = {
    {"0", DMOPT_JOBTYPE_NORMAL}, {"1", DMOPT_JOBTYPE_SECURE}, {"2", DMOPT_JOBTYPE_PROOF}, {"4", DMOPT_JOBTYPE_DELAY}};
static const OptionEntry kHardDiskOptions[] = {{"0", "False"}, {"1", "True"}};

struct KnownFeature {
  LPCSTR pszFeature;
  LPCSTR pszKeyword;
  const OptionEntry* pOptions;
  DWORD cOptions;
};
static const KnownFeature kKnownFeatures[] = {
    {"JobType", kDmJobType, kJobTypeOptions, sizeof(kJobTypeOptions) / sizeof(kJobTypeOptions[0])},
    {"Option_HardDisk", "QVHardDisk", kHardDiskOptions, sizeof(kHardDiskOptions) / sizeof(kHardDiskOptions[0])},
};

struct DisplayEntry {
  LPCSTR pszNumber;
  DWORD dwDisplay;
};
static const DisplayEntry kDisplays[] = {
    {"0", PRECONFIG_DISPLAY_HIDE}, {"1", PRECONFIG_DISPLAY_DIMMED}, {"2", PRECONFIG_DISPLAY_SHOW}};

// A section longer than this is refused rather than read in pieces.
#define PRECONFIG_SECTION_LIMIT (16u * 1024u * 1024u)

static const KnownFeature* knownFeature(LPCSTR pszFeature) {
  for (const KnownFeature& known : kKnownFeatures) {
    if (_stricmp(pszFeature, known.pszFeature) == 0) return &known;
  }
  return NULL;
}

static BOOL isShorthand(LPCSTR pszFeature) { return _stricmp(pszFeature, kShorthandFeature) == 0; }

BOOL copyPreConfigToken(LPSTR pszBuffer, size_t cch, LPCSTR pszSource) {
  if (pszBuffer == NULL || pszSource == NULL || cch >= PRECONFIG_TOKEN_BYTES) return FALSE;
  memcpy(pszBuffer, pszSource, cch);
  pszBuffer[cch] = '\0';
  return TRUE;
}

// The reason a line breaks the rule, or NULL when it splits.
static LPCSTR splitLine(LPCSTR pszLine, LPSTR pszFeature, LPSTR pszAttribute, LPSTR pszValue) {
  LPCSTR pszEquals = strchr(pszLine, '=');
  if (pszEquals == NULL) return kWhyNoEquals;
  LPCSTR pszPoint = strchr(pszLine, '.');
  if (pszPoint != NULL && pszPoint > pszEquals) return kWhyPointBehindEquals;
  LPCSTR pszFeatureEnd = pszPoint ? pszPoint : pszEquals;
  if (pszFeatureEnd == pszLine) return kWhyNoFeature;
  BOOL bOk = copyPreConfigToken(pszFeature, (size_t)(pszFeatureEnd - pszLine), pszLine);
  if (pszPoint) {
    bOk = bOk && copyPreConfigToken(pszAttribute, (size_t)(pszEquals - pszPoint - 1), pszPoint + 1);
  } else {
    bOk = bOk && copyPreConfigToken(pszAttribute, strlen(kAttrEnforced), kAttrEnforced);
  }
  bOk = bOk && copyPreConfigToken(pszValue, strlen(pszEquals + 1), pszEquals + 1);
  return bOk ? NULL : kWhyTooLong;
}

BOOL splitPreConfigLine(LPCSTR pszLine, LPSTR pszFeature, LPSTR pszAttribute, LPSTR pszValue) {
  if (pszLine == NULL || pszFeature == NULL || pszAttribute == NULL || pszValue == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return splitLine(pszLine, pszFeature, pszAttribute, pszValue) == NULL;
}

BOOL isMappedPreConfigFeature(LPCSTR pszFeature) {
  return pszFeature != NULL && (isShorthand(pszFeature) || knownFeature(pszFeature) != NULL);
}

void mapPreConfigWord(LPSTR pszValue) {
  if (pszValue == NULL) return;
  for (const WordEntry& word : kWords) {
    if (_stricmp(pszValue, word.pszWord) == 0) {
      strcpy(pszValue, word.pszNumber);
      return;
    }
  }
}

void normalizePreConfigLine(LPSTR pszFeature, LPCSTR pszAttribute, LPSTR pszValue) {
  if (pszFeature == NULL || pszAttribute == NULL || pszValue == NULL) return;
  const KnownFeature* pKnown = knownFeature(pszFeature);
  if (_stricmp(pszAttribute, kAttrDisplay) == 0) {
    mapPreConfigWord(pszValue);
  } else if (pKnown) {
    mapPreConfigWord(pszValue);
    for (DWORD i = 0; i < pKnown->cOptions; ++i) {
      if (strcmp(pszValue, pKnown->pOptions[i].pszNumber) == 0) {
        strcpy(pszValue, pKnown->pOptions[i].pszOption);
        break;
      }
    }
  } else if (isShorthand(pszFeature)) {
    mapPreConfigWord(pszValue);
  }
  if (pKnown) strcpy(pszFeature, pKnown->pszKeyword);
}

void applyPreConfigAttribute(PreConfigRecord* pRecord, LPCSTR pszAttribute, LPCSTR pszValue) {
  if (pRecord == NULL || pszAttribute == NULL || pszValue == NULL) return;
  if (_stricmp(pszAttribute, kAttrEnforced) == 0) {
    lstrcpynA(pRecord->szValue, pszValue, PRECONFIG_TOKEN_BYTES);
    pRecord->bEnforced = TRUE;
    pRecord->dwDisplay = PRECONFIG_DISPLAY_DIMMED;
  } else if (_stricmp(pszAttribute, kAttrDefault) == 0) {
    lstrcpynA(pRecord->szValue, pszValue, PRECONFIG_TOKEN_BYTES);
  } else if (_stricmp(pszAttribute, kAttrDisplay) == 0) {
    for (const DisplayEntry& display : kDisplays) {
      if (strcmp(pszValue, display.pszNumber) == 0) pRecord->dwDisplay = display.dwDisplay;
    }
  }
}

BOOL getPreConfigSection(HANDLE hPrinter, LPSTR pszSection, DWORD cbSection) {
  if (hPrinter == NULL || pszSection == NULL || cbSection == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD cbNeeded = 0;
  GetPrinterDriverW(hPrinter, NULL, 1, NULL, 0, &cbNeeded);
  if (cbNeeded < sizeof(DRIVER_INFO_1W)) return FALSE;
  BYTE* pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return FALSE;
  BOOL bOk = FALSE;
  const DRIVER_INFO_1W* pDriver = (const DRIVER_INFO_1W*)pInfo;
  if (GetPrinterDriverW(hPrinter, NULL, 1, pInfo, cbNeeded, &cbNeeded) && pDriver->pName) {
    CHAR szName[PRECONFIG_SECTION_BYTES];
    if (wideToMulti(szName, pDriver->pName, sizeof(szName), CP_ACP) > 1 && strlen(szName) < cbSection) {
      for (LPSTR psz = szName; *psz; ++psz) {
        if (*psz == ' ' || *psz == '/' || *psz == '-') *psz = '_';
      }
      strcpy(pszSection, szName);
      bOk = TRUE;
    } else {
      DBGLOG(DBG_WARN, "driver name does not fit a section name.\n");
    }
  }
  memFree(pInfo);
  return bOk;
}

// The section's lines in a block grown until the whole section fits; NULL when empty or missing.
static LPSTR readSection(LPCSTR pszSection, LPCSTR pszPath, DWORD cbStart) {
  DWORD cbBuffer = cbStart;
  for (;;) {
    LPSTR pszLines = NULL;
    if (!memAllocZero((void**)&pszLines, cbBuffer)) return NULL;
    DWORD cch = GetPrivateProfileSectionA(pszSection, pszLines, cbBuffer, pszPath);
    if (cch == 0) {
      memFree(pszLines);
      return NULL;
    }
    if (cch < cbBuffer - 2) return pszLines;
    memFree(pszLines);
    // A cut list could lose an enforced line: read again with more room.
    if (cbBuffer > PRECONFIG_SECTION_LIMIT / 2) {
      DBGLOG(DBG_ERROR, "pre-configuration section [%s] longer than %u bytes refused.\n", pszSection,
             PRECONFIG_SECTION_LIMIT);
      return NULL;
    }
    cbBuffer *= 2;
  }
}

LPSTR readPreConfigSection(HANDLE hPrinter) {
  CHAR szPath[MAX_PATH];
  if (!getModelPathA(szPath, sizeof(szPath), kConfigExtension)) return NULL;
  HANDLE hFile = CreateFileA(szPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return NULL;
  DWORD dwSize = GetFileSize(hFile, NULL);
  CloseHandle(hFile);
  if (dwSize == 0 || dwSize == INVALID_FILE_SIZE || dwSize > PRECONFIG_SECTION_LIMIT) return NULL;
  // The lines and their terminators take at most the file's bytes and two more.
  DWORD cbStart = dwSize + 2;
  CHAR szSection[PRECONFIG_SECTION_BYTES];
  LPSTR pszLines = NULL;
  if (getPreConfigSection(hPrinter, szSection, sizeof(szSection))) pszLines = readSection(szSection, szPath, cbStart);
  if (pszLines == NULL) pszLines = readSection(kDefaultSection, szPath, cbStart);
  return pszLines;
}

PreConfig::PreConfig(HANDLE hPrinter) : m_hPrinter(hPrinter), m_pszNames(NULL), m_cNames(0), m_pRecords(NULL) {
  load();
}

PreConfig::~PreConfig() { release(); }

void PreConfig::release() {
  if (m_pRecords) memFree(m_pRecords);
  if (m_pszNames) memFree(m_pszNames);
  m_pRecords = NULL;
  m_pszNames = NULL;
  m_cNames = 0;
}

LONG PreConfig::indexOfName(LPCSTR pszFeature) const {
  for (DWORD i = 0; i < m_cNames; ++i) {
    if (strcmp(m_pszNames[i], pszFeature) == 0) return (LONG)i;
  }
  return -1;
}

const PreConfigRecord* PreConfig::find(LPCSTR pszFeature) const {
  if (pszFeature == NULL || m_pRecords == NULL) return NULL;
  LONG lIndex = indexOfName(pszFeature);
  return lIndex >= 0 ? &m_pRecords[lIndex] : NULL;
}

StringList PreConfig::featureNames() const {
  StringList names;
  for (DWORD i = 0; i < m_cNames; ++i) {
    if (!names.add(m_pszNames[i])) {
      DBGLOG(DBG_ERROR, "feature names past %d bytes left out of the list: %u of %u.\n", STRINGLIST_BYTES,
             (unsigned)(m_cNames - i), (unsigned)m_cNames);
      break;
    }
  }
  return names;
}

void PreConfig::expandShorthands(PreConfigLine* pLines, DWORD* pcLines, DWORD cMaxLines) {
  DWORD i = 0;
  while (i < *pcLines) {
    PreConfigLine* pLine = &pLines[i];
    if (isMappedPreConfigFeature(pLine->szFeature)) mapPreConfigWord(pLine->szValue);
    if (!isShorthand(pLine->szFeature) || strcmp(pLine->szValue, kShorthandOn) != 0) {
      ++i;
      continue;
    }
    if (*pcLines - 1 + SHORTHAND_LINES > cMaxLines) {
      DBGLOG(DBG_ERROR, "no room to expand line %u.\n", (unsigned)i + 1);
      ++i;
      continue;
    }
    // The walk goes on with the line that moves into this place.
    memmove(pLine, pLine + 1, (*pcLines - i - 1) * sizeof(PreConfigLine));
    --*pcLines;
    for (LPCSTR pszShorthand : kShorthandLines) {
      PreConfigLine* pNew = &pLines[(*pcLines)++];
      splitPreConfigLine(pszShorthand, pNew->szFeature, pNew->szAttribute, pNew->szValue);
    }
  }
}

void PreConfig::normalizeLines(PreConfigLine* pLines, DWORD cLines) {
  for (DWORD i = 0; i < cLines; ++i) normalizePreConfigLine(pLines[i].szFeature, pLines[i].szAttribute, pLines[i].szValue);
}

BOOL PreConfig::buildRecords(const PreConfigLine* pLines, DWORD cLines) {
  if (cLines == 0) return FALSE;
  if (!memAllocZero((void**)&m_pRecords, cLines * (DWORD)sizeof(PreConfigRecord)) ||
      !memAllocZero((void**)&m_pszNames, cLines * (DWORD)PRECONFIG_TOKEN_BYTES)) {
    release();
    return FALSE;
  }
  for (DWORD i = 0; i < cLines; ++i) {
    const PreConfigLine& line = pLines[i];
    LONG lIndex = indexOfName(line.szFeature);
    if (lIndex < 0) {
      lIndex = (LONG)m_cNames++;
      strcpy(m_pszNames[lIndex], line.szFeature);
    }
    applyPreConfigAttribute(&m_pRecords[lIndex], line.szAttribute, line.szValue);
  }
  return TRUE;
}

BOOL PreConfig::load() {
  release();
  LPSTR pszSection = readPreConfigSection(m_hPrinter);
  if (pszSection == NULL) return FALSE;
  BOOL bOk = loadSection(pszSection);
  memFree(pszSection);
  return bOk;
}

BOOL PreConfig::loadSection(LPCSTR pszSection) {
  release();
  DWORD cTexts = 0;
  DWORD cShorthands = 0;
  for (LPCSTR psz = pszSection; *psz; psz += strlen(psz) + 1) {
    ++cTexts;
    if (_strnicmp(psz, kShorthandFeature, strlen(kShorthandFeature)) == 0) ++cShorthands;
  }
  DWORD cMaxLines = cTexts + cShorthands * (DWORD)(SHORTHAND_LINES - 1);
  PreConfigLine* pLines = NULL;
  if (!memAlloc(NULL, (void**)&pLines, cMaxLines * (DWORD)sizeof(PreConfigLine))) return FALSE;
  DWORD cLines = 0;
  DWORD dwLineNo = 0;
  for (LPCSTR psz = pszSection; *psz; psz += strlen(psz) + 1) {
    ++dwLineNo;
    PreConfigLine* pLine = &pLines[cLines];
    LPCSTR pszWhy = splitLine(psz, pLine->szFeature, pLine->szAttribute, pLine->szValue);
    if (pszWhy) {
      DBGLOG(DBG_ERROR, kMsgLineRefused, (unsigned)dwLineNo, pszWhy);
      continue;
    }
    ++cLines;
  }
  expandShorthands(pLines, &cLines, cMaxLines);
  normalizeLines(pLines, cLines);
  BOOL bOk = buildRecords(pLines, cLines);
  memFree(pLines);
  return bOk;
}
