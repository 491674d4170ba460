// The core driver's settings as the dialogs read them: a feature's option,
// the input slot and media type, and the custom page size's width and height.
#include "features_fixture.h"

#include <cstring>
#include <functional>

#include "ui/oumutil.h"

namespace {

using featuretest::FeaturesTest;

TEST_F(FeaturesTest, DriverSettingsComeFromTheCoreDriver) {
  install();
  IPrintCoreUI2* core = core_.get();
  POEMUIOBJ session = core_->session();
  struct Case {
    const char* what;
    std::function<BOOL(PVOID, DWORD)> read;
    bool readable;
  };
  const Case kCases[] = {
      {"InputSlot", [&](PVOID out, DWORD size) { return getInputSlotSetting(core, session, out, size); }, true},
      {"MediaType", [&](PVOID out, DWORD size) { return getMediaTypeSetting(core, session, out, size); }, true},
      {"PageSize", [&](PVOID out, DWORD size) { return getDriverSetting(core, session, "PageSize", out, size); },
       true},
      {"unknown", [&](PVOID out, DWORD size) { return getDriverSetting(core, session, "QVNoSuch", out, size); },
       false},
      {"no core", [&](PVOID out, DWORD size) { return getDriverSetting(nullptr, session, "PageSize", out, size); },
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    char reply[256] = {};
    EXPECT_EQ(c.read(reply, sizeof(reply)) != FALSE, c.readable);
    if (c.readable) {
      EXPECT_NE(std::strlen(reply), 0u);
    }
  }
  char tiny[1] = {};
  EXPECT_FALSE(getInputSlotSetting(core, session, tiny, sizeof(tiny)));
  DWORD width = 0, height = 0;
  ASSERT_TRUE(getCustomPageSizeSetting(core, session, &width, &height));
  DWORD values[5] = {};
  DWORD needed = 0;
  ASSERT_TRUE(SUCCEEDED(core->DrvGetDriverSetting(session, reinterpret_cast<PCSTR>(OEMGDS_PSDM_CUSTOMSIZE), values,
                                                   sizeof(values), &needed, nullptr)));
  EXPECT_EQ(width, values[0]);
  EXPECT_EQ(height, values[1]);
  EXPECT_FALSE(getCustomPageSizeSetting(nullptr, session, &width, &height));
}

}  // namespace
