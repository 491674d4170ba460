// The control-state and hidden-option rules and the item refresh.
#include "ui/controlstates.h"

#include "common/debuglog.h"
#include "common/stringlist.h"
#include "ui/constraintrules.h"
#include "ui/corerulesource.h"
#include "ui/featurerules.h"
#include "ui/featurestate.h"
#include "ui/keywordrowindex.h"
#include "ui/ruleconditions.h"
#include "ui/ruleoptionsets.h"

// Source tag for this unit's log messages; DBGLOG is handed only a level and text here.
static const CHAR kDbgSource[] = "features";

static const CHAR kMsgEnumOptions[] = "EnumOptions Failed.";
static const CHAR kMsgConstrained[] = "EnumConstrainedOptionsAll Failed.";
static const CHAR kMsgHidden[] = "EnumHideOptionsAll Failed.";
static const CHAR kBooklet[] = "Booklet";
static const CHAR kOneUp[] = "1";
static const CHAR kNone[] = "None";
static const CHAR kFalse[] = "False";
static const CHAR kKwDuplexOption[] = "QVDuplexOption";
static const CHAR kKwBalanceTarget[] = "$ColorBalanceTarget";
static const CHAR kKwBalanceAdjust[] = "$ColorBalanceAdjustment";
static const CHAR kKwRgbCorrection[] = "QVRGBCorrection";
static const CHAR kKwCmykCorrection[] = "QVCMYKCorrectionSTD";
static const CHAR kKwSaddleMargin[] = "$SaddleMargin";
static const CHAR kKwColor[] = "#Color";
// The explicit \0 plus the literal's own terminator gives the double NUL that ends a list for
// findInMultiSz. Dropping it would let the search run past the array.
static const CHAR kSetBlack[] = "Black\0";
static const CHAR kSetMono[] = "Mono\0";
static const CHAR kSetGeneral[] = "General\0";
static const CHAR kSetExpert[] = "Expert\0";
static const CHAR kSetNormal[] = "Normal\0";
static const CHAR kSetOneUp[] = "1\0";
// Two entries, "Secure" and "Delay", so one lookup covers both job types.
static const CHAR kSetSecureDelay[] = "Secure\0Delay\0";
static const CHAR kSetCustomSize[] = "CustomPageSize\0";
// The colour targets left out while printing black only.
static const CHAR* const kColourTargets[] = {"Cyan", "Magenta", "Yellow"};

#define OPTION_BYTES 128
#define CORE_LIST_BYTES 2048
#define CAPABILITY_PAGE_SIZE_BUTTON 0x00200000

// Item flags and option flags of the property-sheet records.
static const DWORD kItemHide = 0x02;
static const DWORD kItemCallback = 0x04;
static const DWORD kItemChanged = 0x08;
static const DWORD kItemDisabled = 0x20;
static const BYTE kOptionHide = 0x01;
static const BYTE kOptionConflict = 0x08;
// Mask for an option that is neither hidden nor constrained: 0xF4 clears bits 0x01, 0x02 and 0x08
// and keeps the other five.
static const BYTE kOptionKeep = 0xF4;

namespace {

// Reads the settings that decide a state.
class StateReader {
 public:
  // Borrows both pointers; a reader is built on the stack for one query and keeps no settings of
  // its own, so each rule sees the current values.
  StateReader(FeatureState* pState, MixSizeMap* pMixSize) : m_pState(pState), m_pMixSize(pMixSize) {}

  BOOL hasItem(LPCSTR pszKeyword) {
    DWORD dwIndex = 0;
    return m_pState->findItemIndex(pszKeyword, &dwIndex);
  }
  // The keyword's item exists and its current option is one of the list.
  BOOL is(LPCSTR pszKeyword, LPCSTR pmszOptions) {
    // A missing item, an unreadable option and an option outside the list all answer FALSE.
    CHAR szOption[OPTION_BYTES];
    return hasItem(pszKeyword) && currentOption(m_pState, pszKeyword, szOption, sizeof(szOption)) &&
           findInMultiSz(pmszOptions, szOption, NULL) != NULL;
  }
  // The keyword's item exists and its current option is none of the list.
  BOOL isNot(LPCSTR pszKeyword, LPCSTR pmszOptions) {
    // Not the negation of is(): a missing item answers FALSE to both, so an absent feature cannot
    // trigger a rule. An item whose option cannot be read counts as being outside the list and
    // answers TRUE here.
    CHAR szOption[OPTION_BYTES];
    if (!hasItem(pszKeyword)) return FALSE;
    if (!currentOption(m_pState, pszKeyword, szOption, sizeof(szOption))) return TRUE;
    return findInMultiSz(pmszOptions, szOption, NULL) == NULL;
  }
  // A flag that cannot be read counts as off.
  BOOL flagOn(LPCSTR pszKeyword) {
    BOOL fOn = FALSE;
    return m_pState->getPrivateFlag(pszKeyword, &fOn) && fOn;
  }
  FeatureState* state() { return m_pState; }
  MixSizeMap* mixSize() { return m_pMixSize; }

