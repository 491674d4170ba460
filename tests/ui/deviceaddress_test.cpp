// The checks of a device's address and the web-page URL built from it.
#include "ui/deviceaddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
  const char* address;
  bool valid;
};

const AddressCase kAddresses[] = {
    {"10.0.0.7", true},
    {"255.255.255.255", true},
    {"0.0.0.0", true},
    {"256.1.1.1", false},
    {"1.2.3", false},
    {"1.2.3.4.5", false},
    {"1..2.3", false},
    {"01234.1.1.1", false},
    {"::1", true},
    {"fe80::1", true},
    {"2001:db8:0:0:0:0:0:1", true},
    {"2001:db8::0:0:0:0:0:1", false},
    {"1:2:3:4:5:6:7", false},
    {":::", false},
    {"fe80::1%eth0", false},
    {"::ffff:192.0.2.1", true},
    {"[::1]", false},
    {"printer", true},
    {"printer-7.example", true},
    {"-printer", false},
    {"printer-", false},
    {"a..b", false},
    {"a.b.", false},
    {"", false},
    {"a b", false},
    {"file:", false},
    {"javascript:x", false},
    {"host/path", false},
    {"host:80", false},
    {"http://host", false},
};

TEST(DeviceAddress, ValidAddresses) {
  for (const AddressCase& c : kAddresses)
    EXPECT_EQ(isValidDeviceAddress(c.address), c.valid ? TRUE : FALSE) << c.address;
}

TEST(DeviceAddress, UrlsOfTheWebPage) {
  char url[DEVICE_URL_BYTES];
  EXPECT_TRUE(buildDeviceUrl("10.0.0.7", "", url, sizeof(url)));
  EXPECT_STREQ(url, "http://10.0.0.7");
  EXPECT_TRUE(buildDeviceUrl("::1", "/status", url, sizeof(url)));
  EXPECT_STREQ(url, "http://[::1]/status");
  EXPECT_TRUE(buildDeviceUrl("printer", nullptr, url, sizeof(url)));
  EXPECT_STREQ(url, "http://printer");
  EXPECT_FALSE(buildDeviceUrl("printer", "status", url, sizeof(url)));
  EXPECT_FALSE(buildDeviceUrl("printer", "/a b", url, sizeof(url)));
  EXPECT_FALSE(buildDeviceUrl("file:", "", url, sizeof(url)));
  EXPECT_STREQ(url, "");
  // "http://" and 8 characters need 16 bytes with the terminator.
  EXPECT_FALSE(buildDeviceUrl("printer8", "", url, 15));
  EXPECT_TRUE(buildDeviceUrl("printer8", "", url, 16));
}

TEST(DeviceAddress, OnlyWebSchemesAreWebPages) {
  for (const char* url : {"http://a", "https://a", "HTTP://A", "HttpS://a/b"}) EXPECT_TRUE(isWebPageUrl(url)) << url;
  for (const char* url : {"file:///C:/x", "javascript:alert(1)", "ftp://a", "http:/a", "http://a b", "", "cmd /c x"}) {
    EXPECT_FALSE(isWebPageUrl(url)) << url;
  }
}

}  // namespace
