// Features: the keyword list, its availability tests and the item count.
#include <string.h>

#include "common/debuglog.h"
#include "common/docmonjob.h"
#include "common/memory.h"
#include "ui/features.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"

// Builds the ordered list of keywords that the feature model shows and works out from it how many
// items are needed. The driver's feature names come first, filtered by name and group, then the
// colour keywords on a colour device, then the plug-in's own keywords, whose tests may look at
// what is already listed. The list lives in m_pKeywords, so buildKeywordList() has to succeed
// before countItems() can be used. Counting walks kItemTable, where a row with an empty keyword is
// a group and the level tells what belongs to it.
static const CHAR kDbgSource[] = "featurekeywords";
static const CHAR kOpenGroupType[] = "OpenGroupType";
static const CHAR kInstallableOptions[] = "InstallableOptions";
// The group attribute is read into this many bytes; "InstallableOptions" fits.
#define OPEN_GROUP_TYPE_BYTES 19

static const LPCSTR kExcludedFeatures[] = {"Resolution", "PageRegion", "LeadingEdge", "Color"};
static const LPCSTR kColorKeywords[] = {"#Color", "#ICMMethod", "#ICMIntent"};
static const LPCSTR kSecureKeywords[] = {"$JobType", "$StoredJobUserId", "$StoredJobPassword", "$SpecifyDocName",
                                         "$DocumentName"};
static const LPCSTR kColorOnlyKeywords[] = {"!ImageBalance", "!ColorBalance", "!RgbDetailsBitmap", "!CmykColorBitmap",
                                            "!ColorIndicator", "$GraphicsMode", "$ColorBalanceAdjustment",
                                            "$ColorBalanceTarget"};

// A keyword that needs another one listed first.
struct KeywordNeed {
  LPCSTR pszKeyword;
  LPCSTR pszNeeded;
  // A second keyword that satisfies the need as well; NULL when pszNeeded is the only one.
  LPCSTR pszOrNeeded;
};
// The first row of a keyword decides, so alternatives belong in one row, not in two. The needed
// keyword must be listed earlier: "!MixSizeButton" passes only after one of the two mixed-size
// flags was added.
static const KeywordNeed kNeeds[] = {
    {"$UIStaple", "QVStaple", NULL},
    {"$MixSizedStapleDocument", "QVStaple", NULL},
    {"!StapleBitmap", "QVStaple", NULL},
    {"$UIPunch", "QVPunch", NULL},
    {"$MixSizedPunchDocument", "QVPunch", NULL},
    {"!PunchBitmap", "QVPunch", NULL},
    {"!MixSizeButton", "$MixSizedStapleDocument", "$MixSizedPunchDocument"},
    {"!FoldBitmap", "QVFold", NULL},
    {"$SaddleMargin", "QVSignature", NULL},
    {"$SaddleMarginWidth", "QVSignature", NULL},
    {"!ColorModeBitmap", "QVColorMode", NULL},
};

static BOOL inTable(LPCSTR pszKeyword, const LPCSTR* pTable, size_t cTable) {
  for (size_t i = 0; i < cTable; ++i) {
    if (strcmp(pTable[i], pszKeyword) == 0) return TRUE;
  }
  return FALSE;
}
#define IN_TABLE(keyword, table) inTable((keyword), (table), sizeof(table) / sizeof((table)[0]))

// Asks twice: the first call has no buffer and is expected to fail with E_OUTOFMEMORY while giving
// the size, so any other result counts as an error. On success the caller owns the list and frees
// it with memFree().
BOOL Features::readFeatureList(LPSTR* ppmszFeatures) {
  DWORD cbNeeded = 0;
  HRESULT hr = m_pCore->EnumFeatures(m_poemuiobj, 0, NULL, 0, &cbNeeded);
  if (hr != E_OUTOFMEMORY || cbNeeded < 2) {
    DBGLOG(DBG_ERROR, "EnumFeatures Failed.\n");
    return FALSE;
  }
  void* pv = NULL;
  // Two zero bytes beyond the reported size make sure that a walk over the names meets an empty
  // string, even if the text lacks its end.
  if (!memAllocZero(&pv, cbNeeded + 2)) return FALSE;
  hr = m_pCore->EnumFeatures(m_poemuiobj, 0, static_cast<LPSTR>(pv), cbNeeded, &cbNeeded);
  if (FAILED(hr)) {
    DBGLOG(DBG_ERROR, "EnumFeatures Failed.\n");
    memFree(pv);
    return FALSE;
  }
  *ppmszFeatures = static_cast<LPSTR>(pv);
  return TRUE;
}

// A group name longer than the buffer is no "InstallableOptions"; any other
// failure leaves the feature out, as its group is unknown.
BOOL Features::isInstallableOrUnreadable(LPCSTR pszFeature) {
  CHAR szGroup[OPEN_GROUP_TYPE_BYTES] = {};
  DWORD dwType = 0, cbNeeded = 0;
  const HRESULT hr = m_pCore->GetFeatureAttribute(m_poemuiobj, 0, pszFeature, kOpenGroupType, &dwType,
                                                  reinterpret_cast<PBYTE>(szGroup), sizeof(szGroup), &cbNeeded);
  if (hr == E_OUTOFMEMORY || hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)) return FALSE;
  if (FAILED(hr)) return TRUE;
  szGroup[sizeof(szGroup) - 1] = '\0';
  return strcmp(szGroup, kInstallableOptions) == 0;
}

