// RenderingFunction: job values, event defaults and option lookups; PropertyHandler.
#include "renderer/renderingfunction.h"

#include <string.h>
#include <winspool.h>

#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/memory.h"
#include "common/portinfo.h"
#include "common/ppdlookup.h"

// Gives a rendering function its view of the current print job, and turns binary properties into
// text lines and back. attach caches the job's values from the rendering system. Option lookups
// then ask the core driver and fall back to printer data; getOption narrows the answer to one
// feature, and getBoolOption and getIntOption convert its text. State saved with serializeState
// leaves through the system's writeProperty, and onProperty passes data of the same name to
// deserialize. PropertyHandler formats a property line and sends it with writeDirect, while
// parseProperty walks a line with LineCursor and rebuilds the bytes.
static const CHAR kDbgSource[] = "renderingfunction";
static const CHAR kMsgAlreadyInitialized[] = "Function is already initialized.\n";
static const CHAR kMsgInitFailed[] = "Function initialization failed.\n";
static const CHAR kMsgFeatureTooLong[] = "pszFeature length too long.";


// m_szOptionAnswer is left unset because getOption clears it before it is read.
RenderingFunction::RenderingFunction()
    : m_bInitialized(0),
      m_pSystem(NULL),
      m_eMode(RENDERING_MODE_NONE),
      m_hPrinter(NULL),
      m_pDevMode(NULL),
      m_pJobInfo(NULL),
      m_pDevObj(NULL),
      m_pDriver(NULL) {}

// A virtual call made in a destructor stays in this class, so an override of release() in a
// derived class does not run from here.
RenderingFunction::~RenderingFunction() { release(); }

// A repeated call is logged but still attaches, so the cached values are replaced. The flag is set
// after attach succeeds, so a failed first attempt leaves it 0.
HRESULT RenderingFunction::initialize(IRenderingSystem* pSystem) {
  if (pSystem == NULL) return E_INVALIDARG;
  if (m_bInitialized) DBGLOG(DBG_WARN, kMsgAlreadyInitialized);
  HRESULT hr = attach(pSystem);
  if (FAILED(hr)) return hr;
  m_bInitialized = 1;
  return S_OK;
}

// These are cached values with no reference to give back. m_pSystem and m_pDriver hold references
// and are therefore not touched here.
void RenderingFunction::clearJobValues() {
  m_eMode = RENDERING_MODE_NONE;
  m_hPrinter = NULL;
  m_pDevMode = NULL;
  m_pJobInfo = NULL;
  m_pDevObj = NULL;
}

HRESULT RenderingFunction::attach(IRenderingSystem* pSystem) {
  if (pSystem == NULL) return E_INVALIDARG;
  // The new reference is taken before the old one is dropped: if pSystem is already m_pSystem,
  // releasing first could destroy the object being attached.
  pSystem->AddRef();
  if (m_pSystem != NULL) m_pSystem->Release();
  m_pSystem = pSystem;
  m_eMode = pSystem->getMode();
  // A value counts as present when the getter succeeds and the result is not null. A system that
  // keeps RenderingSystem's default E_NOTIMPL for one of these three getters therefore fails the
  // attach.
  BOOL bPrinter = SUCCEEDED(pSystem->getPrinterHandle(&m_hPrinter)) && m_hPrinter != NULL;
  BOOL bDevMode = SUCCEEDED(pSystem->getDevMode(&m_pDevMode)) && m_pDevMode != NULL;
  BOOL bJobInfo = SUCCEEDED(pSystem->getJobInfo(&m_pJobInfo)) && m_pJobInfo != NULL;
  if (!bPrinter || !bDevMode || !bJobInfo) {
    DBGLOG(DBG_WARN, kMsgInitFailed);
    m_pSystem->Release();
    m_pSystem = NULL;
    clearJobValues();
    return E_FAIL;
  }
  // The DEVOBJ and the driver helper are optional. Without the DEVOBJ getOemDevmode searches the
  // public DEVMODE, and without either one getOptions goes to the printer data.
  if (FAILED(pSystem->getDevObj(&m_pDevObj))) m_pDevObj = NULL;
  IPrintCorePS2* pDriver = NULL;
  if (SUCCEEDED(pSystem->getDriverHelper(&pDriver)) && pDriver != NULL) {
    // getDriverHelper already added a reference for this object, so the pointer is stored without
    // AddRef and the previous helper is released.
    if (m_pDriver != NULL) m_pDriver->Release();
    m_pDriver = pDriver;
  }
  return S_OK;
}

