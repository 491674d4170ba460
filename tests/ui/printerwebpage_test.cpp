// The web-page button against the stand-in device library: what the printer
// answers for its address and what, if anything, reaches the shell.
#include "ui/printerwebpage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "ui/deviceconnection.h"
#include "ui/dialogmessage.h"
#include "ui/ewsbutton.h"

namespace devicetest {
namespace {

// The tests read two records: the shell calls that were made and deviceLog(), the text of every
// call to the device library. click() takes its printer, settings and library from the fixture, so
// a test only arranges what the device answers.
class PrinterWebPageTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    devmode_ = featuretest::makeDevmode(featuretest::kModelType);
    // Tests assert an exact number of shell calls, so the record must start empty.
    sim::clearShellCalls();
  }
  BOOL click() {
    return openPrinterWebPage(page_, printer_->get(), findOemDevmode(reinterpret_cast<DEVMODEW*>(devmode_.data())),
                              context_.hModelLibrary);
  }
  // The printer answers this text for its address.
  void answer(const std::string& address) {
    // A failed ASSERT leaves only this helper. The calling test carries on, with the failure
    // recorded.
    std::string reason;
    auto value = kalzdev::parseValue("_QVZADC_NetworkAddress", address, reason);
    ASSERT_TRUE(value) << reason;
    // The reply table comes here once per row with the same kAddress, so creating a device that
    // already exists has to succeed too.
    ASSERT_TRUE(kalzdev::createDevice(kAddress));
    ASSERT_TRUE(kalzdev::writeValue(kAddress, *value));
  }

  std::vector<BYTE> devmode_;
};

TEST_F(PrinterWebPageTest, TheSavedAddressIsTriedAndThePrintersPageOpened) {
  printer_->setText(u"OEMNetAddress", u"10.0.0.7");
  answer("192.168.1.20");
  EXPECT_TRUE(click());
  auto calls = sim::shellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].window, nullptr);
  EXPECT_EQ(calls[0].verb, u"open");
  EXPECT_EQ(calls[0].file, u"http://192.168.1.20");
  EXPECT_EQ(calls[0].parameters, u"");
  EXPECT_EQ(calls[0].directory, u"");
  EXPECT_EQ(calls[0].show, SW_SHOW);
  EXPECT_TRUE(calls[0].ansi);
  char select[200];
  // The window handle changes from run to run, so this line of the log is formatted here and not
  // written as a literal.
  std::snprintf(select, sizeof(select),
                "SelectDevice 1 %p \"IP_192.168.1.20\" \"Color Lumaprint 4150D\" \"1.3.6.1.4.1.61923.1.2.9011\" -> 0 "
                "at 192.168.1.20 loads 2\n",
                static_cast<void*>(page_));
  // One load held from OpenDevice to CloseDevice beside the test's own.
  const std::string expected =
      std::string("OpenDevice kalzaux32.dll kalzm03.dll 0 -> 1 loads 2\n") +
      "SetAttribute 1 _QVZADC_LangId 1041 -> 0 loads 2\n" + "SetAttribute 1 _QVZADC_Mode 2 -> 0 loads 2\n" +
      "SetAttribute 1 _QVZADC_EWSTryAddress \"10.0.0.7\" -> 0 loads 2\n" + select +
      "GetValueString 1 _QVZADC_NetworkAddress 0 -> 0 \"192.168.1.20\" loads 2\n" + "CloseDevice 1 -> 0 loads 2\n";
  // The whole log is compared, which fixes the order as well as the values: the attributes come
  // before SelectDevice, and the address is read only after it.
  EXPECT_EQ(deviceLog(), expected);
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1);
}

TEST_F(PrinterWebPageTest, WithoutASavedAddressNothingIsToBeTried) {
  answer("192.168.1.20");
  EXPECT_TRUE(click());
  EXPECT_EQ(deviceLog().find("_QVZADC_EWSTryAddress"), std::string::npos) << deviceLog();
}

struct Reply {
  const char* text;
  const char16_t* url;  // nullptr: nothing opens
};

