// The core driver's helper object for the rendering plug-in: IPrintCorePS2
// over the PDEV named in each call. WritePrinter puts bytes into the PDEV's
// output at the current point; the options are the PDEV's settings (the
// DEVMODE's, the printer's sticky ones) with the driver's synthesised features. The owner keeps it alive while the
// plug-in may call it; the last Release does not free it.
#pragma once

#include <prcomoemps.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace host::render {

class Pdev;

inline constexpr std::string_view kOutputFormat = "%OutputFormat";

// The option of a feature as the rendering side answers it; nullopt for a
// feature it does not know.
std::optional<std::string> renderOption(const Pdev& pdev, std::string_view feature);

class CoreHelper final : public IPrintCorePS2 {
 public:
  CoreHelper() = default;
  CoreHelper(const CoreHelper&) = delete;
  CoreHelper& operator=(const CoreHelper&) = delete;
  ULONG references() const { return m_refs.load(); }

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(WritePrinter)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) override;
  STDMETHOD(GetOptions)
  (PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn, PSTR pmszFeatureOptionBuf, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(GetGlobalAttribute)
  (PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(GetFeatureAttribute)
  (PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
   DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(GetOptionAttribute)
  (PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword, PCSTR pszAttribute,
   PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(EnumFeatures)(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(EnumOptions)
  (PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList, DWORD cbSize,
   PDWORD pcbNeeded) override;

 private:
  std::atomic<ULONG> m_refs{1};
};

}  // namespace host::render
