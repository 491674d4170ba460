/*
 * Translates option keywords into bitmap resource IDs through fixed tables and works out how many
 * punch holes to draw. Staple, fold and job type share lookup, while duplex and punch have wider
 * rows whose column depends on the orientation or the hole count. Keywords are compared whole and
 * case-sensitively, and 0 stands for no picture. punchHoleCount yields a count that punchPictureId
 * accepts, going from the model's capability to the hole setting and then to the installed unit.
 */
#include "ui/paperoutputpictures.h"

#include <string.h>

#include "ui/features.h"

// The model punches two holes whatever the count says.
#define CAP_TWO_HOLE_PUNCH 0x00400000
// The installable features' options are read into buffers of this size.
#define INSTALLED_OPTION_BYTES 128

struct PictureRow {
  LPCSTR pszOption;
  DWORD dwPictureId;
};

struct DuplexRow {
  LPCSTR pszOption;
  DWORD dwPortrait;
  DWORD dwLandscape;
};

// The column is the hole count minus PUNCH_HOLES_TWO, so the IDs must stay in the order 2, 3, 4.
// "LeftPort" with 3 holes reads adwHoles[1], which is 12125.
struct PunchRow {
  LPCSTR pszOption;
  DWORD adwHoles[3];  // 2, 3 and 4 holes
};

static const DuplexRow kDuplexPictures[] = {
    {"None", 12102, 12103},
    {"DuplexNoTumble", 12100, 12101},
    {"DuplexTumble", 12104, 12105},
};

// Each keyword occurs once and must match completely, so the order of the rows has no effect on
// the result.
static const PictureRow kStaplePictures[] = {
    {"None", 12144},
    {"LeftDoublePort", 12152},
    {"LeftDoubleLand", 12153},
    {"UpperLeftSinglePort", 12160},
    {"UpperLeftSingleLand", 12161},
    {"TopDoublePort", 12158},
    {"TopDoubleLand", 12159},
    {"UpperRightSinglePort", 12162},
    {"UpperRightSingleLand", 12163},
    {"MixStapleSingle", 12154},
    {"RightDoublePort", 12156},
    {"RightDoubleLand", 12157},
    {"LowerRightSinglePort", 12149},
    {"LowerRightSingleLand", 12150},
    {"BottomDoublePort", 12145},
    {"BottomDoubleLand", 12146},
    {"LowerLeftSinglePort", 12147},
    {"LowerLeftSingleLand", 12148},
    {"SaddleStaple", 12151},
    {"MixStapleDouble", 12155},
};

// "None" repeats one ID in all columns, because without punching the hole count makes no
// difference to the picture.
static const PunchRow kPunchPictures[] = {
    {"None", {12116, 12116, 12116}},
    {"LeftPort", {12123, 12125, 12127}},
    {"LeftLand", {12124, 12126, 12128}},
    {"TopPort", {12138, 12140, 12142}},
    {"TopLand", {12139, 12141, 12143}},
    {"RightPort", {12132, 12134, 12136}},
    {"RightLand", {12133, 12135, 12137}},
    {"BottomPort", {12117, 12119, 12121}},
    {"BottomLand", {12118, 12120, 12122}},
    {"MixPunch", {12129, 12130, 12131}},
};

// "BiFold" and "BiFoldInside" share picture 12107. The comparison covers the whole keyword, so
// "BiFold" does not catch the longer names that begin with it.
static const PictureRow kFoldPictures[] = {
    {"None", 12106},          {"ZFoldLeft", 12112},     {"ZFoldRight", 12113},    {"ZLFoldInside", 12114},
    {"ZLFoldOutside", 12115}, {"CLFoldInside", 12110},  {"CLFoldOutside", 12111}, {"BiFoldInside", 12107},
    {"BiFoldOutside", 12109}, {"BiFoldMulti", 12108},   {"BiFold", 12107},
};

static const PictureRow kJobTypePictures[] = {
    {"Normal", 12166},
    {"Secure", 12167},
    {"Proof", 12168},
    {"Delay", 12169},
};

static const CHAR kPortrait[] = "Portrait";
static const CHAR kColor[] = "Color";
static const CHAR kLongEdge[] = "LongEdge";

#define COLOR_PICTURE 12164
#define MONO_PICTURE 12165
#define LONG_EDGE_PICTURE 12170
#define SHORT_EDGE_PICTURE 12171

static const CHAR kNumPunchHoles[] = "QVNumPunchHoles";
static const CHAR kHolePunchingSettings[] = "QVHolePunchingSettings";
static const CHAR kOutputOptions[] = "QVOutputOptions";
static const CHAR kFourHoles[] = "4Holes";
static const CHAR kThreeHoles[] = "3Holes";
static const CHAR kAutoHoles[] = "Auto";
// The hole setting spells three holes "3_Holes", while the hole count option above uses "3Holes";
// the two strings cannot be exchanged.
static const CHAR kThreeHoleSetting[] = "3_Holes";
static const CHAR kThreeHoleFinisher[] = "Finisher3Holes";

