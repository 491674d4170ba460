// The job header's attribute groups, the hold type and the trailer.
#include "renderer/jobheader/jclattrgroups.h"

#include <string.h>

#include "common/devmode.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/dmvaluerange.h"
#include "common/jobinfo.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "common/ppdlookup.h"

struct HoldTypeName {
  LPCSTR pszJobType;
  int iHoldType;
};
static const HoldTypeName kHoldTypes[] = {
    {DMOPT_JOBTYPE_SECURE, JCL_HOLD_SECURE},
    {DMOPT_JOBTYPE_PROOF, JCL_HOLD_PROOF},
    {DMOPT_JOBTYPE_DELAY, JCL_HOLD_DELAY},
};

struct BannerValue {
  LPCSTR pszSetting;
  LPCSTR pszValue;
};
static const BannerValue kBannerValues[] = {
    {DMOPT_BANNER_PRINTER, "DEVICE"},
    {DMOPT_BANNER_START, "START"},
    {DMOPT_BANNER_NONE, "OFF"},
};

static const CHAR kDocNameFromInput[] = DMOPT_DOCNAME_INPUT;

// Attribute names.
static const CHAR kAttrClientId[] = "JCID";
static const CHAR kAttrOwner[] = "JOAU";
static const CHAR kAttrOwnerPassword[] = "JOAP";
static const CHAR kAttrOwnerPasswordEncrypted[] = "JOEP";
static const CHAR kAttrClientName[] = "CNAM";
static const CHAR kAttrPagesPerSheet[] = "NLPP";
static const CHAR kAttrAccountId[] = "DAID";
static const CHAR kAttrChargeUser[] = "ACID";
static const CHAR kAttrChargePassword[] = "ACEP";
static const CHAR kAttrDocName[] = "ACNA";
static const CHAR kAttrHold[] = "ACPR";
static const CHAR kAttrPin[] = "ACPW";
static const CHAR kAttrPinEncrypted[] = "EPWD";
static const CHAR kAttrStartTime[] = "PRTM";
static const CHAR kAttrBanner[] = "BANR";
static const CHAR kAttrMailNotify[] = "JCRQ";

// Printer job language variables and values.
static const CHAR kPjlHold[] = "HOLD";
static const CHAR kPjlHoldType[] = "HOLDTYPE";
static const CHAR kPjlHoldKey[] = "HOLDKEY";
static const CHAR kPjlHoldKeyEncrypted[] = "HOLDENCRYPTKEY";
static const CHAR kPjlUserName[] = "USERNAME";
static const CHAR kPjlJobName[] = "JOBNAME";
static const CHAR kHoldStore[] = "STORE";
static const CHAR kHoldProof[] = "PROOF";
static const CHAR kHoldTypePrivate[] = "PRIVATE";
static const CHAR kHoldConfidential[] = "CONFIDENTIAL";

static const CHAR kUnknownUser[] = "UnknownUser";
static const CHAR kUnknownHost[] = "UnknownHost";
static const CHAR kOnePagePerSheet[] = "1";
static const CHAR kFmtPagesPerSheet[] = "N%d";
static const CHAR kFmtOwnerUserHost[] = "@%s\\%s";
static const CHAR kFmtOwnerName[] = "@%s";
static const CHAR kFmtStartTime[] = "%4d:%02d:%02d:%02d:%02d";

#define OWNER_TEXT_BYTES 32
// Room for "@", the longest user, "\" and the longest host.
#define OWNER_BUILD_BYTES 300
#define JOB_NAME_CHARS 255
// Any string item as wide text, terminator included.
#define ITEM_WIDE_CHARS 262
#define SETTING_TEXT_BYTES DMVALUE_BUFFER_BYTES
#define START_TIME_BYTES 32
#define SECURE_PRINT_EMPTY_NAME_A 4
#define SECURE_PRINT_EMPTY_NAME_B 7

JclWriter::JclWriter(JclContext* pContext, const DEVMODEW* pdm, PDValue* pPDValue, JobInfo* pJobInfo)
    : m_pContext(pContext), m_pdm(pdm), m_pPDValue(pPDValue), m_pJobInfo(pJobInfo), m_bAppendFailed(0), m_iHeaderHoldType(JCL_HOLD_NONE) {}

