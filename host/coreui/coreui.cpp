#include "host/coreui/coreui.h"

#include <cstring>
#include <new>
#include <set>

#include "host/common/guarded.h"
#include "host/coreui/attributes.h"
#include "host/coreui/multisz.h"
#include "host/coreui/treebuilder.h"

namespace host::coreui {
namespace {

using host::guarded;

// An attribute answer: its data type always, its bytes through the size protocol.
HRESULT answerAttribute(const AttributeValue& value, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  if (pdwDataType) *pdwDataType = value.type;
  return answerText(value.bytes, pbData, cbSize, pcbNeeded);
}

std::string pairsOf(const std::vector<FeatureOption>& pairs) {
  std::vector<std::string> items;
  for (const auto& [feature, option] : pairs) {
    items.push_back(feature);
    items.push_back(option);
  }
  return joinMultiSz(items);
}

// OEMGDS_* indexes arrive in place of a keyword pointer.
bool isPredefined(PCSTR feature) { return reinterpret_cast<UINT_PTR>(feature) < OEMGDS_MAX; }

// Predefined settings that answer the option's position in a driver feature.
struct IndexSetting {
  UINT_PTR index;
  std::string_view feature;
  DWORD base;  // the DWORD of the first option
};
constexpr IndexSetting kIndexSettings[] = {
    {OEMGDS_PSDM_DIALECT, "%OutputFormat", 0},
    {OEMGDS_PSDM_TTDLFMT, "%TTDownloadFormat", 0},
    {OEMGDS_PSDM_NUP, "%PagePerSheet", 1},
    {OEMGDS_PSDM_PSLEVEL, "%OutputPSLevel", 1},
};

}  // namespace

CoreUI::CoreUI(std::shared_ptr<const PpdModel> model)
    : m_model(std::move(model)),
      m_settings(m_model),
      m_procs{&CoreUI::oldGetDriverSetting, &CoreUI::oldUpdateUISetting},
      m_session{{sizeof(OEMUIOBJ), &m_procs}, this} {}

CoreUI::~CoreUI() = default;

STDMETHODIMP CoreUI::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintCoreUI2)) {
    *ppvObject = static_cast<IPrintCoreUI2*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CoreUI::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CoreUI::Release() {
  // The owner's reference is never given up through COM.
  ULONG now = m_refs.load();
  while (now > 1 && !m_refs.compare_exchange_weak(now, now - 1)) {
  }
  return now > 1 ? now - 1 : now;
}

STDMETHODIMP CoreUI::DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                         PDWORD pdwOptionsReturned) {
  return guarded([&]() -> HRESULT {
    if (!isSession(pci) || !Feature || !pcbNeeded) return E_INVALIDARG;
    HRESULT hr;
    if (isPredefined(Feature)) {
      hr = predefinedSetting(reinterpret_cast<UINT_PTR>(Feature), pOutput, cbSize, pcbNeeded);
      // A predefined setting is one value, counted as one option.
      if (pdwOptionsReturned && SUCCEEDED(hr)) *pdwOptionsReturned = 1;
    } else {
      auto option = m_settings.value(Feature);
      if (!option) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
      }
      hr = answerText(*option + '\0', pOutput, cbSize, pcbNeeded);
      if (pdwOptionsReturned && SUCCEEDED(hr)) *pdwOptionsReturned = 1;
    }
    // This older method knows only success and failure; the needed size is still given.
    if (hr == E_OUTOFMEMORY) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return E_FAIL;
    }
    return hr;
  });
}

HRESULT CoreUI::predefinedSetting(UINT_PTR index, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded) {
  if (index == OEMGDS_PSDM_CUSTOMSIZE && m_model->customSizeParams()) {
    const CustomSizeSetting setting = customSizeSetting(m_settings.customSize());
    return answerBytes(setting.data(), sizeof setting, pOutput, cbSize, pcbNeeded);
  }
  for (const IndexSetting& s : kIndexSettings) {
    const FeatureInfo* feature = m_model->feature(s.feature);
    if (s.index != index || !feature) continue;
    const DWORD value = static_cast<DWORD>(feature->indexOf(*m_settings.value(s.feature))) + s.base;
    return answerBytes(&value, sizeof value, pOutput, cbSize, pcbNeeded);
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return E_FAIL;
}

// Printer-sticky settings are the spooler's business here; nothing is stored in the registry.
STDMETHODIMP CoreUI::DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) { return E_NOTIMPL; }

