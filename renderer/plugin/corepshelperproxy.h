// The proxy of the core driver's helper interface that every rendering call
// to the driver goes through.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <prcomoemps.h>

#include "common/keywordprefix.h"
#include "renderer/renderingunknown.h"

// Each keyword or list that goes to the driver is rewritten into one buffer of this size.
#define PROXY_KEYWORD_BYTES 1024

// IPrintCorePS2 with the printer description's keyword prefix: keywords that
// go to the driver get the description's prefix, keyword lists that come back
// the internal "QV". Nothing is rewritten for a description prefixed "QV".
// Requests are read only within their sizes; one that is not closed there, or
// longer than the rewrite buffer, is refused with E_INVALIDARG.
class CorePSHelperProxy : public RenderingUnknown, public IPrintCorePS2 {
 public:
  // Holds its own reference on pCore; the prefix comes from the printer's data file.
  CorePSHelperProxy(HANDLE hPrinter, IPrintCorePS2* pCore);
  ~CorePSHelperProxy() override;

  // IID_IPrintCorePS2: this proxy; IID_IUnknown: its RenderingUnknown part;
  // anything else the wrapped interface's answer.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(WritePrinter)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) override;
  STDMETHOD(GetOptions)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                        PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetGlobalAttribute)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetFeatureAttribute)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszAttribute,
                                 PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetOptionAttribute)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                                PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                PDWORD pcbNeeded) override;
  STDMETHOD(EnumFeatures)(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                          PDWORD pcbNeeded) override;
  STDMETHOD(EnumOptions)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList, DWORD cbSize,
                         PDWORD pcbNeeded) override;

  IPrintCorePS2* corePart() { return this; }
  BOOL isTranslating() const { return m_bTranslate; }

 private:
  // The keyword for the driver: itself, or rewritten into pszBuf; NULL stays NULL.
  HRESULT ppdKeyword(PCSTR pszKeyword, LPSTR pszBuf, PCSTR* ppszUse) const;
  // The request list for the driver and its length with the closing NUL.
  HRESULT ppdKeywordList(PCSTR pmszList, DWORD cbIn, LPSTR pszBuf, PCSTR* ppmszUse, DWORD* pcbUse) const;
  // The answer list in place, read within cbSize.
  void internalKeywordList(HRESULT hr, PSTR pmszList, DWORD cbSize) const;

  IPrintCorePS2* m_pCore;
  BOOL m_bTranslate;
  KeywordPrefix m_prefix;
};
