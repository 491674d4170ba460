// The mixed-size staple and punch tables and the user-interface keywords'
// reads and writes over the device positions.
#include "ui/mixsizemap.h"

#include "common/debuglog.h"
#include "common/stringlist.h"
#include "ui/corerulesource.h"
#include "ui/featurerules.h"
#include "ui/featurestate.h"
#include "ui/featuretable.h"
#include "ui/ruleconditions.h"
#include "ui/ruleoptionsets.h"

static const CHAR kDbgSource[] = "features";

static const CHAR kMsgNoCondition[] = "getMixSizeCondition Failed.";
static const CHAR kOptionNone[] = "None";
static const CHAR kKwOutputOptions[] = "QVOutputOptions";
// The output options that carry a finisher.
static const CHAR kSetFinishers[] =
    "Finisher2Holes\0Finisher3Holes\0Finisher\0OffsetCatchTrayFinisher\0Finisher2and4Holes\0";

#define POSITION_BYTES 32
#define DEFAULT_OPTION_BYTES 64
#define OPTION_BYTES 128
#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

namespace {

// One device position and the mixed option that stands for it, valid for one size class and one
// orientation. Class 0 ends a table.
struct MixRow {
  WORD wClass;
  LPCSTR pszOrientation;
  LPCSTR pszPosition;
  LPCSTR pszOption;
};

// Within one class and orientation each position and each option occurs once, so the table can be
// read in both directions. The double staple changes edge with the class: in Portrait it is at the
// top for class 1 and at the left for class 2.
const MixRow kMixStapleMap[] = {
    {1, "Portrait", "UpperLeftSinglePort", "MixStapleSingle"},
    {1, "Portrait", "TopDoublePort", "MixStapleDouble"},
    {1, "Landscape", "UpperLeftSingleLand", "MixStapleSingle"},
    {1, "Landscape", "LeftDoubleLand", "MixStapleDouble"},
    {2, "Portrait", "UpperLeftSinglePort", "MixStapleSingle"},
    {2, "Portrait", "LeftDoublePort", "MixStapleDouble"},
    {2, "Landscape", "UpperLeftSingleLand", "MixStapleSingle"},
    {2, "Landscape", "TopDoubleLand", "MixStapleDouble"},
    {0, NULL, NULL, NULL},
};

const MixRow kMixPunchMap[] = {
    {1, "Portrait", "TopPort", "MixPunch"},
    {1, "Landscape", "LeftLand", "MixPunch"},
    {2, "Portrait", "LeftPort", "MixPunch"},
    {2, "Landscape", "TopLand", "MixPunch"},
    {0, NULL, NULL, NULL},
};

// NULL tells the callers that the keyword has no mixed options.
const MixRow* mapOf(LPCSTR pszUiKeyword) {
  if (pszUiKeyword == NULL) return NULL;
  if (sameText(pszUiKeyword, kKwUiStaple)) return kMixStapleMap;
  if (sameText(pszUiKeyword, kKwUiPunch)) return kMixPunchMap;
  return NULL;
}

BOOL copyOption(LPCSTR pszSource, LPSTR pszOption, DWORD cbOption) {
  // Tested first because lstrcpynA would cut a long name silently. The terminator needs a byte
  // too, so 31 characters fit a 32-byte buffer and 32 do not.
  if ((DWORD)lstrlenA(pszSource) >= cbOption) return FALSE;
  lstrcpynA(pszOption, pszSource, (int)cbOption);
  return TRUE;
}

}  // namespace

MixSizeMap::MixSizeMap(FeatureState* pState, CoreRuleSource* pCore, FeatureRules* pRules)
    : m_pState(pState), m_pCore(pCore), m_pRules(pRules) {}

// Only the orientation is required. A page size that can't be read counts as the other class and
// the call still succeeds; on failure *pwClass is not written.
BOOL MixSizeMap::getMixSizeCondition(WORD* pwClass, LPSTR pszOrientation, DWORD cbOrientation) {
  if (pwClass == NULL || pszOrientation == NULL) return FALSE;
  if (!currentOption(m_pState, kKwOrientation, pszOrientation, cbOrientation)) return FALSE;
  CHAR szSize[OPTION_BYTES];
  BOOL fLarge = currentOption(m_pState, kKwPageSize, szSize, sizeof(szSize)) &&
                findInMultiSz(kSetLargeSizes, szSize, NULL) != NULL;
  *pwClass = fLarge ? MIXSIZE_CLASS_LARGE : MIXSIZE_CLASS_OTHER;
  return TRUE;
}

BOOL MixSizeMap::isMixedOption(LPCSTR pszUiKeyword, LPCSTR pszOption) {
  const MixRow* pRows = mapOf(pszUiKeyword);
  if (pRows == NULL || pszOption == NULL) return FALSE;
  for (; pRows->wClass != 0; ++pRows) {
    if (sameText(pRows->pszOption, pszOption)) return TRUE;
  }
  return FALSE;
}

LPCSTR MixSizeMap::mapToPosition(LPCSTR pszUiKeyword, LPCSTR pszOption) {
  // Plain options and keywords without a table leave here before the state is read, which also
  // makes mapOf non-NULL in the loop below.
  if (!isMixedOption(pszUiKeyword, pszOption)) return pszOption;
  WORD wClass = 0;
  CHAR szOrientation[OPTION_BYTES];
  if (!getMixSizeCondition(&wClass, szOrientation, sizeof(szOrientation))) {
    DBGLOG(DBG_ERROR, kMsgNoCondition);
    return pszOption;
  }
  for (const MixRow* pRow = mapOf(pszUiKeyword); pRow->wClass != 0; ++pRow) {
    if (pRow->wClass == wClass && sameText(pRow->pszOrientation, szOrientation) &&
        sameText(pRow->pszOption, pszOption)) {
      // The result is either a constant of the table or the caller's own pointer, so nobody has to
      // free it, and it lasts as long as the caller's string at least.
      return pRow->pszPosition;
    }
  }
  return pszOption;
}