 private:
  FeatureState* m_pState;
  MixSizeMap* m_pMixSize;
};

// A rule returns one of the CONTROL_ values and decides alone; results of several rows are never
// merged.
typedef DWORD (*StateRule)(StateReader& reader);

DWORD disabledWhen(BOOL fCondition) { return fCondition ? CONTROL_DISABLED : CONTROL_ENABLED; }

// Colour settings are locked while printing black, or while the ICM method is anything but "None".
// Without an ICM method item the second test is FALSE and only the colour mode counts.
BOOL colourLocked(StateReader& r) { return r.is(kKwColorMode, kSetBlack) || r.isNot(kKwIcmMethod, kSetNone); }

// Disabled only if the item exists, its finishing can be read and it is "None"; a failed read
// leaves the control enabled.
DWORD punchHoles(StateReader& r) {
  CHAR szOption[OPTION_BYTES];
  return disabledWhen(r.hasItem(kKwUiPunch) &&
                      r.mixSize()->readUiFinishing(kKwUiPunch, szOption, sizeof(szOption)) &&
                      sameText(szOption, kNone));
}
// One of the two flags is enough to keep the button usable.
DWORD mixSizeButton(StateReader& r) { return disabledWhen(!r.flagOn(kKwMixStapleFlag) && !r.flagOn(kKwMixPunchFlag)); }
DWORD bannerSheet(StateReader& r) { return disabledWhen(r.is(kKwJobType, kSetSecureDelay)); }
DWORD pageSizeButton(StateReader& r) {
  // Enabled when the custom size is selected, and also when there is no page size item, because
  // isNot answers FALSE then. With another size the capability bit chooses between a greyed button
  // and none at all.
  if (!r.isNot(kKwPageSize, kSetCustomSize)) return CONTROL_ENABLED;
  return r.state()->hasCapability(CAPABILITY_PAGE_SIZE_BUTTON) ? CONTROL_DISABLED : CONTROL_HIDDEN;
}
DWORD jobTypeButton(StateReader& r) { return disabledWhen(r.is(kKwJobType, kSetNormal)); }
DWORD frameNup(StateReader& r) { return disabledWhen(r.is(kKwPagePerSheet, kSetOneUp)); }
DWORD saddleMargin(StateReader& r) { return disabledWhen(r.is(kKwSignature, kSetNone)); }
DWORD saddleWidth(StateReader& r) {
  // Either cause is enough: no signature, or the saddle margin switched off.
  return disabledWhen(r.is(kKwSignature, kSetNone) || r.is(kKwSaddleMargin, kSetFalse));
}
DWORD bindWidth(StateReader& r) { return disabledWhen(r.is(kKwBindMargin, kSetNone)); }
DWORD icmControls(StateReader& r) { return disabledWhen(r.is(kKwColor, kSetMono)); }
DWORD colourControls(StateReader& r) { return disabledWhen(r.isNot(kKwIcmMethod, kSetNone)); }
DWORD blackDimmed(StateReader& r) { return disabledWhen(r.is(kKwColorMode, kSetBlack)); }
// The mode is tested before the colour lock, so in General mode the control is hidden even if the
// lock would only have disabled it. generalOnly mirrors this for Expert mode; a mode that is
// neither leaves both groups visible.
DWORD expertOnly(StateReader& r) {
  return r.is(kKwGraphicsMode, kSetGeneral) ? CONTROL_HIDDEN : disabledWhen(colourLocked(r));
}
DWORD generalOnly(StateReader& r) {
  return r.is(kKwGraphicsMode, kSetExpert) ? CONTROL_HIDDEN : disabledWhen(colourLocked(r));
}
DWORD colourAdjust(StateReader& r) { return disabledWhen(colourLocked(r)); }
DWORD balanceControls(StateReader& r) { return disabledWhen(r.is(kKwBalanceAdjust, kSetFalse)); }
DWORD cmykTarget(StateReader& r) { return disabledWhen(r.is(kKwCmykCorrection, kSetNone)); }

// With fPrefix set, pszKeyword is only the start of the keywords the row covers.
struct StateRow {
  LPCSTR pszKeyword;
  BOOL fPrefix;
  StateRule pfnRule;
};

// Order matters where a prefix row and an exact row cover the same keyword: the earlier one wins.
// Keywords without a row are always enabled.
const StateRow kStateRules[] = {
    {"QVNumPunchHoles", FALSE, punchHoles},
    {"!MixSizeButton", FALSE, mixSizeButton},
    {"$BannerSheet", FALSE, bannerSheet},
    {"!PageSizeButton", FALSE, pageSizeButton},
    {"!JobTypeButton", FALSE, jobTypeButton},
    {"$DisableFrameNup", FALSE, frameNup},
    {kKwSaddleMargin, FALSE, saddleMargin},
    {"$SaddleMarginWidth", FALSE, saddleWidth},
    {"$BindMarginFrontWidth", FALSE, bindWidth},
    {"$BindMarginBackWidth", FALSE, bindWidth},
    {"#ICMIntent", FALSE, icmControls},
    {kKwIcmMethod, FALSE, icmControls},
    {kKwColorMode, FALSE, colourControls},
    {"!ColorModeBitmap", FALSE, colourControls},
    {"QVOutputMode", FALSE, colourControls},
    {"!OutputModeBitmap", FALSE, colourControls},
    {"QVBrightness", FALSE, colourControls},
    {"!ColorBalance", FALSE, colourControls},
    {"QVEngineScreen", FALSE, colourControls},
    {"QVColorTemperature", FALSE, blackDimmed},
    {"QVRGBGammaCorrection", FALSE, blackDimmed},
    {"QVRGBInputProfile", FALSE, blackDimmed},
    {kKwRgbCorrection, FALSE, expertOnly},
    {kKwCmykCorrection, FALSE, expertOnly},
    {"QVRGBImageType", FALSE, generalOnly},
    {"!ImageBalance", FALSE, colourAdjust},
    {kKwGraphicsMode, FALSE, colourAdjust},
    {kKwBalanceTarget, FALSE, balanceControls},
    {"$ColorDensity_", TRUE, balanceControls},
    {"QVCMYKCorrectionTarget", FALSE, cmykTarget},
};

BOOL rowMatches(const StateRow& row, LPCSTR pszKeyword) {
  if (!row.fPrefix) return sameText(row.pszKeyword, pszKeyword);
  // The walk stops at the first difference or at the end of either text. At least one character
  // must follow the prefix: "$ColorDensity_X" matches "$ColorDensity_", but the bare prefix does
  // not.
  LPCSTR pszPrefix = row.pszKeyword;
  while (*pszPrefix != '\0' && *pszPrefix == *pszKeyword) ++pszPrefix, ++pszKeyword;
  return *pszPrefix == '\0' && *pszKeyword != '\0';
}

#define STATE_RULE_COUNT (sizeof(kStateRules) / sizeof(kStateRules[0]))

// Prefix rows stay out of the index: they are tried in order before the exact row.
LPCSTR exactKeyword(DWORD dwRow) { return kStateRules[dwRow].fPrefix ? NULL : kStateRules[dwRow].pszKeyword; }

// The exact rows by keyword and the prefix rows in table order, built once.
struct StateIndex {
  // exactKeyword answers NULL for prefix rows, so those are collected separately here, in
  // ascending row order, which decidingRow relies on to stop early.
  StateIndex() : exact(STATE_RULE_COUNT, exactKeyword), cPrefixRows(0) {
    for (DWORD i = 0; i < STATE_RULE_COUNT; ++i) {
      if (kStateRules[i].fPrefix) adwPrefixRows[cPrefixRows++] = i;
    }
  }
  KeywordRowIndex exact;
  // Sized for the whole table, so it cannot overflow even if every row became a prefix row.
  DWORD adwPrefixRows[STATE_RULE_COUNT];
  DWORD cPrefixRows;
};

const StateIndex& stateIndex() {
  // Built on the first call and shared afterwards; this is sound because the rule table is
  // constant.
  static const StateIndex index;
  return index;
}

// The first row that matches the keyword, or KEYWORD_NO_ROW.
DWORD decidingRow(LPCSTR pszKeyword) {
  const StateIndex& index = stateIndex();
  const DWORD dwExact = index.exact.first(pszKeyword);
  // Only prefix rows ahead of the exact row can win. "#ICMIntent" has exact row 10, so prefix row
  // 28 is not tried; "$ColorDensity_X" has no exact row, so row 28 is tried and taken. This needs
  // KEYWORD_NO_ROW to be greater than every row number.
  for (DWORD i = 0; i < index.cPrefixRows && index.adwPrefixRows[i] < dwExact; ++i) {
    if (rowMatches(kStateRules[index.adwPrefixRows[i]], pszKeyword)) return index.adwPrefixRows[i];
  }
  return dwExact;
}

}  // namespace

