/*
 * Lets the user edit the width and height of a custom page and stores them in the core driver.
 * When the controls are created, the current size and its limits are read from the core into one
 * CustomSizeValues object, and the two edits are given pointers into it. OK validates the
 * controls, sends the size as one keyword and value pair and closes only if the core accepts it.
 * Nothing is sent before that, so Cancel simply closes.
 */
#include "ui/custompagesizedialog.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/multiunitvalue.h"
#include "ui/customsizeedit.h"
#include "ui/customsizevalues.h"
#include "ui/features.h"
#include "ui/unitradiogroup.h"

static const CHAR kDbgSource[] = "custompagesizedialog";

namespace {

const CHAR kCustomSizeKeyword[] = "%CustomPageSize";
const CHAR kPageSizeFeature[] = "PageSize";
const CHAR kCustomSizeOption[] = "CustomPageSize";
const CHAR kCustomSizeAttribute[] = "ParamCustomPageSize";
const CHAR kNoKeyword[] = "$FeatureNone";
const CHAR kValueFormat[] = "%s %s 0 0 ShortEdge";
const CHAR kMsgSetRefused[] = "the core driver refused the custom size (0x%08X).\n";

const DWORD kOptionsBytes = 2048;
const DWORD kSetOptionsFlags = 2;
// Five {order, minimum, maximum} entries: width, height, two offsets, orientation.
const DWORD kParamEntries = 5;
const DWORD kDefaultWidthPoints = 595;
const DWORD kDefaultHeightPoints = 842;
// MultiUnitValue takes points in steps of 1/100000, so 595 points are stored as 59500000.
const DWORD kPointScale = 100000;

// The core driver fills an array of these directly, so the three LONGs must keep their order and
// size.
struct ParamEntry {
  LONG lOrder;
  LONG lMinimum;
  LONG lMaximum;
};

// Digits, "." and at most ten characters; a bad keystroke is undone.
TextRule g_aSizeRules[] = {
    {10403, TR_DECIMAL_NUMBER, NULL, 0, 10},
    {10406, TR_DECIMAL_NUMBER, NULL, 0, 10},
    {0, 0, NULL, 0, 0},
};

// The {0, 0} pair ends the table.
const HelpPair kPageHelp[] = {{10401, 11001}, {10408, 11004}, {0, 0}};

// The leading decimal integer after blanks; FALSE without digits.
BOOL readInteger(LPCSTR* ppsz, LONG* plValue) {
  // Works on a copy; the caller's pointer and value change only on success, so consecutive calls
  // read consecutive numbers.
  LPCSTR psz = *ppsz;
  while (*psz == ' ' || *psz == '\t') ++psz;
  BOOL bNegative = *psz == '-';
  if (*psz == '-' || *psz == '+') ++psz;
  if (*psz < '0' || *psz > '9') return FALSE;
  LONG lValue = 0;
  for (; *psz >= '0' && *psz <= '9'; ++psz) {
    // Stops before the multiplication can overflow: the largest value let through is 214748363,
    // which gives at most 2147483639 with its next digit.
    if (lValue > 0x7FFFFFFF / 10 - 1) return FALSE;
    lValue = lValue * 10 + (*psz - '0');
  }
  *plValue = bNegative ? -lValue : lValue;
  *ppsz = psz;
  return TRUE;
}

BOOL setPoints(MultiUnitValue* pValue, LONG lPoints) {
  // Negative numbers are refused before the cast, which would turn them into huge unsigned sizes.
  return lPoints >= 0 && pValue->set((DWORD)lPoints * kPointScale, MULTIUNIT_POINT);
}

BOOL setMicrometres(MultiUnitValue* pValue, LONG lMicrometres) {
  return lMicrometres >= 0 && pValue->set((DWORD)lMicrometres, MULTIUNIT_MICROMETRE);
}

}  // namespace

CustomPageSizeDialog::CustomPageSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : SubDialog(pOwner, dwHelpContextId), m_pValues(NULL), m_pWidth(NULL), m_pHeight(NULL) {
  setPageHelp(kPageHelp);
}

// The values exist only once createControls has run; deleting NULL before that does nothing.
CustomPageSizeDialog::~CustomPageSizeDialog() { delete m_pValues; }