DriverTree& CoreUI::documentTree() {
  if (!m_documentTree) {
    m_documentTree = buildDocumentTree(*m_model);
    m_documentTree->select(m_settings);
  }
  return *m_documentTree;
}

DriverTree& CoreUI::printerTree() {
  if (!m_printerTree) {
    m_printerTree = buildPrinterTree(*m_model);
    m_printerTree->select(m_settings);
  }
  return *m_printerTree;
}

DriverTree* CoreUI::treeOf(const void* item) {
  for (DriverTree* tree : {m_documentTree.get(), m_printerTree.get()}) {
    if (tree && tree->indexOf(item) >= 0) return tree;
  }
  return nullptr;
}

void CoreUI::showSettingsInTrees() {
  for (DriverTree* tree : {m_documentTree.get(), m_printerTree.get()}) {
    if (tree) tree->select(m_settings);
  }
}

// An item of one of the session's trees changed: its feature takes the option
// at the item's selection, without resolving conflicts. The previous selection
// is not needed; an item that carries no feature changes nothing.
STDMETHODIMP CoreUI::DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD, DWORD dwMode) {
  return guarded([&]() -> HRESULT {
    if (!isSession(pci) || !pOptItem) return E_INVALIDARG;
    DriverTree* tree = treeOf(pOptItem);
    if (!tree || tree->mode() != dwMode) return E_INVALIDARG;
    const auto index = static_cast<size_t>(tree->indexOf(pOptItem));
    if (!tree->carriesFeature(index)) return S_OK;
    const auto selected = tree->selectedOption(index);
    if (!selected || !m_settings.set(selected->first, selected->second)) return E_INVALIDARG;
    return S_OK;
  });
}

STDMETHODIMP CoreUI::GetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                                PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0 || !pcbNeeded) return E_INVALIDARG;
    std::vector<std::string> requested;
    if (pmszFeaturesRequested) {
      auto list = readMultiSz(pmszFeaturesRequested, cbIn);
      if (!list) return E_INVALIDARG;
      requested = std::move(*list);
    } else {
      for (const FeatureInfo& feature : m_model->features()) requested.push_back(feature.keyword);
    }
    // Features the driver does not know are left out of the reply.
    std::vector<std::string> reply;
    for (const std::string& feature : requested) {
      auto option = m_settings.value(feature);
      if (!option) continue;
      reply.push_back(feature);
      reply.push_back(*option);
    }
    return answerText(joinMultiSz(reply), pmszFeatureOptionBuf, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreUI::SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                                PDWORD pdwResult) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj)) return E_INVALIDARG;
    if (dwFlags != SETOPTIONS_FLAG_KEEP_CONFLICT && dwFlags != SETOPTIONS_FLAG_RESOLVE_CONFLICT) {
      return E_INVALIDARG;
    }
    auto list = readMultiSz(pmszFeatureOptionBuf, cbIn);
    if (!list || list->size() % 2 != 0) return E_INVALIDARG;
    // All or nothing: one unknown pair leaves every option as it was.
    for (size_t i = 0; i < list->size(); i += 2) {
      if (!m_settings.accepts((*list)[i], (*list)[i + 1])) return E_INVALIDARG;
    }
    std::set<std::string> asked;
    for (size_t i = 0; i < list->size(); i += 2) {
      m_settings.set((*list)[i], (*list)[i + 1]);
      asked.insert((*list)[i]);
    }
    DWORD result = SETOPTIONS_RESULT_NO_CONFLICT;
    if (m_settings.hasConflicts()) {
      result = dwFlags == SETOPTIONS_FLAG_RESOLVE_CONFLICT && m_settings.resolveConflicts(asked)
                   ? SETOPTIONS_RESULT_CONFLICT_RESOLVED
                   : SETOPTIONS_RESULT_CONFLICT_REMAINED;
    }
    if (pdwResult) *pdwResult = result;
    showSettingsInTrees();
    return S_OK;
  });
}

STDMETHODIMP CoreUI::EnumConstrainedOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PSTR pmszConstrainedOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0 || !pszFeatureKeyword) return E_INVALIDARG;
    const FeatureInfo* feature = m_model->feature(pszFeatureKeyword);
    if (!feature) return E_INVALIDARG;
    return answerText(joinMultiSz(m_settings.constrainedOptions(*feature)), pmszConstrainedOptionList, cbSize,
                      pcbNeeded);
  });
}

