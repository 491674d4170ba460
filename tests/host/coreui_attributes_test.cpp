// The attributes the plug-in reads: ColorDevice and NickName of the printer,
// each feature's group, display name and default, the options' display names,
// paper dimensions and the custom page size's parameters.
#include <sim/text.h>

#include <algorithm>

#include "coreui_fixture.h"

namespace coreui_test {
namespace {

// The plug-in reads a feature's group into this many bytes.
constexpr DWORD kGroupBuffer = 19;

struct Read {
  HRESULT hr;
  DWORD type;
  std::string bytes;
};

// An attribute's answer as text: ASCII as it is, wide text as UTF-8.
std::string textOf(const Read& r) {
  if (r.type == kADT_UNICODE) return sim::toUtf8(wideOf(r.bytes));
  return r.bytes.empty() ? "" : r.bytes.substr(0, r.bytes.size() - 1);
}

class AttributeReads : public CoreUITest {
 protected:
  template <class Call>
  Read read(Call call) const {
    DWORD type = 0;
    Answer a = twoCalls([&](char* b, DWORD cb, DWORD* n) { return call(&type, reinterpret_cast<BYTE*>(b), cb, n); });
    return Read{a.hr, type, a.bytes};
  }
  Read global(const char* name) const {
    return read(
        [&](DWORD* t, BYTE* b, DWORD cb, DWORD* n) { return ui()->GetGlobalAttribute(obj(), 0, name, t, b, cb, n); });
  }
  Read feature(const std::string& f, const char* name) const {
    return read([&](DWORD* t, BYTE* b, DWORD cb, DWORD* n) {
      return ui()->GetFeatureAttribute(obj(), 0, f.c_str(), name, t, b, cb, n);
    });
  }
  Read option(const std::string& f, const std::string& o, const char* name) const {
    return read([&](DWORD* t, BYTE* b, DWORD cb, DWORD* n) {
      return ui()->GetOptionAttribute(obj(), 0, f.c_str(), o.c_str(), name, t, b, cb, n);
    });
  }
};

TEST_P(AttributeReads, TheGlobalAttributesNameAColourPrinter) {
  Read color = global("ColorDevice");
  ASSERT_EQ(color.hr, S_OK);
  EXPECT_EQ(color.type, static_cast<DWORD>(kADT_BOOL));
  EXPECT_EQ(color.bytes, std::string("\1\0\0\0", 4));
  Read level = global("LanguageLevel");
  EXPECT_EQ(level.type, static_cast<DWORD>(kADT_DWORD));
  EXPECT_EQ(level.bytes, std::string("\3\0\0\0", 4));
  Read nick = global("NickName");
  ASSERT_EQ(nick.hr, S_OK);
  EXPECT_EQ(nick.type, static_cast<DWORD>(kADT_UNICODE));
  const std::u16string expected = has(kModel) ? u"Tevra Color Lumaprint 4150D PS" : u"Tevra Color Lumaprint 4150D Test";
  EXPECT_EQ(wideOf(nick.bytes), expected);
  EXPECT_EQ(nick.bytes.size(), (expected.size() + 1) * 2);
  Read names = global(nullptr);
  EXPECT_EQ(names.type, static_cast<DWORD>(kADT_ASCII));
  EXPECT_EQ(stringsOf(names.bytes), (Strings{"ColorDevice", "LanguageLevel", "NickName"}));
}

struct AttributeCase {
  unsigned where;
  const char* feature;
  const char* option;  // nullptr: a feature attribute
  const char* attribute;
  EATTRIBUTE_DATATYPE type;
  const char* text;
};
constexpr AttributeCase kTextCases[] = {
    {kBoth, "QVHardDisk", nullptr, "OpenGroupType", kADT_ASCII, "InstallableOptions"},
    {kBoth, "QVDuplexOption", nullptr, "OpenGroupType", kADT_ASCII, "InstallableOptions"},
    {kModel, "InstalledMemory", nullptr, "OpenGroupType", kADT_ASCII, "InstallableOptions"},
    {kBoth, "PageSize", nullptr, "OpenGroupType", kADT_ASCII, "General"},
    {kBoth, "QVStaple", nullptr, "OpenGroupType", kADT_ASCII, "Finishing"},
    {kModel, "QVTonerSaver", nullptr, "OpenGroupType", kADT_ASCII, "Graphics"},
    {kBoth, "%Orientation", nullptr, "OpenGroupType", kADT_ASCII, ""},
    {kBoth, "%CustomPageSize", nullptr, "OpenGroupType", kADT_ASCII, ""},
    {kBoth, "PageSize", nullptr, "DisplayName", kADT_UNICODE, "Paper Size"},
    {kBoth, "QVHardDisk", nullptr, "DisplayName", kADT_UNICODE, "Hard Disk"},
    {kBoth, "%PagePerSheet", nullptr, "DisplayName", kADT_UNICODE, "Pages per Sheet"},
    {kBoth, "Duplex", nullptr, "DefaultOption", kADT_ASCII, "None"},
    {kBoth, "InputSlot", nullptr, "DefaultOption", kADT_ASCII, "*UseFormTrayTable"},
    {kBoth, "%OutputPSLevel", nullptr, "DefaultOption", kADT_ASCII, "3"},
    {kBoth, "QVHardDisk", nullptr, "OpenUIType", kADT_ASCII, "Boolean"},
    {kBoth, "QVStaple", nullptr, "OpenUIType", kADT_ASCII, "PickOne"},
    {kBoth, "PageSize", "B4", "DisplayName", kADT_UNICODE, "B4 (JIS)"},
    {kBoth, "PageSize", "CustomPageSize", "DisplayName", kADT_UNICODE, "Custom Size"},
    {kBoth, "OutputBin", "FinisherUpper", "DisplayName", kADT_UNICODE, "Finisher Upper Tray"},
    {kBoth, "InputSlot", "*UseFormTrayTable", "DisplayName", kADT_UNICODE, "Auto Select"},
    {kBoth, "%Orientation", "Landscape", "DisplayName", kADT_UNICODE, "Landscape"},
    {kBoth, "Duplex", "None", "Invocation", kADT_BINARY, "<</Duplex false>>setpagedevice"},
};

TEST_P(AttributeReads, FeatureAndOptionAttributesAnswerTheirTypeAndText) {
  for (const AttributeCase& c : kTextCases) {
    if (!has(c.where)) continue;
    SCOPED_TRACE(std::string(c.feature) + " " + (c.option ? c.option : "") + " " + c.attribute);
    Read r = c.option ? option(word(c.feature), word(c.option), c.attribute) : feature(word(c.feature), c.attribute);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.type, static_cast<DWORD>(c.type));
    if (c.type == kADT_BINARY) {
      EXPECT_EQ(r.bytes, c.text);
    } else {
      EXPECT_EQ(textOf(r), c.text);
    }
  }
}

TEST_P(AttributeReads, EveryFeatureButTheLongGroupsOneFitsTheGroupBuffer) {
  Answer list = twoCalls([&](char* b, DWORD cb, DWORD* n) { return ui()->EnumFeatures(obj(), 0, b, cb, n); });
  Strings misfits;
  for (const std::string& f : stringsOf(list.bytes)) {
    BYTE group[kGroupBuffer];
    DWORD type = 0;
    DWORD needed = 0;
    const HRESULT hr =
        ui()->GetFeatureAttribute(obj(), 0, f.c_str(), "OpenGroupType", &type, group, sizeof group, &needed);
    if (hr == S_OK) continue;
    EXPECT_EQ(hr, E_OUTOFMEMORY) << f;
    EXPECT_EQ(needed, sizeof("PrinterSpecificSettings")) << f;
    misfits.push_back(f);
  }
  EXPECT_EQ(misfits, has(kFixture) ? Strings{"QVTonerSaver"} : Strings{});
}

TEST_P(AttributeReads, ThePaperDimensionsAndTheCustomSizeRangesAreInMicrometres) {
  Read a4 = option("PageSize", "A4", "PaperDimension");
  ASSERT_EQ(a4.hr, S_OK);
  EXPECT_EQ(a4.type, static_cast<DWORD>(kADT_SIZE));
  SIZE size{};
  ASSERT_EQ(a4.bytes.size(), sizeof size);
  std::memcpy(&size, a4.bytes.data(), sizeof size);
  EXPECT_EQ(size.cx, 209903);  // 595 points
  EXPECT_EQ(size.cy, 297039);  // 842 points
  Read params = option("PageSize", "CustomPageSize", "ParamCustomPageSize");
  ASSERT_EQ(params.hr, S_OK);
  EXPECT_EQ(params.type, static_cast<DWORD>(kADT_CUSTOMSIZEPARAMS));
  // The plug-in reads the five {order, minimum, maximum} into 60 bytes.
  ASSERT_EQ(params.bytes.size(), 60u);
  LONG values[15];
  std::memcpy(values, params.bytes.data(), sizeof values);
  const LONG expected[15] = {1, 89958, 319969, 2, 139700, 457200, 3, 0, 0, 4, 0, 0, 5, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(values), std::end(values), std::begin(expected)));
}

TEST_P(AttributeReads, ANullAttributeListsTheNamesThatExistThere) {
  EXPECT_EQ(stringsOf(feature("Duplex", nullptr).bytes),
            (Strings{"DisplayName", "DefaultOption", "OpenGroupType", "OpenUIType"}));
  EXPECT_EQ(stringsOf(feature("%Mirroring", nullptr).bytes),
            (Strings{"DisplayName", "DefaultOption", "OpenGroupType"}));
  EXPECT_EQ(stringsOf(option("PageSize", "CustomPageSize", nullptr).bytes),
            (Strings{"DisplayName", "Invocation", "ParamCustomPageSize"}));
  EXPECT_EQ(stringsOf(option("PageSize", "A4", nullptr).bytes),
            (Strings{"DisplayName", "Invocation", "PaperDimension"}));
  EXPECT_EQ(stringsOf(option("%PagePerSheet", "Booklet", nullptr).bytes), (Strings{"DisplayName"}));
}

INSTANTIATE_TEST_SUITE_P(Model, AttributeReads, testing::ValuesIn(kDescriptions), descriptionName);

}  // namespace
}  // namespace coreui_test