// The three objects are borrowed and must outlive this one.
ControlStates::ControlStates(FeatureState* pState, CoreRuleSource* pCore, FeatureRules* pRules)
    : m_pState(pState), m_pCore(pCore), m_pRules(pRules), m_fFixingBooklet(FALSE) {}

DWORD ControlStates::getControlState(LPCSTR pszKeyword) {
  // A NULL keyword and a keyword without a rule are both enabled, so new settings need a row only
  // if something can restrict them.
  if (pszKeyword == NULL) return CONTROL_ENABLED;
  const DWORD dwRow = decidingRow(pszKeyword);
  if (dwRow == KEYWORD_NO_ROW) return CONTROL_ENABLED;
  StateReader reader(m_pState, m_pRules->mixSize());
  return kStateRules[dwRow].pfnRule(reader);
}

// Booklet needs no signature feature, the core's own "Booklet" and a duplex unit.
BOOL ControlStates::isBookletOffered() {
  DWORD dwIndex = 0;
  if (m_pState->findItemIndex(kKwSignature, &dwIndex)) return FALSE;
  CHAR szDuplex[OPTION_BYTES];
  // An unreadable duplex option counts as a unit being present; only an explicit "False" withdraws
  // Booklet.
  return !m_pState->readCoreOption(kKwDuplexOption, szDuplex, sizeof(szDuplex)) ||
         !sameText(szDuplex, kFalse);
}

