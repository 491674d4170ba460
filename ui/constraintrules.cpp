// The plug-in's constraint rules, merged with the core driver's constraints.
#include "ui/constraintrules.h"

#include "common/debuglog.h"
#include "common/stringlist.h"
#include "ui/corerulesource.h"
#include "ui/featurestate.h"
#include "ui/featuretable.h"
#include "ui/keywordrowindex.h"
#include "ui/mixsizemap.h"
#include "ui/ruleoptionsets.h"

// Answers which options of a keyword are in conflict, and why, from the rule table and from the
// core driver. The plug-in's part walks the table rows of the keyword and tests their conditions
// against FeatureState; the core's part turns user-interface finishing keywords into device
// features and maps the answers back through MixSizeMap. An enumeration joins both parts, while a
// question for reasons reaches the core only if the plug-in found none. buildConflictNotice builds
// on that second answer to fill a message. The state, core and map pointers are borrowed and must
// outlive the ConstraintRules object.
static const CHAR kDbgSource[] = "features";

static const CHAR kMsgReasonShort[] = "mszReasonList is not enough.";
static const CHAR kMsgReasonListShort[] = "pmszReasonList is not enough.";
static const CHAR kMsgNotInAgreement[] = "A keyword is not in agreement.";
static const CHAR kOptionNormal[] = "Normal";
static const CHAR kOptionBackToFront[] = "BackToFront";

#define CORE_LIST_BYTES 2048
#define DISPLAY_NAME_BYTES 128

static BOOL isDescriptionFeature(LPCSTR pszKeyword) {
  // Names with one of these prefixes are kept from the core: "$BannerSheet", for example, is not
  // passed on.
  return pszKeyword != NULL && pszKeyword[0] != '\0' && pszKeyword[0] != '!' && pszKeyword[0] != '#' &&
         pszKeyword[0] != '$' && pszKeyword[0] != '%';
}

// A core reply as a list; a reply that fills its buffer is cut before it is read.
static void loadCoreList(LPSTR pmszReply, DWORD cbReply, StringList* pList) {
  // Forces the double terminator at the very end, so cbReply must be at least 2. For a 2048-byte
  // buffer these are bytes 2046 and 2047; a shorter reply ends at its own terminator and is not
  // affected.
  pmszReply[cbReply - 2] = pmszReply[cbReply - 1] = '\0';
  pList->assign(pmszReply);
}

// The list into the caller's buffer, room kept for its final terminator.
static HRESULT answerList(const StringList& list, LPSTR pmszOut, DWORD cbSize, DWORD* pcbNeeded) {
  // cb goes in as the buffer size and comes back as the size to report, which is stored before the
  // result is tested so that a caller whose buffer was too small learns it too.
  DWORD cb = cbSize;
  BOOL fCopied = list.copyTo(pmszOut, &cb);
  if (pcbNeeded != NULL) *pcbNeeded = cb;
  return fCopied ? S_OK : E_OUTOFMEMORY;
}

// Gives KeywordRowIndex the keyword of a row; dwRow must be below ruleCount().
static LPCSTR ruleKeyword(DWORD dwRow) {
  DWORD dwRules = 0;
  return constraintRuleTable(&dwRules)[dwRow].pszKeyword;
}

static DWORD ruleCount() {
  DWORD dwRules = 0;
  constraintRuleTable(&dwRules);
  return dwRules;
}

// The table never changes: its rows are indexed by keyword at the first question.
static const KeywordRowIndex& ruleIndex() {
  static const KeywordRowIndex index(ruleCount(), ruleKeyword);
  return index;
}

ConstraintRules::ConstraintRules(FeatureState* pState, CoreRuleSource* pCore, MixSizeMap* pMixSize)
    : m_pState(pState), m_pCore(pCore), m_pMixSize(pMixSize) {}

// Returns a list that still belongs to the feature state, or NULL when the keyword has no item
// there.
const StringList* ConstraintRules::optionsOf(LPCSTR pszKeyword) {
  DWORD dwIndex = 0;
  FeatureItemView view = {};
  if (!m_pState->findItemIndex(pszKeyword, &dwIndex) || !m_pState->getItemView(dwIndex, &view)) return NULL;
  return view.pOptions;
}

