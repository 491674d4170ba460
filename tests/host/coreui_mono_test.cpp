// The helper over a monochrome description of language level 2 with a saddle
// finisher and no custom page size (tests/host/fixtures/QVMONO.PPD): what the
// feature model reads for a mono printer, and constraints written with and
// without an option and as *NonUIConstraints, under the working options.
#include <filesystem>

#include "coreui_fixture.h"

namespace coreui_test {
namespace {

std::string monoPath() { return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "QVMONO.PPD").string(); }

class CoreUIMono : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    model_ = host::coreui::PpdModel::open(monoPath(), error);
    ASSERT_TRUE(model_) << error;
    core_ = std::make_unique<host::coreui::CoreUI>(model_);
  }
  IPrintCoreUI2* ui() const { return core_.get(); }
  POEMUIOBJ obj() const { return core_->session(); }
  HRESULT set(const Strings& pairs) const {
    const std::string list = multiSz(pairs);
    DWORD result = 0;
    return ui()->SetOptions(obj(), SETOPTIONS_FLAG_KEEP_CONFLICT, list.data(), static_cast<DWORD>(list.size()), &result);
  }
  std::string getOptions(const std::string& feature) const {
    const std::string request = multiSz({feature});
    return twoCalls([&](char* b, DWORD cb, DWORD* n) {
             return ui()->GetOptions(obj(), 0, request.data(), static_cast<DWORD>(request.size()), b, cb, n);
           })
        .bytes;
  }

  FreshMachine machine_;
  std::shared_ptr<const host::coreui::PpdModel> model_;
  std::unique_ptr<host::coreui::CoreUI> core_;
};

TEST_F(CoreUIMono, AMonoPrinterSaysSoAndNamesItself) {
  DWORD type = 0;
  Answer color = twoCalls([&](char* b, DWORD cb, DWORD* n) {
    return ui()->GetGlobalAttribute(obj(), 0, "ColorDevice", &type, reinterpret_cast<BYTE*>(b), cb, n);
  });
  ASSERT_EQ(color.hr, S_OK);
  EXPECT_EQ(type, static_cast<DWORD>(kADT_BOOL));
  EXPECT_EQ(color.bytes, std::string(4, '\0'));
  Answer nick = twoCalls([&](char* b, DWORD cb, DWORD* n) {
    return ui()->GetGlobalAttribute(obj(), 0, "NickName", &type, reinterpret_cast<BYTE*>(b), cb, n);
  });
  ASSERT_EQ(nick.hr, S_OK);
  EXPECT_EQ(wideOf(nick.bytes), u"Tevra Lumaprint 3100 Mono Test");
}

TEST_F(CoreUIMono, WithoutACustomSizeTheDriverOffersNone) {
  Answer features = twoCalls([&](char* b, DWORD cb, DWORD* n) { return ui()->EnumFeatures(obj(), 0, b, cb, n); });
  EXPECT_EQ(stringsOf(features.bytes),
            (Strings{"QVOutputOptions", "PageSize", "PageRegion", "Duplex", "QVSignature", "%Orientation",
                     "%OutputFormat", "%TTDownloadFormat", "%OutputPSLevel", "%PSErrorHandler", "%Mirroring",
                     "%Negative", "%MetafileSpooling", "%PageOrder", "%PagePerSheet"}));
  // An empty reply is "no value" to the feature model.
  EXPECT_EQ(getOptions("%CustomPageSize"), std::string(1, '\0'));
  DWORD out[5] = {};
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_EQ(ui()->DrvGetDriverSetting(obj(), reinterpret_cast<PCSTR>(OEMGDS_PSDM_CUSTOMSIZE), out, sizeof out, &needed,
                                      &returned),
            E_FAIL);
  DWORD type = 0;
  BYTE params[60];
  EXPECT_EQ(ui()->GetOptionAttribute(obj(), 0, "PageSize", "A4", "ParamCustomPageSize", &type, params, sizeof params,
                                     &needed),
            E_INVALIDARG);
}

TEST_F(CoreUIMono, TheLanguageLevelBoundsTheOutputLevel) {
  EXPECT_EQ(getOptions("%OutputPSLevel"), multiSz({"%OutputPSLevel", "2"}));
  Answer levels = twoCalls(
      [&](char* b, DWORD cb, DWORD* n) { return ui()->EnumOptions(obj(), 0, "%OutputPSLevel", b, cb, n); });
  EXPECT_EQ(stringsOf(levels.bytes), (Strings{"1", "2"}));
  EXPECT_EQ(set({"%OutputPSLevel", "3"}), E_INVALIDARG);
  EXPECT_EQ(getOptions("%OutputPSLevel"), multiSz({"%OutputPSLevel", "2"}));
}

struct MonoCase {
  const char* name;
  Strings pairs;  // set one by one, keeping conflicts
  const char* feature;
  Strings excluded;
  const char* option;
  Strings reasons;
};
const std::vector<MonoCase> kMonoCases = {
    {"no finisher: every booklet form",
     {},
     "QVSignature",
     {"Booklet", "SaddleStitch"},
     "Booklet",
     {"QVOutputOptions", "None", "Duplex", "None"}},
    {"no finisher: the finisher's absence itself",
     {"QVSignature", "Booklet"},
     "QVOutputOptions",
     {"None"},
     "None",
     {"QVSignature", "Booklet"}},
    {"a booklet needs two sides",
     {"QVOutputOptions", "SaddleFinisher", "QVSignature", "SaddleStitch"},
     "Duplex",
     {"None"},
     "None",
     {"QVSignature", "SaddleStitch"}},
    {"one side excludes every booklet form",
     {"QVOutputOptions", "SaddleFinisher"},
     "QVSignature",
     {"Booklet", "SaddleStitch"},
     "SaddleStitch",
     {"Duplex", "None"}},
    {"a constraint outside the user interface",
     {"QVOutputOptions", "SaddleFinisher", "Duplex", "DuplexNoTumble", "QVSignature", "Booklet"},
     "PageSize",
     {"Legal"},
     "Legal",
     {"QVSignature", "Booklet"}},
    {"free settings",
     {"QVOutputOptions", "SaddleFinisher", "Duplex", "DuplexNoTumble", "QVSignature", "SaddleStitch"},
     "PageSize",
     {},
     "Legal",
     {}},
};

TEST_F(CoreUIMono, ConstraintsInEveryFormHoldUnderTheWorkingOptions) {
  for (const MonoCase& c : kMonoCases) {
    SCOPED_TRACE(c.name);
    core_->settings().reset();
    for (size_t i = 0; i < c.pairs.size(); i += 2) ASSERT_EQ(set({c.pairs[i], c.pairs[i + 1]}), S_OK);
    Answer excluded = twoCalls(
        [&](char* b, DWORD cb, DWORD* n) { return ui()->EnumConstrainedOptions(obj(), 0, c.feature, b, cb, n); });
    ASSERT_EQ(excluded.hr, S_OK);
    EXPECT_EQ(excluded.bytes, multiSz(c.excluded));
    Answer why = twoCalls(
        [&](char* b, DWORD cb, DWORD* n) { return ui()->WhyConstrained(obj(), 0, c.feature, c.option, b, cb, n); });
    ASSERT_EQ(why.hr, S_OK);
    EXPECT_EQ(why.bytes, multiSz(c.reasons));
  }
}

}  // namespace
}  // namespace coreui_test
