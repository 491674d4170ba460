// PSProcServer: output primitives, injection, initialization.
#include "renderer/plugin/rfpsprocserver.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/dmvaluerange.h"
#include "common/multiunitvalue.h"
#include "common/pdvalue.h"
#include "common/preconfig.h"

// Writes extra PostScript into the driver's output at its injection points. Each command reaches
// inject, which gathers text in a buffer while PSProcPageState runs the handlers listed for that
// point, and then sends it to the spooler in one go where it fits. Handlers read private settings,
// driver options and the page's DEVMODE, and write through the server's emit methods, which put
// begin and end marks around whatever was added. Page counters and copies of the last two pages'
// settings last from one injection to the next, so page setup must be dispatched in page order.
static const CHAR kDbgSource[] = "rfpsprocserver";
static const CHAR kServerName[] = "PSProcServer";

static const CHAR kInsertBegin[] = "%-OEMPluginInsertBegin\r\n";
static const CHAR kInsertEnd[] = "%-OEMPluginInsertEnd\r\n";
static const CHAR kLineEnd[] = "\r\n";
// Leaves the new dictionary open, so that the procedures after it are defined inside it.
// kDictionaryEnd has to follow before the prolog ends.
static const CHAR kDictionaryBegin[] = "userdict /OEMPluginDict 100 dict dup begin put\r\n";
static const CHAR kDictionaryEnd[] = "end\r\n";
static const CHAR kResourceBegin[] = "%%BeginResource: file ";
static const CHAR kResourceEnd[] = "%%EndResource\r\n";
static const CHAR kResourceListed[] = "%%+ procset ";
// Opens a brace that kFeatureCleanup closes, so the two must be written as a pair.
static const CHAR kFeatureBegin[] = "featurebegin{\r\n";
static const CHAR kFeatureCleanup[] = "}featurecleanup\r\n";
static const CHAR kPpdFeatureBegin[] = "%%BeginFeature: *";
static const CHAR kPpdFeatureEnd[] = "%%EndFeature\r\n";
static const CHAR kNonPpdFeatureBegin[] = "%%BeginNonPPDFeature: OEMPlugin";
static const CHAR kNonPpdFeatureEnd[] = "%%EndNonPPDFeature\r\n";
static const CHAR kBlank[] = " ";
static const CHAR kCustomProcFormat[] = "%s/Custom/ProcSet findresource/%s get exec";
static const CHAR kInvocation[] = "Invocation";

#define PPD_INVOCATION_BYTES 1024
#define PPD_INVOCATION_TYPE 7
#define CUSTOM_PROC_BODY_BYTES 512

PSProcServer::PSProcServer()
    : m_bBegun(0),
      m_bGathering(0),
      m_bCapabilityRead(0),
      m_dwCapability(0),
      m_output(PSPROC_OUTPUT_BYTES),
      m_cResources(0),
      m_apszResources(),
      m_pPageState(NULL),
      m_pPreConfig(NULL),
      m_pDevmodeValues(NULL),
      m_pHolder(NULL) {}

PSProcServer::~PSProcServer() {
  delete m_pPageState;
  // The DEVMODE values refer to the pre-configuration and the holder.
  delete m_pDevmodeValues;
  delete m_pHolder;
#ifndef KALP_RENDER_KERNEL
  // The kernel build creates no pre-configuration in initialize, so there is none to delete.
  delete m_pPreConfig;
#endif
}

HRESULT PSProcServer::initialize(IRenderingSystem* pSystem) {
  // The null checks here and below let initialize run again without replacing objects that already
  // exist.
  if (m_pPageState == NULL) m_pPageState = new PSProcPageState(this);
  if (m_pPageState == NULL) return E_FAIL;
  HRESULT hr = RenderingFunction::initialize(pSystem);
  if (FAILED(hr)) return hr;
  // Makes hasCapability ask the printer again after each initialization.
  m_bCapabilityRead = 0;
  if (driverHelper() == NULL || devObj() == NULL) {
    release();
    return E_FAIL;
  }
  if (m_pHolder == NULL) m_pHolder = new PDValueHolder(printerHandle());
#ifndef KALP_RENDER_KERNEL
  if (m_pPreConfig == NULL) m_pPreConfig = new PreConfig(printerHandle());
#endif
  // Built last because it takes the holder and the pre-configuration. In the kernel build the
  // latter is still null here.
  if (m_pDevmodeValues == NULL) m_pDevmodeValues = new DevmodeValues(devObj()->pPublicDM, m_pPreConfig, m_pHolder);
  // A missing pre-configuration is not an error; the other two objects are required.
  return m_pHolder != NULL && m_pDevmodeValues != NULL ? S_OK : E_FAIL;
}

HRESULT PSProcServer::getName(LPCSTR* ppszName) {
  if (ppszName == NULL) return E_INVALIDARG;
  *ppszName = kServerName;
  return S_OK;
}

