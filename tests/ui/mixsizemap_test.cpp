// Mixed-size finishing: the staple and punch maps by size class and
// orientation, and the user-interface keywords read and written over them.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/mixsizemap.h"

namespace {

using MixSize = rulestest::RulesFixture;

// Checks how mixed-size staple and punch options turn into device positions and back, and how the
// user-interface keywords are read and written through that map. The page size gives a size class,
// which together with the orientation selects the position. The tests put size, orientation and
// flags into the fixture's features before they call the map. A private flag for staples and
// another for punches mark a document as mixed, because the position alone does not show it.
struct MapCase {
  const char* size;
  const char* orientation;
  const char* keyword;
  const char* option;
  const char* position;
};

// A3, B4 and Tabloid behave as one class, and A4, Letter and B5 as the other. Double staples and
// punches change edge between them: in portrait they lie at the top for A3 and at the left for A4,
// in landscape the other way round. The single staple stays at the upper left.
const MapCase kMaps[] = {
    {"A3", "Portrait", "$UIStaple", "MixStapleSingle", "UpperLeftSinglePort"},
    {"A3", "Portrait", "$UIStaple", "MixStapleDouble", "TopDoublePort"},
    {"B4", "Landscape", "$UIStaple", "MixStapleSingle", "UpperLeftSingleLand"},
    {"A3", "Landscape", "$UIStaple", "MixStapleDouble", "LeftDoubleLand"},
    {"A4", "Portrait", "$UIStaple", "MixStapleSingle", "UpperLeftSinglePort"},
    {"A4", "Portrait", "$UIStaple", "MixStapleDouble", "LeftDoublePort"},
    {"Letter", "Landscape", "$UIStaple", "MixStapleSingle", "UpperLeftSingleLand"},
    {"A4", "Landscape", "$UIStaple", "MixStapleDouble", "TopDoubleLand"},
    {"Legal", "Portrait", "$UIStaple", "MixStapleDouble", "LeftDoublePort"},  // outside both lists: class 2
    {"A3", "Portrait", "$UIPunch", "MixPunch", "TopPort"},
    {"Tabloid", "Landscape", "$UIPunch", "MixPunch", "LeftLand"},
    {"A4", "Portrait", "$UIPunch", "MixPunch", "LeftPort"},
    {"B5", "Landscape", "$UIPunch", "MixPunch", "TopLand"},
};

// Each row must hold in both directions, so under one size class and orientation no two mixed
// options of a keyword may share a position.
TEST_F(MixSize, MixedOptionsStandForOnePositionEach) {
  MixSizeMap* map = rules->mixSize();
  for (const MapCase& c : kMaps) {
    features.set("PageSize", c.size);
    features.set("%Orientation", c.orientation);
    std::string name = std::string(c.size) + " " + c.orientation + " " + c.option;
    EXPECT_STREQ(map->mapToPosition(c.keyword, c.option), c.position) << name;
    EXPECT_STREQ(map->mapToMixed(c.keyword, c.position), c.option) << name;
  }
}

// A pair without a match gives back the option passed in. That covers plain positions, the device
// keyword QVStaple, and positions that belong to another class or orientation.
TEST_F(MixSize, AnythingElseMapsToItself) {
  MixSizeMap* map = rules->mixSize();
  EXPECT_STREQ(map->mapToPosition("$UIStaple", "TopDoublePort"), "TopDoublePort");
  EXPECT_STREQ(map->mapToPosition("QVStaple", "MixStapleSingle"), "MixStapleSingle");
  EXPECT_STREQ(map->mapToMixed("$UIStaple", "RightDoubleLand"), "RightDoubleLand");
  EXPECT_STREQ(map->mapToMixed("$UIPunch", "TopLand"), "TopLand");  // A4 portrait punches left
  features.items.erase(features.items.begin());                    // "%Orientation" gone
  WORD sizeClass = 0;
  char orientation[16];
  // Without an orientation there is no condition to look up, so even a genuine mixed option comes
  // back unchanged below.
  EXPECT_FALSE(map->getMixSizeCondition(&sizeClass, orientation, sizeof(orientation)));
  EXPECT_STREQ(map->mapToPosition("$UIStaple", "MixStapleSingle"), "MixStapleSingle");
  EXPECT_FALSE(map->isMixedOn("QVStaple"));
}

// LeftDoublePort on A4 portrait can be chosen as such or stand for MixStapleDouble. The private
// flag decides which of them the read returns.
TEST_F(MixSize, ReadShowsThePositionUnlessTheDocumentIsMixed) {
  char option[64];
  MixSizeMap* map = rules->mixSize();
  features.set("QVStaple", "LeftDoublePort");  // A4 portrait: a mixed-double position
  ASSERT_TRUE(map->readUiFinishing("$UIStaple", option, sizeof(option)));
  EXPECT_STREQ(option, "LeftDoublePort");
  features.privateFlags["$MixSizedStapleDocument"] = true;
  ASSERT_TRUE(map->readUiFinishing("$UIStaple", option, sizeof(option)));
  EXPECT_STREQ(option, "MixStapleDouble");
  core.defaults["QVStaple"] = "UpperLeftSinglePort";
  // The mixed flag is still set, yet the default must come back as a plain position. With the flag
  // applied, A4 portrait would turn it into MixStapleSingle.
  features.readingDefaults = true;
  ASSERT_TRUE(map->readUiFinishing("$UIStaple", option, sizeof(option)));
  EXPECT_STREQ(option, "UpperLeftSinglePort");
  features.readingDefaults = false;
  features.set("QVPunch", "");
  EXPECT_FALSE(map->readUiFinishing("$UIPunch", option, sizeof(option)));
  EXPECT_FALSE(map->readUiFinishing("QVStaple", option, sizeof(option)));
}

// The option is translated for the current orientation, so MixStapleSingle ends in Port or Land.
// All cases share one set of features: the third follows two mixed writes, so a plain position
// must also clear the mixed flag.
TEST_F(MixSize, WriteSetsTheFlagsThenTheDevicePosition) {
  struct Case {
    const char* keyword;
    const char* orientation;
    const char* option;
    bool mixed;
    bool notify;
    const char* position;
  };
  const Case cases[] = {
      {"$UIStaple", "Portrait", "MixStapleSingle", true, true, "UpperLeftSinglePort"},
      {"$UIStaple", "Landscape", "MixStapleSingle", true, true, "UpperLeftSingleLand"},
      {"$UIStaple", "Portrait", "TopDoublePort", false, true, "TopDoublePort"},
      {"$UIStaple", "Portrait", "None", false, false, "None"},
      {"$UIPunch", "Portrait", "MixPunch", true, false, "LeftPort"},
      {"$UIPunch", "Landscape", "None", false, false, "None"},
  };
  for (const Case& c : cases) {
    features.set("%Orientation", c.orientation);
    // Reset for every case, because a punch write leaves this flag alone and would otherwise show
    // the value of an earlier staple write. Among the staple cases, only None leaves it off.
    features.privateFlags["$StapleNotificationForDocMon"] = false;
    ASSERT_TRUE(rules->mixSize()->writeUiFinishing(c.keyword, c.option)) << c.option;
    bool staple = std::string(c.keyword) == "$UIStaple";
    EXPECT_EQ(features.privateFlags[staple ? "$MixSizedStapleDocument" : "$MixSizedPunchDocument"], c.mixed);
    EXPECT_EQ(features.privateFlags["$StapleNotificationForDocMon"], c.notify) << c.option;
    EXPECT_EQ(features.current(staple ? "QVStaple" : "QVPunch"), c.position) << c.option;
  }
}

// The flags are written before the position, with the mixed flag first. When the second flag is
// refused, the first stays set and QVStaple keeps None, so a failed write is not rolled back.
TEST_F(MixSize, RefusedFlagStopsTheWrite) {
  features.refusedFlags.insert("$StapleNotificationForDocMon");
  EXPECT_FALSE(rules->mixSize()->writeUiFinishing("$UIStaple", "MixStapleSingle"));
  EXPECT_TRUE(features.privateFlags["$MixSizedStapleDocument"]);
  EXPECT_EQ(features.current("QVStaple"), "None");
}

// Among these cases only a readable None clears the flags. An output option that cannot be read
// does not prove that the finisher is missing, so the flags stay.
TEST_F(MixSize, FlagsStayOnlyWithAFinisher) {
  struct Case {
    const char* output;  // nullptr: unreadable
    bool stays;
  };
  const Case cases[] = {{"OffsetCatchTrayFinisher", true}, {"Finisher2and4Holes", true}, {"Finisher", true},
                        {"None", false}, {nullptr, true}};
  for (const Case& c : cases) {
    // Both flags are set again for each case, since the None case clears them and the unreadable
    // case after it expects them to stay.
    features.privateFlags["$MixSizedStapleDocument"] = true;
    features.privateFlags["$MixSizedPunchDocument"] = true;
    // Erased first, so that the nullptr case does not find the entry of the case before it.
    features.coreOnly.erase("QVOutputOptions");
    if (c.output) features.coreOnly["QVOutputOptions"] = c.output;
    rules->mixSize()->clearFlagsWithoutFinisher();
    EXPECT_EQ(features.privateFlags["$MixSizedStapleDocument"], c.stays) << (c.output ? c.output : "unreadable");
    EXPECT_EQ(features.privateFlags["$MixSizedPunchDocument"], c.stays) << (c.output ? c.output : "unreadable");
  }
}

}  // namespace
