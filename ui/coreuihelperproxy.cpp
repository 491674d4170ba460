// CoreUIHelperProxy: every method forwarded, keywords through KeywordPrefix.
#include "ui/coreuihelperproxy.h"

// Returns NULL without a core interface, so the forwarding methods can use m_pCore unchecked. The
// caller owns the proxy and ends it with delete, because Release goes to the core interface and
// never destroys this object.
CoreUIHelperProxy* CoreUIHelperProxy::create(HANDLE hPrinter, IPrintCoreUI2* pCore) {
  if (pCore == NULL) return NULL;
  return new CoreUIHelperProxy(hPrinter, pCore);
}

// The prefix translation is set up once from the printer handle and then used by every translating
// method.
CoreUIHelperProxy::CoreUIHelperProxy(HANDLE hPrinter, IPrintCoreUI2* pCore) : m_pCore(pCore), m_prefix(hPrinter) {}

// Must not release m_pCore, because the constructor took no reference.
CoreUIHelperProxy::~CoreUIHelperProxy() {}

// The proxy never hands itself out here. An interface obtained this way comes from the core, so
// calls made through it get no keyword translation from this object.
STDMETHODIMP CoreUIHelperProxy::QueryInterface(REFIID riid, void** ppvObject) {
  return m_pCore->QueryInterface(riid, ppvObject);
}

// Counts references on the core interface, not on the proxy; calls to AddRef and Release must
// therefore balance as if the caller held the core itself.
STDMETHODIMP_(ULONG) CoreUIHelperProxy::AddRef() { return m_pCore->AddRef(); }

STDMETHODIMP_(ULONG) CoreUIHelperProxy::Release() { return m_pCore->Release(); }

// Feature is passed on as given, without going through m_prefix; the same holds for the names in
// the two methods below.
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
  // listOut puts the list to send in pmszSent, which may point into this buffer, so the buffer has
  // to live until the core call has returned.
  CHAR szRequest[KEYWORD_TRANSLATION_BYTES];
  PCSTR pmszSent = NULL;
  if (!m_prefix.listOut(pmszFeaturesRequested, cbIn, szRequest, sizeof(szRequest), &pmszSent, NULL)) {
    return E_INVALIDARG;
  }
  HRESULT hr = m_pCore->GetOptions(poemuiobj, dwFlags, pmszSent, cbIn, pmszFeatureOptionBuf, cbSize, pcbNeeded);
  // The reply is translated in place in the caller's buffer. The result code goes along because
  // this line also runs after a failed call, when the buffer may hold no list.
  m_prefix.listBack(hr, pmszFeatureOptionBuf, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                                           PDWORD pdwResult) {
  // Only the incoming list is translated. The answer is a number in pdwResult, so there is nothing
  // to turn back.
  CHAR szList[KEYWORD_TRANSLATION_BYTES];
  PCSTR pmszSent = NULL;
  if (!m_prefix.listOut(pmszFeatureOptionBuf, cbIn, szList, sizeof(szList), &pmszSent, NULL)) {
    return E_INVALIDARG;
  }
  return m_pCore->SetOptions(poemuiobj, dwFlags, pmszSent, cbIn, pdwResult);
}

