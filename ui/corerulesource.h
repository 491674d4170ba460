// The core driver's answers that the setting rules merge with their own, for
// printer-description and core-synthesised features. Lists are ANSI
// double-NUL texts; a reply that does not fit answers E_OUTOFMEMORY with the
// needed size.
#pragma once

#include <windows.h>

class CoreRuleSource {
 public:
  virtual ~CoreRuleSource() {}

  // The options of the feature that the printer description's constraints
  // exclude under the working settings ("\0" when none).
  virtual HRESULT enumConstrainedOptions(LPCSTR pszFeature, LPSTR pmszOptions, DWORD cbSize, DWORD* pcbNeeded) = 0;
  // Feature/option pairs that constrain the option (empty when it is free).
  virtual HRESULT whyConstrained(LPCSTR pszFeature, LPCSTR pszOption, LPSTR pmszReasons, DWORD cbSize,
                                 DWORD* pcbNeeded) = 0;
  // The feature's options in the description's order.
  virtual HRESULT enumOptions(LPCSTR pszFeature, LPSTR pmszOptions, DWORD cbSize, DWORD* pcbNeeded) = 0;
  // The description's default option of the feature.
  virtual BOOL getDefaultOptionAttribute(LPCSTR pszFeature, LPSTR pszOption, DWORD cbOption) = 0;
};