const TextRule* JclWriter::findRule(WORD wId) const {
  return m_pContext != NULL ? findTextRule(m_pContext->rules(), wId) : NULL;
}

BOOL JclWriter::validateAttribute(WORD wId, LPSTR pszText, InputCheckCode* pCode) const {
  const TextRule* pRule = findRule(wId);
  if (pRule == NULL || pszText == NULL) return FALSE;
  return checkInputString(pszText, pRule->dwFlags, pRule->wMinimum, pRule->wMaximum, pCode);
}

BOOL JclWriter::validateAttributeW(WORD wId, LPCWSTR pszText, InputCheckCode* pCode) const {
  const TextRule* pRule = findRule(wId);
  if (pRule == NULL || pszText == NULL) return FALSE;
  return validateInputString(pszText, pRule->dwFlags, pRule->wMinimum, pRule->wMaximum, pCode, NULL, 0);
}

BOOL JclWriter::readText(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf) {
  DevmodeValues* pValues = m_pContext != NULL ? m_pContext->devmodeValues() : NULL;
  return pValues != NULL && pValues->getValue(pszKeyword, OEMDM_TYPE_ANSI, pszBuf, cbBuf, FALSE);
}

BOOL JclWriter::isOn(LPCSTR pszKeyword) {
  DevmodeValues* pValues = m_pContext != NULL ? m_pContext->devmodeValues() : NULL;
  BYTE bOn = 0;
  return pValues != NULL && pValues->getBool(pszKeyword, &bOn, FALSE) && bOn != 0;
}

BOOL JclWriter::hasCapability(DWORD dwMask) { return m_pPDValue != NULL && m_pPDValue->hasCapability(dwMask); }

LPCSTR JclWriter::item(DWORD dwIndex) const { return m_pJobInfo != NULL ? m_pJobInfo->getString(dwIndex) : ""; }

int JclWriter::holdType() {
  CHAR szJobType[SETTING_TEXT_BYTES];
  if (!readText(kDmJobType, szJobType, sizeof(szJobType))) return JCL_HOLD_NONE;
  int iType = JCL_HOLD_NONE;
  for (const HoldTypeName& row : kHoldTypes) {
    if (strcmp(szJobType, row.pszJobType) == 0) iType = row.iHoldType;
  }
  if (iType == JCL_HOLD_NONE) return JCL_HOLD_NONE;
  HANDLE hPrinter = m_pPDValue != NULL ? m_pPDValue->printer() : NULL;
  if (!isHardDiskInstalled(hPrinter, m_pContext->oemDevmode())) return JCL_HOLD_NONE;
  if ((iType == JCL_HOLD_SECURE || iType == JCL_HOLD_PROOF) && item(JOBINFO_SECURE_USER)[0] == '\0') {
    return JCL_HOLD_NONE;
  }
  if (iType == JCL_HOLD_PROOF && (m_pdm == NULL || (SHORT)m_pdm->dmCopies < 2)) return JCL_HOLD_NONE;
  return iType;
}

void JclWriter::storeHeaderDocName() {
  DevmodeValues* pValues = m_pContext->devmodeValues();
  WCHAR szName[SETTING_TEXT_BYTES / sizeof(WCHAR)];
  if (pValues == NULL || m_pJobInfo == NULL) return;
  if (!pValues->getValue(kDmDocumentName, OEMDM_TYPE_WIDE, szName, sizeof(szName), FALSE)) return;
  m_pJobInfo->setStringW(JOBINFO_HEADER_DOCNAME, szName);
}

BOOL JclWriter::writeHeader(JclOutputBuffer* pBuffer) {
  m_bAppendFailed = 0;
  m_iHeaderHoldType = JCL_HOLD_NONE;
  if (m_pContext == NULL || m_pdm == NULL || m_pContext->oemDevmode() == NULL || pBuffer == NULL) return FALSE;
  storeHeaderDocName();
  JclDialect out(m_pContext->jclKind(), pBuffer);
  if (out.kind() == JCL_KIND_NONE) return TRUE;
  int iHoldType = holdType();
  m_iHeaderHoldType = iHoldType;
  out.writeUel();
  out.writeJobMode();
  writeClientId(&out);
  writeOwnerGroup(&out);
  writeHoldGroup(&out, iHoldType);
  writeBanner(&out, iHoldType);
  writeMailNotify(&out);
  out.writeEnterLanguage();
  m_bAppendFailed = (BYTE)out.anyFailed();
  return TRUE;
}