STDMETHODIMP CoreUIHelperProxy::EnumConstrainedOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                       PSTR pmszConstrainedOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszSent = NULL;
  // A single keyword uses keywordOut where a list uses listOut; a refusal returns before the core
  // driver is called, leaving the caller's output untouched.
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszSent)) return E_INVALIDARG;
  HRESULT hr =
      m_pCore->EnumConstrainedOptions(poemuiobj, dwFlags, pszSent, pmszConstrainedOptionList, cbSize, pcbNeeded);
  // Option names come back through the same translation as feature names.
  m_prefix.listBack(hr, pmszConstrainedOptionList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::WhyConstrained(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                               PCSTR pszOptionKeyword, PSTR pmszReasonList, DWORD cbSize,
                                               PDWORD pcbNeeded) {
  // Two buffers, because both translated keywords have to exist at the same time during the one
  // core call.
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  CHAR szOption[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszFeatureSent = NULL;
  PCSTR pszOptionSent = NULL;
  // If the feature is refused the option is not even tried; either refusal ends the call with the
  // same code.
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszFeatureSent) ||
      !m_prefix.keywordOut(pszOptionKeyword, szOption, sizeof(szOption), &pszOptionSent)) {
    return E_INVALIDARG;
  }
  HRESULT hr =
      m_pCore->WhyConstrained(poemuiobj, dwFlags, pszFeatureSent, pszOptionSent, pmszReasonList, cbSize, pcbNeeded);
  // The reasons name features and options, so they must return in the internal prefix to be usable
  // as keywords by the caller.
  m_prefix.listBack(hr, pmszReasonList, cbSize);
  return hr;
}

// There is no feature or option keyword here, so the attribute name and the data pass through
// unchanged.
STDMETHODIMP CoreUIHelperProxy::GetGlobalAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute,
                                                   PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  return m_pCore->GetGlobalAttribute(poemuiobj, dwFlags, pszAttribute, pdwDataType, pbData, cbSize, pcbNeeded);
}

STDMETHODIMP CoreUIHelperProxy::GetFeatureAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                    PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                    PDWORD pcbNeeded) {
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszSent = NULL;
  // Only the feature keyword is translated. The attribute name goes out as given and the data in
  // pbData comes back exactly as the core wrote it, so any keyword inside the data keeps the
  // core's form.
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszSent)) return E_INVALIDARG;
  return m_pCore->GetFeatureAttribute(poemuiobj, dwFlags, pszSent, pszAttribute, pdwDataType, pbData, cbSize,
                                      pcbNeeded);
}

STDMETHODIMP CoreUIHelperProxy::GetOptionAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                                   PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  // Feature and option are translated as in WhyConstrained, but the attribute data is not
  // translated on return.
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  CHAR szOption[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszFeatureSent = NULL;
  PCSTR pszOptionSent = NULL;
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszFeatureSent) ||
      !m_prefix.keywordOut(pszOptionKeyword, szOption, sizeof(szOption), &pszOptionSent)) {
    return E_INVALIDARG;
  }
  return m_pCore->GetOptionAttribute(poemuiobj, dwFlags, pszFeatureSent, pszOptionSent, pszAttribute, pdwDataType,
                                     pbData, cbSize, pcbNeeded);
}

STDMETHODIMP CoreUIHelperProxy::EnumFeatures(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                             PDWORD pcbNeeded) {
  // Nothing goes out that needs translating; only the returned feature list does. Its names can
  // then be given to the other methods, which translate them the opposite way.
  HRESULT hr = m_pCore->EnumFeatures(poemuiobj, dwFlags, pmszFeatureList, cbSize, pcbNeeded);
  m_prefix.listBack(hr, pmszFeatureList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::EnumOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  CHAR szFeature[KEYWORD_TRANSLATION_BYTES];
  PCSTR pszSent = NULL;
  if (!m_prefix.keywordOut(pszFeatureKeyword, szFeature, sizeof(szFeature), &pszSent)) return E_INVALIDARG;
  // Translated in both directions: the feature keyword on the way out, the option list on the way
  // back.
  HRESULT hr = m_pCore->EnumOptions(poemuiobj, dwFlags, pszSent, pmszOptionList, cbSize, pcbNeeded);
  m_prefix.listBack(hr, pmszOptionList, cbSize);
  return hr;
}

STDMETHODIMP CoreUIHelperProxy::QuerySimulationSupport(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize,
                                                       PDWORD pcbNeeded) {
  // Carries no keywords; the handle is the caller's and is not compared with the one given to the
  // constructor.
  return m_pCore->QuerySimulationSupport(hPrinter, dwLevel, pCaps, cbSize, pcbNeeded);
}
