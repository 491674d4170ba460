// CoreUIHelperProxy between the document sheets and the core driver: what the
// core driver receives and what the caller gets back, for a printer
// description with the prefix "TV" and one with "QV", and what is refused.
#include <gtest/gtest.h>
#include <prcomoem.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fake_coreui.h"
#include "parts_support.h"
#include "ui/coreuihelperproxy.h"
#include "ui_support.h"

namespace {

using namespace uitest;

// What one method call sends and gets: `given` is what the caller passes (and
// the core driver sees unchanged under "QV"), `sentTv` what it sees under "TV".
struct ProxyCase {
  const char* what;
  // Takes the interface and not the proxy class, so each row calls just as a document sheet would.
  std::function<HRESULT(IPrintCoreUI2&, std::string& buffer)> call;
  // Arguments are joined with "|" in the form FakeCore records them; a list is followed by its
  // size in bytes.
  std::string given;
  std::string sentTv;
  // What the core driver writes into the caller's buffer, before anything is translated back.
  std::string reply;
  std::string backTv;  // the buffer after the call under "TV"; under "QV" it is
                       // the reply
};

constexpr DWORD kBufferBytes = 256;

// Pads with zeros to the full buffer, so a comparison also covers the bytes behind the reply. Text
// longer than the size would be cut.
std::string sized(std::string bytes, DWORD size = kBufferBytes) {
  bytes.resize(size, '\0');
  return bytes;
}

// Both lists mix prefixed keywords with plain ones such as "PageSize", "%Orientation" and "None",
// which must pass unchanged. The two prefixes are equally long, so a translated list keeps its
// size.
const std::string kRequest = multiSz({"QVStaple", "PageSize", "%Orientation"});
const std::string kChoice = multiSz({"QVStaple", "QVSaddle", "Duplex", "None"});

PSTR out(std::string& buffer) { return buffer.data(); }
PBYTE outBytes(std::string& buffer) { return reinterpret_cast<PBYTE>(buffer.data()); }

// The rows read kRequest and kChoice while the table is built. Objects in one source file are
// initialised in the order they are defined, so those two must stay above it.
const ProxyCase kCases[] = {
    {"GetOptions",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0;
       return core.GetOptions(nullptr, 0, kRequest.data(), kRequest.size(), out(b), kBufferBytes, &needed);
     },
     kRequest + "|" + std::to_string(kRequest.size()),
     multiSz({"TVStaple", "PageSize", "%Orientation"}) + "|" + std::to_string(kRequest.size()),
     multiSz({"TVStaple", "TVSaddle", "PageSize", "A4", "%Orientation", "Portrait"}),
     multiSz({"QVStaple", "QVSaddle", "PageSize", "A4", "%Orientation", "Portrait"})},
    {"SetOptions",
     [](IPrintCoreUI2& core, std::string&) {
       DWORD result = 0;
       // The 2 at the end of the record is the flag passed here: flags reach the core driver as
       // given.
       return core.SetOptions(nullptr, SETOPTIONS_FLAG_KEEP_CONFLICT, kChoice.data(), kChoice.size(), &result);
     },
     kChoice + "|" + std::to_string(kChoice.size()) + "|2",
     multiSz({"TVStaple", "TVSaddle", "Duplex", "None"}) + "|" + std::to_string(kChoice.size()) + "|2", "", ""},
    {"EnumConstrainedOptions",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0;
       return core.EnumConstrainedOptions(nullptr, 0, "QVStaple", out(b), kBufferBytes, &needed);
     },
     "QVStaple", "TVStaple", multiSz({"TVSaddle", "None"}), multiSz({"QVSaddle", "None"})},
    {"WhyConstrained",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0;
       // Feature and option are both keywords, so both are translated on the way out.
       return core.WhyConstrained(nullptr, 0, "QVStaple", "QVSaddle", out(b), kBufferBytes, &needed);
     },
     "QVStaple|QVSaddle", "TVStaple|TVSaddle", multiSz({"TVOutputOptions", "None"}),
     multiSz({"QVOutputOptions", "None"})},
    {"GetFeatureAttribute keeps the data",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD type = 0, needed = 0;
       // The feature is translated but the attribute's name is not. What comes back is data of
       // some type and not a keyword list, so "TVSaddle" stays even under "TV". The length of 9
       // counts the terminator.
       return core.GetFeatureAttribute(nullptr, 0, "QVStaple", "DefaultOption", &type, outBytes(b), kBufferBytes,
                                       &needed);
     },
     "QVStaple|DefaultOption", "TVStaple|DefaultOption", std::string("TVSaddle\0", 9), std::string("TVSaddle\0", 9)},
    {"GetOptionAttribute keeps the data",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD type = 0, needed = 0;
       // Three names go out and only the first two are keywords. A display name that happens to
       // begin with "TV" must come back untouched.
       return core.GetOptionAttribute(nullptr, 0, "QVStaple", "QVSaddle", "DisplayName", &type, outBytes(b),
                                      kBufferBytes, &needed);
     },
     "QVStaple|QVSaddle|DisplayName", "TVStaple|TVSaddle|DisplayName", std::string("TVx\0", 4),
     std::string("TVx\0", 4)},
    {"EnumFeatures",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0;
       return core.EnumFeatures(nullptr, 0, out(b), kBufferBytes, &needed);
     },
     "", "", multiSz({"TVHardDisk", "PageSize", "%PagePerSheet"}),
     multiSz({"QVHardDisk", "PageSize", "%PagePerSheet"})},
    {"EnumOptions changes options with the prefix too",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0;
       // The prefix must match in case: "TVSpecial" becomes "QVSpecial", while "Tv3" stays, as
       // does "4Tray", which has no prefix.
       return core.EnumOptions(nullptr, 0, "QVPaperTrayConfiguration", out(b), kBufferBytes, &needed);
     },
     "QVPaperTrayConfiguration", "TVPaperTrayConfiguration", multiSz({"TVSpecial", "4Tray", "Tv3"}),
     multiSz({"QVSpecial", "4Tray", "Tv3"})},
    {"DrvGetDriverSetting is not translated",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0, count = 0;
       // Here "QVStaple" reaches the core driver as it is under both descriptions, and the reply
       // is left alone too.
       return core.DrvGetDriverSetting(nullptr, "QVStaple", out(b), kBufferBytes, &needed, &count);
     },
     "QVStaple", "QVStaple", std::string("TVSaddle\0", 9), std::string("TVSaddle\0", 9)},
    {"DrvUpgradeRegistrySetting is not translated",
     [](IPrintCoreUI2& core, std::string&) { return core.DrvUpgradeRegistrySetting(nullptr, "QVStaple", "QVOn"); },
     "QVStaple|QVOn", "QVStaple|QVOn", "", ""},
    {"DrvUpdateUISetting",
     [](IPrintCoreUI2& core, std::string&) { return core.DrvUpdateUISetting(nullptr, nullptr, 0, 0); }, "", "", "", ""},
    {"GetGlobalAttribute is not translated",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD type = 0, needed = 0;
       return core.GetGlobalAttribute(nullptr, 0, "QVNickName", &type, outBytes(b), kBufferBytes, &needed);
     },
     "QVNickName", "QVNickName", std::string("TVx\0", 4), std::string("TVx\0", 4)},
    {"QuerySimulationSupport",
     [](IPrintCoreUI2& core, std::string& b) {
       DWORD needed = 0;
       // The reply is raw bytes, so even a leading "TV" is not taken for a prefix.
       return core.QuerySimulationSupport(nullptr, 1, outBytes(b), kBufferBytes, &needed);
     },
     "", "", std::string("TV\0", 3), std::string("TV\0", 3)},
};

