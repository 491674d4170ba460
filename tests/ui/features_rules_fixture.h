// A Features over the core driver's user-interface side with its rules
// running, owned by a window, on the printer the worked cases start from:
// colour, a finisher with staple and punch, fold, a hard disk, capabilities
// 0x20|0x8000.
#pragma once

#include <sim/ui.h>

#include "common/coremain.h"
#include "features_fixture.h"

namespace featuretest {

constexpr DWORD kStartCapabilities = 0x20 | 0x8000;

inline LRESULT CALLBACK ownerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

class RulesOverFeatures : public FeaturesTest {
 protected:
  void start(const char* file, DWORD capability = kStartCapabilities, bool hardDisk = true,
             const std::string& preConfig = "", const PpdVariant& variant = {}) {
    install(variant, capability, file, preConfig);
    const std::string records = featureRecords({{"TVHardDisk", hardDisk ? "True" : "False"}});
    printer_->setData(u"FeatureKeyword", REG_BINARY, records.data(), static_cast<DWORD>(records.size()));
    printer_->setDword(u"FeatureKeywordSize", static_cast<DWORD>(records.size()));
    installFinisher();
    build();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ownerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"FeaturesOwner";
    RegisterClassExW(&wc);
    owner_ = CreateWindowExW(0, u"FeaturesOwner", u"Owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
    ASSERT_NE(owner_, nullptr);
    f().setOwnerWindow(owner_);
    f().initValues(nullptr, 0, TRUE);
    sim::clearMessageBoxes();
  }
  // The staple and punch unit the start printer has, as the core driver's installed option.
  void installFinisher() {
    const std::string pair = word("QVOutputOptions") + '\0' + "Finisher2Holes" + '\0' + '\0';
    DWORD result = 0;
    ASSERT_TRUE(SUCCEEDED(core_->SetOptions(core_->session(), SETOPTIONS_FLAG_KEEP_CONFLICT, pair.data(),
                                            static_cast<DWORD>(pair.size()), &result)));
  }
  // Settings stored without rules, then one refresh, as a sheet would show them.
  void given(const std::vector<std::pair<std::string, std::string>>& settings) {
    for (const auto& [keyword, option] : settings) ASSERT_TRUE(f().storeOption(keyword.c_str(), option.c_str())) << keyword;
    f().refreshItems();
    sim::clearMessageBoxes();
  }
  std::string option(const char* keyword) {
    LPCSTR psz = f().getOptionKeyword(keyword);
    return psz == nullptr ? "<none>" : psz;
  }
  static std::u16string modelString(UINT id) {
    WCHAR text[1024] = {};
    LoadStringW(getModelLibrary(), id, text, 1024);
    return text;
  }
  std::u16string itemName(const char* keyword) {
    const POPTITEM item = f().findItem(keyword);
    return item == nullptr || item->pName == nullptr ? u"<none>" : std::u16string(item->pName);
  }
  BYTE optionFlags(const char* keyword, const char* optionKeyword) {
    const POPTITEM item = f().findItem(keyword);
    const KeywordInfo* info = f().findKeywordInfo(keyword);
    const LONG l = info == nullptr ? -1 : info->pOptions->indexOf(optionKeyword);
    return l < 0 ? 0xFF : item->pOptType->pOptParam[l].Flags;
  }

  HWND owner_ = nullptr;
};

}  // namespace featuretest
