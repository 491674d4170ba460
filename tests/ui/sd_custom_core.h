// The core driver's interface as the feature model reaches it, with the
// custom page size answered by the case: the current "%CustomPageSize", the
// limits of "ParamCustomPageSize" and what SetOptions receives for it.
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/fake_coreui.h"

namespace sdtest {

// An array rather than a pointer, because SetOptions relies on sizeof to count the characters
// together with the terminator.
const char kCustomKeyword[] = "%CustomPageSize";

struct CustomSizeLimits {
  LONG widthMin, widthMax, heightMin, heightMax;  // µm
};

// Wraps another core and answers only the requests about the custom page size itself; everything
// else goes to the inner core with its arguments unchanged. The public fields set the answers and
// can be altered between calls.
class CustomSizeCore final : public IPrintCoreUI2 {
 public:
  explicit CustomSizeCore(IPrintCoreUI2* inner) : inner_(inner) {}

  std::string current = "595 842 0 0 ShortEdge";
  bool currentFails = false;
  // In micrometres, so the width may run from 98 mm to 297 mm and the height from 148 mm to 431.8
  // mm.
  CustomSizeLimits limits{98000, 297000, 148000, 431800};
  bool limitsFail = false;
  HRESULT setAnswer = S_OK;
  std::vector<std::string> sets;  // "<flags>|<value>"

  // Goes to the inner core, so an interface obtained this way is the inner one's and does not give
  // the custom answers.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return inner_->QueryInterface(riid, ppv); }
  // The constant counts mean that Release never destroys the object; its lifetime belongs to
  // whoever declared it.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP DrvGetDriverSetting(PVOID p, PCSTR f, PVOID o, DWORD s, PDWORD n, PDWORD r) override {
    return inner_->DrvGetDriverSetting(p, f, o, s, n, r);
  }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE h, PCSTR f, PCSTR o) override {
    return inner_->DrvUpgradeRegistrySetting(h, f, o);
  }
  STDMETHODIMP DrvUpdateUISetting(PVOID p, PVOID i, DWORD s, DWORD m) override {
    return inner_->DrvUpdateUISetting(p, i, s, m);
  }
  STDMETHODIMP GetOptions(POEMUIOBJ o, DWORD fl, PCSTR req, DWORD cb, PSTR buf, DWORD size, PDWORD needed) override {
    // strcmp stops at the first zero byte, so only the first keyword of the request is compared.
    // Requests starting with another keyword, and null ones, go to the inner core.
    if (req == nullptr || std::strcmp(req, kCustomKeyword) != 0) {
      return inner_->GetOptions(o, fl, req, cb, buf, size, needed);
    }
    if (currentFails) return E_FAIL;
    const std::string reply = uitest::multiSz({kCustomKeyword, current});
    // Stored before the buffer is checked, so a first call without a buffer still learns the size.
    if (needed) *needed = static_cast<DWORD>(reply.size());
    if (buf == nullptr || size < reply.size()) return E_OUTOFMEMORY;
    std::memcpy(buf, reply.data(), reply.size());
    return S_OK;
  }
  STDMETHODIMP SetOptions(POEMUIOBJ o, DWORD fl, PCSTR list, DWORD cb, PDWORD result) override {
    if (list == nullptr || std::strcmp(list, kCustomKeyword) != 0) return inner_->SetOptions(o, fl, list, cb, result);
    // The value starts right after the keyword's terminator: 15 characters plus the zero put it at
    // offset 16.
    const char* value = list + sizeof(kCustomKeyword);
    // Recorded before setAnswer is returned, so refused attempts count as well. An entry ends with
    // the byte count: flags 0 and a cb of 39 give "0|595 842 0 0 ShortEdge|39".
    sets.push_back(std::to_string(fl) + "|" + value + "|" + std::to_string(cb));
    return setAnswer;
  }
  STDMETHODIMP EnumConstrainedOptions(POEMUIOBJ o, DWORD fl, PCSTR f, PSTR b, DWORD s, PDWORD n) override {
    return inner_->EnumConstrainedOptions(o, fl, f, b, s, n);
  }
  STDMETHODIMP WhyConstrained(POEMUIOBJ o, DWORD fl, PCSTR f, PCSTR op, PSTR b, DWORD s, PDWORD n) override {
    return inner_->WhyConstrained(o, fl, f, op, b, s, n);
  }
  STDMETHODIMP GetGlobalAttribute(POEMUIOBJ o, DWORD fl, PCSTR a, PDWORD t, PBYTE d, DWORD s, PDWORD n) override {
    return inner_->GetGlobalAttribute(o, fl, a, t, d, s, n);
  }
  STDMETHODIMP GetFeatureAttribute(POEMUIOBJ o, DWORD fl, PCSTR f, PCSTR a, PDWORD t, PBYTE d, DWORD s,
                                   PDWORD n) override {
    return inner_->GetFeatureAttribute(o, fl, f, a, t, d, s, n);
  }
  STDMETHODIMP GetOptionAttribute(POEMUIOBJ o, DWORD fl, PCSTR f, PCSTR op, PCSTR a, PDWORD t, PBYTE d, DWORD s,
                                  PDWORD n) override {
    // Only the attribute name is compared, so the same limits are returned whatever feature and
    // option are asked for.
    if (a == nullptr || std::strcmp(a, "ParamCustomPageSize") != 0) {
      return inner_->GetOptionAttribute(o, fl, f, op, a, t, d, s, n);
    }
    if (limitsFail) return E_FAIL;
    // Five groups of three: a running number, a minimum and a maximum. The first carries the width
    // limits and the second the height limits, while the other three have zero for both.
    const LONG record[15] = {1, limits.widthMin, limits.widthMax, 2, limits.heightMin, limits.heightMax, 3, 0, 0,
                             4, 0,              0,                5, 0,                0};
    if (n) *n = sizeof(record);
    if (d == nullptr || s < sizeof(record)) return E_OUTOFMEMORY;
    std::memcpy(d, record, sizeof(record));
    return S_OK;
  }
  STDMETHODIMP EnumFeatures(POEMUIOBJ o, DWORD fl, PSTR b, DWORD s, PDWORD n) override {
    return inner_->EnumFeatures(o, fl, b, s, n);
  }
  STDMETHODIMP EnumOptions(POEMUIOBJ o, DWORD fl, PCSTR f, PSTR b, DWORD s, PDWORD n) override {
    return inner_->EnumOptions(o, fl, f, b, s, n);
  }
  STDMETHODIMP QuerySimulationSupport(HANDLE h, DWORD l, PBYTE c, DWORD s, PDWORD n) override {
    return inner_->QuerySimulationSupport(h, l, c, s, n);
  }

 private:
  // Borrowed and never released here, so it must outlive this object.
  IPrintCoreUI2* inner_;
};

}  // namespace sdtest
