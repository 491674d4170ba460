// A core driver helper that records what reaches it and answers a scripted
// reply: the stand-in for the core driver's IPrintCoreUI2 in these tests.
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace uitest {

// Texts one after another with their NULs, then the list's final NUL.
inline std::string multiSz(std::initializer_list<std::string_view> texts) {
  std::string bytes;
  for (std::string_view text : texts) bytes.append(text).push_back('\0');
  bytes.push_back('\0');
  return bytes;
}

// A received list up to and with its final NUL.
inline std::string readMultiSz(PCSTR list) {
  if (list == nullptr) return "<null>";
  std::string bytes;
  for (PCSTR text = list; *text != '\0'; text += std::strlen(text) + 1) bytes.append(text, std::strlen(text) + 1);
  bytes.push_back('\0');
  return bytes;
}

struct CoreCall {
  std::string method;
  std::string arguments;  // keywords, lists and attribute names as received, '|'
                          // between them
};

class FakeCore final : public IPrintCoreUI2 {
 public:
  LONG refs = 1;
  bool offersCoreUI2 = true;
  HRESULT answer = S_OK;
  std::string reply;  // written into the caller's buffer when it fits
  std::vector<CoreCall> calls;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || (offersCoreUI2 && IsEqualIID(riid, IID_IPrintCoreUI2))) {
      *ppv = static_cast<IPrintCoreUI2*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }

  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD) override {
    record("DrvGetDriverSetting", {arg(feature)});
    return answerInto(static_cast<PSTR>(output), size, needed);
  }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR feature, PCSTR option) override {
    record("DrvUpgradeRegistrySetting", {arg(feature), arg(option)});
    return answer;
  }
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override {
    record("DrvUpdateUISetting", {});
    return answer;
  }
  STDMETHODIMP GetOptions(POEMUIOBJ, DWORD, PCSTR requested, DWORD cbIn, PSTR buffer, DWORD size,
                          PDWORD needed) override {
    record("GetOptions", {readMultiSz(requested), std::to_string(cbIn)});
    return answerInto(buffer, size, needed);
  }
  STDMETHODIMP SetOptions(POEMUIOBJ, DWORD flags, PCSTR list, DWORD cbIn, PDWORD) override {
    record("SetOptions", {readMultiSz(list), std::to_string(cbIn), std::to_string(flags)});
    return answer;
  }
  STDMETHODIMP EnumConstrainedOptions(POEMUIOBJ, DWORD, PCSTR feature, PSTR buffer, DWORD size,
                                      PDWORD needed) override {
    record("EnumConstrainedOptions", {arg(feature)});
    return answerInto(buffer, size, needed);
  }
  STDMETHODIMP WhyConstrained(POEMUIOBJ, DWORD, PCSTR feature, PCSTR option, PSTR buffer, DWORD size,
                              PDWORD needed) override {
    record("WhyConstrained", {arg(feature), arg(option)});
    return answerInto(buffer, size, needed);
  }
  STDMETHODIMP GetGlobalAttribute(POEMUIOBJ, DWORD, PCSTR attribute, PDWORD, PBYTE data, DWORD size,
                                  PDWORD needed) override {
    record("GetGlobalAttribute", {arg(attribute)});
    return answerInto(reinterpret_cast<PSTR>(data), size, needed);
  }
  STDMETHODIMP GetFeatureAttribute(POEMUIOBJ, DWORD, PCSTR feature, PCSTR attribute, PDWORD, PBYTE data, DWORD size,
                                   PDWORD needed) override {
    record("GetFeatureAttribute", {arg(feature), arg(attribute)});
    return answerInto(reinterpret_cast<PSTR>(data), size, needed);
  }
  STDMETHODIMP GetOptionAttribute(POEMUIOBJ, DWORD, PCSTR feature, PCSTR option, PCSTR attribute, PDWORD, PBYTE data,
                                  DWORD size, PDWORD needed) override {
    record("GetOptionAttribute", {arg(feature), arg(option), arg(attribute)});
    return answerInto(reinterpret_cast<PSTR>(data), size, needed);
  }
  STDMETHODIMP EnumFeatures(POEMUIOBJ, DWORD, PSTR buffer, DWORD size, PDWORD needed) override {
    record("EnumFeatures", {});
    return answerInto(buffer, size, needed);
  }
  STDMETHODIMP EnumOptions(POEMUIOBJ, DWORD, PCSTR feature, PSTR buffer, DWORD size, PDWORD needed) override {
    record("EnumOptions", {arg(feature)});
    return answerInto(buffer, size, needed);
  }
  STDMETHODIMP QuerySimulationSupport(HANDLE, DWORD, PBYTE caps, DWORD size, PDWORD needed) override {
    record("QuerySimulationSupport", {});
    return answerInto(reinterpret_cast<PSTR>(caps), size, needed);
  }

 private:
  static std::string arg(PCSTR text) { return text ? text : "<null>"; }
  void record(const char* method, std::initializer_list<std::string> arguments) {
    CoreCall call{method, {}};
    for (const std::string& argument : arguments) {
      if (!call.arguments.empty()) call.arguments.push_back('|');
      call.arguments.append(argument);
    }
    calls.push_back(std::move(call));
  }
  // The core driver's two-call protocol: too small or no buffer answers
  // E_OUTOFMEMORY.
  HRESULT answerInto(PSTR buffer, DWORD size, PDWORD needed) {
    if (needed) *needed = static_cast<DWORD>(reply.size());
    if (FAILED(answer)) return answer;
    if (buffer == nullptr || size < reply.size()) return E_OUTOFMEMORY;
    std::memcpy(buffer, reply.data(), reply.size());
    return answer;
  }
};

}  // namespace uitest