HRESULT PSProcServer::serialize() { return S_OK; }

HRESULT PSProcServer::onCommand(DWORD dwIndex) { return inject(dwIndex); }

// The settings may change from page to page.
void PSProcServer::pointAtPrivatePart() {
  // The rendering system's current device is preferred, and this function's own device is the
  // fallback. If neither has private settings, the values keep the DEVMODE they had.
  PDEVOBJ pDevObj = NULL;
  if (renderingSystem() == NULL || FAILED(renderingSystem()->getDevObj(&pDevObj)) || pDevObj == NULL) {
    pDevObj = devObj();
  }
  if (pDevObj != NULL && pDevObj->pOEMDM != NULL && m_pDevmodeValues != NULL) {
    m_pDevmodeValues->setDevmode((OemDevmode*)pDevObj->pOEMDM);
  }
}

void PSProcServer::put(LPCSTR pszText, DWORD cbText) {
  if (pszText == NULL) return;
  // A length of 0 means that the text ends with a zero byte and is measured here. Data without
  // that end must come with its length.
  if (cbText == 0) cbText = (DWORD)strlen(pszText);
  if (cbText == 0) return;
  if (m_bGathering && m_output.append(pszText, cbText)) return;
  // No room to gather: what is gathered goes first, so the order stays.
  writeGathered();
  writeSpoolText(pszText, cbText);
}

// Sends what has been gathered and empties the buffer. Both put, when the buffer is full, and
// inject, at the end of a point, use it to keep the text in order.
void PSProcServer::writeGathered() {
  if (m_output.length() != 0) writeSpoolText((LPCSTR)m_output.data(), m_output.length());
  m_output.clear();
}

void PSProcServer::listResources() {
  for (DWORD i = 0; i < m_cResources; ++i) {
    // These lines continue a comment of the document's header, so they go through put: emit would
    // place an insert mark among them. One entry reads "%%+ procset OEMVerticalRotation 1.0 0".
    put(kResourceListed, 0);
    put(m_apszResources[i], 0);
    put(kLineEnd, 0);
  }
}

HRESULT PSProcServer::inject(DWORD dwIndex) {
  // Begins each injection without a mark; emit sets this flag with the first text it writes.
  m_bBegun = 0;
  m_bGathering = 1;
  // Refreshed before dispatch, so that the handlers of this point already see the new settings.
  if (dwIndex == PSINJECT_BEGINDEFAULTS || dwIndex == PSINJECT_BEGINPAGESETUP) pointAtPrivatePart();
  if (dwIndex == PSINJECT_DOCSUPPLIEDRES) {
    listResources();
  } else {
    if (m_pPageState != NULL && m_pDevmodeValues != NULL) m_pPageState->dispatch(dwIndex);
    // Closes the dictionary that addResource opened with the first resource. It has to come after
    // the handlers, which may still add procedures, and before the end mark.
    if (dwIndex == PSINJECT_ENDPROLOG && m_cResources != 0) put(kDictionaryEnd, 0);
    // The end mark is written only if emit wrote a begin mark, so a point where no handler had
    // text stays empty.
    if (m_bBegun) put(kInsertEnd, 0);
  }
  m_bGathering = 0;
  writeGathered();
  return S_OK;
}

// Writes text for the current injection point, with the begin mark before the first piece.
// Handlers therefore need no check of their own for whether something was written already.
void PSProcServer::emit(LPCSTR pszText) {
  if (pszText == NULL) return;
  if (!m_bBegun) {
    put(kInsertBegin, 0);
    m_bBegun = 1;
  }
  put(pszText, 0);
}

// Writes a procedure set into the prolog and records its name for listResources. Calls beyond
// PSPROC_RESOURCES entries are ignored.
void PSProcServer::addResource(LPCSTR pszName, LPCSTR pszBody) {
  if (pszName == NULL || pszBody == NULL || m_cResources >= PSPROC_RESOURCES) return;
  if (m_cResources == 0) emit(kDictionaryBegin);
  // Only the pointer is kept, so the name must outlive the server, as a static string does.
  m_apszResources[m_cResources++] = pszName;
  emit(kResourceBegin);
  emit(pszName);
  emit(kLineEnd);
  emit(pszBody);
  emit(kLineEnd);
  emit(kResourceEnd);
}