HRESULT ConstraintRules::pluginEnumConstrainedOptions(LPCSTR pszKeyword, StringList* pList) {
  pList->clear();
  const KeywordRowIndex& index = ruleIndex();
  const DWORD dwFirst = index.first(pszKeyword);
  const BOOL fJobType = sameText(pszKeyword, kKwJobType);
  // The job type and the page order go on even without table rows, because each has a further rule
  // below that depends on the device or the authentication tool.
  if (dwFirst == KEYWORD_NO_ROW && !fJobType && !sameText(pszKeyword, kKwPageOrder)) return S_OK;
  const StringList* pOptions = optionsOf(pszKeyword);
  DWORD dwRules = 0;
  const ConstraintRule* pRules = constraintRuleTable(&dwRules);
  for (DWORD i = dwFirst; pOptions != NULL && i != KEYWORD_NO_ROW; i = index.next(i)) {
    const ConstraintRule& rule = pRules[i];
    // Passes no reason buffer, since an enumeration needs just the yes or no.
    if (!evaluateConditions(m_pState, rule.pConditions, rule.dwConditionCount, NULL, 0, NULL)) continue;
    for (LONG l = 0; l < pOptions->count(); ++l) {
      LPCSTR pszOption = pOptions->at(l);
      BOOL fIn = findInMultiSz(rule.pmszOptions, pszOption, NULL) != NULL;
      // An inverted row names the options that stay free. The pages-per-sheet row with the set "1"
      // and wInvert 1 leaves "1" alone and adds "2", "4" and so on. Several rows can hit the same
      // option, so it is added once.
      if ((rule.wInvert == 1 ? !fIn : fIn) && !pList->contains(pszOption)) pList->add(pszOption);
    }
  }
  // Without a hard disk, the options of the job type other than "Normal" are in conflict, whatever
  // the table says.
  if (fJobType && pOptions != NULL && !m_pState->isHardDiskPresent()) {
    for (LONG l = 0; l < pOptions->count(); ++l) {
      LPCSTR pszOption = pOptions->at(l);
      if (!sameText(pszOption, kOptionNormal) && !pList->contains(pszOption)) pList->add(pszOption);
    }
  }
  if (sameText(pszKeyword, kKwPageOrder) && m_pState->isAuthToolInUse() &&
      !pList->contains(kOptionBackToFront)) {
    pList->add(kOptionBackToFront);
  }
  return S_OK;
}

// Takes sizes back out of the core's list when the core refuses them because of a staple or punch
// setting that is currently finished as mixed-size. The core is asked for its reasons once per
// size, and pSizes is replaced at the end, so a failure leaves it as it was.
HRESULT ConstraintRules::dropMixedFinishingSizes(StringList* pSizes) {
  BOOL fStaple = m_pMixSize->isMixedOn(kKwUiStaple);
  BOOL fPunch = m_pMixSize->isMixedOn(kKwUiPunch);
  if (!fStaple && !fPunch) return S_OK;
  StringList kept;
  for (LONG l = 0; l < pSizes->count(); ++l) {
    LPCSTR pszSize = pSizes->at(l);
    CHAR szReply[CORE_LIST_BYTES] = {};
    DWORD cbNeeded = 0;
    HRESULT hr = m_pCore->whyConstrained(kKwPageSize, pszSize, szReply, sizeof(szReply), &cbNeeded);
    StringList reasons;
    loadCoreList(szReply, sizeof(szReply), &reasons);
    // A failed call that still delivered reasons is used; a failure without reasons ends the whole
    // question.
    if (FAILED(hr) && reasons.count() == 0) return E_FAIL;
    BOOL fFromFinishing = FALSE;
    // Reasons come as feature and option in turn, so features sit at 0, 2, 4. One matching feature
    // is enough to release the size, even beside other reasons.
    for (LONG r = 0; r < reasons.count(); r += 2) {
      LPCSTR pszFeature = reasons.at(r);
      if ((fStaple && sameText(pszFeature, kKwStaple)) || (fPunch && sameText(pszFeature, kKwPunch))) {
        fFromFinishing = TRUE;
      }
    }
    if (!fFromFinishing) kept.add(pszSize);
  }
  *pSizes = kept;
  return S_OK;
}

HRESULT ConstraintRules::coreConstrainedOptions(LPCSTR pszKeyword, StringList* pList) {
  pList->clear();
  const UiFinishingPair* pPair = findUiPair(pszKeyword);
  LPCSTR pszFeature = pPair != NULL ? pPair->pszFeature : (isDescriptionFeature(pszKeyword) ? pszKeyword : NULL);
  // A keyword the core is not asked about gives an empty list and success, which leaves the
  // plug-in's own conflicts standing.
  if (pszFeature == NULL) return S_OK;
  CHAR szReply[CORE_LIST_BYTES] = {};
  DWORD cbNeeded = 0;
  // A core that cannot answer leaves the plug-in's own conflicts.
  if (FAILED(m_pCore->enumConstrainedOptions(pszFeature, szReply, sizeof(szReply), &cbNeeded))) return S_OK;
  loadCoreList(szReply, sizeof(szReply), pList);
  if (pPair != NULL) {
    // The loop runs over a copy because pList grows inside it; otherwise the mixed names just
    // added would be mapped again. The device positions stay in the list beside their mixed names.
    StringList positions(*pList);
    for (LONG l = 0; l < positions.count(); ++l) {
      LPCSTR pszMixed = m_pMixSize->mapToMixed(pszKeyword, positions.at(l));
      if (!pList->contains(pszMixed)) pList->add(pszMixed);
    }
  }
  if (sameText(pszKeyword, kKwPageSize)) return dropMixedFinishingSizes(pList);
  return S_OK;
}