// The reverse of mapToPosition. For class 2 in Portrait, "LeftDoublePort" gives "MixStapleDouble";
// for class 1 it has no row and comes back unchanged, as it does when the condition can't be read.
LPCSTR MixSizeMap::mapToMixed(LPCSTR pszUiKeyword, LPCSTR pszPosition) {
  const MixRow* pRow = mapOf(pszUiKeyword);
  WORD wClass = 0;
  CHAR szOrientation[OPTION_BYTES];
  if (pRow == NULL || pszPosition == NULL || !getMixSizeCondition(&wClass, szOrientation, sizeof(szOrientation))) {
    return pszPosition;
  }
  for (; pRow->wClass != 0; ++pRow) {
    if (pRow->wClass == wClass && sameText(pRow->pszOrientation, szOrientation) &&
        sameText(pRow->pszPosition, pszPosition)) {
      return pRow->pszOption;
    }
  }
  return pszPosition;
}

// An unknown keyword or an unreadable flag counts as off.
BOOL MixSizeMap::isMixedOn(LPCSTR pszUiKeyword) {
  const UiFinishingPair* pPair = findUiPair(pszUiKeyword);
  BOOL fOn = FALSE;
  return pPair != NULL && m_pState->getPrivateFlag(pPair->pszMixedFlag, &fOn) && fOn;
}

BOOL MixSizeMap::readUiFinishing(LPCSTR pszUiKeyword, LPSTR pszOption, DWORD cbOption) {
  const UiFinishingPair* pPair = findUiPair(pszUiKeyword);
  if (pPair == NULL || pszOption == NULL) return FALSE;
  // Defaults come straight from the core source, without the mixed flag or the tables, so a
  // default is given as a device position.
  if (m_pState->isReadingDefaults()) {
    CHAR szDefault[DEFAULT_OPTION_BYTES];
    return m_pCore->getDefaultOptionAttribute(pPair->pszFeature, szDefault, sizeof(szDefault)) &&
           copyOption(szDefault, pszOption, cbOption);
  }
  BOOL fMixed = FALSE;
  // Unlike in isMixedOn, an unreadable flag is a failure here, because without it the position
  // can't be interpreted.
  if (!m_pState->getPrivateFlag(pPair->pszMixedFlag, &fMixed)) return FALSE;
  CHAR szPosition[POSITION_BYTES];
  if (!m_pState->readCoreOption(pPair->pszFeature, szPosition, sizeof(szPosition))) return FALSE;
  // The flag decides the reading: "TopPort" chosen as a plain position is returned as such, while
  // the same position set through "MixPunch" is turned back into "MixPunch".
  return copyOption(fMixed ? mapToMixed(pszUiKeyword, szPosition) : szPosition, pszOption, cbOption);
}

// Splits a user-interface option into a private flag and a device position. "MixStapleSingle" in
// Portrait sets the flag and hands "UpperLeftSinglePort" to the rules, and readUiFinishing joins
// the two again.
BOOL MixSizeMap::writeUiFinishing(LPCSTR pszUiKeyword, LPCSTR pszOption) {
  const UiFinishingPair* pPair = findUiPair(pszUiKeyword);
  if (pPair == NULL || pszOption == NULL) return FALSE;
  BOOL fMixed = isMixedOption(pszUiKeyword, pszOption);
  // The flag is written for plain options too, which clears it after a mixed choice. It comes
  // before setOptionAndApply, so the rules run with the new flag in place.
  if (!m_pState->setPrivateFlag(pPair->pszMixedFlag, fMixed)) return FALSE;
  // Only stapling carries the notify flag: on for any option but "None", off for "None". Punch
  // leaves it alone.
  if (sameText(pPair->pszUiKeyword, kKwUiStaple) &&
      !m_pState->setPrivateFlag(kKwStapleNotify, !sameText(pszOption, kOptionNone))) {
    return FALSE;
  }
  CHAR szPosition[OPTION_BYTES];
  if (!copyOption(fMixed ? mapToPosition(pszUiKeyword, pszOption) : pszOption, szPosition, sizeof(szPosition))) {
    return FALSE;
  }
  m_pRules->setOptionAndApply(pPair->pszFeature, szPosition);
  return TRUE;
}

// Once the output option names no finisher, a mixed flag would describe nothing, so the flags that
// are on are cleared. If the output option can't be read, they stay as they are.
void MixSizeMap::clearFlagsWithoutFinisher() {
  CHAR szOutput[OPTION_BYTES];
  if (!m_pState->readCoreOption(kKwOutputOptions, szOutput, sizeof(szOutput))) return;
  if (findInMultiSz(kSetFinishers, szOutput, NULL) != NULL) return;
  for (const UiFinishingPair& pair : kUiFinishingPairs) {
    BOOL fOn = FALSE;
    // Tested first so that a flag already off is not written again.
    if (m_pState->getPrivateFlag(pair.pszMixedFlag, &fOn) && fOn) m_pState->setPrivateFlag(pair.pszMixedFlag, FALSE);
  }
}
