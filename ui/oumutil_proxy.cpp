#include "ui/oumutil_proxy.h"

CoreUIHelperProxy* CoreUIHelperProxy::create(HANDLE hPrinter, IPrintCoreUI2* pCore) {
  if (pCore == NULL) return NULL;
  return new CoreUIHelperProxy(hPrinter, pCore);
}

CoreUIHelperProxy::CoreUIHelperProxy(HANDLE hPrinter, IPrintCoreUI2* pCore)
    : m_pCore(pCore), m_bTranslate(0), m_prefix(hPrinter) {
  const CHAR szPrefix[3] = {m_prefix.prefixChar(0), m_prefix.prefixChar(1), '\0'};
  m_bTranslate = m_prefix.isKnown() && isNotInternalPrefixed(szPrefix);
}

CoreUIHelperProxy::~CoreUIHelperProxy() {}

// A list ends with an empty string inside its cb bytes.
static BOOL isListWithin(PCSTR pmszList, DWORD cb) {
  DWORD dwAt = 0;
  while (dwAt < cb && pmszList[dwAt] != '\0') {
    while (dwAt < cb && pmszList[dwAt] != '\0') ++dwAt;
    ++dwAt;
  }
  return dwAt < cb;
}

BOOL CoreUIHelperProxy::keywordOut(PCSTR pszKeyword, CHAR (&szBuf)[PROXY_BUFFER_BYTES], PCSTR* ppszSent) const {
  *ppszSent = pszKeyword;
  if (!m_bTranslate || pszKeyword == NULL) return TRUE;
  if (!m_prefix.toPpdKeyword(pszKeyword, szBuf, sizeof(szBuf))) return FALSE;
  *ppszSent = szBuf;
  return TRUE;
}

BOOL CoreUIHelperProxy::listOut(PCSTR pmszList, DWORD cbIn, CHAR (&szBuf)[PROXY_BUFFER_BYTES], PCSTR* ppmszSent) const {
  *ppmszSent = pmszList;
  if (!m_bTranslate || pmszList == NULL) return TRUE;
  if (!isListWithin(pmszList, cbIn) || !m_prefix.toPpdKeywordList(pmszList, szBuf, sizeof(szBuf))) return FALSE;
  *ppmszSent = szBuf;
  return TRUE;
}

void CoreUIHelperProxy::listBack(HRESULT hr, PSTR pmszList, DWORD cbSize) const {
  if (FAILED(hr) || !m_bTranslate || pmszList == NULL) return;
  DWORD dwAt = 0;
  while (dwAt < cbSize && pmszList[dwAt] != '\0') {
    DWORD dwEnd = dwAt;
    while (dwEnd < cbSize && pmszList[dwEnd] != '\0') ++dwEnd;
    // A string cut by the buffer's end is not the core driver's keyword: leave
    // it.
    if (dwEnd == cbSize) return;
    m_prefix.toInternalKeyword(pmszList + dwAt);
    dwAt = dwEnd + 1;
  }
}

STDMETHODIMP CoreUIHelperProxy::QueryInterface(REFIID riid, void** ppvObject) {
  return m_pCore->QueryInterface(riid, ppvObject);
}

STDMETHODIMP_(ULONG) CoreUIHelperProxy::AddRef() { return m_pCore->AddRef(); }

STDMETHODIMP_(ULONG) CoreUIHelperProxy::Release() { return m_pCore->Release(); }

STDMETHODIMP CoreUIHelperProxy::DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                    PDWORD pcbNeeded, PDWORD pdwOptionsReturned) {
  return m_pCore->DrvGetDriverSetting(pci, Feature, pOutput, cbSize, pcbNeeded, pdwOptionsReturned);
}

STDMETHODIMP CoreUIHelperProxy::DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) {
  return m_pCore->DrvUpgradeRegistrySetting(hPrinter, pFeature, pOption);
}

STDMETHODIMP CoreUIHelperProxy::DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) {
  return m_pCore->DrvUpdateUISetting(pci, pOptItem, dwPreviousSelection, dwMode);
}