// Both pointers are nulled after their release, so the destructor can run this again after an
// explicit call without releasing twice.
void RenderingFunction::release() {
  if (m_pDriver != NULL) m_pDriver->Release();
  m_pDriver = NULL;
  if (m_pSystem != NULL) m_pSystem->Release();
  m_pSystem = NULL;
}

HRESULT RenderingFunction::onProperty(LPCSTR pszName, const void* pData, DWORD cbData) {
  if (pszName == NULL || pData == NULL || cbData == 0) return E_INVALIDARG;
  if (strcmp(pszName, kSerializeProperty) == 0) return deserialize(pData, cbData);
  return S_FALSE;
}

HRESULT RenderingFunction::deserialize(const void*, DWORD) { return S_OK; }
HRESULT RenderingFunction::onStartDoc(LPCWSTR, DWORD) { return S_OK; }
HRESULT RenderingFunction::onEndDoc() { return S_OK; }
HRESULT RenderingFunction::onBeginStreamFirst() { return S_OK; }
HRESULT RenderingFunction::onEndStreamLast() { return S_OK; }
HRESULT RenderingFunction::onBeginStream() { return S_OK; }
HRESULT RenderingFunction::onEndStream() { return S_OK; }
HRESULT RenderingFunction::onAfterBeginStream() { return S_OK; }
HRESULT RenderingFunction::onBeforeEndStream() { return S_OK; }
HRESULT RenderingFunction::onCommand(DWORD) { return S_OK; }
HRESULT RenderingFunction::reserved() { return E_NOTIMPL; }

OemDevmode* RenderingFunction::getOemDevmode() const {
  // With a DEVOBJ present its pOEMDM is the answer even when null; the DEVMODE is not searched as
  // a second choice.
  if (m_pDevObj != NULL) return (OemDevmode*)m_pDevObj->pOEMDM;
  return m_pDevMode != NULL ? findOemDevmode(m_pDevMode) : NULL;
}

BOOL RenderingFunction::writeSpoolText(LPCSTR pszText, DWORD cbLength) {
  if (pszText == NULL || m_pSystem == NULL) return FALSE;
  if (cbLength == 0) cbLength = (DWORD)strlen(pszText);
  return SUCCEEDED(m_pSystem->write(pszText, cbLength));
}

BOOL RenderingFunction::writeSpoolString(LPCSTR pszText) { return writeSpoolText(pszText, 0); }

BOOL RenderingFunction::writeFunctionProperty(LPCSTR pszName, const void* pData, DWORD cbData) {
  LPCSTR pszOwner = NULL;
  // getName is virtual, so the property is filed under the name of the concrete function.
  if (m_pSystem == NULL || FAILED(getName(&pszOwner)) || pszOwner == NULL) return FALSE;
  return SUCCEEDED(m_pSystem->writeProperty(pszOwner, pszName, PROPERTY_TYPE_BINARY, cbData, pData));
}

BOOL RenderingFunction::serializeState(const void* pData, DWORD cbData) {
  return writeFunctionProperty(kSerializeProperty, pData, cbData);
}

