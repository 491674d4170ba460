// The proxy of the core driver's helper: keywords to the driver under the
// printer description's prefix and back under "QV", everything else
// forwarded, requests and answers read only within their sizes.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "renderer_harness.h"
#include "test_printer.h"
#include "renderer/plugin/corepshelperproxy.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeCoreHelper;
using rendertest::Owned;

class CorePSHelperProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.attached());
    testsupport::addTestPrinter({.name = u"TV C4150", .driver = u"TV C4150 PS", .dataFile = u"tvC4150.ppd"});
    testsupport::addTestPrinter({.name = u"QV C4150", .driver = u"QV C4150 PS", .dataFile = u"qvC4150.ppd"});
  }
  void TearDown() override {
    proxy.reset();
    for (HANDLE h : opened) ClosePrinter(h);
  }
  CorePSHelperProxy* over(const char16_t* printerName, IPrintCorePS2* wrapped) {
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(printerName), &h, nullptr));
    opened.push_back(h);
    proxy.reset();
    *proxy.out() = new CorePSHelperProxy(h, wrapped);
    return proxy.get();
  }

  CoreContext core;
  FakeCoreHelper helper;
  DEVOBJ devObj = {};
  Owned<CorePSHelperProxy> proxy;
  std::vector<HANDLE> opened;
};

std::string bytes(const char* text, size_t size) { return std::string(text, size); }

struct ProxyCall {
  const char* name;
  std::function<HRESULT(IPrintCorePS2*, PDEVOBJ, char* out, DWORD cb)> call;
  const char* seenByDriver;
  std::string driverAnswer;
  std::string callerSees;  // the answer buffer's first bytes after the call
};

std::vector<ProxyCall> proxyCalls() {
  DWORD needed = 0;
  DWORD type = 0;
  const std::string request = bytes("QVSignature\0%OutputFormat\0\0", 27);
  return {
      {"GetOptions",
       [request, needed](IPrintCorePS2* p, PDEVOBJ d, char* out, DWORD cb) mutable {
         return p->GetOptions(d, 0, request.data(), static_cast<DWORD>(request.size()), out, cb, &needed);
       },
       "GetOptions:TVSignature,%OutputFormat", bytes("TVSignature\0On\0%OutputFormat\0EPS\0\0", 34),
       bytes("QVSignature\0On\0%OutputFormat\0EPS\0\0", 34)},
      {"GetFeatureAttribute",
       [needed, type](IPrintCorePS2* p, PDEVOBJ d, char* out, DWORD cb) mutable {
         return p->GetFeatureAttribute(d, 0, "QVSignature", "DisplayName", &type, reinterpret_cast<PBYTE>(out), cb,
                                       &needed);
       },
       "GetFeatureAttribute:TVSignature,DisplayName", "", ""},
      {"GetOptionAttribute",
       [needed, type](IPrintCorePS2* p, PDEVOBJ d, char* out, DWORD cb) mutable {
         return p->GetOptionAttribute(d, 0, "QVRGBCorrection", "QVOn", "Invocation", &type,
                                      reinterpret_cast<PBYTE>(out), cb, &needed);
       },
       "GetOptionAttribute:TVRGBCorrection,TVOn,Invocation", "", ""},
      {"GetGlobalAttribute",
       [needed, type](IPrintCorePS2* p, PDEVOBJ d, char* out, DWORD cb) mutable {
         return p->GetGlobalAttribute(d, 0, "QVLanguageLevel", &type, reinterpret_cast<PBYTE>(out), cb, &needed);
       },
       "GetGlobalAttribute:QVLanguageLevel", "", ""},
      {"EnumFeatures",
       [needed](IPrintCorePS2* p, PDEVOBJ d, char* out, DWORD cb) mutable {
         return p->EnumFeatures(d, 0, out, cb, &needed);
       },
       "EnumFeatures:", bytes("TVSignature\0InputSlot\0\0", 23), bytes("QVSignature\0InputSlot\0\0", 23)},
      {"EnumOptions",
       [needed](IPrintCorePS2* p, PDEVOBJ d, char* out, DWORD cb) mutable {
         return p->EnumOptions(d, 0, "QVSignature", out, cb, &needed);
       },
       "EnumOptions:TVSignature", bytes("None\0TVStamp\0\0", 14), bytes("None\0QVStamp\0\0", 14)},
      {"WritePrinter",
       [](IPrintCorePS2* p, PDEVOBJ d, char*, DWORD) {
         DWORD written = 0;
         return p->WritePrinter(d, const_cast<char*>("QVPS"), 4, &written);
       },
       "WritePrinter:QVPS", "", ""},
  };
}

