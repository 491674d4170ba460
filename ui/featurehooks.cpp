// Features: the hooks that the rules between settings fill. Until they
// come, the refresh keeps the states as they are and the set operations
// store without rules; the rules' own file replaces this one.
#include "ui/features.h"

// Hooks of the rules: until they come, the states stay and the sets store.
void Features::refreshItems() {}

BOOL Features::setOptionAndApply(LPCSTR pszKeyword, LPCSTR pszOption) {
  return isChangeable(pszKeyword) && storeOption(pszKeyword, pszOption);
}

BOOL Features::setNumberAndApply(LPCSTR pszKeyword, LONG lNumber) {
  return isChangeable(pszKeyword) && storeNumber(pszKeyword, lNumber);
}

BOOL Features::setTextAndApply(LPCSTR pszKeyword, LPCWSTR pszText) {
  return isChangeable(pszKeyword) && storeText(pszKeyword, pszText);
}
