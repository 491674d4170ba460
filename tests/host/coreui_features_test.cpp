// IPrintCoreUI2's lists over both PPDs: the features in order with the
// driver's own, their options, the two-call size protocol and what it refuses.
#include <fstream>
#include <functional>
#include <sstream>

#include "coreui_fixture.h"

namespace coreui_test {
namespace {

const Strings kDriverFeatures = {"%Orientation",    "%OutputFormat", "%TTDownloadFormat", "%OutputPSLevel",
                                 "%PSErrorHandler", "%Mirroring",    "%Negative",         "%MetafileSpooling",
                                 "%PageOrder",      "%PagePerSheet", "%CustomPageSize"};

// The PPD's own feature keywords, read from its *OpenUI lines.
Strings openUiKeywords(const char* file) {
  std::ifstream in(ppdPath(file));
  Strings keywords;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("*OpenUI *")) keywords.push_back(line.substr(9, line.find_first_of("/:") - 9));
  }
  return keywords;
}

using CoreUIFeatures = CoreUITest;

TEST_P(CoreUIFeatures, EnumFeaturesListsThePpdFeaturesInFileOrderThenTheDriverFeatures) {
  Strings expected = openUiKeywords(GetParam().file);
  ASSERT_FALSE(expected.empty());
  expected.insert(expected.end(), kDriverFeatures.begin(), kDriverFeatures.end());
  Answer a =
      twoCalls([&](char* buf, DWORD cb, DWORD* needed) { return ui()->EnumFeatures(obj(), 0, buf, cb, needed); });
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.bytes, multiSz(expected));
  // The plug-in reads the list into 2048 bytes.
  EXPECT_LE(a.needed, 2048u);
}

struct OptionsCase {
  unsigned where;
  const char* feature;
  Strings options;  // in the plug-ins' words
};

const Strings kSizes = {"A3",      "B4",       "A4",          "B5",           "Letter", "Tabloid",
                        "QV8-KAI", "QV16-KAI", "QV8-KAI-GCO", "QV16-KAI-GCO", "Legal"};
const Strings kModelSizes = {"A3",    "B4",      "A4",      "B5",       "A5",          "Letter",
                             "Legal", "Tabloid", "QV8-KAI", "QV16-KAI", "QV8-KAI-GCO", "QV16-KAI-GCO"};

Strings with(Strings list, const std::string& last) {
  list.push_back(last);
  return list;
}

const std::vector<OptionsCase> kOptionCases = {
    {kFixture, "PageSize", with(kSizes, "CustomPageSize")},
    {kModel, "PageSize", with(kModelSizes, "CustomPageSize")},
    // The custom size is a paper size only; its region is not listed.
    {kFixture, "PageRegion", kSizes},
    {kModel, "PageRegion", kModelSizes},
    {kBoth, "Duplex", {"None", "DuplexNoTumble", "DuplexTumble"}},
    {kFixture, "InputSlot", {"*UseFormTrayTable", "Tray1", "Tray2", "ManualFeed"}},
    {kModel, "InputSlot", {"*UseFormTrayTable", "Tray1", "Tray2", "Tray3", "Tray4", "ManualFeed"}},
    {kModel, "QVNumPunchHoles", {"Auto", "2Holes", "3Holes", "4Holes"}},
    {kBoth, "QVHardDisk", {"True", "False"}},
    {kBoth, "%Orientation", {"Portrait", "Landscape", "RotatedLandscape"}},
    {kBoth, "%OutputFormat", {"Speed", "Portability", "EPS", "Archive"}},
    {kBoth, "%TTDownloadFormat", {"Automatic", "Outline", "Bitmap", "NativeTrueType"}},
    {kBoth, "%OutputPSLevel", {"1", "2", "3"}},
    {kBoth, "%PageOrder", {"FrontToBack", "BackToFront"}},
    {kBoth, "%PagePerSheet", {"1", "2", "4", "6", "9", "16", "Booklet"}},
    {kBoth, "%MetafileSpooling", {"True", "False"}},
};