TEST_F(CorePSHelperProxyTest, KeywordsReachTheDriverUnderTheDescriptionPrefix) {
  CorePSHelperProxy* p = over(u"TV C4150", &helper);
  EXPECT_TRUE(p->isTranslating());
  for (const ProxyCall& c : proxyCalls()) {
    SCOPED_TRACE(c.name);
    helper.seen.clear();
    helper.answer = c.driverAnswer;
    std::string out(64, '#');
    EXPECT_EQ(c.call(p->corePart(), &devObj, out.data(), static_cast<DWORD>(out.size())), S_OK);
    ASSERT_EQ(helper.seen.size(), 1u);
    EXPECT_EQ(helper.seen[0], c.seenByDriver);
    EXPECT_EQ(out.substr(0, c.callerSees.size()), c.callerSees);
  }
}

TEST_F(CorePSHelperProxyTest, DescriptionPrefixedQVRewritesNothing) {
  CorePSHelperProxy* p = over(u"QV C4150", &helper);
  EXPECT_FALSE(p->isTranslating());
  helper.answer = bytes("QVSignature\0TVOn\0\0", 18);
  std::string out(32, '#');
  DWORD needed = 0;
  const std::string request = bytes("QVSignature\0\0", 13);
  ASSERT_EQ(p->GetOptions(&devObj, 0, request.data(), 13, out.data(), 32, &needed), S_OK);
  EXPECT_EQ(helper.seen[0], "GetOptions:QVSignature");
  EXPECT_EQ(out.substr(0, 18), helper.answer) << "the answer comes back as the driver gave it";
  DWORD type = 0;
  p->GetOptionAttribute(&devObj, 0, "QVSignature", "QVOn", "DisplayName", &type, nullptr, 0, &needed);
  EXPECT_EQ(helper.seen[1], "GetOptionAttribute:QVSignature,QVOn,DisplayName");
}

TEST_F(CorePSHelperProxyTest, ADescriptionNameWithoutAPrefixRewritesNothing) {
  testsupport::addTestPrinter({.name = u"Short", .driver = u"Short PS", .dataFile = u"T.PPD"});
  CorePSHelperProxy* p = over(u"Short", &helper);
  EXPECT_FALSE(p->isTranslating());
  helper.answer = bytes("TVSignature\0On\0\0", 16);
  std::string out(32, '#');
  DWORD needed = 0;
  const std::string request = bytes("QVSignature\0\0", 13);
  ASSERT_EQ(p->GetOptions(&devObj, 0, request.data(), 13, out.data(), 32, &needed), S_OK);
  EXPECT_EQ(helper.seen[0], "GetOptions:QVSignature");
  EXPECT_EQ(out.substr(0, 16), helper.answer);
}

TEST_F(CorePSHelperProxyTest, FailedCallsLeaveTheCallersBufferUntranslated) {
  CorePSHelperProxy* p = over(u"TV C4150", &helper);
  helper.result = E_OUTOFMEMORY;
  std::string out = bytes("TVSignature\0\0", 13);
  DWORD needed = 0;
  EXPECT_EQ(p->EnumFeatures(&devObj, 0, out.data(), 13, &needed), E_OUTOFMEMORY);
  EXPECT_EQ(out, bytes("TVSignature\0\0", 13));
  EXPECT_EQ(p->EnumOptions(&devObj, 0, "QVSignature", out.data(), 13, &needed), E_OUTOFMEMORY);
  EXPECT_EQ(out, bytes("TVSignature\0\0", 13));
  helper.result = S_OK;
  EXPECT_EQ(p->EnumFeatures(&devObj, 0, nullptr, 0, &needed), E_OUTOFMEMORY) << "no buffer, nothing to translate";
}