BOOL JclWriter::writeTrailer(JclOutputBuffer* pBuffer) {
  m_bAppendFailed = 0;
  if (m_pContext == NULL || m_pdm == NULL || m_pContext->oemDevmode() == NULL || pBuffer == NULL) return FALSE;
  JclDialect out(m_pContext->jclKind(), pBuffer);
  out.writeUel();
  out.writeEndOfJob();
  m_bAppendFailed = (BYTE)out.anyFailed();
  return TRUE;
}

void JclWriter::writeClientId(JclDialect* pOut) {
  LPCSTR pszId = item(JOBINFO_DOCMON_ID);
  if (!isOn(kDmUseDocumentMonitor) || !hasCapability(JCL_CAP_CLIENT_ID) || pszId[0] == '\0') return;
  if (pOut->kind() == JCL_KIND_PJL) {
    pOut->writeJobClientId(pszId);
  } else {
    pOut->writeAttribute(kAttrClientId, pszId);
  }
}

void JclWriter::writeOwnerGroup(JclDialect* pOut) {
  if (hasCapability(JCL_CAP_ACCOUNT_FORM)) {
    writeAccount(pOut);
  } else {
    writeJobOwner(pOut);
  }
}

void JclWriter::writePagesPerSheet(JclDialect* pOut) {
  WORD wPages = m_pJobInfo != NULL ? m_pJobInfo->getWord(JOBINFO_PAGES_PER_SHEET) : 0;
  if (wPages <= 1) {
    pOut->writeAttribute(kAttrPagesPerSheet, kOnePagePerSheet);
    return;
  }
  CHAR szValue[16];
  _snprintf(szValue, sizeof(szValue), kFmtPagesPerSheet, (int)wPages);
  szValue[sizeof(szValue) - 1] = '\0';
  pOut->writeAttribute(kAttrPagesPerSheet, szValue);
}

// The owner text of an owner mode into OWNER_BUILD_BYTES; FALSE for a mode without one.
static BOOL buildOwnerText(WORD wMode, LPCSTR pszUser, LPCSTR pszHost, LPCSTR pszOwner, LPSTR pszOut) {
  switch (wMode) {
    case 0:
    case 3:
    case 7:
    case 8:
      _snprintf(pszOut, OWNER_BUILD_BYTES, kFmtOwnerUserHost, pszUser, pszHost);
      break;
    case 1:
    case 4:
    case 5:
    case 6:
      _snprintf(pszOut, OWNER_BUILD_BYTES, kFmtOwnerName, pszOwner);
      break;
    default:
      return FALSE;
  }
  pszOut[OWNER_BUILD_BYTES - 1] = '\0';
  // Whole characters only: a lone lead byte would join the line end.
  truncateSjis(OWNER_TEXT_BYTES, TRUE, pszOut);
  return TRUE;
}

void JclWriter::writeJobOwner(JclDialect* pOut) {
  DocServerEntry entry = getDocServerEntry(m_pPDValue);
  if (entry.dwOwnerForm == DOCSERVER_FORM_OWNER_STRING) {
    pOut->writeRawAttribute(item(JOBINFO_OWNER_ATTRIBUTE));
    return;
  }
  pOut->writeRawAttribute(item(JOBINFO_HOST_ADDRESS));
  writePagesPerSheet(pOut);
  WORD wMode = m_pPDValue != NULL ? m_pPDValue->getSpecifyJobOwnerDefaultSource() : 0;
  CHAR szOwner[OWNER_BUILD_BYTES];
  if (buildOwnerText(wMode, item(JOBINFO_USER), item(JOBINFO_HOST), item(JOBINFO_OWNER_NAME), szOwner)) {
    pOut->writeAttribute(kAttrOwner, szOwner);
  }
  LPCSTR pszPassword = item(JOBINFO_OWNER_PASSWORD);
  if (entry.bOwnerPasswordAllowed && pszPassword[0] != '\0') {
    pOut->writeAttribute(hasCapability(JCL_CAP_ENCRYPTED_KEY) ? kAttrOwnerPasswordEncrypted : kAttrOwnerPassword,
                         pszPassword);
  }
}