void PSProcServer::emitPpdFeature(LPCSTR pszFeature, LPCSTR pszOption) {
  if (pszFeature == NULL || pszOption == NULL || driverHelper() == NULL) return;
  CHAR achInvocation[PPD_INVOCATION_BYTES];
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  HRESULT hr = driverHelper()->GetOptionAttribute(devObj(), 0, pszFeature, pszOption, kInvocation, &dwType,
                                                  (PBYTE)achInvocation, sizeof(achInvocation), &cbNeeded);
  // Checked before anything is written, so a failed query leaves no half-open feature behind.
  if (FAILED(hr) || dwType != PPD_INVOCATION_TYPE) return;
  emit(kFeatureBegin);
  emit(kPpdFeatureBegin);
  emit(pszFeature);
  emit(kBlank);
  emit(pszOption);
  emit(kLineEnd);
  // The length reported by the driver is capped at the buffer, so that put cannot read past it.
  DWORD cbInvocation = cbNeeded < sizeof(achInvocation) ? cbNeeded : (DWORD)sizeof(achInvocation);
  // Sent by length, not as a zero-ended string. The test for 0 matters, because put would take
  // that as a request to measure the text.
  if (cbInvocation != 0) put(achInvocation, cbInvocation);
  emit(kLineEnd);
  emit(kPpdFeatureEnd);
  emit(kFeatureCleanup);
}

// Writes a feature that the printer's PPD does not describe. The name is joined to the fixed
// prefix and the parameter follows a blank: "IntManualSize" and "Custom" give
// "%%BeginNonPPDFeature: OEMPluginIntManualSize Custom". A null parameter is simply left out.
void PSProcServer::emitNonPpdFeature(LPCSTR pszName, LPCSTR pszParameter, LPCSTR pszBody) {
  if (pszName == NULL || pszBody == NULL) return;
  emit(kFeatureBegin);
  emit(kNonPpdFeatureBegin);
  emit(pszName);
  if (pszParameter != NULL) {
    emit(kBlank);
    emit(pszParameter);
  }
  emit(kLineEnd);
  emit(pszBody);
  emit(kLineEnd);
  emit(kNonPpdFeatureEnd);
  emit(kFeatureCleanup);
}

void PSProcServer::emitCustomProc(LPCSTR pszName, LPCSTR pszProcedure, LPCSTR pszParameters) {
  if (pszName == NULL || pszProcedure == NULL || pszParameters == NULL) return;
  CHAR szBody[CUSTOM_PROC_BODY_BYTES];
  // The parameters come before the call, as PostScript takes operands from the stack: "1" and
  // "setpaperorientation" give "1/Custom/ProcSet findresource/setpaperorientation get exec". A
  // body longer than the buffer gives a negative result, and the feature is dropped.
  if (_snprintf(szBody, sizeof(szBody), kCustomProcFormat, pszParameters, pszProcedure) < 0) return;
  emitNonPpdFeature(pszName, pszParameters, szBody);
}

const DEVMODEW* PSProcServer::currentDevMode() const {
  PDEVOBJ pDevObj = devObj();
  // The device's public DEVMODE comes first; devMode() serves only when the device has none.
  if (pDevObj != NULL && pDevObj->pPublicDM != NULL) return pDevObj->pPublicDM;
  return devMode();
}

// The driver's PDEV block holds pointer-sized fields in this build.
BOOL PSProcServer::imageableArea(RECTL* prcArea) const {
  PDEVOBJ pDevObj = devObj();
  if (prcArea == NULL || pDevObj == NULL || pDevObj->pdevOEM == NULL) return FALSE;
  const ULONG_PTR* pFields = (const ULONG_PTR*)pDevObj->pdevOEM + PSPROC_PDEV_AREA_FIELD;
  prcArea->left = (LONG)pFields[0];
  prcArea->top = (LONG)pFields[1];
  prcArea->right = (LONG)pFields[2];
  prcArea->bottom = (LONG)pFields[3];
  return TRUE;
}

// Read once per document: the capabilities are the printer's, not the page's.
BOOL PSProcServer::hasCapability(DWORD dwMask) const {
  if (!m_bCapabilityRead) {
    // Not stored as an answer: without a holder value the flag stays 0, and the next call tries
    // again.
    if (m_pHolder == NULL || m_pHolder->value() == NULL) return FALSE;
    m_dwCapability = m_pHolder->value()->getCapability();
    m_bCapabilityRead = 1;
  }
  return (m_dwCapability & dwMask) != 0;
}

// ---------------------------------------------------------------------------
// PSProcPageState

static const CHAR kMsgInvalidKeyword[] = "Invalid Feature Keyword [%s].\n";
static const CHAR kMsgPageCount[] = "PageCount: cLogical(%d), cPhysical(%d), cNup(%d)\n";

static const CHAR kFeatureInputSlot[] = "InputSlot";
static const CHAR kFeatureOutputFormat[] = "%OutputFormat";
static const CHAR kFeatureMirroring[] = "%Mirroring";
static const CHAR kFeatureOrientation[] = "%Orientation";
static const CHAR kFeatureRgbCorrection[] = "QVRGBCorrection";
static const CHAR kFeatureRgbImageType[] = "QVRGBImageType";
static const CHAR kOptionPortability[] = "Portability";
static const CHAR kOptionTrue[] = "True";
static const CHAR kOptionPortrait[] = "Portrait";
static const CHAR kOptionLandscape[] = "Landscape";