// An IPv6 address gets square brackets in the URL, while IPv4 addresses and host names go in as
// they are. Text that brings its own scheme, path, quotes or arguments is refused, as are an octet
// of 256, a leading hyphen and a second "::".
const Reply kReplies[] = {
    {"192.168.1.20", u"http://192.168.1.20"},
    {"fe80::1:20", u"http://[fe80::1:20]"},
    {"2001:db8::10.0.0.7", u"http://[2001:db8::10.0.0.7]"},
    {"printer-7.example", u"http://printer-7.example"},
    {"", nullptr},
    {"file:///C:/Windows/System32/calc.exe", nullptr},
    {"javascript:alert(1)", nullptr},
    {"cmd.exe /c calc", nullptr},
    {"\"calc.exe\"", nullptr},
    {"192.168.1.20/../../etc", nullptr},
    {"http://192.168.1.20", nullptr},
    {"192.168.1.256", nullptr},
    {"-printer", nullptr},
    {"fe80::1::2", nullptr},
    {"1234567890123456789012345678901234567890123456789", nullptr},  // longer than the 50-byte field
};

TEST_F(PrinterWebPageTest, OnlyAValidAddressOpensAWebPage) {
  for (const Reply& reply : kReplies) {
    SCOPED_TRACE(reply.text);
    sim::clearShellCalls();
    answer(reply.text);
    // The return value and the shell record must agree: TRUE with exactly one call, FALSE with
    // none.
    EXPECT_EQ(click(), reply.url ? TRUE : FALSE);
    auto calls = sim::shellCalls();
    if (reply.url) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].file, reply.url);
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
}

TEST_F(PrinterWebPageTest, APrinterThatDoesNotAnswerOpensNothing) {
  // answer() was not called, so no device stands at the address. The select is still tried, the
  // address is never read, and handle 1 is closed all the same.
  EXPECT_FALSE(click());
  EXPECT_TRUE(sim::shellCalls().empty());
  const std::string log = deviceLog();
  EXPECT_NE(log.find("SelectDevice"), std::string::npos) << log;
  EXPECT_EQ(log.find("GetValueString"), std::string::npos) << log;
  EXPECT_NE(log.find("CloseDevice 1 -> 0"), std::string::npos) << log;
}

TEST_F(PrinterWebPageTest, AFailingOpenMakesNoFurtherCall) {
  answer("192.168.1.20");
  failOpen();
  EXPECT_FALSE(click());
  EXPECT_TRUE(sim::shellCalls().empty());
  // With no handle there is nothing to close, so the log ends here. The library load taken for the
  // attempt must still be given back, leaving the fixture's own.
  EXPECT_EQ(deviceLog(), "OpenDevice kalzaux32.dll kalzm03.dll 0 -> 0 loads 2\n");
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1);
}

TEST_F(PrinterWebPageTest, AnotherLibraryPathAfterTheFirstIsRefused) {
  answer("192.168.1.20");
  // Setting the path succeeds. The refusal shows only at the click, before OpenDevice, so the log
  // stays empty.
  ASSERT_TRUE(DeviceConnection::setLibraryPath("C:\\Other\\kalzdev.dll"));
  EXPECT_FALSE(click());
  EXPECT_EQ(deviceLog(), "");
}

TEST_F(PrinterWebPageTest, ThePaperOutputPagesButtonOpensThePage) {
  answer("192.168.1.20");
  OEMUIPSPARAM owner{};
  owner.cbSize = sizeof(owner);
  owner.hPrinter = printer_->get();
  owner.pOEMDM = findOemDevmode(reinterpret_cast<DEVMODEW*>(devmode_.data()));
  EwsButton button({"!EwsButton", 10112, 0, 0}, page_);
  // The button takes printer and settings from the owner, so it has to be attached before the
  // command arrives. The id 10112 must match in the button and in the message.
  button.attach(&owner);
  DialogMessage click(WM_COMMAND, MAKEWPARAM(10112, BN_CLICKED), 0, page_);
  EXPECT_TRUE(button.onCommand(&click));
  auto calls = sim::shellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, u"http://192.168.1.20");
}

}  // namespace
}  // namespace devicetest
