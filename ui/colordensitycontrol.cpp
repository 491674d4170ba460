/*
 * Lets one spin edit four keywords, one per target colour. attach creates the items, and rebind
 * points m_pItem at the current target's item before the base class reads it.
 */
#include "ui/colordensitycontrol.h"

#include "ui/dspcolorbalance.h"
#include "ui/featureitem.h"
#include "ui/features.h"

ColorDensityControl::ColorDensityControl(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range,
                                         const DensityKeywords& keywords)
    : UISpin(desc, hDlg, dwHelpId, range), m_keywords(keywords), m_apItems() {}

ColorDensityControl::~ColorDensityControl() {
  // The base class deletes m_pItem, so it must not be left on a colour item, which the loop
  // deletes.
  m_pItem = m_apItems[COLOR_TARGET_BLACK];
  for (WORD w = 0; w < COLOR_TARGET_BLACK; ++w) delete m_apItems[w];
}

BOOL ColorDensityControl::attach(POEMUIPSPARAM pOwner) {
  const BOOL bAttached = UISpin::attach(pOwner);
  // Saved before the result is tested, because the destructor restores m_pItem from this slot even
  // after a failed attach.
  m_apItems[COLOR_TARGET_BLACK] = m_pItem;
  if (!bAttached) return FALSE;
  for (WORD w = 0; w < COLOR_TARGET_BLACK; ++w) {
    m_apItems[w] = new FeatureItem();
    if (m_apItems[w] == NULL || !m_apItems[w]->bind(m_pFeatures, m_keywords.apszColors[w])) return FALSE;
  }
  return TRUE;
}

void ColorDensityControl::rebind() {
  const WORD wTarget = colorTargetIndex(m_pFeatures != NULL ? m_pFeatures->getOptionKeyword(m_keywords.pszTarget) : NULL);
  // The range test comes first, as it guards the array index. Without feature access the Black
  // item is used.
  m_pItem = wTarget <= COLOR_TARGET_BLACK && m_apItems[wTarget] != NULL ? m_apItems[wTarget]
                                                                         : m_apItems[COLOR_TARGET_BLACK];
}

BOOL ColorDensityControl::initialize() {
  rebind();
  return UISpin::initialize();
}

BOOL ColorDensityControl::update() {
  rebind();
  return UISpin::update();
}

LONG ColorDensityControl::densityOf(WORD wTarget) const {
  if (wTarget > COLOR_TARGET_BLACK || m_apItems[wTarget] == NULL) return 0;
  return m_apItems[wTarget]->selection();
}