BOOL CustomPageSizeDialog::readCurrentSize() {
  Features* pFeatures = features();
  if (pFeatures == NULL || pFeatures->core() == NULL) return FALSE;
  // The keyword's size already includes its NUL; the extra zero byte ends the list: 16 + 1 = 17
  // bytes.
  CHAR szRequest[sizeof(kCustomSizeKeyword) + 1] = {};
  memcpy(szRequest, kCustomSizeKeyword, sizeof(kCustomSizeKeyword));
  CHAR szReply[kOptionsBytes] = {};
  DWORD cbNeeded = 0;
  // The core is offered two bytes less than the buffer holds, so the zeroed tail terminates even a
  // completely filled reply.
  HRESULT hr = pFeatures->core()->GetOptions(pFeatures->coreObject(), 0, szRequest, sizeof(szRequest), szReply,
                                             sizeof(szReply) - 2, &cbNeeded);
  // strcmp sees only the reply's first string, which must be the keyword; the value starts right
  // after its NUL.
  if (FAILED(hr) || strcmp(szReply, kCustomSizeKeyword) != 0) return FALSE;
  LPCSTR pszValue = szReply + sizeof(kCustomSizeKeyword);
  LONG lWidth = 0;
  LONG lHeight = 0;
  // Only the first two numbers matter: "595 842 0 0 ShortEdge" gives 595 and 842, and the rest is
  // ignored.
  if (!readInteger(&pszValue, &lWidth) || !readInteger(&pszValue, &lHeight)) return FALSE;
  return setPoints(&m_pValues->width, lWidth) && setPoints(&m_pValues->height, lHeight);
}

BOOL CustomPageSizeDialog::readLimits() {
  Features* pFeatures = features();
  if (pFeatures == NULL || pFeatures->core() == NULL) return FALSE;
  ParamEntry aEntries[kParamEntries] = {};
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  HRESULT hr = pFeatures->core()->GetOptionAttribute(pFeatures->coreObject(), 0, kPageSizeFeature, kCustomSizeOption,
                                                     kCustomSizeAttribute, &dwType, (PBYTE)aEntries,
                                                     sizeof(aEntries), &cbNeeded);
  if (FAILED(hr)) return FALSE;
  // Entry 0 is the width and entry 1 the height, both in micrometres; the order fields and the
  // other three entries are not used.
  return setMicrometres(&m_pValues->widthMinimum, aEntries[0].lMinimum) &&
         setMicrometres(&m_pValues->widthMaximum, aEntries[0].lMaximum) &&
         setMicrometres(&m_pValues->heightMinimum, aEntries[1].lMinimum) &&
         setMicrometres(&m_pValues->heightMaximum, aEntries[1].lMaximum);
}

void CustomPageSizeDialog::loadValues() {
  // A failed read may already have set one of the two, so both go back to zero together. The
  // limits below are handled the same way.
  if (!readCurrentSize()) {
    m_pValues->width.set(0, MULTIUNIT_POINT);
    m_pValues->height.set(0, MULTIUNIT_POINT);
  }
  if (!readLimits()) {
    m_pValues->widthMinimum.set(0, MULTIUNIT_MICROMETRE);
    m_pValues->widthMaximum.set(0, MULTIUNIT_MICROMETRE);
    m_pValues->heightMinimum.set(0, MULTIUNIT_MICROMETRE);
    m_pValues->heightMaximum.set(0, MULTIUNIT_MICROMETRE);
  }
}

BOOL CustomPageSizeDialog::addEdges() {
  const ControlDesc widthDesc = {kNoKeyword, 10403, 10402, 0};
  const ControlDesc heightDesc = {kNoKeyword, 10406, 10405, 0};
  // The edge holds pointers into m_pValues, not copies, so the values must have been created
  // first.
  const CustomSizeEdge widthEdge = {&m_pValues->width, &m_pValues->widthMinimum, &m_pValues->widthMaximum, 22300,
                                    10404, 23039};
  const CustomSizeEdge heightEdge = {&m_pValues->height, &m_pValues->heightMinimum, &m_pValues->heightMaximum,
                                     22301, 10407, 23040};
  const EditRule widthRule = {&g_aSizeRules[0], TRUE};
  const EditRule heightRule = {&g_aSizeRules[1], TRUE};
  CustomSizeEdit* pWidth = new CustomSizeEdit(widthDesc, window(), 11002, widthRule, widthEdge);
  // The member is set only for an edit that was added, so other methods can take a non-NULL member
  // as a working control. The height is tried even if the width failed.
  if (pWidth != NULL && addControl(pWidth)) m_pWidth = pWidth;
  CustomSizeEdit* pHeight = new CustomSizeEdit(heightDesc, window(), 11003, heightRule, heightEdge);
  if (pHeight != NULL && addControl(pHeight)) m_pHeight = pHeight;
  return m_pWidth != NULL && m_pHeight != NULL;
}

