// CoreUIHelperProxy: the core driver's helper interface as the document sheets
// see it, with every keyword in the internal prefix "QV". Keywords going to the
// core driver get the printer description's prefix; lists coming back get "QV".
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include "common/keywordprefix.h"

// Each translated keyword or list is built in a local buffer of this size.
#define PROXY_BUFFER_BYTES 1024

class CoreUIHelperProxy final : public IPrintCoreUI2 {
 public:
  // NULL without a core interface or memory. The proxy holds no reference:
  // its owner keeps the core interface alive longer than the proxy.
  static CoreUIHelperProxy* create(HANDLE hPrinter, IPrintCoreUI2* pCore);
  ~CoreUIHelperProxy();
  CoreUIHelperProxy(const CoreUIHelperProxy&) = delete;
  CoreUIHelperProxy& operator=(const CoreUIHelperProxy&) = delete;

  // Whether the description's prefix differs from "QV".
  BOOL translates() const { return m_bTranslate != 0; }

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

  // *ppszSent: the keyword itself, or the translation in szBuf.
  BOOL keywordOut(PCSTR pszKeyword, CHAR (&szBuf)[PROXY_BUFFER_BYTES], PCSTR* ppszSent) const;
  BOOL listOut(PCSTR pmszList, DWORD cbIn, CHAR (&szBuf)[PROXY_BUFFER_BYTES], PCSTR* ppmszSent) const;
  // In place, within cbSize bytes, after a successful call only.
  void listBack(HRESULT hr, PSTR pmszList, DWORD cbSize) const;

  IPrintCoreUI2* m_pCore;
  BYTE m_bTranslate;
  KeywordPrefix m_prefix;
};
