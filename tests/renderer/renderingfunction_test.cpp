// The rendering function base: the job values it holds once attached, the
// routing of its own state, its writes, and the selected options of features
// through the core driver or from the "FeatureKeyword" printer data.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderer_harness.h"
#include "test_printer.h"
#include "common/devmode.h"
#include "renderer/renderingfunction.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeCoreHelper;
using rendertest::FakeRenderingSystem;
using rendertest::Owned;
using rendertest::RecordingFunction;

// Tests a rendering function by attaching a RecordingFunction to a FakeRenderingSystem and
// comparing what the function then holds, writes and answers. SetUp puts printer, devmode and job
// information into the fake system; attach adds the device object and the core helper when the
// driver path is wanted, then calls initialize. Options come from helper.answer on the driver
// path, or from records that storeFeatures leaves in the printer's data. The tests share the
// fixture's one fake system, so a field that initialize is to see must be set before it is called.
const char16_t kDriver[] = u"TV C4150 PS";
const char16_t kPrinter[] = u"TV C4150";
const char16_t kRawPrinter[] = u"TV C4150 raw";
// Sets the raw printer apart from the normal one; the booklet cases of the last test expect
// another number for it.
const DWORD kRawOnly = 0x00001000;

// Keyword, NUL, option, NUL, line feed per record; the list ends with a NUL.
std::string featureRecords(const std::vector<std::pair<std::string, std::string>>& records) {
  std::string bytes;
  for (const auto& [keyword, option] : records) {
    // Appending a std::string copies no terminator, so each NUL is pushed by hand. The record
    // {"A", "1"} becomes the five bytes A, NUL, 1, NUL, line feed.
    bytes.append(keyword).push_back('\0');
    bytes.append(option).push_back('\0');
    bytes.push_back('\n');
  }
  // An empty list is still this one NUL, and the single record above makes six bytes in all.
  bytes.push_back('\0');
  return bytes;
}

// Members are destroyed in reverse order of declaration, so the printer and the opened handles
// would go before the function. TearDown therefore drops the function first, while the handle, the
// helper and the log it was given still exist.
class RenderingFunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.attached());
    // Shares the driver name with the normal printer. A test that needs it opens it by name
    // through open.
    ASSERT_TRUE(sim::addPrinter({.name = kRawPrinter, .driverName = kDriver, .attributes = 0x40 | kRawOnly}));
    system->printer = printer;
    system->devMode = devMode.devmode();
    system->jobInfo = &jobInfo;
  }
  void TearDown() override { function.reset(); }
  // The handle object stays in opened until the fixture goes, so the returned HANDLE remains
  // usable for the whole test.
  HANDLE open(const char16_t* name) { return *opened.emplace_back(std::make_unique<testsupport::PrinterHandle>(name)); }
  void storeFeatures(HANDLE h, const std::string& records) {
    BYTE* bytes = reinterpret_cast<BYTE*>(const_cast<char*>(records.data()));
    DWORD size = static_cast<DWORD>(records.size());
    // The records hold NULs, so their length must come from size() and is stored beside them as a
    // second value. A strlen would stop after the first keyword.
    ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"FeatureKeyword"), REG_BINARY, bytes, size), 0u);
    ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"FeatureKeywordSize"), REG_DWORD,
                              reinterpret_cast<BYTE*>(&size), sizeof(size)),
              0u);
  }
  // Attached through the core driver's helper (with a DEVOBJ) or, without, to the printer data.
  void attach(bool throughDriver) {
    if (throughDriver) {
      system->devObj = &devObj;
      system->driver = &helper;
    }
    ASSERT_EQ(function->initialize(system->renderingSystemPart()), S_OK);
  }
  std::optional<std::string> option(const char* feature, DWORD cbOut = 64) {
    // Filled with '#', so the returned text ends at the terminator getOption wrote and not at a
    // zero that happened to be there.
    std::vector<char> out(cbOut, '#');
    if (!function->getOption(feature, out.data(), cbOut)) return std::nullopt;
    return std::string(out.data());
  }

  CoreContext core{3};
  rendertest::TestDevMode devMode;
  JobInfo jobInfo;
  BYTE oemPart[OEMDEVMODE_SIZE] = {};
  // oemPart takes the place of the private devmode in the device object; the first test checks
  // that getOemDevmode returns this very address.
  DEVOBJ devObj = {sizeof(DEVOBJ), nullptr, nullptr, nullptr, nullptr, nullptr, oemPart, nullptr};
  FakeCoreHelper helper;
  Owned<FakeRenderingSystem> system{new FakeRenderingSystem(RENDERING_MODE_SPOOLER)};
  std::vector<std::string> log;
  std::unique_ptr<RecordingFunction> function{new RecordingFunction("Probe", &log)};
  TestPrinter printer{{.name = kPrinter, .driver = kDriver, .dataFile = u"tvC4150.ppd"}};
  std::vector<std::unique_ptr<testsupport::PrinterHandle>> opened;
};