STDMETHODIMP CoreUI::WhyConstrained(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                                    PSTR pmszReasonList, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0 || !pszFeatureKeyword || !pszOptionKeyword) return E_INVALIDARG;
    const FeatureInfo* feature = m_model->feature(pszFeatureKeyword);
    if (!feature || !feature->option(pszOptionKeyword)) return E_INVALIDARG;
    return answerText(pairsOf(m_settings.whyConstrained(*feature, pszOptionKeyword)), pmszReasonList, cbSize,
                      pcbNeeded);
  });
}

STDMETHODIMP CoreUI::GetGlobalAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType,
                                        PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0) return E_INVALIDARG;
    if (!pszAttribute) return answerAttribute(globalAttributeNames(*m_model), pdwDataType, pbData, cbSize, pcbNeeded);
    auto value = globalAttribute(*m_model, pszAttribute);
    if (!value) return E_INVALIDARG;
    return answerAttribute(*value, pdwDataType, pbData, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreUI::GetFeatureAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                         PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                         PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0 || !pszFeatureKeyword) return E_INVALIDARG;
    const FeatureInfo* feature = m_model->feature(pszFeatureKeyword);
    if (!feature) return E_INVALIDARG;
    if (!pszAttribute) return answerAttribute(featureAttributeNames(*feature), pdwDataType, pbData, cbSize, pcbNeeded);
    auto value = featureAttribute(*feature, pszAttribute);
    if (!value) return E_INVALIDARG;
    return answerAttribute(*value, pdwDataType, pbData, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreUI::GetOptionAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                        PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                        DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0 || !pszFeatureKeyword || !pszOptionKeyword) return E_INVALIDARG;
    const FeatureInfo* feature = m_model->feature(pszFeatureKeyword);
    const OptionInfo* option = feature ? feature->option(pszOptionKeyword) : nullptr;
    if (!option) return E_INVALIDARG;
    if (!pszAttribute) {
      return answerAttribute(optionAttributeNames(*m_model, *feature, *option), pdwDataType, pbData, cbSize, pcbNeeded);
    }
    auto value = optionAttribute(*m_model, *feature, *option, pszAttribute);
    if (!value) return E_INVALIDARG;
    return answerAttribute(*value, pdwDataType, pbData, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreUI::EnumFeatures(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                  PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0) return E_INVALIDARG;
    std::vector<std::string> keywords;
    for (const FeatureInfo& feature : m_model->features()) keywords.push_back(feature.keyword);
    return answerText(joinMultiSz(keywords), pmszFeatureList, cbSize, pcbNeeded);
  });
}

STDMETHODIMP CoreUI::EnumOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList,
                                 DWORD cbSize, PDWORD pcbNeeded) {
  return guarded([&]() -> HRESULT {
    if (!isSession(poemuiobj) || dwFlags != 0 || !pszFeatureKeyword) return E_INVALIDARG;
    const FeatureInfo* feature = m_model->feature(pszFeatureKeyword);
    if (!feature) return E_INVALIDARG;
    // A value-only feature has no list to give.
    if (!feature->enumerable) return E_NOTIMPL;
    std::vector<std::string> keywords;
    for (const OptionInfo& option : feature->options) keywords.push_back(option.keyword);
    return answerText(joinMultiSz(keywords), pmszOptionList, cbSize, pcbNeeded);
  });
}

// The spooler's simulation capabilities are not modelled.
STDMETHODIMP CoreUI::QuerySimulationSupport(HANDLE, DWORD, PBYTE, DWORD, PDWORD) { return E_NOTIMPL; }

BOOL APIENTRY CoreUI::oldGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                          PDWORD pcbNeeded, PDWORD pdwOptionsReturned) {
  if (!pdriverobj) return FALSE;
  CoreUI* owner = static_cast<Session*>(pdriverobj)->owner;
  return SUCCEEDED(owner->DrvGetDriverSetting(pdriverobj, Feature, pOutput, cbSize, pcbNeeded, pdwOptionsReturned));
}

BOOL APIENTRY CoreUI::oldUpdateUISetting(PVOID pdriverobj, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) {
  if (!pdriverobj) return FALSE;
  CoreUI* owner = static_cast<Session*>(pdriverobj)->owner;
  return SUCCEEDED(owner->DrvUpdateUISetting(pdriverobj, pOptItem, dwPreviousSelection, dwMode));
}

}  // namespace host::coreui