// The table's length is deduced from the array, so a row can be added without touching a count.
// NULL and unknown options both give 0.
template <size_t N>
static DWORD lookup(const PictureRow (&table)[N], LPCSTR pszOption) {
  if (pszOption == NULL) return 0;
  for (size_t i = 0; i < N; ++i) {
    if (strcmp(table[i].pszOption, pszOption) == 0) return table[i].dwPictureId;
  }
  return 0;
}

DWORD duplexPictureId(LPCSTR pszDuplex, LPCSTR pszOrientation) {
  if (pszDuplex == NULL || pszOrientation == NULL) return 0;
  // Only the exact word "Portrait" selects the portrait column: "DuplexTumble" gives 12104 with it
  // and 12105 with any other orientation.
  const BOOL bPortrait = strcmp(pszOrientation, kPortrait) == 0;
  for (const DuplexRow& row : kDuplexPictures) {
    if (strcmp(row.pszOption, pszDuplex) == 0) return bPortrait ? row.dwPortrait : row.dwLandscape;
  }
  return 0;
}

DWORD staplePictureId(LPCSTR pszStaple) { return lookup(kStaplePictures, pszStaple); }

DWORD punchPictureId(LPCSTR pszPunch, int nHoles) {
  // The range is tested before the subtraction below, which would otherwise index outside the
  // three columns.
  if (pszPunch == NULL || nHoles < PUNCH_HOLES_TWO || nHoles > PUNCH_HOLES_FOUR) return 0;
  for (const PunchRow& row : kPunchPictures) {
    if (strcmp(row.pszOption, pszPunch) == 0) return row.adwHoles[nHoles - PUNCH_HOLES_TWO];
  }
  return 0;
}

DWORD foldPictureId(LPCSTR pszFold) { return lookup(kFoldPictures, pszFold); }

DWORD jobTypePictureId(LPCSTR pszJobType) { return lookup(kJobTypePictures, pszJobType); }

DWORD colorModePictureId(LPCSTR pszColorMode) {
  if (pszColorMode == NULL) return 0;
  // Unlike the table lookups, an unknown keyword does not give 0 here: whatever is not "Color"
  // shows the monochrome picture.
  return strcmp(pszColorMode, kColor) == 0 ? COLOR_PICTURE : MONO_PICTURE;
}

DWORD leadingEdgePictureId(LPCSTR pszLeadingEdge) {
  if (pszLeadingEdge == NULL) return 0;
  // Any keyword other than "LongEdge", even an unknown one, shows the short-edge picture.
  return strcmp(pszLeadingEdge, kLongEdge) == 0 ? LONG_EDGE_PICTURE : SHORT_EDGE_PICTURE;
}

// The punch unit's count when the hole count names none.
static int installedHoleCount(Features* pFeatures) {
  CHAR szOutput[INSTALLED_OPTION_BYTES];
  // The buffer is compared only after a successful read. A failed read and any other finisher
  // count as two holes, and this path never yields four.
  if (pFeatures->readCoreOption(kOutputOptions, szOutput, sizeof(szOutput)) &&
      strcmp(szOutput, kThreeHoleFinisher) == 0) {
    return PUNCH_HOLES_THREE;
  }
  return PUNCH_HOLES_TWO;
}

static int autoHoleCount(Features* pFeatures) {
  CHAR szSetting[INSTALLED_OPTION_BYTES];
  // A setting that cannot be read or is empty falls back to the installed unit. Any other text
  // decides by itself: "3_Holes" gives three, the rest two.
  if (!pFeatures->readCoreOption(kHolePunchingSettings, szSetting, sizeof(szSetting)) || szSetting[0] == '\0') {
    return installedHoleCount(pFeatures);
  }
  return strcmp(szSetting, kThreeHoleSetting) == 0 ? PUNCH_HOLES_THREE : PUNCH_HOLES_TWO;
}

int punchHoleCount(Features* pFeatures) {
  if (pFeatures == NULL) return PUNCH_HOLES_TWO;
  // The capability comes before the options, so even "4Holes" shows two holes on such a model.
  if (pFeatures->hasCapability(CAP_TWO_HOLE_PUNCH)) return PUNCH_HOLES_TWO;
  LPCSTR pszHoles = pFeatures->getOptionKeyword(kNumPunchHoles);
  if (pszHoles == NULL || pszHoles[0] == '\0') return installedHoleCount(pFeatures);
  if (strcmp(pszHoles, kFourHoles) == 0) return PUNCH_HOLES_FOUR;
  if (strcmp(pszHoles, kThreeHoles) == 0) return PUNCH_HOLES_THREE;
  if (strcmp(pszHoles, kAutoHoles) == 0) return autoHoleCount(pFeatures);
  return PUNCH_HOLES_TWO;
}