TEST_F(RenderingFunctionTest, AttachHoldsTheJobValues) {
  attach(true);
  EXPECT_TRUE(function->isInitialized());
  EXPECT_EQ(function->renderingSystem(), system->renderingSystemPart());
  EXPECT_EQ(function->mode(), RENDERING_MODE_SPOOLER);
  EXPECT_EQ(function->printerHandle(), printer);
  EXPECT_EQ(function->devMode(), devMode.devmode());
  EXPECT_EQ(function->jobInfo(), &jobInfo);
  EXPECT_EQ(function->devObj(), &devObj);
  EXPECT_EQ(function->driverHelper(), &helper);
  // The helper's own count is 1 and the attached function adds one. After release the count must
  // be back at 1, or the helper would be leaked.
  EXPECT_EQ(helper.refs, 2) << "one reference held";
  EXPECT_EQ(static_cast<void*>(function->getOemDevmode()), static_cast<void*>(oemPart));
  function->release();
  EXPECT_EQ(helper.refs, 1);
  EXPECT_EQ(function->renderingSystem(), nullptr);
}

// Each pass fills in all three values and then clears one, so the failure can come from that value
// alone.
TEST_F(RenderingFunctionTest, AttachWithoutAJobValueFailsAndHoldsNothing) {
  struct Case {
    const char* missing;
    // Lambdas without captures convert to this plain function pointer.
    void (*clear)(FakeRenderingSystem*);
  };
  const Case kCases[] = {
      {"printer", [](FakeRenderingSystem* s) { s->printer = nullptr; }},
      {"devmode", [](FakeRenderingSystem* s) { s->devMode = nullptr; }},
      {"job information", [](FakeRenderingSystem* s) { s->jobInfo = nullptr; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.missing);
    Owned<FakeRenderingSystem> partial(new FakeRenderingSystem(RENDERING_MODE_USER));
    partial->printer = printer;
    partial->devMode = devMode.devmode();
    partial->jobInfo = &jobInfo;
    c.clear(partial.get());
    RecordingFunction probe("Probe", nullptr);
    EXPECT_EQ(probe.initialize(partial->renderingSystemPart()), E_FAIL);
    EXPECT_FALSE(probe.isInitialized());
    EXPECT_EQ(probe.renderingSystem(), nullptr);
    EXPECT_EQ(probe.mode(), RENDERING_MODE_NONE);
    // In the devmode and job information cases the system did have a printer, so a null handle
    // shows that a failed attach keeps nothing it could have read before the missing value.
    EXPECT_EQ(probe.printerHandle(), nullptr);
  }
  // A null system is a bad argument, unlike a system that lacks a value, which gives E_FAIL.
  EXPECT_EQ(function->initialize(nullptr), E_INVALIDARG);
  EXPECT_NE(core.logText().find("Function initialization failed."), std::string::npos) << core.logText();
}

TEST_F(RenderingFunctionTest, SecondInitializeIsLoggedAndGoesOn) {
  attach(false);
  EXPECT_EQ(function->initialize(system->renderingSystemPart()), S_OK);
  const std::string text = core.logText();
  // The text is matched up to the parenthesis, so the test does not depend on what the log entry
  // puts inside it.
  EXPECT_NE(text.find("renderingfunction("), std::string::npos) << text;
  EXPECT_NE(text.find("Function is already initialized."), std::string::npos) << text;
}

TEST_F(RenderingFunctionTest, OnlyItsOwnStateReachesDeserialize) {
  const BYTE state[] = {7, 8};
  struct Case {
    const char* name;
    const BYTE* data;
    DWORD size;
    HRESULT expected;
    bool deserialized;
  };
  // Empty, nameless or dataless calls are errors. A valid property of another name is no error but
  // S_FALSE, meaning it was not for this function.
  const Case kCases[] = {
      {kSerializeProperty, state, 0, E_INVALIDARG, false},
      {nullptr, state, 2, E_INVALIDARG, false},
      {kSerializeProperty, nullptr, 2, E_INVALIDARG, false},
      {"__PublicDM__", state, 2, S_FALSE, false},
      {kSerializeProperty, state, 2, S_OK, true},
  };
  for (const Case& c : kCases) {
    // Cleared in each pass, so bytes left by an earlier case cannot pass for a delivery. The check
    // after the loop sees the last row's bytes.
    function->received.clear();
    EXPECT_EQ(function->onProperty(c.name, c.data, c.size), c.expected) << (c.name ? c.name : "NULL");
    EXPECT_EQ(!function->received.empty(), c.deserialized);
  }
  EXPECT_EQ(function->received, std::vector<BYTE>({7, 8}));
}

TEST_F(RenderingFunctionTest, WritesGoThroughTheRenderingSystem) {
  EXPECT_FALSE(function->writeSpoolString("early")) << "not attached";
  attach(false);
  EXPECT_TRUE(function->writeSpoolString("abc"));
  // The count limits the text: three of the six characters are written, which gives "abcdef"
  // together with the first write.
  EXPECT_TRUE(function->writeSpoolText("defghi", 3));
  EXPECT_EQ(system->spooled, "abcdef");
  const BYTE state[] = {1, 0};
  // Ends up as a property owned by the function's name, "Probe", under kSerializeProperty.
  // writeFunctionProperty keeps the owner and lets the caller choose the name.
  EXPECT_TRUE(function->serializeState(state, sizeof(state)));
  EXPECT_TRUE(function->writeFunctionProperty("Extra", state, 1));
  ASSERT_EQ(system->properties.size(), 2u);
  EXPECT_EQ(system->properties[0].owner, "Probe");
  EXPECT_EQ(system->properties[0].name, kSerializeProperty);
  EXPECT_EQ(system->properties[0].data, std::vector<BYTE>({1, 0}));
  EXPECT_EQ(system->properties[1].name, "Extra");
  system->propertyResult = E_FAIL;
  EXPECT_FALSE(function->serializeState(state, sizeof(state)));
}

TEST_F(RenderingFunctionTest, OptionThroughTheDriver) {
  attach(true);
  // The explicit length of 25 keeps the embedded NULs. The wanted pair comes second, so the search
  // has to step over a whole keyword and option first.
  helper.answer = std::string("Other\0X\0QVStaple\0Center\0\0", 25);
  EXPECT_EQ(option("QVStaple"), "Center");
  ASSERT_EQ(helper.seen.size(), 1u);
  EXPECT_EQ(helper.seen[0], "GetOptions:QVStaple");
  // Eight letters, the NUL after the keyword and the NUL that ends the list.
  EXPECT_EQ(helper.lastCbIn, 10u) << "the one-feature list with both terminators";
  // "Center" has six letters and needs seven bytes; a smaller buffer gives no option rather than a
  // cut one.
  EXPECT_EQ(option("QVStaple", 6), std::nullopt) << "no room for the terminator";
  EXPECT_EQ(option("QVStaple", 7), "Center");
  EXPECT_EQ(option("QVPunch"), std::nullopt) << "not in the answer";
}

TEST_F(RenderingFunctionTest, FailedDriverFallsBackToThePrinterData) {
  storeFeatures(printer, featureRecords({{"QVHardDisk", "True"}}));
  attach(true);
  // The helper is attached but its call fails, so the value must come from the record stored
  // above.
  helper.result = E_FAIL;
  EXPECT_EQ(option("QVHardDisk"), "True");
}

TEST_F(RenderingFunctionTest, OptionFromThePrinterDataWithoutDriver) {
  attach(false);
  EXPECT_EQ(option("QVHardDisk"), std::nullopt) << "no FeatureKeyword value";
  struct Case {
    std::string records;
    const char* feature;
    std::optional<std::string> expected;
  };
  // The third row has all 16 bytes of keyword and option but lacks the line feed, so it is no
  // record. In the fourth the leading NUL ends the list before the record behind it is reached.
  const Case kCases[] = {
      {featureRecords({{"QVPunch", "2Hole"}, {"QVHardDisk", "True"}}), "QVHardDisk", "True"},
      {featureRecords({{"QVPunch", "2Hole"}}), "QVHardDisk", std::nullopt},
      {std::string("QVHardDisk\0True\0", 16), "QVHardDisk", std::nullopt},  // no line feed
      {std::string("\0QVHardDisk\0True\0\n\0", 19), "QVHardDisk", std::nullopt},  // ended first
  };
  for (const Case& c : kCases) {
    // The function stays attached while the stored value changes, so getOption must read the
    // printer data on each call and not once at attach.
    storeFeatures(printer, c.records);
    EXPECT_EQ(option(c.feature), c.expected) << c.feature;
  }
}

TEST_F(RenderingFunctionTest, OptionsFromThePrinterDataWhilePairsFit) {
  storeFeatures(printer, featureRecords({{"A", "1"}, {"C", "3"}}));
  attach(false);
  // Three keywords, each with its NUL, and the NUL that ends the list: seven bytes. B has no
  // stored record and is left out of the answer without failing the call.
  const std::string request("A\0B\0C\0\0", 7);
  struct Case {
    DWORD answerSize;
    bool found;
    std::string answer;
  };
  // Each pair takes four bytes and the list end one more. 64 bytes hold both pairs in nine, 5 hold
  // just the first, and 4 have no room for a pair with its end, so the buffer stays untouched. The
  // literals are split because "\01" would be read as one octal character.
  const Case kCases[] = {
      {64, true, std::string("A\0" "1\0C\0" "3\0\0", 9)},
      {5, true, std::string("A\0" "1\0\0", 5)},
      {4, false, "####"},
  };
  for (const Case& c : kCases) {
    std::string answer(c.answerSize, '#');
    EXPECT_EQ(function->getOptions(request.data(), 7, answer.data(), c.answerSize), c.found) << c.answerSize;
    EXPECT_EQ(answer.substr(0, c.answer.size()), c.answer);
  }
  std::string answer(64, '#');
  // Four bytes cover A and B but neither C nor the list's end, so the answer has A's pair alone
  // although C is stored.
  EXPECT_TRUE(function->getOptions(request.data(), 4, answer.data(), 64)) << "the request read within its size";
  EXPECT_EQ(answer.substr(0, 5), std::string("A\0" "1\0\0", 5));
}

TEST_F(RenderingFunctionTest, FeatureKeywordsUpTo61Characters) {
  attach(true);
  // The answer carries the same 61-letter keyword, since the option is found by comparing
  // keywords.
  helper.answer = std::string(61, 'Q') + std::string("\0On\0\0", 5);
  EXPECT_EQ(option(std::string(61, 'Q').c_str()), "On");
  EXPECT_EQ(option(std::string(62, 'Q').c_str()), std::nullopt);
  EXPECT_EQ(helper.seen.size(), 1u) << "the long keyword never reaches the driver";
  EXPECT_NE(core.logText().find("pszFeature length too long."), std::string::npos);
}

TEST_F(RenderingFunctionTest, BoolOptionIsOffOnlyForFalse) {
  attach(true);
  struct Case {
    const char* option;
    BYTE expected;
  };
  // The comparison is case-sensitive: "false" counts as on, and so does other text such as "On".
  const Case kCases[] = {{"True", 1}, {"On", 1}, {"false", 1}, {"False", 0}};
  for (const Case& c : kCases) {
    helper.answer = std::string("QVSort") + '\0' + c.option + '\0' + '\0';
    // Neither 0 nor 1, so the checks can tell a written value from an untouched one. After the
    // failure below it must still be 9.
    BYTE value = 9;
    EXPECT_TRUE(function->getBoolOption("QVSort", &value)) << c.option;
    EXPECT_EQ(value, c.expected) << c.option;
  }
  helper.result = E_FAIL;
  BYTE value = 9;
  EXPECT_FALSE(function->getBoolOption("QVSort", &value));
  EXPECT_EQ(value, 9);
}

TEST_F(RenderingFunctionTest, IntOptionWithTheBookletRule) {
  struct Case {
    const char16_t* printerName;
    const char* feature;
    const char* option;
    DWORD expected;
  };
  // Digits are taken as the number. "Booklet" under %PagePerSheet means 2, but 1 on the raw
  // printer; under another feature it is text without a number and gives 0, while the call still
  // succeeds.
  const Case kCases[] = {
      {kPrinter, "%PagePerSheet", "4", 4},
      {kPrinter, "%PagePerSheet", "16", 16},
      {kPrinter, "%PagePerSheet", "Booklet", 2},
      {kRawPrinter, "%PagePerSheet", "Booklet", 1},
      {kPrinter, "%Copies", "Booklet", 0},
  };
  system->devObj = &devObj;
  system->driver = &helper;
  for (const Case& c : kCases) {
    system->printer = open(c.printerName);
    // A new function for each case, because the printer handle is picked up at initialize and
    // changes from row to row.
    RecordingFunction probe("Probe", nullptr);
    ASSERT_EQ(probe.initialize(system->renderingSystemPart()), S_OK);
    helper.answer = std::string(c.feature) + '\0' + c.option + '\0' + '\0';
    DWORD value = 99;
    EXPECT_TRUE(probe.getIntOption(c.feature, &value));
    EXPECT_EQ(value, c.expected) << c.feature << " " << c.option;
  }
}

}  // namespace