HRESULT ControlStates::hidePagePerSheet(StringList* pList) {
  CHAR szOptions[CORE_LIST_BYTES] = {};
  DWORD cbNeeded = 0;
  HRESULT hr = m_pCore->enumOptions(kKwPagePerSheet, szOptions, sizeof(szOptions), &cbNeeded);
  // Forces a double NUL at the end, so that the search below stops even if the reply filled the
  // whole buffer.
  szOptions[sizeof(szOptions) - 2] = szOptions[sizeof(szOptions) - 1] = '\0';
  // An empty list is treated like a failed call. The error travels up to refreshOptionFlags, which
  // then leaves the item's option marks as they are.
  if (FAILED(hr) || szOptions[0] == '\0') {
    DBGLOG(DBG_ERROR, kMsgEnumOptions);
    return E_FAIL;
  }
  if (findInMultiSz(szOptions, kBooklet, NULL) != NULL && isBookletOffered()) return S_OK;
  CHAR szCurrent[OPTION_BYTES];
  // A selected Booklet must be replaced before it is hidden, or the current option would be one
  // the user cannot see. The flag is set around the call so that, if applying the change leads
  // back here, no second change is started.
  if (!m_fFixingBooklet && currentOption(m_pState, kKwPagePerSheet, szCurrent, sizeof(szCurrent)) &&
      sameText(szCurrent, kBooklet)) {
    m_fFixingBooklet = TRUE;
    m_pRules->setOptionAndApply(kKwPagePerSheet, kOneUp);
    m_fFixingBooklet = FALSE;
  }
  // Booklet is reported hidden whether or not the current option had to be changed, and also when
  // the core's list does not contain it.
  pList->add(kBooklet);
  return S_OK;
}