// The text at dwAt when its NUL lies within cb; its length in *pcch.
static LPCSTR textWithin(LPCSTR pchList, DWORD cb, DWORD dwAt, DWORD* pcch) {
  // Checking dwAt first keeps cb - dwAt from wrapping around, and memchr then stays within the
  // remaining bytes.
  if (dwAt >= cb) return NULL;
  const void* pEnd = memchr(pchList + dwAt, '\0', cb - dwAt);
  if (pEnd == NULL) return NULL;
  *pcch = (DWORD)((LPCSTR)pEnd - (pchList + dwAt));
  return pchList + dwAt;
}

// The option of a feature in a "feature\0option\0...\0" answer of cb bytes.
static LPCSTR findPairOption(LPCSTR pmszPairs, DWORD cb, LPCSTR pszFeature) {
  DWORD dwAt = 0;
  DWORD cchFeature = 0;
  DWORD cchOption = 0;
  // An empty feature ends the list. For "Duplex\0None\0\0" the feature is at 0 with 6 characters,
  // its option at 7 with 4, and the next feature at 12 is empty, so the walk stops.
  for (LPCSTR psz = textWithin(pmszPairs, cb, dwAt, &cchFeature); psz != NULL && cchFeature != 0;
       psz = textWithin(pmszPairs, cb, dwAt, &cchFeature)) {
    LPCSTR pszOption = textWithin(pmszPairs, cb, dwAt + cchFeature + 1, &cchOption);
    if (pszOption == NULL) return NULL;
    if (strcmp(psz, pszFeature) == 0) return pszOption;
    dwAt += cchFeature + 1 + cchOption + 1;
  }
  return NULL;
}

BOOL RenderingFunction::optionsFromDriver(LPCSTR pmszRequest, DWORD cbRequest, LPSTR pmszAnswer, DWORD cbAnswer) {
  if (m_pDevObj == NULL || m_pDriver == NULL) return FALSE;
  DWORD cbNeeded = 0;
  // cbNeeded is required by the call but not passed on, so callers learn of success or failure and
  // not of the size a larger buffer would need.
  return SUCCEEDED(m_pDriver->GetOptions(m_pDevObj, 0, pmszRequest, cbRequest, pmszAnswer, cbAnswer, &cbNeeded));
}

// Appends "feature\0option\0" and the closing NUL at *pdwUsed when all of it fits.
static BOOL appendPair(LPSTR pmszAnswer, DWORD cbAnswer, DWORD* pdwUsed, LPCSTR pszFeature, LPCSTR pszOption) {
  ULONGLONG cbFeature = strlen(pszFeature) + 1;
  ULONGLONG cbOption = strlen(pszOption) + 1;
  // The sum is 64-bit, so long strings cannot wrap it past the check. "Duplex" and "None" need 7 +
  // 5 + 1 = 13 bytes in an empty answer.
  if (*pdwUsed + cbFeature + cbOption + 1 > cbAnswer) return FALSE;
  memcpy(pmszAnswer + *pdwUsed, pszFeature, (size_t)cbFeature);
  memcpy(pmszAnswer + *pdwUsed + cbFeature, pszOption, (size_t)cbOption);
  *pdwUsed += (DWORD)(cbFeature + cbOption);
  // The closing NUL is not counted in *pdwUsed, so the next pair overwrites it and the list is
  // terminated after each append.
  pmszAnswer[*pdwUsed] = '\0';
  return TRUE;
}

BOOL RenderingFunction::optionsFromPrinterData(LPCSTR pmszRequest, DWORD cbRequest, LPSTR pmszAnswer,
                                               DWORD cbAnswer) {
  if (m_hPrinter == NULL || pmszAnswer == NULL) return FALSE;
  DWORD dwUsed = 0;
  DWORD dwAt = 0;
  DWORD cchFeature = 0;
  CHAR szOption[FUNCTION_OPTION_BYTES];
  for (LPCSTR psz = textWithin(pmszRequest, cbRequest, dwAt, &cchFeature); psz != NULL && cchFeature != 0;
       psz = textWithin(pmszRequest, cbRequest, dwAt, &cchFeature)) {
    // The position moves on before the lookup, so the continue below cannot repeat the same
    // feature.
    dwAt += cchFeature + 1;
    if (!getFeatureKeywordValue(m_hPrinter, psz, szOption, sizeof(szOption))) continue;
    // A pair that does not fit ends the loop, but the pairs already stored remain a valid list and
    // still count as success.
    if (!appendPair(pmszAnswer, cbAnswer, &dwUsed, psz, szOption)) break;
  }
  return dwUsed != 0;
}

