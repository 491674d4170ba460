// The core driver's helper object for the user-interface plug-in: IPrintCoreUI2
// over the printer's PPD and the working options of one session. The owner
// keeps it alive for as long as the plug-in may call it; COM references are
// counted for the plug-in's sake, and the last Release does not free it.
#pragma once

#include <prcomoem.h>

#include <atomic>
#include <memory>

#include "host/coreui/drivertree.h"
#include "host/coreui/ppdmodel.h"
#include "host/coreui/settings.h"

namespace host::coreui {

class CoreUI final : public IPrintCoreUI2 {
 public:
  explicit CoreUI(std::shared_ptr<const PpdModel> model);
  ~CoreUI();
  CoreUI(const CoreUI&) = delete;
  CoreUI& operator=(const CoreUI&) = delete;

  // The session handle that every call must carry; it also offers the older
  // helper functions through OEMUIPROCS.
  POEMUIOBJ session() { return &m_session.obj; }
  FeatureSettings& settings() { return m_settings; }
  const PpdModel& model() const { return *m_model; }
  // The core's own trees for CommonUIProp, built at the first request and kept
  // for the session; their feature items show the working options.
  DriverTree& documentTree();
  DriverTree& printerTree();
  // The owner's reference plus those the plug-in holds.
  ULONG references() const { return m_refs.load(); }

  // IUnknown
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // IPrintOemDriverUI
  STDMETHOD(DrvGetDriverSetting)
  (PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) override;
  STDMETHOD(DrvUpdateUISetting)(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) override;

  // IPrintCoreUI2
  STDMETHOD(GetOptions)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn, PSTR pmszFeatureOptionBuf, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(SetOptions)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn, PDWORD pdwResult) override;
  STDMETHOD(EnumConstrainedOptions)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszConstrainedOptionList, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(WhyConstrained)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword, PSTR pmszReasonList,
   DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetGlobalAttribute)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(GetFeatureAttribute)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
   DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetOptionAttribute)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword, PCSTR pszAttribute,
   PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(EnumFeatures)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(EnumOptions)
  (POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(QuerySimulationSupport)
  (HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize, PDWORD pcbNeeded) override;

 private:
  // OEMUIOBJ first, so that the older helper functions find their object from it.
  struct Session {
    OEMUIOBJ obj;
    CoreUI* owner;
  };

  bool isSession(const void* poemuiobj) const { return poemuiobj == &m_session.obj; }
  // The tree that holds the item, or nullptr.
  DriverTree* treeOf(const void* item);
  void showSettingsInTrees();
  HRESULT predefinedSetting(UINT_PTR index, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded);

  static BOOL APIENTRY oldGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                           PDWORD pcbNeeded, PDWORD pdwOptionsReturned);
  static BOOL APIENTRY oldUpdateUISetting(PVOID pdriverobj, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode);

  std::shared_ptr<const PpdModel> m_model;
  FeatureSettings m_settings;
  std::unique_ptr<DriverTree> m_documentTree;
  std::unique_ptr<DriverTree> m_printerTree;
  std::atomic<ULONG> m_refs{1};
  OEMUIPROCS m_procs;
  Session m_session;
};

}  // namespace host::coreui