void JclWriter::writeClientName(JclDialect* pOut) {
  CHAR szHost[ITEM_WIDE_CHARS];
  lstrcpynA(szHost, item(JOBINFO_HOST), sizeof(szHost));
  InputCheckCode code = INPUT_BAD_CHARACTER;
  pOut->writeAttribute(kAttrClientName, validateAttribute(JCLRULE_CLIENT_NAME, szHost, &code) ? szHost : kUnknownHost);
}

void JclWriter::writeAccount(JclDialect* pOut) {
  JobAccountInfo info;
  if (m_pJobInfo == NULL || !m_pJobInfo->copyBinary(JOBINFO_ACCOUNT_INFO, &info, sizeof(info))) return;
  WCHAR szUser[ITEM_WIDE_CHARS];
  lstrcpynW(szUser, info.szUserId, JOBACCOUNT_ID_CHARS);
  const DWORD dwOwnFlags = JCL_ACCOUNT_FROM_AUTHENTICATION | JCL_ACCOUNT_ASK_EVERY_JOB | JCL_ACCOUNT_USER_SOURCE;
  if ((info.dwFlags & dwOwnFlags) == 0) {
    if (!m_pJobInfo->getStringW(JOBINFO_USER, szUser, sizeof(szUser))) szUser[0] = 0;
    szUser[JOBACCOUNT_ID_CHARS] = 0;
  }
  InputCheckCode code = INPUT_BAD_CHARACTER;
  BOOL bUserValid = validateAttributeW(JCLRULE_ACCOUNT_USER, szUser, &code);
  pOut->writeRawAttribute(item(JOBINFO_HOST_ADDRESS));
  writeClientName(pOut);
  writePagesPerSheet(pOut);
  if (bUserValid) {
    pOut->writeAttributeW(kAttrOwner, szUser);
  } else {
    pOut->writeAttribute(kAttrOwner, kUnknownUser);
  }
  pOut->writeAttributeW(kAttrOwnerPasswordEncrypted, info.szPassword);
  const DWORD dwStorage = JCL_ACCOUNT_ASK_EVERY_JOB | JCL_ACCOUNT_STORAGE;
  if ((info.dwFlags & dwStorage) != dwStorage) pOut->writeAttributeW(kAttrAccountId, info.szAccountId);
  if ((info.dwFlags & JCL_ACCOUNT_FROM_AUTHENTICATION) || hasCapability(JCL_CAP_ACCOUNT_ID_LAST)) return;
  if (info.szChargeUserId[0] != 0) {
    pOut->writeAttributeW(kAttrChargeUser, info.szChargeUserId);
    pOut->writeAttributeW(kAttrChargePassword, info.szChargePassword);
  }
  CHAR szDocName[ITEM_WIDE_CHARS];
  lstrcpynA(szDocName, item(JOBINFO_DOCUMENT), sizeof(szDocName));
  if (validateAttribute(JCLRULE_ACCOUNT_DOCNAME, szDocName, &code)) pOut->writeAttribute(kAttrDocName, szDocName);
}

void JclWriter::writeHoldGroup(JclDialect* pOut, int iHoldType) {
  if (iHoldType == JCL_HOLD_NONE) return;
  writeHold(pOut, iHoldType);
  if (iHoldType != JCL_HOLD_DELAY) writeHoldUserName(pOut);
  writeJobName(pOut);
}

void JclWriter::writeHold(JclDialect* pOut, int iHoldType) {
  BOOL bPjl = pOut->kind() != JCL_KIND_HJCL;
  BOOL bEncrypted = hasCapability(JCL_CAP_ENCRYPTED_KEY);
  LPCSTR pszPin = item(JOBINFO_SECURE_PIN);
  switch (iHoldType) {
    case JCL_HOLD_SECURE:
      if (bPjl) {
        pOut->writePjlSet(kPjlHold, kHoldStore, FALSE);
        if (pszPin[0] == '\0') break;
        pOut->writePjlSet(kPjlHoldType, kHoldTypePrivate, FALSE);
        pOut->writePjlSet(bEncrypted ? kPjlHoldKeyEncrypted : kPjlHoldKey, pszPin, TRUE);
      } else {
        pOut->writeAttribute(kAttrHold, kHoldConfidential);
        if (pszPin[0] != '\0') pOut->writeAttribute(bEncrypted ? kAttrPinEncrypted : kAttrPin, pszPin);
      }
      break;
    case JCL_HOLD_PROOF:
      if (bPjl) {
        pOut->writePjlSet(kPjlHold, kHoldProof, FALSE);
      } else {
        pOut->writeAttribute(kAttrHold, kHoldProof);
      }
      break;
    case JCL_HOLD_DELAY:
      writeStartTime(pOut);
      break;
    default:
      break;
  }
}