static const CHAR kRotationNone[] = DMOPT_ROTATION_NONE;
static const CHAR kRotationAll[] = DMOPT_ROTATION_ALL;
static const CHAR kRotationPortOnly[] = DMOPT_ROTATION_PORTONLY;
static const CHAR kRotationLandOnly[] = DMOPT_ROTATION_LANDONLY;
static const CHAR kBindNone[] = DMOPT_BIND_NONE;
static const CHAR kGraphicsGeneral[] = DMOPT_GRAPHICS_GENERAL;

static const CHAR kTurnPortability[] =
    "userdict pagesave restore\r\ngrestore\r\ngrestore\r\n180 rotate\r\n"
    "clippath pathbbox exch 4 -1 roll add 3 1 roll add translate\r\n"
    "startpage\r\ngsave userdict begin /pagesave save def end mysetup concat colspRefresh\r\n";
static const CHAR kTurn[] =
    "grestore\r\ngrestore\r\n180 rotate\r\nclippath pathbbox exch 4 -1 roll add 3 1 roll add translate\r\n"
    "startpage\r\ngsave mysetup concat colspRefresh\r\n";
static const CHAR kManualSizeName[] = "IntManualSize";
static const CHAR kManualSizeParameter[] = "Custom";
static const CHAR kManualSizeFormat[] =
    "/Custom /ProcSet findresource dup /setinsertsheet known {\r\n    /setinsertsheet get 2 dict dup\r\n"
    "    /ManualPageSize [%u %u] put\r\n    dup /ManualDirection %d put\r\n    exch exec pop\r\n}{pop} ifelse";
static const CHAR kRotationResource[] = "OEMVerticalRotation 1.0 0";
static const CHAR kRotationProcedure[] =
    "/VerticalRotation{2 dict begin/OrgY exch def/OrgX exch def mysetup 180 matrix\r\n"
    "rotate matrix concatmatrix dup 4 OrgX put dup 5 OrgY put mysetup matrix\r\n"
    "invertmatrix concat concat end}bind def";
static const CHAR kRotationCall[] = " OEMPluginDict /VerticalRotation get exec\r\n";
static const CHAR kFrameNupName[] = "FrameNup";
static const CHAR kFrameNupBody[] = "/framenup where {pop /framenup false store} if";
static const CHAR kImageShiftName[] = "ImageShift";
static const CHAR kImageShiftProc[] = "setimageshift";
static const CHAR kImageShiftFormat[] = "%d %s %d %s";
static const CHAR kSaddleShiftName[] = "SignatureImageShift";
static const CHAR kSaddleShiftProc[] = "setsignatureimageshift";
static const CHAR kPaperOrientationName[] = "PaperOrientation";
static const CHAR kPaperOrientationProc[] = "setpaperorientation";
static const CHAR kDecimalFormat[] = "%d";
static const CHAR kColorDensityName[] = "ColorDensity";
static const CHAR kColorDensityProc[] = "setcolorbalance";
static const CHAR kColorDensityFormat[] = "/%s/%s %d";
static const CHAR kLineCorrectionText[] =
    "featurebegin {\r\n userdict /Pscript_WinNT_Incr known {\r\n userdict /Pscript_WinNT_Incr get dup /OrgMx known {\r\n"
    " begin\r\n /OrgMx matrix currentmatrix d\r\n end\r\n }{\r\n pop\r\n }ifelse\r\n } if\r\n} featurecleanup\r\n";
static const CHAR kPointsFormat[] = "%u.%05u %u.%05u";

static const LPCSTR kColors[] = {"Cyan", "Magenta", "Yellow", "Black"};
static const LPCSTR kLevels[] = {"High", "Middle", "Low"};

// Binding location and the edges of the front and back side.
struct BindEdges {
  LPCSTR pszLocation;
  int iFront;
  int iBack;
};
// Edges are numbered 1 top, 2 bottom, 3 left and 4 right. The back side takes the opposite edge of
// the front, so DMOPT_BIND_LEFTSEF gives 3 and 4. SEF and LEF make no difference here.
static const BindEdges kBindEdges[] = {
    {DMOPT_BIND_TOPSEF, 1, 2},  {DMOPT_BIND_TOPLEF, 1, 2},  {DMOPT_BIND_BOTTOMSEF, 2, 1}, {DMOPT_BIND_BOTTOMLEF, 2, 1},
    {DMOPT_BIND_LEFTSEF, 3, 4}, {DMOPT_BIND_LEFTLEF, 3, 4}, {DMOPT_BIND_RIGHTSEF, 4, 3},  {DMOPT_BIND_RIGHTLEF, 4, 3},
};

#define CAPABILITY_SHEET_TURN 0x8
#define OPTION_FORMAT_BYTES 63
#define OPTION_TEXT_BYTES 64
// Five decimal places, which must agree with the "%05u" fields of kPointsFormat.
#define POINTS_SCALE 100000u
#define KEYWORD_BYTES 64
#define PARAMETER_BYTES 160
#define MM_DECIMALS 3