BOOL CustomPageSizeDialog::createControls() {
  // An existing object is reused and loaded again, so a second call does not leak it.
  if (m_pValues == NULL) m_pValues = new CustomSizeValues();
  if (m_pValues == NULL) return FALSE;
  // Must come before addEdges, so that the edits start with the loaded size and limits.
  loadValues();
  BOOL bMade = addEdges();
  UnitRadioGroup* pUnits = new UnitRadioGroup(window());
  if (pUnits == NULL || !addControl(pUnits)) bMade = FALSE;
  return bMade;
}

INT_PTR CustomPageSizeDialog::onDefaults(DialogMessage*) {
  // Defaults are shown in millimetres; 595 by 842 points is A4, about 210 by 297 mm. Only the
  // controls change here, and the core driver learns of it on OK.
  CheckRadioButton(window(), IDC_UNIT_MILLIMETRES, IDC_UNIT_POINTS, IDC_UNIT_MILLIMETRES);
  if (m_pWidth != NULL) m_pWidth->resetTo(kDefaultWidthPoints);
  if (m_pHeight != NULL) m_pHeight->resetTo(kDefaultHeightPoints);
  return 1;
}

BOOL CustomPageSizeDialog::writeSize() {
  Features* pFeatures = features();
  if (pFeatures == NULL || pFeatures->core() == NULL || m_pWidth == NULL || m_pHeight == NULL) return FALSE;
  CHAR szWidth[MULTIUNIT_TEXT_BYTES];
  CHAR szHeight[MULTIUNIT_TEXT_BYTES];
  // Both texts must be made before anything is sent, so the core never gets half a size.
  if (!m_pWidth->formatPoints(szWidth) || !m_pHeight->formatPoints(szHeight)) return FALSE;
  // The keyword, its value and the list's end.
  CHAR szList[sizeof(kCustomSizeKeyword) + sizeof(kValueFormat) + 2 * MULTIUNIT_TEXT_BYTES + 1] = {};
  memcpy(szList, kCustomSizeKeyword, sizeof(kCustomSizeKeyword));
  LPSTR pszValue = szList + sizeof(kCustomSizeKeyword);
  // The bound leaves the last byte of the zeroed buffer untouched for the list's end. _snprintf
  // answers a negative number if the text does not fit, which is refused below.
  const int cchValue = _snprintf(pszValue, sizeof(kValueFormat) + 2 * MULTIUNIT_TEXT_BYTES, kValueFormat, szWidth,
                                 szHeight);
  if (cchValue <= 0) return FALSE;
  // Counts the keyword with its NUL, the value, the value's NUL and the list's end. With "595" and
  // "842" the value has 21 characters, giving 16 + 21 + 2 = 39 bytes.
  const DWORD cbList = (DWORD)(sizeof(kCustomSizeKeyword) + (DWORD)cchValue + 2);
  DWORD dwResult = 0;
  HRESULT hr = pFeatures->core()->SetOptions(pFeatures->coreObject(), kSetOptionsFlags, szList, cbList, &dwResult);
  if (FAILED(hr)) {
    DBGLOG(DBG_WARN, kMsgSetRefused, (unsigned)hr);
    return FALSE;
  }
  return TRUE;
}

INT_PTR CustomPageSizeDialog::onOk(DialogMessage*) {
  // Invalid input stops before the core is called. After either failure EndDialog is not reached,
  // so the dialog stays open with the user's entries.
  if (!validateControls() || !writeSize()) return 0;
  EndDialog(window(), SUBDIALOG_OK);
  return 1;
}

INT_PTR CustomPageSizeDialog::onCancel(DialogMessage*) {
  EndDialog(window(), SUBDIALOG_CANCEL);
  return 1;
}
