#include "host/render/corehelper.h"

#include <cstring>
#include <vector>

#include "host/common/guarded.h"
#include "host/coreui/attributes.h"
#include "host/coreui/featurekeyword.h"
#include "host/coreui/multisz.h"
#include "host/render/pdev.h"
#include "host/render/psdriver.h"

namespace host::render {
namespace {

using coreui::answerBytes;
using coreui::answerText;

// The driver's settings the rendering side answers beside the model's: the printer's, not a DEVMODE's.
constexpr std::string_view kPrinterFeatures[] = {coreui::kCtrlDAfterFeature};

constexpr std::string_view kOrientation = "%Orientation";

using host::guarded;

std::optional<std::string> optionalText(PCSTR text) {
  if (!text) return std::nullopt;
  return std::string(text, strnlen(text, 1024));
}

}  // namespace

std::optional<std::string> renderOption(const Pdev& pdev, std::string_view feature) {
  if (feature == coreui::kCtrlDAfterFeature) return pdev.ctrlDAfter();
  if (feature == kOrientation) {
    const DEVMODEW* pub = pdev.publicDevmode();
    return std::string(pub && pub->dmOrientation == DMORIENT_LANDSCAPE ? "Landscape" : "Portrait");
  }
  return pdev.settings().value(feature);
}

STDMETHODIMP CoreHelper::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintCorePS2)) {
    *ppvObject = static_cast<IPrintCorePS2*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CoreHelper::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CoreHelper::Release() {
  ULONG now = m_refs.load();
  while (now && !m_refs.compare_exchange_weak(now, now - 1)) {
  }
  return now ? now - 1 : 0;
}

STDMETHODIMP CoreHelper::WritePrinter(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) {
  return guarded([&]() -> HRESULT {
    Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev) return E_INVALIDARG;
    if (pcbWritten) *pcbWritten = 0;
    if (!pBuffer || cbSize == 0) return S_OK;
    if (!pdev->driver().write(*pdev, pBuffer, cbSize)) return E_FAIL;
    if (pcbWritten) *pcbWritten = cbSize;
    return S_OK;
  });
}

STDMETHODIMP CoreHelper::GetOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                                    PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    const Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev || dwFlags != 0 || !pcbNeeded) return E_INVALIDARG;
    std::vector<std::string> requested;
    if (pmszFeaturesRequested) {
      auto list = coreui::readMultiSz(pmszFeaturesRequested, cbIn);
      if (!list) return E_INVALIDARG;
      requested = std::move(*list);
    } else {
      for (const auto& feature : pdev->settings().model().features()) requested.push_back(feature.keyword);
      for (std::string_view printerFeature : kPrinterFeatures) requested.emplace_back(printerFeature);
    }
    std::vector<std::string> reply;
    for (const std::string& feature : requested) {
      auto option = renderOption(*pdev, feature);
      if (!option) return E_INVALIDARG;  // the caller falls back to the printer's data
      reply.push_back(feature);
      reply.push_back(*option);
    }
    return answerText(coreui::joinMultiSz(reply), pmszFeatureOptionBuf, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreHelper::GetGlobalAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType,
                                            PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    const Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev || dwFlags != 0 || !pdwDataType || !pcbNeeded) return E_INVALIDARG;
    const auto& model = pdev->settings().model();
    auto name = optionalText(pszAttribute);
    auto value = name ? coreui::globalAttribute(model, *name) : coreui::globalAttributeNames(model);
    if (!value) return E_INVALIDARG;
    *pdwDataType = value->type;
    return answerText(value->bytes, pbData, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreHelper::GetFeatureAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                             PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                             PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    const Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev || dwFlags != 0 || !pszFeatureKeyword || !pdwDataType || !pcbNeeded) return E_INVALIDARG;
    const auto* feature = pdev->settings().model().feature(pszFeatureKeyword);
    if (!feature) return E_INVALIDARG;
    auto name = optionalText(pszAttribute);
    auto value = name ? coreui::featureAttribute(*feature, *name) : coreui::featureAttributeNames(*feature);
    if (!value) return E_INVALIDARG;
    *pdwDataType = value->type;
    return answerText(value->bytes, pbData, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreHelper::GetOptionAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                            PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    const Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev || dwFlags != 0 || !pszFeatureKeyword || !pszOptionKeyword || !pdwDataType || !pcbNeeded) {
      return E_INVALIDARG;
    }
    const auto& model = pdev->settings().model();
    const auto* feature = model.feature(pszFeatureKeyword);
    const auto* option = feature ? feature->option(pszOptionKeyword) : nullptr;
    if (!option) return E_INVALIDARG;
    auto name = optionalText(pszAttribute);
    auto value = name ? coreui::optionAttribute(model, *feature, *option, *name)
                      : coreui::optionAttributeNames(model, *feature, *option);
    if (!value) return E_INVALIDARG;
    *pdwDataType = value->type;
    return answerText(value->bytes, pbData, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreHelper::EnumFeatures(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                      PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    const Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev || dwFlags != 0 || !pcbNeeded) return E_INVALIDARG;
    std::vector<std::string> names;
    for (const auto& feature : pdev->settings().model().features()) names.push_back(feature.keyword);
    for (std::string_view printerFeature : kPrinterFeatures) names.emplace_back(printerFeature);
    return answerText(coreui::joinMultiSz(names), pmszFeatureList, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreHelper::EnumOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList,
                                     DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    const Pdev* pdev = Pdev::from(pdevobj);
    if (!pdev || dwFlags != 0 || !pszFeatureKeyword || !pcbNeeded) return E_INVALIDARG;
    const auto* feature = pdev->settings().model().feature(pszFeatureKeyword);
    if (!feature || !feature->enumerable) return E_NOTIMPL;
    std::vector<std::string> names;
    for (const auto& option : feature->options) names.push_back(option.keyword);
    return answerText(coreui::joinMultiSz(names), pmszOptionList, cbSize, pcbNeeded);
  });
}

}  // namespace host::render
