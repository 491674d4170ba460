// The PostScript procedure server: its framed additions at each injection
// point per private setting and driver option, page and sheet-side counting,
// and the additions run through Ghostscript inside a stand-in prolog.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "renderer/plugin/rfpsprocserver.h"
#include "renderer_harness.h"
#include "test_printer.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeRenderingSystem;
using rendertest::Owned;

// Checks the PostScript text that the procedure server adds to a print job. A Job sets up a
// printer, a DEVMODE with its private part, a DEVOBJ and a fake rendering system with a fake
// driver helper; start() attaches the server to them, and at() runs one injection point and
// returns what was spooled. Settings go in before start(), while paper size and input slot may
// also change between pages. Begin of page setup advances the page counters, so it has to run
// before the end of the same page's setup. The last test joins the additions into a whole document
// and lets Ghostscript execute it.
const char16_t kDriver[] = u"TV C4150 PS";
const char16_t kPrinter[] = u"TV C4150";
const char16_t kRawPrinter[] = u"TV C4150 raw";
const DWORD kRawOnly = 0x00001000;

const std::string kBegin = "%-OEMPluginInsertBegin\r\n";
const std::string kEnd = "%-OEMPluginInsertEnd\r\n";

// One frame encloses everything an injection point adds, so several features are joined first and
// framed once.
std::string framed(const std::string& body) { return kBegin + body + kEnd; }

std::string feature(const std::string& name, const std::string& body) {
  return "featurebegin{\r\n%%BeginNonPPDFeature: OEMPlugin" + name + "\r\n" + body +
         "\r\n%%EndNonPPDFeature\r\n}featurecleanup\r\n";
}
// The parameters appear twice, in the feature comment and as operands before the procedure is
// fetched. For "setpaperorientation" with "0" the body is "0/Custom/ProcSet
// findresource/setpaperorientation get exec"; the slash ends the number, so no blank is needed.
std::string customProc(const std::string& name, const std::string& proc, const std::string& params) {
  return feature(name + " " + params, params + "/Custom/ProcSet findresource/" + proc + " get exec");
}

