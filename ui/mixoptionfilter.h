// MixOptionFilter: what a combo box of the mixed-size dialog hides while the
// dialog is open: every option of its keyword outside a kept list. It
// remembers what it hid itself at the first filtering and shows exactly those
// again, so options hidden before the dialog stay hidden.
#pragma once

#include <windows.h>

#include "common/stringlist.h"

class Features;

class MixOptionFilter {
 public:
  // ppszKept: the options that stay, ended by NULL.
  explicit MixOptionFilter(const LPCSTR* ppszKept);

  // Hides the options outside the kept list that are not hidden yet.
  void hideOthers(Features* pFeatures, LPCSTR pszKeyword);
  // Shows the remembered options again.
  void showRemembered(Features* pFeatures, LPCSTR pszKeyword) const;
  BOOL isKept(LPCSTR pszOption) const;
  LONG rememberedCount() const { return m_remembered.count(); }

 private:
  const LPCSTR* m_ppszKept;
  StringList m_remembered;
};