TEST_P(CoreUIFeatures, EnumOptionsListsTheOptionsInPpdOrder) {
  for (const OptionsCase& c : kOptionCases) {
    if (!has(c.where)) continue;
    SCOPED_TRACE(word(c.feature));
    Strings expected;
    for (const auto& o : c.options) expected.push_back(word(o));
    const std::string feature = word(c.feature);
    Answer a = twoCalls([&](char* buf, DWORD cb, DWORD* needed) {
      return ui()->EnumOptions(obj(), 0, feature.c_str(), buf, cb, needed);
    });
    ASSERT_EQ(a.hr, S_OK);
    EXPECT_EQ(a.bytes, multiSz(expected));
  }
}

TEST_P(CoreUIFeatures, TheCustomPageSizeValueHasNoOptionList) {
  DWORD needed = 0;
  EXPECT_EQ(ui()->EnumOptions(obj(), 0, "%CustomPageSize", nullptr, 0, &needed), E_NOTIMPL);
}

using Call = std::function<HRESULT(IPrintCoreUI2*, POEMUIOBJ, char*, DWORD, DWORD*)>;
struct SizedCase {
  const char* name;
  Call call;
};

const std::vector<SizedCase> kSizedCases = {
    {"EnumFeatures",
     [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb, DWORD* n) { return ui->EnumFeatures(o, 0, b, cb, n); }},
    {"EnumOptions", [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb,
                       DWORD* n) { return ui->EnumOptions(o, 0, "PageSize", b, cb, n); }},
    {"GetOptions", [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb,
                      DWORD* n) { return ui->GetOptions(o, 0, "PageSize\0Duplex\0", 17, b, cb, n); }},
    {"GetOptions of all", [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb,
                             DWORD* n) { return ui->GetOptions(o, 0, nullptr, 0, b, cb, n); }},
    {"WhyConstrained", [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb,
                          DWORD* n) { return ui->WhyConstrained(o, 0, "PageSize", "Legal", b, cb, n); }},
    {"GetGlobalAttribute",
     [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb, DWORD* n) {
       DWORD type = 0;
       return ui->GetGlobalAttribute(o, 0, "NickName", &type, reinterpret_cast<BYTE*>(b), cb, n);
     }},
    {"GetFeatureAttribute",
     [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb, DWORD* n) {
       DWORD type = 0;
       return ui->GetFeatureAttribute(o, 0, "Duplex", "DisplayName", &type, reinterpret_cast<BYTE*>(b), cb, n);
     }},
    {"GetOptionAttribute",
     [](IPrintCoreUI2* ui, POEMUIOBJ o, char* b, DWORD cb, DWORD* n) {
       DWORD type = 0;
       return ui->GetOptionAttribute(o, 0, "PageSize", "CustomPageSize", "ParamCustomPageSize", &type,
                                     reinterpret_cast<BYTE*>(b), cb, n);
     }},
};

TEST_P(CoreUIFeatures, ABufferOneByteShortAnswersOutOfMemoryWithTheSizeAndIsLeftAlone) {
  for (const SizedCase& c : kSizedCases) {
    SCOPED_TRACE(c.name);
    DWORD needed = 0;
    ASSERT_EQ(c.call(ui(), obj(), nullptr, 0, &needed), E_OUTOFMEMORY);
    ASSERT_GT(needed, 0u);
    std::string shortBuffer(needed - 1, '\x7f');
    DWORD again = 0;
    EXPECT_EQ(c.call(ui(), obj(), shortBuffer.data(), needed - 1, &again), E_OUTOFMEMORY);
    EXPECT_EQ(again, needed);
    EXPECT_EQ(shortBuffer, std::string(needed - 1, '\x7f'));
    std::string exact(needed + 4, '\x7f');
    EXPECT_EQ(c.call(ui(), obj(), exact.data(), static_cast<DWORD>(exact.size()), &again), S_OK);
    EXPECT_EQ(again, needed);
    EXPECT_EQ(exact.substr(needed), std::string(4, '\x7f'));
  }
}