// Every test runs once with each description. The "TV" run shows the translation, and the "QV" run
// shows that the same calls otherwise pass through unchanged.
class ProxyTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The printer has to exist before it can be opened, and the proxy is made from the open
    // printer.
    addModelPrinter(GetParam());
    printer = std::make_unique<Printer>(kPrinter, PRINTER_ACCESS_USE);
    proxy.reset(CoreUIHelperProxy::create(printer->get(), &core));
    ASSERT_NE(proxy, nullptr);
  }
  // Compared as strings, since == on two const char pointers would compare addresses.
  bool tv() const { return std::string(GetParam()) == kModelPpd; }

  // Members are destroyed in reverse order, so the proxy goes before the printer and the core it
  // was made from, and the machine goes last.
  FreshMachine machine;
  AttachedCore attached;
  FakeCore core;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<CoreUIHelperProxy> proxy;
};

// The first two characters of the file name become the suffix of the test's name, so they have to
// differ between descriptions.
INSTANTIATE_TEST_SUITE_P(Descriptions, ProxyTest, ::testing::Values(kModelPpd, kTestPpd),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

TEST_P(ProxyTest, KeywordsOutAndListsBack) {
  EXPECT_EQ(proxy->translates(), tv());
  for (const ProxyCase& c : kCases) {
    // Cleared for each row, so that calls[0] below is the call this row made.
    core.calls.clear();
    core.reply = c.reply;
    std::string buffer = sized("");
    EXPECT_EQ(c.call(*proxy, buffer), S_OK) << c.what;
    ASSERT_EQ(core.calls.size(), 1u) << c.what;
    EXPECT_EQ(core.calls[0].arguments, tv() ? c.sentTv : c.given) << c.what;
    // The whole 256 bytes are compared: a translation that wrote behind the list would show here.
    EXPECT_EQ(buffer, sized(tv() ? c.backTv : c.reply)) << c.what;
  }
}

TEST_P(ProxyTest, FailedCallsAreNotTranslatedBack) {
  core.answer = E_FAIL;
  // The buffer already holds a list that would be translated after a success. Since the call
  // fails, it must come back byte for byte.
  std::string buffer = sized(multiSz({"TVStaple"}));
  DWORD needed = 0;
  EXPECT_EQ(proxy->EnumOptions(nullptr, 0, "QVStaple", out(buffer), kBufferBytes, &needed), E_FAIL);
  EXPECT_EQ(buffer, sized(multiSz({"TVStaple"})));
  core.answer = S_OK;
  core.reply = multiSz({"TVStaple"});
  // A size query has no buffer, so there is nothing to translate. The core driver's error and the
  // needed size must reach the caller as they are.
  EXPECT_EQ(proxy->EnumFeatures(nullptr, 0, nullptr, 0, &needed), E_OUTOFMEMORY) << "the size query";
  EXPECT_EQ(needed, core.reply.size());
}

TEST_P(ProxyTest, AReplyCutByTheBufferIsLeftAsItIs) {
  // "TVStaple" with its terminator takes 9 bytes and "TVSad" the other 5, so the reply fills the
  // buffer and ends without a terminator. Only the complete first string is translated; the cut
  // one keeps its "TV".
  core.reply = std::string("TVStaple\0TVSad", 14);
  std::string buffer(14, '\x7f');
  DWORD needed = 0;
  EXPECT_EQ(proxy->EnumFeatures(nullptr, 0, out(buffer), 14, &needed), S_OK);
  EXPECT_EQ(buffer, tv() ? std::string("QVStaple\0TVSad", 14) : core.reply);
}

TEST_P(ProxyTest, InterfaceCallsReachTheCoreDriver) {
  // The count is that of the core driver's object, which starts at 1. The proxy has none of its
  // own and lives as long as its unique_ptr.
  EXPECT_EQ(proxy->AddRef(), 2u);
  EXPECT_EQ(proxy->Release(), 1u);
  void* answered = nullptr;
  EXPECT_EQ(proxy->QueryInterface(IID_IPrintCoreUI2, &answered), S_OK);
  // The caller gets the core driver's own interface and not the proxy, so calls made through that
  // pointer are not translated. The inner cast picks the address of that interface within the
  // fake.
  EXPECT_EQ(answered, static_cast<void*>(static_cast<IPrintCoreUI2*>(&core)));
  EXPECT_EQ(core.refs, 2);
  // Gives back the reference that QueryInterface took.
  core.Release();
  EXPECT_EQ(CoreUIHelperProxy::create(printer->get(), nullptr), nullptr);
}

// Keywords and lists with "QV" at every string, of a given size in bytes with
// their terminators.
std::string keywordOf(size_t bytes) { return "QV" + std::string(bytes - 3, 'k'); }
// Adds strings of up to 16 bytes until one byte is left for the final terminator. For 1024 bytes
// that is 63 strings of 16, one of 15 and the last zero. The final string needs at least 3 bytes,
// since keywordOf() subtracts 3 from an unsigned size.
std::string listOf(size_t bytes) {
  std::string list;
  while (list.size() + 1 < bytes) list += keywordOf(std::min<size_t>(16, bytes - list.size() - 1)) + '\0';
  list.push_back('\0');
  return list;
}

TEST_P(ProxyTest, KeywordsAndListsBeyondTheBuffersAreRefused) {
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
    // Whether the call gets through when names are translated. Under "QV" every row gets through,
    // whatever its size.
    bool sentUnderTv;
  };
  std::string buffer = sized("");
  DWORD needed = 0, result = 0;
  // The limit counts the terminator: 1023 characters still pass, 1024 do not.
  const std::string longest = keywordOf(1024), tooLong = keywordOf(1025);
  const std::string longestList = listOf(1024), longList = listOf(1100), hugeList = listOf(3000);
  // The list itself is complete, but its row passes a count of 12, which ends after "QVStaple",
  // its terminator and "QVS". The count decides, so the list has no proper end.
  const std::string unterminated = multiSz({"QVStaple", "QVSaddle"});
  const Case cases[] = {
      {"a keyword of 1024 bytes",
       [&] { return proxy->EnumOptions(nullptr, 0, longest.c_str(), out(buffer), kBufferBytes, &needed); }, true},
      {"a keyword of 1025 bytes",
       [&] { return proxy->EnumOptions(nullptr, 0, tooLong.c_str(), out(buffer), kBufferBytes, &needed); }, false},
      {"an option of 1025 bytes",
       [&] {
         return proxy->WhyConstrained(nullptr, 0, "QVStaple", tooLong.c_str(), out(buffer), kBufferBytes, &needed);
       },
       false},
      {"a feature of 1025 bytes",
       [&] {
         return proxy->GetFeatureAttribute(nullptr, 0, tooLong.c_str(), "DisplayName", &result, outBytes(buffer),
                                           kBufferBytes, &needed);
       },
       false},
      {"a list of 1024 bytes",
       [&] {
         return proxy->GetOptions(nullptr, 0, longestList.data(), longestList.size(), out(buffer), kBufferBytes,
                                  &needed);
       },
       true},
      {"a list of 1100 bytes",
       [&] {
         return proxy->GetOptions(nullptr, 0, longList.data(), longList.size(), out(buffer), kBufferBytes, &needed);
       },
       false},
      {"a list of 3000 bytes", [&] { return proxy->SetOptions(nullptr, 0, hugeList.data(), hugeList.size(), &result); },
       false},
      {"a list longer than its count", [&] { return proxy->SetOptions(nullptr, 0, unterminated.data(), 12, &result); },
       false},
  };
  for (const Case& c : cases) {
    core.calls.clear();
    const bool sent = !tv() || c.sentUnderTv;
    EXPECT_EQ(c.call(), sent ? S_OK : E_INVALIDARG) << c.what;
    // A refusal must come before the core driver is reached: no call at all, and not one with a
    // shortened name.
    EXPECT_EQ(core.calls.size(), sent ? 1u : 0u) << c.what;
  }
}