// The driver's options and invocations; an unknown feature fails.
class OptionCore : public IPrintCorePS2 {
 public:
  std::map<std::string, std::string> options;
  // The key is the feature and the option joined by one blank, as GetOptionAttribute builds it for
  // the lookup.
  std::map<std::string, std::string> invocations;  // "feature option"

  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constants because the object is a member of Job and lives exactly as long as
  // the Job does, whatever its users add or release.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP WritePrinter(PDEVOBJ, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  // The request is a list of null-terminated keywords closed by an empty one. The answer repeats
  // each keyword with its option and ends with one more null: "%Mirroring" with "False" takes 11 +
  // 6 + 1 = 18 bytes.
  STDMETHODIMP GetOptions(PDEVOBJ, DWORD, PCSTR request, DWORD, PSTR out, DWORD cb, PDWORD needed) override {
    std::string answer;
    for (PCSTR p = request; *p; p += strlen(p) + 1) {
      auto it = options.find(p);
      // A single unknown keyword fails the whole request, and the needed size stays untouched.
      // Tests leave out or erase an option to get this answer.
      if (it == options.end()) return E_FAIL;
      // Adding the character '\0' to a std::string stores a real null inside it; a "\0" literal
      // would add nothing.
      answer += it->first + '\0' + it->second + '\0';
    }
    answer += '\0';
    *needed = static_cast<DWORD>(answer.size());
    // The needed size is already stored at this point, so a caller with a short buffer can learn
    // the size and ask again.
    if (answer.size() > cb) return E_OUTOFMEMORY;
    memcpy(out, answer.data(), answer.size());
    return S_OK;
  }
  STDMETHODIMP GetGlobalAttribute(PDEVOBJ, DWORD, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetFeatureAttribute(PDEVOBJ, DWORD, PCSTR, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  // Answers only the "Invocation" attribute. The size counts the text without a terminating null,
  // so the receiver has to go by the size.
  STDMETHODIMP GetOptionAttribute(PDEVOBJ, DWORD, PCSTR feature, PCSTR option, PCSTR attribute, PDWORD type,
                                  PBYTE data, DWORD cb, PDWORD needed) override {
    auto it = invocations.find(std::string(feature) + " " + option);
    if (it == invocations.end() || std::string(attribute) != "Invocation") return E_FAIL;
    *type = 7;
    *needed = static_cast<DWORD>(it->second.size());
    if (it->second.size() > cb) return E_OUTOFMEMORY;
    memcpy(data, it->second.data(), it->second.size());
    return S_OK;
  }
  STDMETHODIMP EnumFeatures(PDEVOBJ, DWORD, PSTR, DWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumOptions(PDEVOBJ, DWORD, PCSTR, PSTR, DWORD, PDWORD) override { return E_NOTIMPL; }
};

std::string orientation(int value) {
  return framed(customProc("PaperOrientation", "setpaperorientation", std::to_string(value)));
}

// A job on a printer: public DEVMODE with the private part behind it, the
// DEVOBJ with the driver's PDEV block, and a server attached to it all.
class Job {
 public:
  // Both printers exist on the machine before one of them is opened by name, so a test picks the
  // raw-only one just by passing its name. The DEVMODE, DEVOBJ and fake system point into this
  // Job, which therefore has to outlive the server.
  explicit Job(const char16_t* printerName = kPrinter) {
    EXPECT_TRUE(core.attached());
    EXPECT_TRUE(sim::addPrinter({.name = kRawPrinter, .driverName = kDriver, .attributes = 0x40 | kRawOnly}));
    printer = opened.emplace(printerName);
    devmode()->dmSize = sizeof(DEVMODEW);
    // The extra size describes the private part that lies directly behind the public one in the
    // same buffer.
    devmode()->dmDriverExtra = OEMDEVMODE_SIZE;
    devmode()->dmOrientation = 1;
    devmode()->dmPaperSize = 9;
    initOemDevmode(oem());
    devObj.hPrinter = printer;
    devObj.pPublicDM = devmode();
    devObj.pOEMDM = oem();
    devObj.pdevOEM = reinterpret_cast<PDEVOEM>(pdev);
    system->printer = printer;
    system->devMode = devmode();
    system->jobInfo = &jobInfo;
    system->devObj = &devObj;
    system->driver = &driver;
    // The defaults describe a one-up portrait job in native output from one tray, for which the
    // server adds only a paper orientation. A test overrides the options it is about.
    driver.options = {{"%PagePerSheet", "1"}, {"InputSlot", "Tray1"}, {"%OutputFormat", "Native"},
                      {"%Mirroring", "False"}, {"%Orientation", "Portrait"}};
  }
  // The server goes first, while all it was initialized with still exists. The printer handle is
  // closed next, before the member that installed the printer is destroyed.
  ~Job() {
    server.reset();
    opened.reset();
  }

  DEVMODEW* devmode() { return reinterpret_cast<DEVMODEW*>(bytes.data()); }
  // The private part starts right after sizeof(DEVMODEW), matching the dmSize and dmDriverExtra
  // that the constructor writes.
  OemDevmode* oem() { return reinterpret_cast<OemDevmode*>(bytes.data() + sizeof(DEVMODEW)); }
  // A failed ASSERT in these setters ends only the setter; the calling test goes on with the
  // setting missing and is marked as failed.
  void setText(const char* keyword, const char* text) { ASSERT_TRUE(values.setValue(keyword, OEMDM_TYPE_ANSI, text)); }
  void setBool(const char* keyword, bool on) { ASSERT_TRUE(values.setBool(keyword, on)); }
  void setDword(const char* keyword, DWORD value) { ASSERT_TRUE(values.setDword(keyword, value)); }
  // Goes through the general setter, which takes the address of the value together with its type.
  void setLong(const char* keyword, LONG value) { ASSERT_TRUE(values.setValue(keyword, OEMDM_TYPE_LONG, &value)); }
  // The capability is stored with the opened printer and not in the DEVMODE, so it belongs to the
  // printer the Job was made for.
  void setCapability(DWORD bits) { ASSERT_TRUE(PDValue(printer).setCapability(bits)); }
  // The imageable area sits in elements 9 to 12 of the driver's block, in micrometres: 25400 is
  // one inch and comes out as 72 points.
  void setArea(LONG left, LONG top, LONG right, LONG bottom) {
    pdev[9] = left;
    pdev[10] = top;
    pdev[11] = right;
    pdev[12] = bottom;
  }
  HRESULT start() { return server->initialize(system->renderingSystemPart()); }
  // What one injection point adds.
  std::string at(DWORD index) {
    // Cleared first, so the result holds the text of this call alone. The call is not free of side
    // effects: at the begin of page setup it also counts a page.
    system->spooled.clear();
    EXPECT_EQ(server->inject(index), S_OK);
    return system->spooled;
  }
  // The additions of one page's setup, begin and end.
  std::string page() {
    // Kept in a statement of its own, because C++ does not fix the order in which the operands of
    // + are evaluated, and the begin has to run before the end. The bar separates the two texts,
    // so "|" means that neither added anything.
    std::string begin = at(PSINJECT_BEGINPAGESETUP);
    return begin + "|" + at(PSINJECT_ENDPAGESETUP);
  }

  CoreContext core{1};
  // Installed without being opened, since the constructor opens whichever printer the test names.
  TestPrinter installed{{.name = kPrinter, .driver = kDriver, .dataFile = u"tvC4150.ppd", .open = false}};
  std::optional<testsupport::PrinterHandle> opened;  // the printer the job is on
  HANDLE printer = nullptr;
  // Has to be declared before the values member, whose initializer already takes a pointer into
  // this buffer. The vector starts zeroed and is never resized, so the pointers into it stay
  // valid.
  std::vector<BYTE> bytes = std::vector<BYTE>(sizeof(DEVMODEW) + OEMDEVMODE_SIZE);
  DevmodeValues values{oem(), nullptr, nullptr};
  // Thirteen elements, so that index 12, the bottom edge, is the last one.
  ULONG_PTR pdev[13] = {};
  DEVOBJ devObj = {sizeof(DEVOBJ), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  JobInfo jobInfo;
  OptionCore driver;
  Owned<FakeRenderingSystem> system{new FakeRenderingSystem(RENDERING_MODE_USER)};
  // Declared last and so constructed last; initialization waits for start(), after the test has
  // made its settings.
  std::unique_ptr<PSProcServer> server{new PSProcServer()};
};

const DWORD kAllPoints[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                            100, 101, 102, 103, 104, 105, 106, 107, 200, 201};

TEST(ProcServerTest, ADocumentWithoutAdditionsGetsNoFramingButThePaperOrientationOfItsSide) {
  Job job;
  ASSERT_EQ(job.start(), S_OK);
  for (DWORD index : kAllPoints) {
    // A one-up portrait job still states its paper orientation, value 0, at the begin of page
    // setup. Any other point must stay empty, without even the begin and end lines of a frame.
    EXPECT_EQ(job.at(index), index == PSINJECT_BEGINPAGESETUP ? orientation(0) : "") << index;
  }
}

TEST(ProcServerTest, EachInjectionPointIsOneWrite) {
  Job job;
  job.setBool("$ColorBalanceAdjustment", true);
  ASSERT_EQ(job.start(), S_OK);
  for (DWORD index : {DWORD{PSINJECT_BEGINPAGESETUP}, DWORD{16}}) {
    // The counter restarts for each point, so a frame, its features and its end line have to reach
    // the spooler together in one write.
    job.system->spoolWrites = 0;
    EXPECT_NE(job.at(index), "") << index;
    EXPECT_EQ(job.system->spoolWrites, 1u) << index;
  }
}

TEST(ProcServerTest, WithoutTheDriverHelperOrADevobjTheServerRefuses) {
  for (bool withHelper : {false, true}) {
    Job job;
    // Each round takes away exactly one of the two: the DEVOBJ when the helper is present, the
    // helper otherwise. A refusal can thus be put down to that one.
    if (withHelper) {
      job.system->devObj = nullptr;
    } else {
      job.system->driver = nullptr;
    }
    EXPECT_EQ(job.start(), E_FAIL) << withHelper;
  }
}

// ---------------------------------------------------------------------------
// End of setup: one setting per case.

struct SetupCase {
  const char* name;
  // Runs on a fresh Job before start(), so the server meets the setting when it initializes.
  std::function<void(Job&)> set;
  std::string expected;  // unframed; empty: nothing at all
};

// The first dup keeps the procedure set for either branch: with /setinsertsheet present it is used
// up by get, otherwise the final pop removes it. The placeholders %W, %H and %D are filled in by
// manualSize.
const std::string kManualSize =
    "/Custom /ProcSet findresource dup /setinsertsheet known {\r\n    /setinsertsheet get 2 dict dup\r\n"
    "    /ManualPageSize [%W %H] put\r\n    dup /ManualDirection %D put\r\n    exch exec pop\r\n}{pop} ifelse";
// Direction is 1 when the width is at least the height and 0 otherwise: 800 by 600 and 500 by 500
// give 1, 600 by 800 gives 0.
std::string manualSize(const std::string& w, const std::string& h, const std::string& d) {
  std::string text = kManualSize;
  text.replace(text.find("%W"), 2, w);
  text.replace(text.find("%H"), 2, h);
  text.replace(text.find("%D"), 2, d);
  return feature("IntManualSize Custom", text);
}
// Has no feature comments, so it is not built with feature(). If the driver's dictionary and its
// OrgMx entry exist, OrgMx becomes the current matrix; otherwise the pop drops the dictionary. The
// short name d has to come from the surrounding prolog.
const std::string kLineCorrection =
    "featurebegin {\r\n userdict /Pscript_WinNT_Incr known {\r\n userdict /Pscript_WinNT_Incr get dup /OrgMx known {\r\n"
    " begin\r\n /OrgMx matrix currentmatrix d\r\n end\r\n }{\r\n pop\r\n }ifelse\r\n } if\r\n} featurecleanup\r\n";
// Here where finds the dictionary that holds framenup, and store changes the entry in place.
// Without such a name nothing happens.
const std::string kFrameNup = feature("FrameNup False", "/framenup where {pop /framenup false store} if");

// Widths are thousandths of the unit written out: 12345 becomes 12.345 and 10 becomes 0.010. The
// side in the location name gives the front position and the opposite side the back one, top 1,
// bottom 2, left 3, right 4, so "LeftSef" with 5000 and 0 yields "3 5.000 4 0.000".
auto binding(const char* location, DWORD front, DWORD back) {
  return [=](Job& job) {
    job.setText("$BindMarginLocation", location);
    job.setDword("$BindMarginFrontWidth", front);
    job.setDword("$BindMarginBackWidth", back);
  };
}
// The values are DWORDs and have to be printed unsigned: 4294967295 must not turn into -1.
auto userSize(DWORD width, DWORD height) {
  return [=](Job& job) {
    job.setBool("$IntUserSize", true);
    job.setDword("$IntUserPtWidth", width);
    job.setDword("$IntUserPtHeight", height);
  };
}
// The image type and its invocation are present in each case, so only the mode and the correction
// option decide. General with correction adds the feature; Expert, or General without the
// correction, adds nothing.
auto graphics(const char* mode, bool withCorrection) {
  return [=](Job& job) {
    job.setText("$GraphicsMode", mode);
    if (withCorrection) job.driver.options["QVRGBCorrection"] = "On";
    job.driver.options["QVRGBImageType"] = "Photo";
    job.driver.invocations["QVRGBImageType Photo"] = "<</RGBImageType 2>> setpagedevice";
  };
}

class EndSetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(EndSetupTest, AddsItsFeatureFramedAtTheEndOfSetup) {
  Job job;
  GetParam().set(job);
  ASSERT_EQ(job.start(), S_OK);
  const std::string& expected = GetParam().expected;
  EXPECT_EQ(job.at(PSINJECT_ENDSETUP), expected.empty() ? "" : framed(expected));
  // The setting must show up at the end of setup alone and not at these other points too.
  for (DWORD index : {12u, 15u, 16u}) EXPECT_EQ(job.at(index), "") << index;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EndSetupTest,
    ::testing::Values(
        SetupCase{"UserSizeWide", userSize(800, 600), manualSize("800", "600", "1")},
        SetupCase{"UserSizeSquare", userSize(500, 500), manualSize("500", "500", "1")},
        SetupCase{"UserSizeTall", userSize(600, 800), manualSize("600", "800", "0")},
        SetupCase{"UserSizeUnsigned", userSize(4294967295u, 2147483648u), manualSize("4294967295", "2147483648", "1")},
        SetupCase{"UserSizeOff", [](Job& job) { job.setDword("$IntUserPtWidth", 600); }, ""},
        SetupCase{"FrameNupOff", [](Job& job) { job.setBool("$DisableFrameNup", true); }, kFrameNup},
        SetupCase{"BindLeftSef", binding("LeftSef", 5000, 0), customProc("ImageShift", "setimageshift", "3 5.000 4 0.000")},
        SetupCase{"BindTopLef", binding("TopLef", 1000, 2500), customProc("ImageShift", "setimageshift", "1 1.000 2 2.500")},
        SetupCase{"BindBottomSef", binding("BottomSef", 700, 10), customProc("ImageShift", "setimageshift", "2 0.700 1 0.010")},
        SetupCase{"BindRightLef", binding("RightLef", 12345, 1), customProc("ImageShift", "setimageshift", "4 12.345 3 0.001")},
        SetupCase{"BindNone", binding("None", 5000, 5000), ""},
        SetupCase{"Saddle", [](Job& job) { job.setBool("$SaddleMargin", true); job.setDword("$SaddleMarginWidth", 2500); },
                  customProc("SignatureImageShift", "setsignatureimageshift", "2.500")},
        SetupCase{"SaddleOff", [](Job& job) { job.setDword("$SaddleMarginWidth", 2500); }, ""},
        SetupCase{"GraphicsGeneral", graphics("General", true),
                  "featurebegin{\r\n%%BeginFeature: *QVRGBImageType Photo\r\n<</RGBImageType 2>> setpagedevice\r\n"
                  "%%EndFeature\r\n}featurecleanup\r\n"},
        SetupCase{"GraphicsWithoutCorrection", graphics("General", false), ""},
        SetupCase{"GraphicsExpert", graphics("Expert", true), ""},
        SetupCase{"LineCorrection", [](Job& job) { job.setBool("$LineCorrection", true); }, kLineCorrection},
        SetupCase{"AllInHandlerOrder",
                  [](Job& job) {
                    // The helpers return callables, which are applied to the same job here. The
                    // expected text joins the four additions inside one frame.
                    userSize(600, 800)(job);
                    job.setBool("$DisableFrameNup", true);
                    binding("LeftSef", 5000, 0)(job);
                    job.setBool("$LineCorrection", true);
                  },
                  manualSize("600", "800", "0") + kFrameNup +
                      customProc("ImageShift", "setimageshift", "3 5.000 4 0.000") + kLineCorrection}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcServerTest, ColourBalanceSetsTwelveDensitiesAtTheBeginOfSetup) {
  Job job;
  job.setBool("$ColorBalanceAdjustment", true);
  const char* colors[] = {"Cyan", "Magenta", "Yellow", "Black"};
  const char* levels[] = {"High", "Middle", "Low"};
  std::string expected;
  // Twelve entries walk through the range from -3 to 3: Cyan gets -3, -2, -1, Magenta 0, 1, 2,
  // Yellow 3, -3, -2 and Black -1, 0, 1. Both limits occur, and neighbouring entries differ, so a
  // swapped level or colour would be noticed.
  LONG density = -3;
  for (const char* color : colors) {
    for (const char* level : levels) {
      job.setLong((std::string("$ColorDensity_") + color + level).c_str(), density);
      expected += customProc("ColorDensity", "setcolorbalance",
                             std::string("/") + color + "/" + level + " " + std::to_string(density));
      density = density == 3 ? -3 : density + 1;
    }
  }
  ASSERT_EQ(job.start(), S_OK);
  EXPECT_EQ(job.at(PSINJECT_BEGINSETUP), framed(expected));
  EXPECT_EQ(job.at(PSINJECT_ENDSETUP), "");
}

TEST(ProcServerTest, ADensityOutsideMinusThreeToThreeIsLeftOutAndLogged) {
  // 4 and -4 lie one step beyond the limits, where an off-by-one comparison would show; 127 and
  // -128 lie far outside.
  const LONG kOutside[] = {4, -4, 127, -128};
  for (LONG outside : kOutside) {
    Job job;
    job.setBool("$ColorBalanceAdjustment", true);
    job.setLong("$ColorDensity_MagentaMiddle", outside);
    std::string expected;
    for (const char* color : {"Cyan", "Magenta", "Yellow", "Black"}) {
      for (const char* level : {"High", "Middle", "Low"}) {
        // Only the bad entry is missing; the other eleven keep their initial density 0, so one
        // wrong value does not suppress the rest.
        if (std::string(color) + level == "MagentaMiddle") continue;
        expected += customProc("ColorDensity", "setcolorbalance", std::string("/") + color + "/" + level + " 0");
      }
    }
    ASSERT_EQ(job.start(), S_OK);
    EXPECT_EQ(job.at(PSINJECT_BEGINSETUP), framed(expected)) << outside;
    const std::string line = "$ColorDensity_MagentaMiddle(" + std::to_string(outside) + ") is outside its range";
    EXPECT_NE(job.core.logText().find(line), std::string::npos) << job.core.logText();
  }
}

// ---------------------------------------------------------------------------
// Image rotation: the resource at the end of the prolog, its listing, the call per page.

const std::string kRotationResource =
    "userdict /OEMPluginDict 100 dict dup begin put\r\n%%BeginResource: file OEMVerticalRotation 1.0 0\r\n"
    "/VerticalRotation{2 dict begin/OrgY exch def/OrgX exch def mysetup 180 matrix\r\n"
    "rotate matrix concatmatrix dup 4 OrgX put dup 5 OrgY put mysetup matrix\r\n"
    "invertmatrix concat concat end}bind def\r\n%%EndResource\r\n";

// Orientation is the dmOrientation value, 1 for portrait and 2 for landscape. The flag tells
// whether the page gets the rotation call.
struct RotationCase {
  const char* rotation;
  short orientation;
  bool rotated;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, TheResourceIsDefinedAndListedAndThePageTurnsByOrientation) {
  Job job;
  job.setText("$ImageRotation", GetParam().rotation);
  job.devmode()->dmOrientation = GetParam().orientation;
  // The four edges differ, so the origin shows which corner was taken. Right 200000 and top 5000
  // micrometres give 200 / 25.4 * 72 = 566.92913 and 5 / 25.4 * 72 = 14.17322 points.
  job.setArea(100000, 5000, 200000, 300000);
  ASSERT_EQ(job.start(), S_OK);
  // The resource leaves its dictionary open on the stack, so an "end" has to follow it within the
  // same frame.
  EXPECT_EQ(job.at(PSINJECT_ENDPROLOG), kBegin + kRotationResource + "end\r\n" + kEnd);
  EXPECT_EQ(job.at(PSINJECT_BEGINPAGESETUP), orientation(GetParam().orientation == 2 ? 1 : 0));
  EXPECT_EQ(job.at(PSINJECT_ENDPAGESETUP),
            GetParam().rotated ? framed("566.92913 14.17322 OEMPluginDict /VerticalRotation get exec\r\n") : "");
  // The listing is expected without a frame, as a bare continuation line for the document's
  // resource comment.
  EXPECT_EQ(job.at(PSINJECT_DOCSUPPLIEDRES), "%%+ procset OEMVerticalRotation 1.0 0\r\n");
}

INSTANTIATE_TEST_SUITE_P(Options, RotationTest,
                         ::testing::Values(RotationCase{"All", 1, true}, RotationCase{"All", 2, true},
                                           RotationCase{"PortOnly", 1, true}, RotationCase{"PortOnly", 2, false},
                                           RotationCase{"LandOnly", 1, false}, RotationCase{"LandOnly", 2, true}),
                         [](const auto& info) {
                           return std::string(info.param.rotation) + (info.param.orientation == 1 ? "Portrait" : "Landscape");
                         });

TEST(ProcServerTest, NoRotationMeansNoResourceAndAnEmptyList) {
  Job job;
  // Without rotation both halves have to go together: a listed resource that is not defined would
  // make the document's comments untrue.
  job.setText("$ImageRotation", "None");
  ASSERT_EQ(job.start(), S_OK);
  EXPECT_EQ(job.at(PSINJECT_ENDPROLOG), "");
  EXPECT_EQ(job.at(PSINJECT_DOCSUPPLIEDRES), "");
}

struct OriginCase {
  const char* mirroring;
  const char* orientation;
  const char* origin;
};

class OriginTest : public ::testing::TestWithParam<OriginCase> {};

// The edges map to 283.46456 (left), 0.00283 (top), 72.00000 (right) and 19.84251 (bottom), so
// each number names its edge. Unmirrored portrait takes right and top, landscape right and bottom,
// any other orientation left and top. Mirroring swaps left and right and leaves the vertical edge
// alone.
TEST_P(OriginTest, TheOriginIsACornerOfTheImageableArea) {
  Job job;
  job.setText("$ImageRotation", "All");
  job.driver.options["%Mirroring"] = GetParam().mirroring;
  job.driver.options["%Orientation"] = GetParam().orientation;
  // left 100 mm, top 1 µm, right 25.4 mm, bottom 7.0001 mm
  job.setArea(100000, 1, 25400, 7000);
  ASSERT_EQ(job.start(), S_OK);
  // The text is dropped; the call is made so that the end of page setup belongs to a page that has
  // begun.
  job.at(PSINJECT_BEGINPAGESETUP);
  EXPECT_EQ(job.at(PSINJECT_ENDPAGESETUP),
            framed(std::string(GetParam().origin) + " OEMPluginDict /VerticalRotation get exec\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Corners, OriginTest,
                         ::testing::Values(OriginCase{"True", "Portrait", "283.46456 0.00283"},
                                           OriginCase{"True", "Landscape", "283.46456 19.84251"},
                                           OriginCase{"True", "Other", "72.00000 0.00283"},
                                           OriginCase{"False", "Portrait", "72.00000 0.00283"},
                                           OriginCase{"False", "Landscape", "72.00000 19.84251"},
                                           OriginCase{"False", "Other", "283.46456 0.00283"}),
                         [](const auto& info) {
                           return std::string(info.param.mirroring) + info.param.orientation;
                         });

TEST(ProcServerTest, AnUnreadableOriginOptionMakesNoRotationCall) {
  Job job;
  job.setText("$ImageRotation", "All");
  // The helper now answers E_FAIL for this keyword. Starting still succeeds and the page keeps its
  // paper orientation; only the rotation call is left out.
  job.driver.options.erase("%Mirroring");
  ASSERT_EQ(job.start(), S_OK);
  job.at(PSINJECT_ENDPROLOG);
  EXPECT_EQ(job.page(), orientation(0) + "|");
}

// ---------------------------------------------------------------------------
// Sheet sides: paper orientation and the half turn of a new side.

const std::string kTurn =
    "grestore\r\ngrestore\r\n180 rotate\r\nclippath pathbbox exch 4 -1 roll add 3 1 roll add translate\r\n"
    "startpage\r\ngsave mysetup concat colspRefresh\r\n";
// The turn rotates by 180 degrees and translates by the sums of the clip box corners: a 600 by 800
// page then spans -600 -800 to 0 0, and translating by -600 -800 brings it back into view. This
// variant also restores pagesave beforehand and saves anew afterwards, so a later restore finds a
// valid save object.
const std::string kTurnPortability =
    "userdict pagesave restore\r\ngrestore\r\ngrestore\r\n180 rotate\r\n"
    "clippath pathbbox exch 4 -1 roll add 3 1 roll add translate\r\n"
    "startpage\r\ngsave userdict begin /pagesave save def end mysetup concat colspRefresh\r\n";

struct SideCase {
  const char* name;
  const char* perSheet;
  const char16_t* printer;
  short orientation;
  // With the bit 0x8 set the printer gets the half turn; with 0x2 alone it does not. 0 leaves the
  // printer's capability as it was.
  DWORD capability;
  const char* outputFormat;
  DWORD sidePages;          // pages that share one side
  std::string newSidePage;  // what a page that begins a side adds, "begin|end"
};

class SheetSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(SheetSideTest, EveryNewSideGetsItsOrientationAndTurnAndTheOtherPagesNothing) {
  const SideCase& c = GetParam();
  Job job(c.printer);
  job.driver.options["%PagePerSheet"] = c.perSheet;
  job.driver.options["%OutputFormat"] = c.outputFormat;
  job.devmode()->dmOrientation = c.orientation;
  if (c.capability) job.setCapability(c.capability);
  ASSERT_EQ(job.start(), S_OK);
  // Runs two full sides, so the first page of the second side is checked as well. With six pages
  // per side that is 12 pages, of which pages 1 and 7 begin a side.
  for (DWORD n = 0; n < 2 * c.sidePages; ++n) {
    EXPECT_EQ(job.page(), n % c.sidePages == 0 ? c.newSidePage : "|") << "page " << n + 1;
  }
  EXPECT_EQ(job.server->pageState()->physicalPages(), 2u);
}

// Two and six pages per sheet flip the paper orientation against that of the page: portrait gives
// 1, landscape 0. One and four keep it. The half turn needs portrait pages on such a flipped sheet
// as well as the capability, so one-up landscape has value 1 and no turn. Booklet behaves as
// two-up, but as one-up on the raw-only printer.
INSTANTIATE_TEST_SUITE_P(
    PagesPerSheet, SheetSideTest,
    ::testing::Values(
        SideCase{"TwoUpPortrait", "2", kPrinter, 1, 0x8, "Native", 2, orientation(1) + "|" + framed(kTurn)},
        SideCase{"TwoUpPortability", "2", kPrinter, 1, 0x8, "Portability", 2,
                 orientation(1) + "|" + framed(kTurnPortability)},
        SideCase{"TwoUpWithoutTurnCapability", "2", kPrinter, 1, 0x2, "Native", 2, orientation(1) + "|"},
        SideCase{"SixUpPortrait", "6", kPrinter, 1, 0x8, "Native", 6, orientation(1) + "|" + framed(kTurn)},
        SideCase{"TwoUpLandscape", "2", kPrinter, 2, 0x8, "Native", 2, orientation(0) + "|"},
        SideCase{"FourUpPortrait", "4", kPrinter, 1, 0x8, "Native", 4, orientation(0) + "|"},
        SideCase{"OneUpPortrait", "1", kPrinter, 1, 0x8, "Native", 1, orientation(0) + "|"},
        SideCase{"OneUpLandscape", "1", kPrinter, 2, 0x8, "Native", 1, orientation(1) + "|"},
        SideCase{"BookletTwoUp", "Booklet", kPrinter, 1, 0x8, "Native", 2, orientation(1) + "|" + framed(kTurn)},
        SideCase{"BookletRawOnlyOneUp", "Booklet", kRawPrinter, 1, 0x8, "Native", 1, orientation(0) + "|"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two members are set before the page; the counters are what the page state must hold
// once the page's setup has begun.
struct PageChange {
  short paperSize;
  const char* slot;
  DWORD logical, physical, nup;
};

struct CountCase {
  const char* name;
  std::vector<PageChange> pages;
};

class PageCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PageCountTest, AChangeOfPaperOrSlotOrAFullSideStartsANewSide) {
  Job job;
  job.driver.options["%PagePerSheet"] = "4";
  ASSERT_EQ(job.start(), S_OK);
  int number = 0;
  for (const PageChange& page : GetParam().pages) {
    // Changed after start(), so the server has to read the paper size and the slot again for each
    // page and compare them with the page before.
    job.devmode()->dmPaperSize = page.paperSize;
    job.driver.options["InputSlot"] = page.slot;
    job.at(PSINJECT_BEGINPAGESETUP);
    const PSProcPageState* state = job.server->pageState();
    // Compared as one vector, so a failure prints all three counters together.
    EXPECT_EQ(std::vector<DWORD>({state->logicalPages(), state->physicalPages(), state->positionOnSide()}),
              std::vector<DWORD>({page.logical, page.physical, page.nup}))
        << "page " << ++number;
  }
  EXPECT_NE(job.core.logText().find("PageCount: cLogical(1), cPhysical(1), cNup(1)"), std::string::npos)
      << job.core.logText();
}

// With four pages per side the fifth page opens side 2 at position 1. A new paper size or slot on
// page 3 does so at once, leaving side 1 with two pages, and page 4 then takes position 2 on the
// new side. The logical count runs on regardless.
INSTANTIATE_TEST_SUITE_P(
    FourUp, PageCountTest,
    ::testing::Values(CountCase{"FullSide", {{9, "Tray1", 1, 1, 1}, {9, "Tray1", 2, 1, 2}, {9, "Tray1", 3, 1, 3},
                                             {9, "Tray1", 4, 1, 4}, {9, "Tray1", 5, 2, 1}}},
                      CountCase{"PaperSizeOnThirdPage", {{9, "Tray1", 1, 1, 1}, {9, "Tray1", 2, 1, 2},
                                                         {8, "Tray1", 3, 2, 1}, {8, "Tray1", 4, 2, 2}}},
                      CountCase{"SlotOnThirdPage", {{9, "Tray1", 1, 1, 1}, {9, "Tray1", 2, 1, 2},
                                                    {9, "Tray2", 3, 2, 1}, {9, "Tray2", 4, 2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The additions in a document whose prolog defines what the host's prolog defines.

const char kProlog[] =
    "%!PS-Adobe-3.0\n%%BeginProlog\n"
    "/featurebegin {countdictstack mark} bind def\n"
    "/featurecleanup {stopped {cleartomark countdictstack exch sub dup 0 gt {{end} repeat} {pop} ifelse}\n"
    "  {cleartomark pop} ifelse} bind def\n"
    "/mysetup [1 0 0 1 0 0] def\n/startpage {} def\n/colspRefresh {} def\n/d /def load def\n";
// The turn undoes two graphics states and, in its portability form, restores pagesave. Both gsaves
// and the save must therefore exist before the additions of the page are executed.
const char kPageStart[] = "userdict /pagesave save put gsave gsave\n";
const char kPageContent[] = "newpath 72 72 moveto 144 144 lineto stroke\nshowpage\n";

// The shell reports a nonzero status when the command is not found, so this also works where gs is
// absent.
bool hasGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// The exit status and the output of gs on the document.
std::pair<int, std::string> runGhostscript(const std::string& document) {
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id in the name keeps test programs that run at the same time from overwriting each
  // other's files.
  std::filesystem::path input = dir / ("procserver-" + std::to_string(getpid()) + ".ps");
  std::filesystem::path output = input;
  output.replace_extension(".out");
  // The temporary stream is closed at the end of this statement, so the whole document is on disk
  // before gs opens it.
  std::ofstream(input, std::ios::binary) << document;
  // The nullpage device executes the document without producing page output. Error output goes to
  // the same file as normal output, so the returned text holds both.
  std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + input.string() + " >" +
                        output.string() + " 2>&1";
  int status = std::system(command.c_str());
  std::string text = rendertest::readFile(output);
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  return {status, text};
}

TEST(ProcServerTest, EveryAdditionRunsThroughGhostscriptInTheDriversProlog) {
  if (!hasGhostscript()) GTEST_SKIP() << "gs is not installed";
  for (const char* outputFormat : {"Native", "Portability"}) {
    Job job;
    // Two-up portrait with capability 0x8 triggers the half turn on new sides. Three pages cover
    // the first page of a side, its second page and the first page of the next side.
    job.driver.options["%PagePerSheet"] = "2";
    job.driver.options["%OutputFormat"] = outputFormat;
    job.driver.options["QVRGBCorrection"] = "On";
    job.driver.options["QVRGBImageType"] = "Photo";
    // This invocation only pops its dictionary, so the run does not depend on what the device
    // makes of an RGBImageType entry.
    job.driver.invocations["QVRGBImageType Photo"] = "<</RGBImageType 2>> pop";
    job.setCapability(0x8);
    job.setArea(4000, 4000, 206000, 293000);
    userSize(600, 800)(job);
    binding("LeftSef", 5000, 0)(job);
    job.setText("$ImageRotation", "All");
    job.setBool("$DisableFrameNup", true);
    job.setBool("$SaddleMargin", true);
    job.setBool("$ColorBalanceAdjustment", true);
    job.setText("$GraphicsMode", "General");
    job.setBool("$LineCorrection", true);
    ASSERT_EQ(job.start(), S_OK);
    std::string document = kProlog + job.at(PSINJECT_BEGINDEFAULTS) + job.at(PSINJECT_ENDPROLOG) +
                           "%%EndProlog\n%%BeginSetup\n";
    document += job.at(PSINJECT_BEGINSETUP);
    document += job.at(PSINJECT_ENDSETUP) + "%%EndSetup\n";
    for (int n = 1; n <= 3; ++n) {
      // The page start comes before the additions, because the turn they may contain undoes the
      // states saved there.
      document += "%%Page: " + std::to_string(n) + " " + std::to_string(n) + "\n" + kPageStart;
      document += job.at(PSINJECT_BEGINPAGESETUP);
      document += job.at(PSINJECT_ENDPAGESETUP);
      document += kPageContent;
    }
    document += "%%Trailer\n%%DocumentSuppliedResources:\n" + job.at(PSINJECT_DOCSUPPLIEDRES) + "%%EOF\n";
    auto [status, output] = runGhostscript(document);
    EXPECT_EQ(status, 0) << outputFormat << "\n" << output << "\n" << document;
    // Ghostscript's error messages contain this word, so the text is searched in addition to the
    // exit status.
    EXPECT_EQ(output.find("Error"), std::string::npos) << outputFormat << "\n" << output;
  }
}

}  // namespace