TEST_P(CoreUIFeatures, UnknownNamesAndAForeignSessionAreInvalidArguments) {
  OEMUIOBJ foreign{sizeof(OEMUIOBJ), nullptr};
  char buf[256];
  DWORD needed = 0;
  DWORD type = 0;
  BYTE* data = reinterpret_cast<BYTE*>(buf);
  struct Refusal {
    const char* name;
    HRESULT hr;
  };
  const Refusal kRefusals[] = {
      {"EnumOptions of an unknown feature", ui()->EnumOptions(obj(), 0, "NoSuchFeature", buf, 256, &needed)},
      {"EnumConstrainedOptions of an unknown feature",
       ui()->EnumConstrainedOptions(obj(), 0, "NoSuchFeature", buf, 256, &needed)},
      {"WhyConstrained of an unknown option", ui()->WhyConstrained(obj(), 0, "PageSize", "A0", buf, 256, &needed)},
      {"GetGlobalAttribute unknown", ui()->GetGlobalAttribute(obj(), 0, "NoSuchThing", &type, data, 256, &needed)},
      {"GetFeatureAttribute of an unknown feature",
       ui()->GetFeatureAttribute(obj(), 0, "NoSuchFeature", "DisplayName", &type, data, 256, &needed)},
      {"GetFeatureAttribute unknown",
       ui()->GetFeatureAttribute(obj(), 0, "PageSize", "NoSuchThing", &type, data, 256, &needed)},
      {"GetOptionAttribute of an unknown option",
       ui()->GetOptionAttribute(obj(), 0, "PageSize", "A0", "DisplayName", &type, data, 256, &needed)},
      {"GetOptionAttribute of a custom size elsewhere",
       ui()->GetOptionAttribute(obj(), 0, "PageSize", "A4", "ParamCustomPageSize", &type, data, 256, &needed)},
      {"GetOptions with an unclosed request", ui()->GetOptions(obj(), 0, "PageSize", 8, buf, 256, &needed)},
      {"EnumFeatures in another session", ui()->EnumFeatures(&foreign, 0, buf, 256, &needed)},
      {"GetOptions without a session", ui()->GetOptions(nullptr, 0, nullptr, 0, buf, 256, &needed)},
  };
  for (const Refusal& r : kRefusals) EXPECT_EQ(r.hr, E_INVALIDARG) << r.name;
}

TEST_P(CoreUIFeatures, ThePlugInQueriesTheHelperAndItsReferencesComeBack) {
  IUnknown* asked = nullptr;
  ASSERT_EQ(ui()->QueryInterface(IID_IPrintCoreUI2, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked, static_cast<IUnknown*>(ui()));
  EXPECT_EQ(core_->references(), 2u);
  asked->Release();
  EXPECT_EQ(core_->references(), 1u);
  EXPECT_EQ(ui()->QueryInterface(IID_IPrintOemUI2, reinterpret_cast<void**>(&asked)), E_NOINTERFACE);
  EXPECT_EQ(asked, nullptr);
}

TEST_P(CoreUIFeatures, WhatTheCoreDoesNotModelIsNotImplemented) {
  DWORD needed = 0;
  EXPECT_EQ(ui()->QuerySimulationSupport(nullptr, 1, nullptr, 0, &needed), E_NOTIMPL);
  EXPECT_EQ(ui()->DrvUpgradeRegistrySetting(nullptr, "PageSize", "A4"), E_NOTIMPL);
  // The core's trees are modelled: an update without an item is refused.
  EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), nullptr, 0, 0), E_INVALIDARG);
}

INSTANTIATE_TEST_SUITE_P(Model, CoreUIFeatures, testing::ValuesIn(kDescriptions), descriptionName);

}  // namespace
}  // namespace coreui_test