// Printers whose description's name gives no prefix or the prefix in other
// case.
struct PrefixCase {
  const char* dataFile;
  bool translates;
};

// GoogleTest finds this by its name and shows the file name for a parameter instead of its raw
// bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.dataFile; }

class ProxyPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(ProxyPrefixTest, TheDescriptionsNameDecides) {
  FreshMachine machine;
  AttachedCore attached;
  TestPrinter printer{{.name = kPrinter,
                       .driver = kDriver,
                       .dataFile = sim::toUtf16(GetParam().dataFile),
                       .asUser = true,
                       .access = PRINTER_ACCESS_USE}};
  FakeCore core;
  std::unique_ptr<CoreUIHelperProxy> proxy(CoreUIHelperProxy::create(printer, &core));
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->translates(), GetParam().translates);
  std::string buffer = sized("");
  DWORD needed = 0;
  EXPECT_EQ(proxy->EnumOptions(nullptr, 0, "QVStaple", out(buffer), kBufferBytes, &needed), S_OK);
  // at() throws when no call was recorded, which fails the test instead of reading past the end.
  EXPECT_EQ(core.calls.at(0).arguments, GetParam().translates ? "TVStaple" : "QVStaple");
}

// Case does not matter in the description's name, unlike in keywords: "tvlp4150.ppd" turns
// translation on. "T.PPD" has only one letter before the dot and gives no prefix. The tests are
// named by index because a dot is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(DataFiles, ProxyPrefixTest,
                         ::testing::Values(PrefixCase{"tvlp4150.ppd", true}, PrefixCase{"qvtest.ppd", false},
                                           PrefixCase{"T.PPD", false}, PrefixCase{"Qv2.PPD", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