// countPage copies a DEVMODE into byte arrays of this size, and the handlers read it back through
// currentHead, so the two sizes may not drift apart.
static_assert(sizeof(DEVMODEW) == PSPROC_HEAD_BYTES, "the head is the public DEVMODE");

// Handlers in their fixed order; each runs only at its own point.
const PSProcPageState::Handler PSProcPageState::s_aHandlers[] = {
    {NEWSHEET_ENDPAGESETUP, &PSProcPageState::turnSheet},
    {PSINJECT_ENDSETUP, &PSProcPageState::userPageSize},
    {PSINJECT_ENDPROLOG, &PSProcPageState::defineRotation},
    {PSINJECT_ENDPAGESETUP, &PSProcPageState::rotatePage},
    {PSINJECT_ENDSETUP, &PSProcPageState::frameNup},
    {PSINJECT_ENDSETUP, &PSProcPageState::bindingShift},
    {PSINJECT_ENDSETUP, &PSProcPageState::saddleShift},
    {NEWSHEET_BEGINPAGESETUP, &PSProcPageState::paperOrientation},
    {PSINJECT_BEGINSETUP, &PSProcPageState::colorBalance},
    {PSINJECT_ENDSETUP, &PSProcPageState::graphicsMode},
    {PSINJECT_ENDSETUP, &PSProcPageState::lineCorrection},
};

PSProcPageState::PSProcPageState(PSProcServer* pServer)
    : m_cLogical(0),
      m_cPhysical(0),
      m_cNup(0),
      m_dwPagesPerSheet(0),
      m_abCurrentHead(),
      m_abPreviousHead(),
      m_bRotatedSheet(0),
      m_bNewSheet(0),
      m_szCurrentSlot(),
      m_szPreviousSlot(),
      m_pServer(pServer),
      m_szScratch() {}

// Turns one injection point into handler runs. The page is counted first, because that decides
// m_bNewSheet, which then holds until the next page's setup begins. The handlers for a new sheet
// run before the ordinary ones of the same point, so at PSINJECT_ENDPAGESETUP turnSheet comes
// before rotatePage.
void PSProcPageState::dispatch(DWORD dwIndex) {
  if (dwIndex == PSINJECT_BEGINPAGESETUP) countPage();
  if (m_bNewSheet && dwIndex == PSINJECT_BEGINPAGESETUP) runHandlers(NEWSHEET_BEGINPAGESETUP);
  if (m_bNewSheet && dwIndex == PSINJECT_ENDPAGESETUP) runHandlers(NEWSHEET_ENDPAGESETUP);
  runHandlers(dwIndex);
}

void PSProcPageState::runHandlers(DWORD dwIndex) {
  // Table order is output order: at PSINJECT_ENDSETUP the manual size comes first and the line
  // correction last. Moving an entry changes the PostScript sequence.
  for (const Handler& handler : s_aHandlers) {
    if (handler.dwIndex == dwIndex) (this->*handler.pfnHandle)();
  }
}

// Tells whether the new page goes on the sheet in progress: same paper size and dimensions, same
// input slot, and room left. With four pages per sheet, m_cNup at 4 means it is full. If the
// number is unknown and stored as 0, it cannot match m_cNup, which is at least 1, so only a change
// of paper or slot starts a sheet.
BOOL PSProcPageState::sharesSide() const {
  const DEVMODEW* pCurrent = currentHead();
  const DEVMODEW* pPrevious = previousHead();
  return pCurrent->dmPaperSize == pPrevious->dmPaperSize && pCurrent->dmPaperLength == pPrevious->dmPaperLength &&
         pCurrent->dmPaperWidth == pPrevious->dmPaperWidth && strcmp(m_szCurrentSlot, m_szPreviousSlot) == 0 &&
         m_cNup != m_dwPagesPerSheet;
}

// Counts a page and decides whether it begins a new sheet. With two pages per sheet and unchanged
// paper, the logical, physical and n-up counts run 1,1,1, then 2,1,2, then 3,2,1.
void PSProcPageState::countPage() {
  // The last page's settings must be saved before the current ones are cleared, or sharesSide
  // would have nothing to compare with.
  memcpy(m_abPreviousHead, m_abCurrentHead, sizeof(m_abPreviousHead));
  memcpy(m_szPreviousSlot, m_szCurrentSlot, sizeof(m_szPreviousSlot));
  memset(m_szCurrentSlot, 0, sizeof(m_szCurrentSlot));
  memset(m_abCurrentHead, 0, sizeof(m_abCurrentHead));
  const DEVMODEW* pdm = m_pServer->currentDevMode();
  // A DEVMODE shorter than the head leaves the rest zero, and the tail of a longer one is cut off.
  if (pdm != NULL) memcpy(m_abCurrentHead, pdm, pdm->dmSize < sizeof(m_abCurrentHead) ? pdm->dmSize : sizeof(m_abCurrentHead));
  if (!m_pServer->getOption(kFeatureInputSlot, m_szCurrentSlot, sizeof(m_szCurrentSlot))) m_szCurrentSlot[0] = '\0';
  if (m_cLogical == 0) {
    m_cLogical = m_cPhysical = m_cNup = 1;
    if (!m_pServer->getIntOption(kFeaturePagePerSheet, &m_dwPagesPerSheet)) m_dwPagesPerSheet = 0;
    // Two or six portrait pages lie on a sheet turned sideways. This is settled on the first page
    // and kept for the later ones.
    m_bRotatedSheet = (m_dwPagesPerSheet == 2 || m_dwPagesPerSheet == 6) &&
                      currentHead()->dmOrientation == DMORIENT_PORTRAIT;
    m_bNewSheet = 1;
  } else {
    if (sharesSide()) {
      m_bNewSheet = 0;
      ++m_cNup;
    } else {
      m_bNewSheet = 1;
      ++m_cPhysical;
      m_cNup = 1;
    }
    ++m_cLogical;
  }
  DBGLOG(DBG_NOTICE, kMsgPageCount, (int)m_cLogical, (int)m_cPhysical, (int)m_cNup);
}