TEST_F(CorePSHelperProxyTest, AnswersAreTranslatedOnlyWithinTheirSize) {
  CorePSHelperProxy* p = over(u"TV C4150", &helper);
  helper.answer = bytes("TVAB\0TVCD", 9);  // the last keyword is not closed within the buffer
  std::vector<char> out(9, '#');
  DWORD needed = 0;
  ASSERT_EQ(p->EnumFeatures(&devObj, 0, out.data(), 9, &needed), S_OK);
  EXPECT_EQ(std::string(out.data(), 9), bytes("QVAB\0TVCD", 9));
}

TEST_F(CorePSHelperProxyTest, DamagedOrOverlongRequestsNeverReachTheDriver) {
  CorePSHelperProxy* p = over(u"TV C4150", &helper);
  std::string out(64, '#');
  DWORD needed = 0;
  DWORD type = 0;
  const std::string open = bytes("QVSignature\0QVPunch", 19);  // not closed within cbIn
  EXPECT_EQ(p->GetOptions(&devObj, 0, open.data(), 19, out.data(), 64, &needed), E_INVALIDARG);
  std::string longList;
  while (longList.size() < 1100) longList += std::string("QVSignature") + '\0';
  longList += '\0';
  EXPECT_EQ(p->GetOptions(&devObj, 0, longList.data(), static_cast<DWORD>(longList.size()), out.data(), 64, &needed),
            E_INVALIDARG);
  const std::string longKeyword = "QV" + std::string(1100, 'x');
  EXPECT_EQ(p->GetFeatureAttribute(&devObj, 0, longKeyword.c_str(), "DisplayName", &type, nullptr, 0, &needed),
            E_INVALIDARG);
  EXPECT_TRUE(helper.seen.empty());

  const std::string shorter = bytes("QVSignature\0\0####", 17);
  helper.answer.clear();
  EXPECT_EQ(p->GetOptions(&devObj, 0, shorter.data(), 17, out.data(), 64, &needed), S_OK);
  EXPECT_EQ(helper.lastCbIn, 13u) << "the rewritten list is sent with its own length";
}

TEST_F(CorePSHelperProxyTest, InterfacesTheProxyDoesNotKnowAreTheWrappedOnes) {
  Owned<CorePSHelperProxy> marker(new CorePSHelperProxy(nullptr, nullptr));
  helper.other = marker.get()->corePart();
  CorePSHelperProxy* p = over(u"TV C4150", &helper);
  EXPECT_EQ(helper.refs, 2) << "the proxy holds one reference";

  void* answer = nullptr;
  ASSERT_EQ(p->QueryInterface(FakeCoreHelper::kOtherIid, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<void*>(helper.other));
  helper.other->Release();
  ASSERT_EQ(p->QueryInterface(IID_IPrintCorePS2, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<void*>(p->corePart()));
  p->Release();
  ASSERT_EQ(p->QueryInterface(IID_IUnknown, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<void*>(static_cast<RenderingUnknown*>(p)));
  p->Release();
  const IID kUnknownToBoth = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(p->QueryInterface(kUnknownToBoth, &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(p->QueryInterface(IID_IPrintCorePS2, nullptr), E_INVALIDARG);

  proxy.reset();
  EXPECT_EQ(helper.refs, 1) << "released with the proxy";
}

TEST_F(CorePSHelperProxyTest, WithoutAWrappedInterfaceEveryCallFails) {
  CorePSHelperProxy* p = over(u"TV C4150", nullptr);
  for (const ProxyCall& c : proxyCalls()) {
    std::string out(64, '#');
    EXPECT_EQ(c.call(p->corePart(), &devObj, out.data(), 64), E_FAIL) << c.name;
  }
}

}  // namespace