HRESULT ControlStates::enumHideOptionsAll(LPCSTR pszKeyword, StringList* pList) {
  // The two pointers are checked before use, and a keyword the feature state does not list is an
  // error, not an empty answer.
  if (pszKeyword == NULL || pList == NULL || !m_pState->isListed(pszKeyword)) return E_FAIL;
  if (sameText(pszKeyword, kKwPagePerSheet)) return hidePagePerSheet(pList);
  if (sameText(pszKeyword, kKwBalanceTarget)) {
    StateReader reader(m_pState, m_pRules->mixSize());
    if (reader.is(kKwColorMode, kSetBlack)) {
      for (LPCSTR pszTarget : kColourTargets) pList->add(pszTarget);
    }
  } else if (sameText(pszKeyword, kKwRgbCorrection)) {
    // "None" is hidden for this keyword under all settings, unlike the colour targets above, which
    // depend on the colour mode.
    pList->add(kNone);
  }
  return S_OK;
}

BOOL ControlStates::refreshItemState(const FeatureItemView& view) {
  // An item marked fixed keeps its state and flags untouched.
  if (view.pdwState == NULL || view.pdwFlags == NULL || (*view.pdwState & ITEMSTATE_FIXED) != 0) return FALSE;
  DWORD dwState = getControlState(view.pszKeyword);
  // The item's old hide and disabled flags are cleared only if it carries the callback flag, while
  // the state bits below are cleared for every item that gets here. Clearing comes before setting
  // so that a disabled item can become hidden without carrying both state bits.
  if ((*view.pdwFlags & kItemCallback) != 0) *view.pdwFlags &= ~(kItemHide | kItemDisabled);
  *view.pdwState &= ~(DWORD)(ITEMSTATE_DISABLED | ITEMSTATE_HIDDEN);
  if (dwState == CONTROL_DISABLED) {
    *view.pdwFlags |= kItemDisabled;
    *view.pdwState |= ITEMSTATE_DISABLED;
  } else if (dwState == CONTROL_HIDDEN) {
    *view.pdwFlags |= kItemHide;
    *view.pdwState |= ITEMSTATE_HIDDEN;
  }
  // TRUE means the state was written, not that it differs from before.
  return TRUE;
}

BOOL ControlStates::refreshOptionFlags(const FeatureItemView& view) {
  if (view.pOptions == NULL || view.pOptions->count() == 0 || view.pbOptionFlags == NULL) return FALSE;
  CHAR szConstrained[CORE_LIST_BYTES];
  DWORD cbNeeded = 0;
  // Both lists are fetched before the first flag is written, so a failure of either leaves all of
  // the item's option marks unchanged.
  if (FAILED(m_pRules->constraints()->enumConstrainedOptionsAll(view.pszKeyword, szConstrained,
                                                                sizeof(szConstrained), &cbNeeded))) {
    DBGLOG(DBG_ERROR, kMsgConstrained);
    return FALSE;
  }
  StringList hidden;
  if (FAILED(enumHideOptionsAll(view.pszKeyword, &hidden))) {
    DBGLOG(DBG_ERROR, kMsgHidden);
    return FALSE;
  }
  for (LONG l = 0; l < view.pOptions->count(); ++l) {
    LPCSTR pszOption = view.pOptions->at(l);
    // The flag bytes sit inside larger records, cbOptionStride bytes apart: with a stride of 12,
    // the flags of option 2 are 24 bytes after those of option 0.
    BYTE* pbFlags = view.pbOptionFlags + (DWORD)l * view.cbOptionStride;
    // Hidden is tested first, so an option that is both hidden and constrained gets the hide mark
    // in this pass.
    if (hidden.contains(pszOption)) {
      *pbFlags |= kOptionHide;
    } else if (findInMultiSz(szConstrained, pszOption, NULL) != NULL) {
      *pbFlags |= kOptionConflict;
    } else {
      *pbFlags &= kOptionKeep;
    }
  }
  return TRUE;
}

void ControlStates::refreshItems() {
  DWORD dwCount = m_pState->getItemCount();
  for (DWORD i = 0; i < dwCount; ++i) {
    // Cleared for each item, so no pointer of the previous item can be mistaken for one of this
    // item.
    FeatureItemView view = {};
    if (!m_pState->getItemView(i, &view) || view.pszKeyword == NULL) continue;
    // Two separate calls whose results are combined afterwards; joining them directly with ||
    // would skip the option marks whenever the state was written.
    BOOL fStateDone = refreshItemState(view);
    BOOL fOptionsDone = refreshOptionFlags(view);
    // The tree re-reads only the items marked changed.
    if ((fStateDone || fOptionsDone) && view.pdwFlags != NULL) *view.pdwFlags |= kItemChanged;
  }
}
