// The connection parameters: the language id from the model library's
// string, and a connection opened without one.
#include "ui/deviceconnectionparams.h"

#include <gtest/gtest.h>
#include <restable.h>
#include <sim/modules.h>

#include <string>

#include "device_fixture.h"
#include "ui/deviceconnection.h"

namespace devicetest {
namespace {

struct LanguageCase {
  const char16_t* text;  // nullptr: no string 24000
  WORD id;
};

const LanguageCase kLanguages[] = {
    {u"1041", 1041}, {u"1033", 1033}, {u"ja", 0}, {u"10x", 0}, {u"70000", 0}, {u"", 0}, {nullptr, 0},
};

TEST(DeviceLanguageId, TheModelStringAsADecimalNumber) {
  FreshMachine machine;
  for (const LanguageCase& c : kLanguages) {
    const char16_t* text = c.text ? c.text : u"1041";
    const RESOURCE_ENTRY rows[] = {{RT_STRING_ID,
                                    reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(c.text ? 24000 : 24001)), 1041,
                                    text, static_cast<DWORD>(std::char_traits<char16_t>::length(text) * 2)}};
    const RESOURCE_TABLE table = {1, rows};
    HMODULE module = sim::registerProcessModule(u"C:\\Lang\\model.fpl", &table, nullptr);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(readDeviceLanguageId(module), c.id) << (c.text ? sim::toUtf8(c.text) : "none");
    sim::unregisterProcessModule(module);
  }
  EXPECT_EQ(readDeviceLanguageId(nullptr), 0);
}

class ConnectionParamsTest : public DeviceTest {};

TEST_F(ConnectionParamsTest, TheLibraryBesideTheModuleAndThePrintersTexts) {
  DeviceConnectionParams params;
  ASSERT_TRUE(fillDeviceConnectionParams(&params, page_, DEVICE_MODE_QUERY, printer_->get(), context_.hModelLibrary));
  EXPECT_EQ(std::string(params.szLibraryPath), sim::toUtf8(libraryPath()));
  EXPECT_STREQ(params.szAuxLibrary, "kalzaux32.dll");
  EXPECT_STREQ(params.szProduct, "Color Lumaprint 4150D");
  EXPECT_STREQ(params.szPort, "IP_192.168.1.20");
  EXPECT_STREQ(params.szSavedAddress, "");
  EXPECT_EQ(params.wLangId, 1041);
  EXPECT_EQ(params.wMode, DEVICE_MODE_QUERY);
}

TEST_F(ConnectionParamsTest, WithoutALanguageIdNoneIsSet) {
  describe({});
  DeviceConnectionParams params;
  ASSERT_TRUE(fillDeviceConnectionParams(&params, page_, DEVICE_MODE_QUERY, printer_->get(), context_.hModelLibrary));
  params.wLangId = 0;
  DeviceAccessInfo access{sizeof(DeviceAccessInfo), "kalzm03.dll", "oid", "", nullptr};
  DeviceConnection connection;
  ASSERT_TRUE(openDeviceConnection(&params, &access, &connection));
  connection.close();
  const std::string log = deviceLog();
  EXPECT_EQ(log.find("_QVZADC_LangId"), std::string::npos) << log;
  EXPECT_NE(log.find("SetAttribute 1 _QVZADC_Mode 1 -> 0"), std::string::npos) << log;
}

TEST_F(ConnectionParamsTest, ARelativeLibraryPathIsRefused) {
  EXPECT_FALSE(DeviceConnection::setLibraryPath("kalzdev.dll"));
  EXPECT_FALSE(DeviceConnection::setLibraryPath(""));
  EXPECT_FALSE(DeviceConnection::setLibraryPath(nullptr));
  EXPECT_TRUE(DeviceConnection::setLibraryPath(sim::toUtf8(libraryPath()).c_str()));
}

}  // namespace
}  // namespace devicetest
