/*
 * Shows one length in the unit of the checked radio button, reads it back from the edit and
 * accepts it only within the edge's limits. The accepted length sits in the shared value behind
 * m_edge, while typed text stays in the control, marked by m_bEdited, until changeUnit() or
 * validate() parses it. update() notices a newly checked button and calls changeUnit(), which
 * reads edited text in the old unit before it shows the new one. Refused text is replaced by the
 * last accepted value, so typing never puts an out-of-range length into the shared value.
 */
#include "ui/customsizeedit.h"

#include "common/coremain.h"
#include "ui/dialogmessage.h"
#include "ui/uicntrl.h"

namespace {

struct UnitRow {
  DWORD dwRadioId;
  int iDecimals;
  LPCSTR pszName;
  DWORD dwBase;  // the unit's scale: µm of a millimetre, 1/100000 of an inch or point
};

// Indexed by the MultiUnitValue unit; row 0 is no display unit.
const UnitRow kUnits[] = {
    {0, 0, "", 1},
    {IDC_UNIT_MILLIMETRES, 1, "mm", 1000},
    {IDC_UNIT_INCHES, 2, "inch", 100000},
    {IDC_UNIT_POINTS, 0, "point", 100000},
};
// Indexed by a unit's iDecimals, so a unit with more than two decimals needs another entry here.
const WORD kStepDivisors[] = {1, 10, 100};

const int kFirstUnit = MULTIUNIT_MILLIMETRE;
const int kLastUnit = MULTIUNIT_POINT;
const DWORD kPointScale = 100000;

// Label texts: the string and three short numbers or names.
const int kLabelChars = 256;

// One displayed step in the unit's scale: 1000 / 10 = 100 for millimetres, 100000 / 100 = 1000 for
// inches, 100000 / 1 = 100000 for points.
DWORD stepOf(int aUnit) { return kUnits[aUnit].dwBase / kStepDivisors[kUnits[aUnit].iDecimals]; }

// Counts displayed steps, so limits and typed text compare at the precision the user sees. A limit
// that rounds to 25.4 mm counts 254 steps, and a typed 25.4 equals it even if the stored limit has
// more digits.
DWORD stepsOf(const MultiUnitValue& value, int aUnit) {
  return value.getRounded(kUnits[aUnit].iDecimals, aUnit) / stepOf(aUnit);
}

void formatIn(const MultiUnitValue& value, int aUnit, LPSTR pszBuf) {
  value.format(pszBuf, kUnits[aUnit].iDecimals, aUnit);
}

void widen(LPCSTR pszText, LPWSTR pszOut, int cchOut) {
  int i = 0;
  for (; i + 1 < cchOut && pszText[i] != '\0'; ++i) pszOut[i] = (WCHAR)(BYTE)pszText[i];
  pszOut[i] = 0;
}

}  // namespace

CustomSizeEdit::CustomSizeEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule,
                               const CustomSizeEdge& edge)
    : UIEdit(desc, hDlg, dwHelpId, rule), m_edge(edge), m_aUnit(kFirstUnit), m_bEdited(0) {}

CustomSizeEdit::~CustomSizeEdit() {}

BOOL CustomSizeEdit::isInRange(const MultiUnitValue& value, const MultiUnitValue& minimum,
                               const MultiUnitValue& maximum, int aUnit) {
  // Keeps an unknown unit from indexing outside kUnits, and row 0 from being used as a unit.
  if (aUnit < kFirstUnit || aUnit > kLastUnit) return FALSE;
  const DWORD dwValue = stepsOf(value, aUnit);
  return stepsOf(minimum, aUnit) <= dwValue && dwValue <= stepsOf(maximum, aUnit);
}

int CustomSizeEdit::checkedUnit() const {
  for (int aUnit = kFirstUnit; aUnit <= kLastUnit; ++aUnit) {
    if (IsDlgButtonChecked(m_hDlg, (int)kUnits[aUnit].dwRadioId) == BST_CHECKED) return aUnit;
  }
  return m_aUnit;
}

void CustomSizeEdit::showValue(int aUnit) {
  CHAR szText[MULTIUNIT_TEXT_BYTES];
  WCHAR szWide[MULTIUNIT_TEXT_BYTES];
  formatIn(*m_edge.pValue, aUnit, szText);
  widen(szText, szWide, MULTIUNIT_TEXT_BYTES);
  if (m_hwndControl != NULL) setTextQuietly(szWide);
}

void CustomSizeEdit::showRangeLabel(int aUnit) {
  CHAR szMinimum[MULTIUNIT_TEXT_BYTES];
  CHAR szMaximum[MULTIUNIT_TEXT_BYTES];
  WCHAR szFormat[kLabelChars];
  WCHAR szLabel[kLabelChars + 3 * MULTIUNIT_TEXT_BYTES];
  WCHAR szUnit[MULTIUNIT_TEXT_BYTES];
  formatIn(*m_edge.pMinimum, aUnit, szMinimum);
  formatIn(*m_edge.pMaximum, aUnit, szMaximum);
  widen(kUnits[aUnit].pszName, szUnit, MULTIUNIT_TEXT_BYTES);
  SetDlgItemTextW(m_hDlg, (int)m_edge.dwUnitTextId, szUnit);
  if (m_hwndLabel == NULL || LoadStringW(getModelLibrary(), m_edge.uLabelString, szFormat, kLabelChars) == 0) return;
  // The two limits and the unit name are narrow strings, so the string resource must use a
  // narrow-string conversion for them. wsprintfW takes no buffer size; szLabel has room for the
  // longest format plus three full texts.
  wsprintfW(szLabel, szFormat, szMinimum, szMaximum, kUnits[aUnit].pszName);
  SetWindowTextW(m_hwndLabel, szLabel);
}