// ---------------------------------------------------------------------------
// Private settings

BOOL PSProcPageState::readBool(LPCSTR pszKeyword, BYTE* pbValue) {
  DevmodeValues* pValues = m_pServer->devmodeValues();
  // An unreadable setting is logged and reported as FALSE, and the calling handler then leaves its
  // feature out. The other readers below work the same way.
  if (pValues != NULL && pValues->getBool(pszKeyword, pbValue, FALSE)) return TRUE;
  DBGLOG(DBG_ERROR, kMsgInvalidKeyword, pszKeyword);
  return FALSE;
}

BOOL PSProcPageState::readLong(LPCSTR pszKeyword, LONG* plValue) {
  DevmodeValues* pValues = m_pServer->devmodeValues();
  if (pValues != NULL && pValues->getValue(pszKeyword, OEMDM_TYPE_LONG, plValue, sizeof(*plValue), FALSE)) return TRUE;
  DBGLOG(DBG_ERROR, kMsgInvalidKeyword, pszKeyword);
  return FALSE;
}

BOOL PSProcPageState::readDword(LPCSTR pszKeyword, DWORD* pdwValue) {
  DevmodeValues* pValues = m_pServer->devmodeValues();
  if (pValues != NULL && pValues->getValue(pszKeyword, OEMDM_TYPE_DWORD, pdwValue, sizeof(*pdwValue), FALSE)) {
    return TRUE;
  }
  DBGLOG(DBG_ERROR, kMsgInvalidKeyword, pszKeyword);
  return FALSE;
}

// Takes no size: the caller's buffer must hold at least PSPROC_TEXT_BYTES.
BOOL PSProcPageState::readText(LPCSTR pszKeyword, LPSTR pszText) {
  DevmodeValues* pValues = m_pServer->devmodeValues();
  if (pValues != NULL && pValues->getValue(pszKeyword, OEMDM_TYPE_ANSI, pszText, PSPROC_TEXT_BYTES, FALSE)) {
    return TRUE;
  }
  DBGLOG(DBG_ERROR, kMsgInvalidKeyword, pszKeyword);
  return FALSE;
}

// ---------------------------------------------------------------------------
// Handlers

void PSProcPageState::turnSheet() {
  if (!m_pServer->hasCapability(CAPABILITY_SHEET_TURN) || !m_bRotatedSheet) return;
  CHAR szFormat[OPTION_FORMAT_BYTES];
  if (!m_pServer->getOption(kFeatureOutputFormat, szFormat, sizeof(szFormat))) return;
  // Both texts turn the page by 180 degrees and start it again. The one for Portability output
  // also restores the pagesave state first and saves a new one afterwards.
  m_pServer->emit(strcmp(szFormat, kOptionPortability) == 0 ? kTurnPortability : kTurn);
}

void PSProcPageState::userPageSize() {
  BYTE bOn = 0;
  DWORD dwWidth = 0;
  DWORD dwHeight = 0;
  if (!readBool(kDmIntUserSize, &bOn) || !bOn) return;
  if (!readDword(kDmIntUserPtWidth, &dwWidth) || !readDword(kDmIntUserPtHeight, &dwHeight)) return;
  // The direction is 1 when the width is at least the height: 792 by 612 points gives 1, 612 by
  // 792 gives 0, and a square gives 1.
  if (_snprintf(m_szScratch, sizeof(m_szScratch), kManualSizeFormat, dwWidth, dwHeight,
                dwWidth >= dwHeight ? 1 : 0) < 0) {
    return;
  }
  m_pServer->emitNonPpdFeature(kManualSizeName, kManualSizeParameter, m_szScratch);
}

