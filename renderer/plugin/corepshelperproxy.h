// The proxy of the core driver's helper interface that every rendering call
// to the driver goes through.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <prcomoemps.h>

#include "common/keywordprefix.h"
#include "renderer/renderingunknown.h"

// IPrintCorePS2 with the printer description's keyword prefix: keywords that
// go to the driver get the description's prefix, keyword lists that come back
// the internal "QV" (KeywordPrefix's keywordOut, listOut and listBack).
// Nothing is rewritten for a description prefixed "QV". Requests are read
// only within their sizes; one that is not closed there, or longer than the
// rewrite buffer, is refused with E_INVALIDARG; a translated list is sent with
// its own length.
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
  BOOL isTranslating() const { return m_prefix.translates(); }

 private:
  IPrintCorePS2* m_pCore;
  KeywordPrefix m_prefix;
};