HRESULT ConstraintRules::enumConstrainedOptionsAll(LPCSTR pszKeyword, LPSTR pmszOptions, DWORD cbSize,
                                                   DWORD* pcbNeeded) {
  if (pszKeyword == NULL) return E_FAIL;
  StringList merged;
  pluginEnumConstrainedOptions(pszKeyword, &merged);
  StringList core;
  HRESULT hr = coreConstrainedOptions(pszKeyword, &core);
  // A failure can come here only from the page-size filter, as other core failures already count
  // as an empty list.
  if (FAILED(hr)) return hr;
  for (LONG l = 0; l < core.count(); ++l) {
    // Plug-in options come first and the core's follow in their own order, without those already
    // listed.
    if (!merged.contains(core.at(l))) merged.add(core.at(l));
  }
  return answerList(merged, pmszOptions, cbSize, pcbNeeded);
}

HRESULT ConstraintRules::pluginWhyConstrained(LPCSTR pszKeyword, LPCSTR pszOption, DWORD* pdwReasonKind,
                                              StringList* pReasons) {
  pReasons->clear();
  DWORD dwRules = 0;
  const ConstraintRule* pRules = constraintRuleTable(&dwRules);
  BOOL fKindSet = FALSE;
  const KeywordRowIndex& index = ruleIndex();
  for (DWORD i = index.first(pszKeyword); i != KEYWORD_NO_ROW; i = index.next(i)) {
    const ConstraintRule& rule = pRules[i];
    BOOL fIn = findInMultiSz(rule.pmszOptions, pszOption, NULL) != NULL;
    // The reverse of the test in pluginEnumConstrainedOptions: rows that do not cover this option
    // are skipped before their conditions are evaluated.
    if (rule.wInvert == 1 ? fIn : !fIn) continue;
    CHAR szReason[CORE_LIST_BYTES];
    DWORD cbNeeded = 0;
    if (!evaluateConditions(m_pState, rule.pConditions, rule.dwConditionCount, szReason, sizeof(szReason),
                            &cbNeeded)) {
      continue;
    }
    // The conditions hold here, so an empty text means that the reasons did not fit.
    if (szReason[0] == '\0') {
      DBGLOG(DBG_ERROR, kMsgReasonShort);
      return E_OUTOFMEMORY;
    }
    // The first row that applies sets the kind; later rows add their reasons without changing it.
    // With no row the caller's value stays.
    if (!fKindSet) *pdwReasonKind = rule.wReason;
    fKindSet = TRUE;
    pReasons->append(szReason);
  }
  // Overrides the kind a row may have set while keeping its reasons. For "Secure" with the banner
  // sheet rule active and no hard disk, the kind goes from 23144 to 23118.
  if (sameText(pszKeyword, kKwJobType) && !sameText(pszOption, kOptionNormal) &&
      !m_pState->isHardDiskPresent()) {
    *pdwReasonKind = CONFLICT_NO_HARD_DISK;
    pReasons->add(kKwHardDisk);
  }
  if (sameText(pszKeyword, kKwPageOrder) && sameText(pszOption, kOptionBackToFront) &&
      m_pState->isAuthToolInUse()) {
    *pdwReasonKind = CONFLICT_AUTH_PAGE_ORDER;
    // A single entry and not a pair, so readers of the list must cope with a keyword that has no
    // option after it.
    pReasons->add(kKwPageOrder);
  }
  return S_OK;
}

// A core reason that names the device's staple or punch while the document
// is finished as a mixed-size one is the user-interface keyword's reason.
void ConstraintRules::replaceMixedReason(StringList* pReasons) {
  // Only the first pair is looked at, and on a match it replaces the whole list. A list with fewer
  // than two entries holds no pair.
  if (pReasons->count() < 2) return;
  const UiFinishingPair* pPair = findUiPairByFeature(pReasons->at(0));
  if (pPair == NULL || !m_pMixSize->isMixedOn(pPair->pszUiKeyword)) return;
  CHAR szPosition[DISPLAY_NAME_BYTES];
  lstrcpynA(szPosition, pReasons->at(1), sizeof(szPosition));
  StringList single;
  single.add(pPair->pszUiKeyword);
  single.add(m_pMixSize->mapToMixed(pPair->pszUiKeyword, szPosition));
  *pReasons = single;
}