// Defines the rotation procedure once in the prolog, before rotatePage calls it on the pages. It
// is defined for every readable setting except DMOPT_ROTATION_NONE, even if no page then has the
// orientation that needs it.
void PSProcPageState::defineRotation() {
  CHAR szRotation[PSPROC_TEXT_BYTES];
  if (!readText(kDmImageRotation, szRotation) || strcmp(szRotation, kRotationNone) == 0) return;
  m_pServer->addResource(kRotationResource, kRotationProcedure);
}

void PSProcPageState::rotatePage() {
  CHAR szRotation[PSPROC_TEXT_BYTES];
  if (!readText(kDmImageRotation, szRotation)) return;
  short sOrientation = currentHead()->dmOrientation;
  // ALL turns each page, while the other two settings turn only pages whose own DEVMODE has the
  // matching orientation. The choice can therefore differ within one document.
  BOOL bRotate = strcmp(szRotation, kRotationAll) == 0 ||
                 (strcmp(szRotation, kRotationPortOnly) == 0 && sOrientation == DMORIENT_PORTRAIT) ||
                 (strcmp(szRotation, kRotationLandOnly) == 0 && sOrientation == DMORIENT_LANDSCAPE);
  if (!bRotate || !rotationOrigin(m_szScratch, sizeof(m_szScratch))) return;
  size_t cch = strlen(m_szScratch);
  // The size of kRotationCall includes its ending zero, so this test covers the terminator that
  // the copy below brings along. The result is the origin's two numbers followed by the procedure
  // call.
  if (cch + sizeof(kRotationCall) > sizeof(m_szScratch)) return;
  memcpy(m_szScratch + cch, kRotationCall, sizeof(kRotationCall));
  m_pServer->emit(m_szScratch);
}

void PSProcPageState::frameNup() {
  BYTE bOn = 0;
  // The setting disables the feature, so on means that text is written. The PostScript changes
  // framenup only where that name is already defined.
  if (!readBool(kDmDisableFrameNup, &bOn) || !bOn) return;
  m_pServer->emitNonPpdFeature(kFrameNupName, kOptionFalse, kFrameNupBody);
}

// Micrometres as millimetres with three decimals.
static BOOL millimetreText(DWORD dwMicrometres, LPSTR pszText) {
  MultiUnitValue value;
  return value.set(dwMicrometres, MULTIUNIT_MICROMETRE) && value.format(pszText, MM_DECIMALS, MULTIUNIT_MILLIMETRE);
}

void PSProcPageState::bindingShift() {
  CHAR szLocation[PSPROC_TEXT_BYTES];
  if (!readText(kDmBindMarginLocation, szLocation) || strcmp(szLocation, kBindNone) == 0) return;
  // Both edges remain 0 for a location that the table does not list.
  int iFront = 0;
  int iBack = 0;
  for (const BindEdges& edges : kBindEdges) {
    if (strcmp(edges.pszLocation, szLocation) != 0) continue;
    iFront = edges.iFront;
    iBack = edges.iBack;
  }
  DWORD dwFront = 0;
  DWORD dwBack = 0;
  if (!readDword(kDmBindMarginFrontWidth, &dwFront) || !readDword(kDmBindMarginBackWidth, &dwBack)) return;
  CHAR szFront[MULTIUNIT_TEXT_BYTES];
  CHAR szBack[MULTIUNIT_TEXT_BYTES];
  if (!millimetreText(dwFront, szFront) || !millimetreText(dwBack, szBack)) return;
  CHAR szParameters[PARAMETER_BYTES];
  // Edge and width alternate, front side first: a left binding gives 3, the front width, 4, the
  // back width.
  if (_snprintf(szParameters, sizeof(szParameters), kImageShiftFormat, iFront, szFront, iBack, szBack) < 0) return;
  m_pServer->emitCustomProc(kImageShiftName, kImageShiftProc, szParameters);
}

void PSProcPageState::saddleShift() {
  BYTE bOn = 0;
  DWORD dwWidth = 0;
  if (!readBool(kDmSaddleMargin, &bOn) || !bOn || !readDword(kDmSaddleMarginWidth, &dwWidth)) return;
  CHAR szWidth[MULTIUNIT_TEXT_BYTES];
  if (!millimetreText(dwWidth, szWidth)) return;
  // Here the width is the only parameter; no edge is passed, unlike in bindingShift.
  m_pServer->emitCustomProc(kSaddleShiftName, kSaddleShiftProc, szWidth);
}

void PSProcPageState::paperOrientation() {
  // With one page per sheet the page's own orientation decides. Otherwise the flag from the first
  // page does: two portrait pages per sheet give 1, four give 0.
  BOOL bTurned = m_dwPagesPerSheet == 1 ? currentHead()->dmOrientation != DMORIENT_PORTRAIT
                                        : m_bRotatedSheet != 0;
  CHAR szValue[PARAMETER_BYTES];
  if (_snprintf(szValue, sizeof(szValue), kDecimalFormat, bTurned ? 1 : 0) < 0) return;
  m_pServer->emitCustomProc(kPaperOrientationName, kPaperOrientationProc, szValue);
}

