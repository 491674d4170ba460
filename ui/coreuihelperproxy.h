// CoreUIHelperProxy: the core driver's helper interface as the document sheets
// see it, with every keyword in the internal prefix "QV". Keywords going to the
// core driver get the printer description's prefix; lists coming back get "QV"
// (KeywordPrefix's keywordOut, listOut and listBack). Byte counts are passed
// on as the caller gave them.
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include "common/keywordprefix.h"

class CoreUIHelperProxy final : public IPrintCoreUI2 {
 public:
  // NULL without a core interface or memory. The proxy holds no reference:
  // its owner keeps the core interface alive longer than the proxy.
  static CoreUIHelperProxy* create(HANDLE hPrinter, IPrintCoreUI2* pCore);
  ~CoreUIHelperProxy();
  CoreUIHelperProxy(const CoreUIHelperProxy&) = delete;
  CoreUIHelperProxy& operator=(const CoreUIHelperProxy&) = delete;

  // Whether the description's prefix differs from "QV".
  BOOL translates() const { return m_prefix.translates(); }

  // Forwarded: the answers are the core driver's own.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(DrvGetDriverSetting)(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                 PDWORD pdwOptionsReturned) override;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) override;
  STDMETHOD(DrvUpdateUISetting)(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) override;

  // Translated. A keyword or list that does not fit its local buffer, or a
  // list not terminated within cbIn, is refused with E_INVALIDARG unsent.
  STDMETHOD(GetOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                        PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(SetOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                        PDWORD pdwResult) override;
  STDMETHOD(EnumConstrainedOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                    PSTR pmszConstrainedOptionList, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(WhyConstrained)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                            PSTR pmszReasonList, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetGlobalAttribute)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType,
                                PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetFeatureAttribute)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszAttribute,
                                 PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetOptionAttribute)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                                PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                PDWORD pcbNeeded) override;
  STDMETHOD(EnumFeatures)(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                          PDWORD pcbNeeded) override;
  STDMETHOD(EnumOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList, DWORD cbSize,
                         PDWORD pcbNeeded) override;
  STDMETHOD(QuerySimulationSupport)(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize,
                                    PDWORD pcbNeeded) override;

 private:
  CoreUIHelperProxy(HANDLE hPrinter, IPrintCoreUI2* pCore);

  IPrintCoreUI2* m_pCore;
  KeywordPrefix m_prefix;
};