HRESULT ConstraintRules::whyConstrainedAll(LPCSTR pszKeyword, LPCSTR pszOption, DWORD* pdwReasonKind,
                                           LPSTR pmszReasons, DWORD cbSize, DWORD* pcbNeeded) {
  if (pszKeyword == NULL || pszOption == NULL || pmszReasons == NULL || pdwReasonKind == NULL) return E_FAIL;
  *pdwReasonKind = 0;
  // Two zero bytes make an empty list, so a later failure still leaves readable output when the
  // buffer has room for them.
  if (cbSize > 0) pmszReasons[0] = '\0';
  if (cbSize > 1) pmszReasons[1] = '\0';
  StringList reasons;
  HRESULT hr = pluginWhyConstrained(pszKeyword, pszOption, pdwReasonKind, &reasons);
  if (FAILED(hr)) return hr;
  if (reasons.count() == 0) {
    const UiFinishingPair* pPair = findUiPair(pszKeyword);
    if (pPair == NULL && !isDescriptionFeature(pszKeyword)) return answerList(reasons, pmszReasons, cbSize, pcbNeeded);
    LPCSTR pszFeature = pPair != NULL ? pPair->pszFeature : pszKeyword;
    // The core knows positions and not mixed names, so a user-interface option is translated
    // before the question.
    LPCSTR pszAsked = pPair != NULL ? m_pMixSize->mapToPosition(pszKeyword, pszOption) : pszOption;
    CHAR szReply[CORE_LIST_BYTES] = {};
    DWORD cbNeeded = 0;
    if (SUCCEEDED(m_pCore->whyConstrained(pszFeature, pszAsked, szReply, sizeof(szReply), &cbNeeded))) {
      loadCoreList(szReply, sizeof(szReply), &reasons);
    }
    if (reasons.count() > 0) {
      *pdwReasonKind = CONFLICT_REASON_SETTING;
      replaceMixedReason(&reasons);
    }
  }
  hr = answerList(reasons, pmszReasons, cbSize, pcbNeeded);
  if (hr == E_OUTOFMEMORY) DBGLOG(DBG_ERROR, kMsgReasonListShort);
  return hr;
}

// The setting's and option's names, then the first conflicting pair's.
void ConstraintRules::fillReasonNotice(LPCSTR pszKeyword, LPCSTR pszOption, const StringList& reasons,
                                       RuleNotice* pNotice) {
  // reasons must hold at least one entry, which buildConflictNotice makes sure of.
  pNotice->uMessageId = CONFLICT_MESSAGE_ID;
  pNotice->dwFillCount = NOTICE_FILLS;
  const StringList* pOptions = optionsOf(pszKeyword);
  m_pState->getDisplayNames(pszKeyword, pszOption, pNotice->szFill[0], sizeof(pNotice->szFill[0]),
                            pNotice->szFill[1], sizeof(pNotice->szFill[1]));
  // An option outside the keyword's list has its raw text shown in place of a display name.
  if (pOptions == NULL || !pOptions->contains(pszOption)) {
    DBGLOG(DBG_WARN, kMsgNotInAgreement);
    MultiByteToWideChar(CP_ACP, 0, pszOption, -1, pNotice->szFill[1], NOTICE_FILL_CHARS);
  }
  LPCSTR pszReasonOption = reasons.count() > 1 ? reasons.at(1) : "";
  m_pState->getDisplayNames(reasons.at(0), pszReasonOption, pNotice->szFill[2], sizeof(pNotice->szFill[2]),
                            pNotice->szFill[3], sizeof(pNotice->szFill[3]));
  // MultiByteToWideChar leaves no terminator when the text does not fit, so the last character of
  // each fill is forced to 0.
  for (DWORD i = 0; i < NOTICE_FILLS; ++i) pNotice->szFill[i][NOTICE_FILL_CHARS - 1] = 0;
}

BOOL ConstraintRules::buildConflictNotice(LPCSTR pszKeyword, LPCSTR pszOption, RuleNotice* pNotice) {
  CHAR szReasons[CORE_LIST_BYTES];
  DWORD cbNeeded = 0;
  DWORD dwKind = 0;
  if (FAILED(whyConstrainedAll(pszKeyword, pszOption, &dwKind, szReasons, sizeof(szReasons), &cbNeeded))) {
    return FALSE;
  }
  StringList reasons(szReasons);
  // Leaves before *pNotice is written, so a FALSE result does not disturb the caller's notice.
  if (reasons.count() == 0) return FALSE;
  *pNotice = RuleNotice{};
  pNotice->uIcon = NOTICE_ICON_WARNING;
  if (dwKind == CONFLICT_REASON_SETTING) {
    fillReasonNotice(pszKeyword, pszOption, reasons, pNotice);
  } else {
    // A kind other than 1 is itself the message id, for example 23118 for the missing hard disk,
    // and no names are filled in.
    pNotice->uMessageId = dwKind;
  }
  return TRUE;
}