void JclWriter::writeStartTime(JclDialect* pOut) {
  DevmodeValues* pValues = m_pContext->devmodeValues();
  DWORD dwHourMinute = 0;
  if (pValues == NULL || !pValues->getDword(kDmStartPrintTime, &dwHourMinute, FALSE)) return;
  if (!checkDmValueInRange(kDmStartPrintTime, (LONG)dwHourMinute)) return;
  LONGLONG llBias = 0;
  const LONGLONG llNow = currentUtcSeconds(&llBias);
  const struct tm* pStart =
      nextStartTime((time_t)llNow, (int)(dwHourMinute & 0xFF), (int)((dwHourMinute >> 8) & 0xFF));
  if (pStart == NULL) return;
  CHAR szTime[START_TIME_BYTES];
  _snprintf(szTime, sizeof(szTime), kFmtStartTime, pStart->tm_year + 1900, pStart->tm_mon + 1, pStart->tm_mday,
            pStart->tm_hour, pStart->tm_min);
  szTime[sizeof(szTime) - 1] = '\0';
  pOut->writeAttribute(kAttrStartTime, szTime);
}

void JclWriter::writeHoldUserName(JclDialect* pOut) {
  LPCSTR pszUser = item(JOBINFO_SECURE_USER);
  if (pszUser[0] == '\0') return;
  if (pOut->kind() == JCL_KIND_HJCL) {
    pOut->writeAttribute(kAttrChargeUser, pszUser);
  } else {
    pOut->writePjlSet(kPjlUserName, pszUser, TRUE);
  }
}

void JclWriter::writeJobName(JclDialect* pOut) {
  CHAR szSpecify[SETTING_TEXT_BYTES];
  BOOL bInput = readText(kDmSpecifyDocName, szSpecify, sizeof(szSpecify)) &&
                strcmp(szSpecify, kDocNameFromInput) == 0;
  WCHAR szName[ITEM_WIDE_CHARS];
  if (m_pJobInfo == NULL ||
      !m_pJobInfo->getStringW(bInput ? JOBINFO_HEADER_DOCNAME : JOBINFO_DOCUMENT, szName, sizeof(szName))) {
    szName[0] = 0;
  }
  szName[JOB_NAME_CHARS] = 0;
  InputCheckCode code = INPUT_BAD_CHARACTER;
  if (!validateAttributeW(JCLRULE_JOB_NAME, szName, &code)) {
    WORD wSupport = m_pPDValue != NULL ? m_pPDValue->getSupportKind(PDSUPPORT_SECUREPRINT) : 0;
    BOOL bEmptyName = code == INPUT_TOO_LONG &&
                      (wSupport == SECURE_PRINT_EMPTY_NAME_A || wSupport == SECURE_PRINT_EMPTY_NAME_B);
    if (!bEmptyName) return;
    szName[0] = 0;
  }
  if (pOut->kind() == JCL_KIND_HJCL) {
    pOut->writeAttributeW(kAttrDocName, szName);
  } else {
    pOut->writePjlSetW(kPjlJobName, szName, TRUE);
  }
}

void JclWriter::writeBanner(JclDialect* pOut, int iHoldType) {
  if (!hasCapability(JCL_CAP_BANNER) || iHoldType == JCL_HOLD_SECURE || iHoldType == JCL_HOLD_DELAY) return;
  CHAR szBanner[SETTING_TEXT_BYTES];
  if (!readText(kDmBannerSheet, szBanner, sizeof(szBanner))) return;
  for (const BannerValue& row : kBannerValues) {
    if (strcmp(szBanner, row.pszSetting) == 0) pOut->writeAttribute(kAttrBanner, row.pszValue);
  }
}

void JclWriter::writeMailNotify(JclDialect* pOut) {
  LPCSTR pszMail = item(JOBINFO_MAIL_ADDRESS);
  if (pszMail[0] != '\0') pOut->writeAttribute(kAttrMailNotify, pszMail);
}