STDMETHODIMP CoreUIHelperProxy::GetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                                           PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) {
  CHAR szRequest[PROXY_BUFFER_BYTES];
  PCSTR pmszSent = NULL;
  if (!listOut(pmszFeaturesRequested, cbIn, szRequest, &pmszSent)) return E_INVALIDARG;
  HRESULT hr = m_pCore->GetOptions(poemuiobj, dwFlags, pmszSent, cbIn, pmszFeatureOptionBuf, cbSize, pcbNeeded);
  listBack(hr, pmszFeatureOptionBuf, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                                           PDWORD pdwResult) {
  CHAR szList[PROXY_BUFFER_BYTES];
  PCSTR pmszSent = NULL;
  if (!listOut(pmszFeatureOptionBuf, cbIn, szList, &pmszSent)) return E_INVALIDARG;
  return m_pCore->SetOptions(poemuiobj, dwFlags, pmszSent, cbIn, pdwResult);
}

STDMETHODIMP CoreUIHelperProxy::EnumConstrainedOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                       PSTR pmszConstrainedOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  CHAR szFeature[PROXY_BUFFER_BYTES];
  PCSTR pszSent = NULL;
  if (!keywordOut(pszFeatureKeyword, szFeature, &pszSent)) return E_INVALIDARG;
  HRESULT hr =
      m_pCore->EnumConstrainedOptions(poemuiobj, dwFlags, pszSent, pmszConstrainedOptionList, cbSize, pcbNeeded);
  listBack(hr, pmszConstrainedOptionList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::WhyConstrained(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                               PCSTR pszOptionKeyword, PSTR pmszReasonList, DWORD cbSize,
                                               PDWORD pcbNeeded) {
  CHAR szFeature[PROXY_BUFFER_BYTES];
  CHAR szOption[PROXY_BUFFER_BYTES];
  PCSTR pszFeatureSent = NULL;
  PCSTR pszOptionSent = NULL;
  if (!keywordOut(pszFeatureKeyword, szFeature, &pszFeatureSent) ||
      !keywordOut(pszOptionKeyword, szOption, &pszOptionSent)) {
    return E_INVALIDARG;
  }
  HRESULT hr =
      m_pCore->WhyConstrained(poemuiobj, dwFlags, pszFeatureSent, pszOptionSent, pmszReasonList, cbSize, pcbNeeded);
  listBack(hr, pmszReasonList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::GetGlobalAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute,
                                                   PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  return m_pCore->GetGlobalAttribute(poemuiobj, dwFlags, pszAttribute, pdwDataType, pbData, cbSize, pcbNeeded);
}

STDMETHODIMP CoreUIHelperProxy::GetFeatureAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                    PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                    PDWORD pcbNeeded) {
  CHAR szFeature[PROXY_BUFFER_BYTES];
  PCSTR pszSent = NULL;
  if (!keywordOut(pszFeatureKeyword, szFeature, &pszSent)) return E_INVALIDARG;
  return m_pCore->GetFeatureAttribute(poemuiobj, dwFlags, pszSent, pszAttribute, pdwDataType, pbData, cbSize,
                                      pcbNeeded);
}

STDMETHODIMP CoreUIHelperProxy::GetOptionAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                                   PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  CHAR szFeature[PROXY_BUFFER_BYTES];
  CHAR szOption[PROXY_BUFFER_BYTES];
  PCSTR pszFeatureSent = NULL;
  PCSTR pszOptionSent = NULL;
  if (!keywordOut(pszFeatureKeyword, szFeature, &pszFeatureSent) ||
      !keywordOut(pszOptionKeyword, szOption, &pszOptionSent)) {
    return E_INVALIDARG;
  }
  return m_pCore->GetOptionAttribute(poemuiobj, dwFlags, pszFeatureSent, pszOptionSent, pszAttribute, pdwDataType,
                                     pbData, cbSize, pcbNeeded);
}

STDMETHODIMP CoreUIHelperProxy::EnumFeatures(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                             PDWORD pcbNeeded) {
  HRESULT hr = m_pCore->EnumFeatures(poemuiobj, dwFlags, pmszFeatureList, cbSize, pcbNeeded);
  listBack(hr, pmszFeatureList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::EnumOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  CHAR szFeature[PROXY_BUFFER_BYTES];
  PCSTR pszSent = NULL;
  if (!keywordOut(pszFeatureKeyword, szFeature, &pszSent)) return E_INVALIDARG;
  HRESULT hr = m_pCore->EnumOptions(poemuiobj, dwFlags, pszSent, pmszOptionList, cbSize, pcbNeeded);
  listBack(hr, pmszOptionList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::QuerySimulationSupport(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize,
                                                       PDWORD pcbNeeded) {
  return m_pCore->QuerySimulationSupport(hPrinter, dwLevel, pCaps, cbSize, pcbNeeded);
}