BOOL RenderingFunction::getOptions(LPCSTR pmszRequest, DWORD cbRequest, LPSTR pmszAnswer, DWORD cbAnswer) {
  if (pmszRequest == NULL || pmszAnswer == NULL) return FALSE;
  if (optionsFromDriver(pmszRequest, cbRequest, pmszAnswer, cbAnswer)) return TRUE;
  return optionsFromPrinterData(pmszRequest, cbRequest, pmszAnswer, cbAnswer);
}

BOOL RenderingFunction::getOption(LPCSTR pszFeature, LPSTR pszOut, DWORD cbOut) {
  if (pszFeature == NULL || pszOut == NULL) return FALSE;
  size_t cchFeature = strlen(pszFeature);
  // The limit leaves room for two NULs: 61 characters + 2 fill the 63 bytes of szRequest exactly.
  if (cchFeature > FUNCTION_FEATURE_CHARS) {
    DBGLOG(DBG_ERROR, kMsgFeatureTooLong);
    return FALSE;
  }
  CHAR szRequest[FUNCTION_FEATURE_CHARS + 2];
  memcpy(szRequest, pszFeature, cchFeature + 1);
  szRequest[cchFeature + 1] = '\0';
  // The search below covers the whole buffer because the answer's length is not known. Zeroing it
  // first keeps an earlier answer from being found behind a shorter new one.
  memset(m_szOptionAnswer, 0, sizeof(m_szOptionAnswer));
  if (!getOptions(szRequest, (DWORD)cchFeature + 2, m_szOptionAnswer, sizeof(m_szOptionAnswer))) return FALSE;
  // The feature is looked up by name instead of taking the first pair, so an answer about another
  // keyword is not mistaken for this one.
  LPCSTR pszOption = findPairOption(m_szOptionAnswer, sizeof(m_szOptionAnswer), pszFeature);
  if (pszOption == NULL) return FALSE;
  size_t cbOption = strlen(pszOption) + 1;
  if (cbOption > cbOut) return FALSE;
  memcpy(pszOut, pszOption, cbOption);
  return TRUE;
}

// The comparison is case-sensitive, and an option other than "False" gives 1, even one that is not
// a boolean word. On failure *pbValue keeps its old value, so a caller can preset a default.
BOOL RenderingFunction::getBoolOption(LPCSTR pszFeature, BYTE* pbValue) {
  CHAR szOption[FUNCTION_SHORT_OPTION_BYTES];
  if (pbValue == NULL || !getOption(pszFeature, szOption, sizeof(szOption))) return FALSE;
  *pbValue = strcmp(szOption, kOptionFalse) == 0 ? 0 : 1;
  return TRUE;
}

// As the runtime's atoi: leading blanks, a sign, the digits up to the first other byte.
static DWORD decimalValue(LPCSTR psz) {
  while (*psz == ' ' || *psz == '\t') ++psz;
  BOOL bNegative = *psz == '-';
  if (*psz == '-' || *psz == '+') ++psz;
  DWORD dwValue = 0;
  for (; *psz >= '0' && *psz <= '9'; ++psz) dwValue = dwValue * 10 + (DWORD)(*psz - '0');
  // Negative numbers come back as two's complement: "-3" gives 0xFFFFFFFD. Text without leading
  // digits gives 0, and "4Up" gives 4.
  return bNegative ? (DWORD)(0 - dwValue) : dwValue;
}