void Features::addKeyword(LPCSTR pszKeyword) {
  if (!m_pKeywords->add(pszKeyword)) DBGLOG(DBG_ERROR, "Keyword [%s] not added to the list.\n", pszKeyword);
}

BOOL Features::buildKeywordList() {
  LPSTR pmszFeatures = NULL;
  if (!readFeatureList(&pmszFeatures)) return FALSE;
  DWORD cbCapacity = 0;
  // The sum covers the candidates before any filter, each with its NUL, so it is an upper bound: a
  // feature "Color" counts 6 bytes though it is dropped later.
  for (LPCSTR psz = pmszFeatures; *psz; psz += strlen(psz) + 1) cbCapacity += (DWORD)strlen(psz) + 1;
  for (LPCSTR psz : kPluginKeywordList) cbCapacity += (DWORD)strlen(psz) + 1;
  for (LPCSTR psz : kColorKeywords) cbCapacity += (DWORD)strlen(psz) + 1;
  m_pKeywords = new KeywordList();
  if (m_pKeywords == NULL || !m_pKeywords->reserve(cbCapacity + 1)) {
    memFree(pmszFeatures);
    return FALSE;
  }
  for (LPCSTR psz = pmszFeatures; *psz; psz += strlen(psz) + 1) {
    // A name that is no real feature is kept unless it starts with '%' and has no item definition.
    if (isRealFeature(psz)) {
      if (!IN_TABLE(psz, kExcludedFeatures) && !isInstallableOrUnreadable(psz)) addKeyword(psz);
    } else if (*psz != '%' || findItemDef(psz) != NULL) {
      addKeyword(psz);
    }
  }
  memFree(pmszFeatures);
  if (m_bColorDevice) {
    for (LPCSTR psz : kColorKeywords) addKeyword(psz);
  }
  // Each test sees the keywords added so far, so this loop must follow the other two, and the
  // order within kPluginKeywordList matters for keywords that need another.
  for (LPCSTR psz : kPluginKeywordList) {
    if (isKeywordAvailable(psz)) addKeyword(psz);
  }
  return TRUE;
}

BOOL Features::isKeywordAvailable(LPCSTR pszKeyword) const {
  if (strcmp(pszKeyword, "$BannerSheet") == 0) return hasCapability(FEATCAP_BANNER);
  if (strcmp(pszKeyword, "$MailNotify") == 0 || strcmp(pszKeyword, "$MailAddress") == 0) {
    return hasCapability(FEATCAP_MAIL);
  }
  if (strcmp(pszKeyword, "$UseDocumentMonitor") == 0) return hasCapability(FEATCAP_MONITOR) && isDocMonAvailable();
  if (IN_TABLE(pszKeyword, kSecureKeywords)) return hasCapability(FEATCAP_SECURE | FEATCAP_PROOF | FEATCAP_DELAY);
  if (strcmp(pszKeyword, "$StartPrintTime") == 0) return hasCapability(FEATCAP_DELAY);
  if (strncmp(pszKeyword, "$ColorDensity_", 14) == 0 || IN_TABLE(pszKeyword, kColorOnlyKeywords)) {
    return m_bColorDevice;
  }
  for (const KeywordNeed& need : kNeeds) {
    if (strcmp(need.pszKeyword, pszKeyword) != 0) continue;
    return m_pKeywords->contains(need.pszNeeded) || (need.pszOrNeeded && m_pKeywords->contains(need.pszOrNeeded));
  }
  return TRUE;
}

// Rows after lRow one level deeper, nested groups with their subtrees.
LONG Features::countVisible(LONG lRow, LONG* plSubtreeRows) const {
  const BYTE bLevel = kItemTable[lRow].bLevel;
  LONG lVisible = 0;
  LONG l = lRow + 1;
  // Say rows 0 to 5 have the levels 0, 1, 1, 2, 2, 0, with groups at 0 and 2, and rows 1 and 3 are
  // listed but row 4 is not. From row 0, row 1 counts 1; the group at row 2 finds one member and
  // reports 2 rows, so it adds 1 + 1 and l moves from 2 to 5. The result is 3, with 4 subtree
  // rows.
  while (l < ITEM_TABLE_ROWS && kItemTable[l].bLevel > bLevel) {
    const ItemDef& def = kItemTable[l];
    if (def.bLevel == bLevel + 1 && *def.pszKeyword == '\0') {
      LONG lRows = 0;
      const LONG lNested = countVisible(l, &lRows);
      if (lNested > 0) lVisible += lNested + 1;
      l += lRows + 1;
      continue;
    }
    if (def.bLevel == bLevel + 1 && isListed(def.pszKeyword)) ++lVisible;
    ++l;
  }
  *plSubtreeRows = l - lRow - 1;
  return lVisible;
}

// Listed keywords, two more "!DefaultButton" rows, no row for the mixed-size
// flags, and the groups that show a member.
WORD Features::countItems() const {
  LONG lCount = m_pKeywords->count() + 2;
  if (isListed("$MixSizedStapleDocument")) --lCount;
  if (isListed("$MixSizedPunchDocument")) --lCount;
  // Nested groups are tried here too, so only a count above zero matters; the members are already
  // in the keyword count. With 40 listed keywords, both mixed-size flags among them, and 6 groups
  // showing, the result is 40 + 2 - 2 + 6 = 46.
  for (LONG l = 0; l < ITEM_TABLE_ROWS; ++l) {
    if (*kItemTable[l].pszKeyword != '\0') continue;
    LONG lRows = 0;
    if (countVisible(l, &lRows) > 0) ++lCount;
  }
  return (WORD)lCount;
}