// An unreadable density leaves its feature out.
void PSProcPageState::colorBalance() {
  BYTE bOn = 0;
  if (!readBool(kDmColorBalanceAdjustment, &bOn) || !bOn) return;
  // Up to twelve features, one for each pair of colour and level. A pair that cannot be read or is
  // out of range is skipped without stopping the others.
  for (LPCSTR pszColor : kColors) {
    for (LPCSTR pszLevel : kLevels) {
      CHAR szKeyword[KEYWORD_BYTES];
      LONG lDensity = 0;
      if (_snprintf(szKeyword, sizeof(szKeyword), kDmColorDensityFormat, pszColor, pszLevel) < 0) continue;
      if (!readLong(szKeyword, &lDensity) || !checkDmValueInRange(szKeyword, lDensity)) continue;
      CHAR szParameters[PARAMETER_BYTES];
      // Cyan, High and a density of 3 become "/Cyan/High 3", which emitCustomProc places before
      // the call to setcolorbalance.
      if (_snprintf(szParameters, sizeof(szParameters), kColorDensityFormat, pszColor, pszLevel, (int)lDensity) < 0) {
        continue;
      }
      m_pServer->emitCustomProc(kColorDensityName, kColorDensityProc, szParameters);
    }
  }
}

void PSProcPageState::graphicsMode() {
  CHAR szMode[PSPROC_TEXT_BYTES];
  if (!readText(kDmGraphicsMode, szMode) || strcmp(szMode, kGraphicsGeneral) != 0) return;
  CHAR szCorrection[PSPROC_TEXT_BYTES];
  CHAR szImageType[PSPROC_TEXT_BYTES];
  // Only the success of this query counts; the value is not used. A driver that does not answer
  // for this option gets no image type either.
  if (!m_pServer->getOption(kFeatureRgbCorrection, szCorrection, sizeof(szCorrection))) return;
  if (!m_pServer->getOption(kFeatureRgbImageType, szImageType, sizeof(szImageType))) return;
  m_pServer->emitPpdFeature(kFeatureRgbImageType, szImageType);
}

// Works in the user-mode build only; in the kernel build the table entry stays but does nothing.
// The text has its own featurebegin wrapper and so goes through emit directly.
void PSProcPageState::lineCorrection() {
#ifndef KALP_RENDER_KERNEL
  CHAR szValue[PSPROC_TEXT_BYTES];
  if (!readText(kDmLineCorrection, szValue) || strcmp(szValue, kOptionTrue) != 0) return;
  m_pServer->emit(kLineCorrectionText);
#endif
}

// Micrometres as points x 100000, truncated.
static DWORD scaledPoints(LONG lMicrometres) {
  // One inch is 25400 micrometres, or 72 points, which is 7200000 when scaled. 210000 micrometres
  // give 59527559, meaning 595.27559 points. The product needs 64 bits: here it is already
  // 1512000000000.
  return (DWORD)((ULONGLONG)(DWORD)lMicrometres * 7200000ull / 25400ull);
}

// Writes the two coordinates that the rotation procedure takes as its origin, X first. It returns
// FALSE, and rotatePage then writes nothing, if either option or the imageable area is not
// available.
BOOL PSProcPageState::rotationOrigin(LPSTR pszOut, DWORD cbOut) {
  CHAR szMirroring[OPTION_TEXT_BYTES];
  CHAR szOrientation[OPTION_TEXT_BYTES];
  RECTL rcArea;
  if (!m_pServer->getOption(kFeatureMirroring, szMirroring, sizeof(szMirroring))) return FALSE;
  if (!m_pServer->getOption(kFeatureOrientation, szOrientation, sizeof(szOrientation))) return FALSE;
  if (!m_pServer->imageableArea(&rcArea)) return FALSE;
  BOOL bMirrored = strcmp(szMirroring, kOptionTrue) == 0;
  BOOL bPortrait = strcmp(szOrientation, kOptionPortrait) == 0;
  BOOL bLandscape = strcmp(szOrientation, kOptionLandscape) == 0;
  // For the two plain orientations X is the right edge, or the left edge when mirrored. Any other
  // orientation value swaps this: left when not mirrored, right when mirrored.
  LONG lX = (bMirrored == (bPortrait || bLandscape)) ? rcArea.left : rcArea.right;
  LONG lY = bLandscape ? rcArea.bottom : rcArea.top;
  DWORD dwX = scaledPoints(lX);
  DWORD dwY = scaledPoints(lY);
  // Whole points and the remainder are printed separately to avoid floating point: 59527559
  // becomes "595.27559". The zero padding is needed, since a remainder of 5 has to read ".00005".
  return _snprintf(pszOut, cbOut, kPointsFormat, dwX / POINTS_SCALE, dwX % POINTS_SCALE, dwY / POINTS_SCALE,
                   dwY % POINTS_SCALE) >= 0;
}
