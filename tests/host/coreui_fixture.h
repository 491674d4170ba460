// The core driver's helper object over one of the model's PPDs, called the way
// the user-interface plug-in calls it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fresh_machine.h"
#include "host/coreui/coreui.h"
#include "host/coreui/ppdmodel.h"

namespace coreui_test {

constexpr unsigned kModel = 0x1;    // TVLP4150.PPD, keyword prefix "TV"
constexpr unsigned kFixture = 0x2;  // QVTEST.PPD, the plug-ins' own prefix
constexpr unsigned kBoth = kModel | kFixture;

struct Description {
  const char* file;
  const char* prefix;
  unsigned bit;
};
inline constexpr Description kDescriptions[] = {{"TVLP4150.PPD", "TV", kModel}, {"QVTEST.PPD", "QV", kFixture}};
inline void PrintTo(const Description& d, std::ostream* os) { *os << d.file; }
inline std::string descriptionName(const testing::TestParamInfo<Description>& info) {
  const std::string_view file = info.param.file;
  return std::string(file.substr(0, file.find('.')));
}

// The plug-ins' "QV" words spelled with the description's prefix.
inline std::string spelled(std::string_view word, std::string_view prefix) {
  if (word.starts_with("QV")) return std::string(prefix) + std::string(word.substr(2));
  return std::string(word);
}

inline std::string ppdPath(const char* file) { return std::string(KALP_PPD_DIR) + "/" + file; }

using Strings = std::vector<std::string>;

inline Strings stringsOf(const std::string& multiSz) {
  Strings out;
  for (size_t at = 0; at < multiSz.size() && multiSz[at] != '\0';) {
    const size_t end = multiSz.find('\0', at);
    out.push_back(multiSz.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

inline std::string multiSz(const Strings& items) {
  std::string out;
  for (const auto& item : items) out += item + '\0';
  return out + '\0';
}

struct Answer {
  HRESULT hr = E_FAIL;
  DWORD needed = 0;
  std::string bytes;
};

// A size query with no buffer, then a read into exactly the size it named.
template <class Call>
Answer twoCalls(Call call) {
  Answer a;
  a.hr = call(nullptr, 0, &a.needed);
  if (a.hr != E_OUTOFMEMORY) return a;
  a.bytes.assign(a.needed, '\x7f');
  a.hr = call(a.bytes.data(), a.needed, &a.needed);
  return a;
}

inline std::u16string wideOf(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

class CoreUITest : public testing::TestWithParam<Description> {
 protected:
  void SetUp() override {
    std::string error;
    model_ = host::coreui::PpdModel::open(ppdPath(GetParam().file), error);
    ASSERT_TRUE(model_) << error;
    core_ = std::make_unique<host::coreui::CoreUI>(model_);
  }

  bool has(unsigned where) const { return (where & GetParam().bit) != 0; }
  std::string word(std::string_view w) const { return spelled(w, GetParam().prefix); }
  Strings words(std::initializer_list<std::string_view> ws) const {
    Strings out;
    for (auto w : ws) out.push_back(word(w));
    return out;
  }
  IPrintCoreUI2* ui() const { return core_.get(); }
  POEMUIOBJ obj() const { return core_->session(); }

  // Feature/option pairs in the plug-ins' words, set keeping conflicts.
  HRESULT set(const Strings& pairs, DWORD* result = nullptr) const {
    Strings spelledPairs;
    for (const auto& p : pairs) spelledPairs.push_back(word(p));
    const std::string list = multiSz(spelledPairs);
    DWORD ignored = 0;
    return ui()->SetOptions(obj(), SETOPTIONS_FLAG_KEEP_CONFLICT, list.data(), static_cast<DWORD>(list.size()),
                            result ? result : &ignored);
  }
  // The current option of one feature through GetOptions, "" when the reply is empty.
  std::string option(std::string_view feature) const {
    const std::string request = multiSz({word(feature)});
    Answer a = twoCalls([&](char* buf, DWORD cb, DWORD* needed) {
      return ui()->GetOptions(obj(), 0, request.data(), static_cast<DWORD>(request.size()), buf, cb, needed);
    });
    const Strings reply = stringsOf(a.bytes);
    return reply.size() == 2 ? reply[1] : "";
  }

  FreshMachine machine_;
  std::shared_ptr<const host::coreui::PpdModel> model_;
  std::unique_ptr<host::coreui::CoreUI> core_;
};

}  // namespace coreui_test