BOOL RenderingFunction::getIntOption(LPCSTR pszFeature, DWORD* pdwValue) {
  CHAR szOption[FUNCTION_SHORT_OPTION_BYTES];
  if (pdwValue == NULL || !getOption(pszFeature, szOption, sizeof(szOption))) return FALSE;
  // "Booklet" has no digits and decimalValue would make it 0, so this one option is translated to
  // a sheet count first.
  if (strcmp(pszFeature, kFeaturePagePerSheet) == 0 && strcmp(szOption, kOptionBooklet) == 0) {
    *pdwValue = isRawOnlyPrinter(m_hPrinter) ? BOOKLET_SHEETS_RAW_ONLY : BOOKLET_SHEETS;
  } else {
    *pdwValue = decimalValue(szOption);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// PropertyHandler

static const CHAR kPropertyHandlerName[] = "PropertyHandler";
static constexpr CHAR kPropertyLinePrefix[] = "%QVPS PROPERTY ";
static const CHAR kPropertyLineFormat[] = "%%QVPS PROPERTY owner=%s name=%s type=%s size=%d data=";
static const CHAR kPropertyTypeBinary[] = "BINARY";
// The fields in the order the line carries them, each after the one space that ends the one before.
static const CHAR kFieldOwner[] = "owner=";
static const CHAR kFieldName[] = "name=";
static const CHAR kFieldType[] = "type=";
static const CHAR kFieldSize[] = "size=";
static const CHAR kFieldData[] = "data=";
static constexpr CHAR kHexDigits[] = "0123456789ABCDEF";
#define PROPERTY_SIZE_DIGITS 10
#define PROPERTY_MAX_SIZE 0x7FFFFFFFu
#define HEX_NONE 0xFF

// The cursor in parseProperty starts at this constant, so prefix text and count must change
// together.
static_assert(sizeof(kPropertyLinePrefix) - 1 == PROPERTY_LINE_PREFIX_BYTES, "prefix of 15 bytes");
static_assert(kPropertyLinePrefix[0] == PROPERTY_LINE_FIRST_BYTE, "the byte a property line starts with");

// Maps a character to its hexadecimal value at compile time. Characters outside kHexDigits,
// lower-case letters included, keep HEX_NONE, which cannot be confused with a digit's value of 0
// to 15.
struct HexValueTable {
  BYTE abValue[256];
  constexpr HexValueTable() : abValue() {
    for (int i = 0; i < 256; ++i) abValue[i] = HEX_NONE;
    for (BYTE b = 0; b < 16; ++b) abValue[(BYTE)kHexDigits[b]] = b;
  }
};
static constexpr HexValueTable kHexValues;

HRESULT PropertyHandler::getName(LPCSTR* ppszName) {
  if (ppszName == NULL) return E_INVALIDARG;
  *ppszName = kPropertyHandlerName;
  return S_OK;
}

HRESULT PropertyHandler::serialize() { return S_OK; }

CHAR* PropertyHandler::hexEncode(CHAR* pchOut, BYTE bValue) {
  pchOut[0] = kHexDigits[bValue >> 4];
  pchOut[1] = kHexDigits[bValue & 0x0F];
  return pchOut + 2;
}

// Reads two characters without a length check, so the caller must ensure they exist. '4' and '1'
// give 0x41; on a bad digit *pbOut is not written.
const CHAR* PropertyHandler::hexDecode(BYTE* pbOut, const CHAR* pchText) {
  BYTE bHigh = kHexValues.abValue[(BYTE)pchText[0]];
  BYTE bLow = kHexValues.abValue[(BYTE)pchText[1]];
  if (bHigh == HEX_NONE || bLow == HEX_NONE) return NULL;
  *pbOut = (BYTE)((bHigh << 4) | bLow);
  return pchText + 2;
}

BOOL PropertyHandler::isPropertyLine(const BYTE* pBuffer, DWORD cbBuffer) {
  return pBuffer != NULL && cbBuffer >= PROPERTY_LINE_PREFIX_BYTES &&
         memcmp(pBuffer, kPropertyLinePrefix, PROPERTY_LINE_PREFIX_BYTES) == 0;
}

BOOL PropertyHandler::isPropertyLinePrefix(const BYTE* pBuffer, DWORD cbBuffer) {
  if (pBuffer == NULL || cbBuffer == 0) return FALSE;
  // With 15 bytes or more the full prefix must match. Fewer are compared as far as they go, so
  // "%QVPS" is accepted as a possible start.
  if (cbBuffer >= PROPERTY_LINE_PREFIX_BYTES) return isPropertyLine(pBuffer, cbBuffer);
  return memcmp(pBuffer, kPropertyLinePrefix, cbBuffer) == 0;
}

// 1..80 printable bytes without space or '=': what parses back as one field.
static BOOL isPropertyText(LPCSTR psz) {
  if (psz == NULL || psz[0] == '\0') return FALSE;
  size_t cch = 0;
  for (; psz[cch] != '\0'; ++cch) {
    BYTE b = (BYTE)psz[cch];
    // The length test comes first in the loop, so an 81st character is refused whatever it is.
    // Excluding the space matters most, as it ends a field when the line is parsed.
    if (cch >= PROPERTY_TEXT_CHARS || b <= ' ' || b >= 0x7F || b == '=') return FALSE;
  }
  return TRUE;
}

HRESULT PropertyHandler::writeProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData,
                                       const void* pData) {
  if (dwType != PROPERTY_TYPE_BINARY) return E_NOTIMPL;
  if (!isPropertyText(pszOwner) || !isPropertyText(pszName) || (pData == NULL && cbData != 0)) return E_INVALIDARG;
  if (renderingSystem() == NULL) return E_FAIL;
  // The 64-bit size is checked against 32 bits before allocating. That also keeps cbData below
  // 0x80000000, so the cast to int for %d cannot turn negative.
  ULONGLONG cbLine = 2ull * cbData + PROPERTY_LINE_OVERHEAD;
  CHAR* pchLine = NULL;
  if (cbLine > 0xFFFFFFFFull || !memAlloc(NULL, (void**)&pchLine, (DWORD)cbLine)) return E_OUTOFMEMORY;
  // The head ends right after "data=", and the hexadecimal digits overwrite its terminating NUL.
  // The line is sent by length and carries no NUL.
  int cchHead = _snprintf(pchLine, (size_t)cbLine, kPropertyLineFormat, pszOwner, pszName, kPropertyTypeBinary,
                          (int)cbData);
  if (cchHead <= 0) {
    memFree(pchLine);
    return E_FAIL;
  }
  CHAR* pchAt = pchLine + cchHead;
  const BYTE* pbData = (const BYTE*)pData;
  for (DWORD i = 0; i < cbData; ++i) pchAt = hexEncode(pchAt, pbData[i]);
  *pchAt++ = '\r';
  *pchAt++ = '\n';
  HRESULT hr = renderingSystem()->writeDirect(pchLine, (DWORD)(pchAt - pchLine));
  memFree(pchLine);
  return hr;
}

// A cursor over a line of cb bytes that never reads past its end.
struct LineCursor {
  const CHAR* pch;
  DWORD cb;
  DWORD dwAt;

  BOOL expect(LPCSTR pszText) {
    size_t cch = strlen(pszText);
    if (cch > cb - dwAt || memcmp(pch + dwAt, pszText, cch) != 0) return FALSE;
    dwAt += (DWORD)cch;
    return TRUE;
  }
  // 1..80 bytes other than space and control bytes, then the one space that ends the field.
  BOOL token(LPSTR pszOut) {
    DWORD cch = 0;
    while (dwAt + cch < cb && (BYTE)pch[dwAt + cch] > ' ' && (BYTE)pch[dwAt + cch] != 0x7F) {
      // Stopping at the 81st byte bounds the copy below: at most 80 bytes and a NUL go to pszOut.
      if (++cch > PROPERTY_TEXT_CHARS) return FALSE;
    }
    // A field that runs to the end of the buffer is refused, since the space that ends it may have
    // been cut off.
    if (cch == 0 || dwAt + cch >= cb || pch[dwAt + cch] != ' ') return FALSE;
    if (pszOut != NULL) {
      memcpy(pszOut, pch + dwAt, cch);
      pszOut[cch] = '\0';
    }
    dwAt += cch + 1;
    return TRUE;
  }
  // 1..10 decimal digits up to PROPERTY_MAX_SIZE, then one space.
  BOOL size(DWORD* pdwSize) {
    ULONGLONG ullValue = 0;
    DWORD cch = 0;
    for (; dwAt + cch < cb && pch[dwAt + cch] >= '0' && pch[dwAt + cch] <= '9'; ++cch) {
      // Ten digits reach at most 9,999,999,999, which fits 64 bits, so the range check after the
      // loop sees the true value.
      if (cch >= PROPERTY_SIZE_DIGITS) return FALSE;
      ullValue = ullValue * 10 + (ULONGLONG)(pch[dwAt + cch] - '0');
    }
    if (cch == 0 || ullValue > PROPERTY_MAX_SIZE || dwAt + cch >= cb || pch[dwAt + cch] != ' ') return FALSE;
    *pdwSize = (DWORD)ullValue;
    dwAt += cch + 1;
    return TRUE;
  }
};

HRESULT PropertyHandler::parseProperty(const BYTE* pLine, DWORD cbLine, LPSTR pszOwner, LPSTR pszName,
                                       DWORD* pdwType, DWORD* pcbData, BYTE** ppData, DWORD* pcbLine) {
  if (pLine == NULL || pszOwner == NULL || pszName == NULL || pdwType == NULL || pcbData == NULL || ppData == NULL) {
    return E_INVALIDARG;
  }
  *ppData = NULL;
  if (!isPropertyLine(pLine, cbLine)) return E_FAIL;
  LineCursor cursor = {(const CHAR*)pLine, cbLine, PROPERTY_LINE_PREFIX_BYTES};
  DWORD cbData = 0;
  // The order of these calls is the order of the fields. Owner and name are written as they are
  // read, so they may be filled even when a later field fails. The type is skipped without
  // comparison.
  if (!cursor.expect(kFieldOwner) || !cursor.token(pszOwner) || !cursor.expect(kFieldName) ||
      !cursor.token(pszName) || !cursor.expect(kFieldType) || !cursor.token(NULL) || !cursor.expect(kFieldSize) ||
      !cursor.size(&cbData) || !cursor.expect(kFieldData)) {
    return E_FAIL;
  }
  if (cbData == 0) return E_OUTOFMEMORY;
  ULONGLONG ullEnd = (ULONGLONG)cursor.dwAt + 2ull * cbData;
  // The length test must precede the two reads. For owner=A name=B type=BINARY size=2 data=4142
  // the digits start at 54, CR is at 58 and LF at 59, and the line has 60 bytes. Testing before
  // the allocation also means that a false size reserves no memory.
  if (ullEnd + 2 > cbLine || pLine[ullEnd] != '\r' || pLine[ullEnd + 1] != '\n') return E_FAIL;
  BYTE* pbData = NULL;
  if (!memAlloc(NULL, (void**)&pbData, cbData)) return E_OUTOFMEMORY;
  const CHAR* pchDigits = cursor.pch + cursor.dwAt;
  // hexDecode returns NULL at the first bad digit, which ends the loop; the partly filled block is
  // then freed.
  for (DWORD i = 0; i < cbData && pchDigits != NULL; ++i) pchDigits = hexDecode(pbData + i, pchDigits);
  if (pchDigits == NULL) {
    memFree(pbData);
    return E_FAIL;
  }
  *pdwType = PROPERTY_TYPE_BINARY;
  *pcbData = cbData;
  *ppData = pbData;
  if (pcbLine != NULL) *pcbLine = (DWORD)ullEnd + 2;
  return S_OK;
}
