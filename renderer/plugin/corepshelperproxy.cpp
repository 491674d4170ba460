// CorePSHelperProxy: keywords to the core driver under the printer
// description's prefix, answers back under "QV", everything else forwarded.
#include "renderer/plugin/corepshelperproxy.h"

#include <string.h>

#ifdef KALP_RENDER_KERNEL
// The engine names the data file by its device (DEVOBJ hEngine), not by the printer.
CorePSHelperProxy::CorePSHelperProxy(HANDLE hEngine, IPrintCorePS2* pCore)
    : m_pCore(pCore), m_bTranslate(FALSE), m_prefix((HDEV)hEngine) {
#else
CorePSHelperProxy::CorePSHelperProxy(HANDLE hPrinter, IPrintCorePS2* pCore)
    : m_pCore(pCore), m_bTranslate(FALSE), m_prefix(hPrinter) {
#endif
  if (m_pCore != NULL) m_pCore->AddRef();
  const CHAR szPrefix[3] = {m_prefix.prefixChar(0), m_prefix.prefixChar(1), '\0'};
  m_bTranslate = isNotInternalPrefixed(szPrefix);
}

CorePSHelperProxy::~CorePSHelperProxy() {
  if (m_pCore != NULL) m_pCore->Release();
}

STDMETHODIMP CorePSHelperProxy::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IPrintCorePS2)) return answerInterface(corePart(), ppv);
  if (IsEqualIID(riid, IID_IUnknown) || m_pCore == NULL) return RenderingUnknown::QueryInterface(riid, ppv);
  return m_pCore->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CorePSHelperProxy::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) CorePSHelperProxy::Release() { return RenderingUnknown::Release(); }

HRESULT CorePSHelperProxy::ppdKeyword(PCSTR pszKeyword, LPSTR pszBuf, PCSTR* ppszUse) const {
  *ppszUse = pszKeyword;
  if (!m_bTranslate || pszKeyword == NULL) return S_OK;
  if (!m_prefix.toPpdKeyword(pszKeyword, pszBuf, PROXY_KEYWORD_BYTES)) return E_INVALIDARG;
  *ppszUse = pszBuf;
  return S_OK;
}

// The length of a double-NUL list with its closing NUL, 0 when it is not closed within cbIn.
static DWORD keywordListLength(PCSTR pmszList, DWORD cbIn) {
  DWORD dwAt = 0;
  while (dwAt < cbIn) {
    if (pmszList[dwAt] == '\0') return dwAt + 1;
    const void* pEnd = memchr(pmszList + dwAt, '\0', cbIn - dwAt);
    if (pEnd == NULL) return 0;
    dwAt = (DWORD)((PCSTR)pEnd - pmszList) + 1;
  }
  return 0;
}

HRESULT CorePSHelperProxy::ppdKeywordList(PCSTR pmszList, DWORD cbIn, LPSTR pszBuf, PCSTR* ppmszUse,
                                          DWORD* pcbUse) const {
  *ppmszUse = pmszList;
  *pcbUse = cbIn;
  if (!m_bTranslate || pmszList == NULL) return S_OK;
  DWORD cbList = keywordListLength(pmszList, cbIn);
  if (cbList == 0 || cbList > PROXY_KEYWORD_BYTES) return E_INVALIDARG;
  if (!m_prefix.toPpdKeywordList(pmszList, pszBuf, PROXY_KEYWORD_BYTES)) return E_INVALIDARG;
  *ppmszUse = pszBuf;
  *pcbUse = cbList;
  return S_OK;
}

void CorePSHelperProxy::internalKeywordList(HRESULT hr, PSTR pmszList, DWORD cbSize) const {
  if (!m_bTranslate || FAILED(hr) || pmszList == NULL) return;
  DWORD dwAt = 0;
  while (dwAt < cbSize && pmszList[dwAt] != '\0') {
    PSTR pEnd = (PSTR)memchr(pmszList + dwAt, '\0', cbSize - dwAt);
    if (pEnd == NULL) return;
    m_prefix.toInternalKeyword(pmszList + dwAt);
    dwAt = (DWORD)(pEnd - pmszList) + 1;
  }
}

STDMETHODIMP CorePSHelperProxy::WritePrinter(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) {
  if (m_pCore == NULL) return E_FAIL;
  return m_pCore->WritePrinter(pdevobj, pBuffer, cbSize, pcbWritten);
}

STDMETHODIMP CorePSHelperProxy::GetOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                                           PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szRequest[PROXY_KEYWORD_BYTES];
  PCSTR pmszUse = NULL;
  DWORD cbUse = 0;
  HRESULT hr = ppdKeywordList(pmszFeaturesRequested, cbIn, szRequest, &pmszUse, &cbUse);
  if (FAILED(hr)) return hr;
  hr = m_pCore->GetOptions(pdevobj, dwFlags, pmszUse, cbUse, pmszFeatureOptionBuf, cbSize, pcbNeeded);
  internalKeywordList(hr, pmszFeatureOptionBuf, cbSize);
  return hr;
}

STDMETHODIMP CorePSHelperProxy::GetGlobalAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszAttribute,
                                                   PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  return m_pCore->GetGlobalAttribute(pdevobj, dwFlags, pszAttribute, pdwDataType, pbData, cbSize, pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::GetFeatureAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                    PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                                    DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[PROXY_KEYWORD_BYTES];
  PCSTR pszFeature = NULL;
  HRESULT hr = ppdKeyword(pszFeatureKeyword, szFeature, &pszFeature);
  if (FAILED(hr)) return hr;
  return m_pCore->GetFeatureAttribute(pdevobj, dwFlags, pszFeature, pszAttribute, pdwDataType, pbData, cbSize,
                                      pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::GetOptionAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                                   PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[PROXY_KEYWORD_BYTES];
  CHAR szOption[PROXY_KEYWORD_BYTES];
  PCSTR pszFeature = NULL;
  PCSTR pszOption = NULL;
  HRESULT hr = ppdKeyword(pszFeatureKeyword, szFeature, &pszFeature);
  if (SUCCEEDED(hr)) hr = ppdKeyword(pszOptionKeyword, szOption, &pszOption);
  if (FAILED(hr)) return hr;
  return m_pCore->GetOptionAttribute(pdevobj, dwFlags, pszFeature, pszOption, pszAttribute, pdwDataType, pbData,
                                     cbSize, pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::EnumFeatures(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                             PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  HRESULT hr = m_pCore->EnumFeatures(pdevobj, dwFlags, pmszFeatureList, cbSize, pcbNeeded);
  internalKeywordList(hr, pmszFeatureList, cbSize);
  return hr;
}

STDMETHODIMP CorePSHelperProxy::EnumOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[PROXY_KEYWORD_BYTES];
  PCSTR pszFeature = NULL;
  HRESULT hr = ppdKeyword(pszFeatureKeyword, szFeature, &pszFeature);
  if (FAILED(hr)) return hr;
  hr = m_pCore->EnumOptions(pdevobj, dwFlags, pszFeature, pmszOptionList, cbSize, pcbNeeded);
  internalKeywordList(hr, pmszOptionList, cbSize);
  return hr;
}
