// The core driver's own document and printer trees over each test
// description: the description, its keyword prefix, and helpers that read the
// OPTITEM records the way the plug-in reads them.
#pragma once

#include <compstui.h>

#include <sim/text.h>

#include <filesystem>

#include "coreui_fixture.h"
#include "host/coreui/drivertree.h"
#include "host/coreui/treebuilder.h"

namespace coreui_test {

struct TreeDescription {
  const char* name;
  std::string path;
  const char* prefix;
  bool customSize;  // the description offers a custom page size
};
inline void PrintTo(const TreeDescription& d, std::ostream* os) { *os << d.name; }

inline std::vector<TreeDescription> treeDescriptions() {
  const std::string mono = (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "QVMONO.PPD").string();
  return {{"TVLP4150", ppdPath("TVLP4150.PPD"), "TV", true},
          {"QVTEST", ppdPath("QVTEST.PPD"), "QV", true},
          {"QVMONO", mono, "QV", false}};
}

inline std::string keywordOf(const OPTITEM& item) {
  const auto* data = reinterpret_cast<const host::coreui::DriverItemData*>(item.UserData);
  return data && data->pKeyWordName ? data->pKeyWordName : "";
}
inline bool isResource(LPCWSTR name, WORD id) { return reinterpret_cast<ULONG_PTR>(name) == id; }
inline std::u16string textOf(LPCWSTR text) {
  return reinterpret_cast<ULONG_PTR>(text) < 0x10000 ? u"" : std::u16string(reinterpret_cast<const char16_t*>(text));
}
inline Strings optionNames(const OPTITEM& item) {
  Strings out;
  if (!item.pOptType) return out;
  for (WORD i = 0; i < item.pOptType->Count; ++i) {
    out.push_back(sim::toUtf8(textOf(item.pOptType->pOptParam[i].pData)));
  }
  return out;
}

class CoreUITrees : public testing::TestWithParam<TreeDescription> {
 protected:
  void SetUp() override {
    std::string error;
    model_ = host::coreui::PpdModel::open(GetParam().path, error);
    ASSERT_TRUE(model_) << error;
    core_ = std::make_unique<host::coreui::CoreUI>(model_);
  }

  std::string word(std::string_view w) const { return spelled(w, GetParam().prefix); }
  IPrintCoreUI2* ui() const { return core_.get(); }
  POEMUIOBJ obj() const { return core_->session(); }
  host::coreui::DriverTree& documentTree() { return core_->documentTree(); }
  host::coreui::DriverTree& printerTree() { return core_->printerTree(); }

  // The first item of the tree whose item record names the keyword.
  OPTITEM* itemOf(host::coreui::DriverTree& tree, const std::string& keyword) {
    for (DWORD i = 0; i < tree.count(); ++i) {
      if (keywordOf(tree.items()[i]) == keyword) return &tree.items()[i];
    }
    return nullptr;
  }
  // Feature/option pairs set keeping conflicts, as the plug-in sets them.
  HRESULT set(const Strings& pairs) const {
    const std::string list = multiSz(pairs);
    DWORD result = 0;
    return ui()->SetOptions(obj(), SETOPTIONS_FLAG_KEEP_CONFLICT, list.data(), static_cast<DWORD>(list.size()), &result);
  }
  // The current option of one feature through GetOptions, "" when the reply is empty.
  std::string option(const std::string& feature) const {
    const std::string request = multiSz({feature});
    Answer a = twoCalls([&](char* buf, DWORD cb, DWORD* needed) {
      return ui()->GetOptions(obj(), 0, request.data(), static_cast<DWORD>(request.size()), buf, cb, needed);
    });
    const Strings reply = stringsOf(a.bytes);
    return reply.size() == 2 ? reply[1] : "";
  }
  std::string allOptions() const {
    return twoCalls([&](char* buf, DWORD cb, DWORD* needed) {
             return ui()->GetOptions(obj(), 0, nullptr, 0, buf, cb, needed);
           })
        .bytes;
  }

  FreshMachine machine_;
  std::shared_ptr<const host::coreui::PpdModel> model_;
  std::unique_ptr<host::coreui::CoreUI> core_;
};

}  // namespace coreui_test