void CustomSizeEdit::showRangeMessage(int aUnit) const {
  CHAR szMinimum[MULTIUNIT_TEXT_BYTES];
  CHAR szMaximum[MULTIUNIT_TEXT_BYTES];
  WCHAR szFormat[DLG_TEXT_CHARS];
  WCHAR szText[DLG_TEXT_CHARS + 2 * MULTIUNIT_TEXT_BYTES];
  formatIn(*m_edge.pMinimum, aUnit, szMinimum);
  formatIn(*m_edge.pMaximum, aUnit, szMaximum);
  if (LoadStringW(getModelLibrary(), m_edge.uRangeMessage, szFormat, DLG_TEXT_CHARS) == 0) return;
  wsprintfW(szText, szFormat, szMinimum, szMaximum);
  showMessage(m_hDlg, szText, MB_ICONEXCLAMATION);
}

void CustomSizeEdit::readText(LPWSTR pszText) const {
  pszText[0] = 0;
  if (m_hwndControl == NULL) return;
  // The length first; only the edge's first characters are read.
  int cch = GetWindowTextLengthW(m_hwndControl);
  if (cch <= 0) return;
  if (cch > CUSTOM_SIZE_TEXT_CHARS) cch = CUSTOM_SIZE_TEXT_CHARS;
  GetWindowTextW(m_hwndControl, pszText, cch + 1);
}

BOOL CustomSizeEdit::parseText(int aUnit, MultiUnitValue* pValue) const {
  WCHAR szText[CUSTOM_SIZE_TEXT_CHARS + 1];
  readText(szText);
  return pValue->parse(szText, aUnit);
}

BOOL CustomSizeEdit::textMatchesValue() const {
  CHAR szShown[MULTIUNIT_TEXT_BYTES];
  WCHAR szText[CUSTOM_SIZE_TEXT_CHARS + 1];
  readText(szText);
  formatIn(*m_edge.pValue, m_aUnit, szShown);
  int i = 0;
  for (; szText[i] != 0 && szShown[i] != '\0'; ++i) {
    if (szText[i] != (WCHAR)(BYTE)szShown[i]) return FALSE;
  }
  return szText[i] == 0 && szShown[i] == '\0';
}

BOOL CustomSizeEdit::initialize() {
  m_aUnit = kFirstUnit;
  m_bEdited = 0;
  showValue(kFirstUnit);
  showRangeLabel(kFirstUnit);
  return UIEdit::initialize();
}

void CustomSizeEdit::changeUnit(int aUnit) {
  if (m_bEdited) {
    MultiUnitValue typed(TRUE);
    // The text was typed under the old unit, so it is parsed and checked with m_aUnit, not with
    // the new aUnit.
    if (parseText(m_aUnit, &typed) && isInRange(typed, *m_edge.pMinimum, *m_edge.pMaximum, m_aUnit)) {
      *m_edge.pValue = typed;
      m_aUnit = aUnit;
    } else {
      // The old button must be checked again, or the next update() would see a different unit and
      // make the refused change after all.
      CheckRadioButton(m_hDlg, IDC_UNIT_MILLIMETRES, IDC_UNIT_POINTS, (int)kUnits[m_aUnit].dwRadioId);
      showRangeMessage(m_aUnit);
      // The other edge may have followed the refused unit already: it goes back.
      PostMessageW(m_hDlg, UIM_REFRESH, 0, 0);
    }
    m_bEdited = 0;
  } else {
    // Unedited text is not parsed, so looking at another unit costs no precision. 210.0 mm shows
    // as 8.27 inch; reading that back would give 210.1 mm.
    m_aUnit = aUnit;
  }
  showValue(m_aUnit);
  showRangeLabel(m_aUnit);
}

BOOL CustomSizeEdit::update() {
  const int aUnit = checkedUnit();
  if (aUnit != m_aUnit) changeUnit(aUnit);
  showControl();
  UIControl::showLabel();
  return TRUE;
}

BOOL CustomSizeEdit::validate() {
  MultiUnitValue typed(TRUE);
  if (parseText(m_aUnit, &typed) && isInRange(typed, *m_edge.pMinimum, *m_edge.pMaximum, m_aUnit)) {
    *m_edge.pValue = typed;
    return TRUE;
  }
  showRangeMessage(m_aUnit);
  showValue(m_aUnit);
  showRangeLabel(m_aUnit);
  m_bEdited = 0;
  return FALSE;
}

BOOL CustomSizeEdit::onEditUpdate(DialogMessage* pMsg) {
  // Typing changes only the dialog's own values: no change notice.
  m_bProgrammatic = 1;
  const BOOL bResult = UIEdit::onEditUpdate(pMsg);
  m_bProgrammatic = 0;
  // Text that equals the shown value is not an edit, so filling the control from showValue() does
  // not count as typing. The flag is only set here; typing the old text again does not clear it.
  if (!textMatchesValue()) m_bEdited = 1;
  return bResult;
}

void CustomSizeEdit::resetTo(DWORD dwPoints) {
  m_aUnit = kFirstUnit;
  m_bEdited = 0;
  showRangeLabel(kFirstUnit);
  // The product must fit a DWORD, which holds for up to 42949 points.
  m_edge.pValue->set(dwPoints * kPointScale, MULTIUNIT_POINT);
  showValue(kFirstUnit);
}

BOOL CustomSizeEdit::formatPoints(LPSTR pszBuf) const {
  return m_edge.pValue->format(pszBuf, 0, MULTIUNIT_POINT);
}
