// CorePSHelperProxy: keywords to the core driver under the printer
// description's prefix, answers back under "QV", everything else forwarded.
#include "renderer/plugin/corepshelperproxy.h"

#ifdef KALP_RENDER_KERNEL
// The engine names the data file by its device (DEVOBJ hEngine), not by the printer.
CorePSHelperProxy::CorePSHelperProxy(HANDLE hEngine, IPrintCorePS2* pCore)
    : m_pCore(pCore), m_prefix((HDEV)hEngine) {
#else
CorePSHelperProxy::CorePSHelperProxy(HANDLE hPrinter, IPrintCorePS2* pCore)
    : m_pCore(pCore), m_prefix(hPrinter) {
#endif
  if (m_pCore != NULL) m_pCore->AddRef();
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

STDMETHODIMP CorePSHelperProxy::WritePrinter(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) {
  if (m_pCore == NULL) return E_FAIL;
  return m_pCore->WritePrinter(pdevobj, pBuffer, cbSize, pcbWritten);
}

STDMETHODIMP CorePSHelperProxy::GetOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                                           PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szRequest[KEYWORD_TRANSLATION_BYTES];
  PCSTR pmszSent = NULL;
  DWORD cbSent = 0;
  if (!m_prefix.listOut(pmszFeaturesRequested, cbIn, szRequest, sizeof(szRequest), &pmszSent, &cbSent)) {
    return E_INVALIDARG;
  }
  HRESULT hr = m_pCore->GetOptions(pdevobj, dwFlags, pmszSent, cbSent, pmszFeatureOptionBuf, cbSize, pcbNeeded);
  m_prefix.listBack(hr, pmszFeatureOptionBuf, cbSize);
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
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszFeature = NULL;
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszFeature)) return E_INVALIDARG;
  return m_pCore->GetFeatureAttribute(pdevobj, dwFlags, pszFeature, pszAttribute, pdwDataType, pbData, cbSize,
                                      pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::GetOptionAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                                   PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  CHAR szOption[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszFeature = NULL;
  PCSTR pszOption = NULL;
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszFeature) ||
      !m_prefix.keywordOut(pszOptionKeyword, szOption, sizeof(szOption), &pszOption)) {
    return E_INVALIDARG;
  }
  return m_pCore->GetOptionAttribute(pdevobj, dwFlags, pszFeature, pszOption, pszAttribute, pdwDataType, pbData,
                                     cbSize, pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::EnumFeatures(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                             PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  HRESULT hr = m_pCore->EnumFeatures(pdevobj, dwFlags, pmszFeatureList, cbSize, pcbNeeded);
  m_prefix.listBack(hr, pmszFeatureList, cbSize);
  return hr;
}

STDMETHODIMP CorePSHelperProxy::EnumOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszFeature = NULL;
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszFeature)) return E_INVALIDARG;
  HRESULT hr = m_pCore->EnumOptions(pdevobj, dwFlags, pszFeature, pmszOptionList, cbSize, pcbNeeded);
  m_prefix.listBack(hr, pmszOptionList, cbSize);
  return hr;
}
