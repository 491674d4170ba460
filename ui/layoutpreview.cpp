/*
 * Chooses the preview picture from five current layout options. Each option is turned into one hex
 * digit, the digits are ORed into a key, and the key is searched in the table for its orientation.
 * The steps are separate functions without shared state, so a key can be made from plain keywords
 * as well as from a model. LayoutPreview runs the whole chain at each paint and so keeps no key
 * that could become stale.
 */
#include "ui/layoutpreview.h"

#include <string.h>

#include "common/debuglog.h"
#include "ui/features.h"

static const CHAR kDbgSource[] = "layoutpreview";

namespace {

// Works on true arrays only; a pointer would give a wrong count.
#define ROW_COUNT(a) ((WORD)(sizeof(a) / sizeof((a)[0])))

// dwBit is a digit's value in its place, not necessarily a single bit: 0x30 stands for "4" pages.
struct PreviewOption {
  LPCSTR pszOption;
  DWORD dwBit;
};

struct PreviewFeature {
  LPCSTR pszKeyword;
  const PreviewOption* pOptions;
  WORD cOptions;
};

struct PreviewRow {
  DWORD dwKey;
  DWORD dwBitmapId;
};

// The first entry of each option table is also the fallback for a missing or unknown option.
// Landscape's 0x1 must stay equal to LAYOUT_PREVIEW_LANDSCAPE, and Portrait's 0x2 must not contain
// it, since that bit selects the table.
const PreviewOption kOrientation[] = {{"Portrait", 0x2}, {"Landscape", 0x1}};
const PreviewOption kPagesPerSheet[] = {{"1", 0x10},  {"2", 0x20},  {"4", 0x30},      {"6", 0x40},
                                        {"9", 0x50},  {"16", 0x60}, {"Booklet", 0x70}};
const PreviewOption kFrame[] = {{"True", 0x100}, {"False", 0x200}};
// The fold variants share the digit of the plain signature on the same side, so they show the same
// picture.
const PreviewOption kSignature[] = {{"None", 0x1000},
                                    {"LeftSig", 0x2000},
                                    {"RightSig", 0x3000},
                                    {"LeftSigCenterStaple", 0x4000},
                                    {"RightSigCenterStaple", 0x5000},
                                    {"LeftSigFold", 0x2000},
                                    {"RightSigFold", 0x3000}};
// The preview tells only "None" from some volume; 1 to 20 sheets give the same digit.
const PreviewOption kVolume[] = {
    {"None", 0x10000},     {"1Sheet", 0x20000},   {"2Sheets", 0x20000},  {"3Sheets", 0x20000},
    {"4Sheets", 0x20000},  {"5Sheets", 0x20000},  {"6Sheets", 0x20000},  {"7Sheets", 0x20000},
    {"8Sheets", 0x20000},  {"9Sheets", 0x20000},  {"10Sheets", 0x20000}, {"11Sheets", 0x20000},
    {"12Sheets", 0x20000}, {"13Sheets", 0x20000}, {"14Sheets", 0x20000}, {"15Sheets", 0x20000},
    {"16Sheets", 0x20000}, {"17Sheets", 0x20000}, {"18Sheets", 0x20000}, {"19Sheets", 0x20000},
    {"20Sheets", 0x20000}};

// The position here is the index into the apszOptions array, so callers of layoutPreviewKeyOf must
// fill it in this order.
const PreviewFeature kPreviewFeatures[LAYOUT_PREVIEW_ROWS] = {
    {"%Orientation", kOrientation, ROW_COUNT(kOrientation)},
    {"%PagePerSheet", kPagesPerSheet, ROW_COUNT(kPagesPerSheet)},
    {"$DisableFrameNup", kFrame, ROW_COUNT(kFrame)},
    {"QVSignature", kSignature, ROW_COUNT(kSignature)},
    {"QVSigVol", kVolume, ROW_COUNT(kVolume)}};

// Several keys may share a picture, as 0x11111 and 0x11211 do. Not every combination has a row:
// signatures appear only with one page per sheet, so 0x12171 is not found.
const PreviewRow kLandscape[LAYOUT_PREVIEW_TABLE_ROWS] = {
    {0x11111, 11401}, {0x11211, 11401}, {0x21211, 11401}, {0x11121, 11404}, {0x11131, 11408}, {0x11141, 11412},
    {0x11151, 11416}, {0x11161, 11420}, {0x11171, 11440}, {0x11221, 11405}, {0x11231, 11409}, {0x11241, 11413},
    {0x11251, 11417}, {0x11261, 11421}, {0x11271, 11441}, {0x12111, 11426}, {0x13111, 11427}, {0x14111, 11428},
    {0x15111, 11429}, {0x22111, 11434}, {0x23111, 11435}, {0x24111, 11436}, {0x25111, 11437}, {0x12211, 11426},
    {0x13211, 11427}, {0x14211, 11428}, {0x15211, 11429}, {0x22211, 11434}, {0x23211, 11435}, {0x24211, 11436},
    {0x25211, 11437}};

const PreviewRow kPortrait[LAYOUT_PREVIEW_TABLE_ROWS] = {
    {0x11112, 11400}, {0x11212, 11400}, {0x21212, 11400}, {0x11122, 11402}, {0x11132, 11406}, {0x11142, 11410},
    {0x11152, 11414}, {0x11162, 11418}, {0x11172, 11438}, {0x11222, 11403}, {0x11232, 11407}, {0x11242, 11411},
    {0x11252, 11415}, {0x11262, 11419}, {0x11272, 11439}, {0x12112, 11422}, {0x13112, 11423}, {0x14112, 11424},
    {0x15112, 11425}, {0x22112, 11430}, {0x23112, 11431}, {0x24112, 11432}, {0x25112, 11433}, {0x12212, 11422},
    {0x13212, 11423}, {0x14212, 11424}, {0x15212, 11425}, {0x22212, 11430}, {0x23212, 11431}, {0x24212, 11432},
    {0x25212, 11433}};

DWORD rowBit(const PreviewFeature& feature, LPCSTR pszOption) {
  if (pszOption != NULL) {
    for (WORD w = 0; w < feature.cOptions; ++w) {
      if (strcmp(feature.pOptions[w].pszOption, pszOption) == 0) return feature.pOptions[w].dwBit;
    }
  }
  return feature.pOptions[0].dwBit;
}

}  // namespace

LPCSTR layoutPreviewFeature(WORD wRow) {
  return wRow < LAYOUT_PREVIEW_ROWS ? kPreviewFeatures[wRow].pszKeyword : NULL;
}

// OR is enough because each feature fills a digit of its own. Landscape, "2", "False", "None",
// "None" gives 0x1 | 0x20 | 0x200 | 0x1000 | 0x10000 = 0x11221, which is bitmap 11405.
DWORD layoutPreviewKeyOf(const LPCSTR apszOptions[LAYOUT_PREVIEW_ROWS]) {
  DWORD dwKey = 0;
  for (WORD w = 0; w < LAYOUT_PREVIEW_ROWS; ++w) dwKey |= rowBit(kPreviewFeatures[w], apszOptions[w]);
  return dwKey;
}

// Without a model the options all stay NULL and fall back to the first entries, which gives
// 0x11112 and the portrait picture 11400.
DWORD layoutPreviewKey(const Features* pFeatures) {
  LPCSTR apszOptions[LAYOUT_PREVIEW_ROWS] = {};
  for (WORD w = 0; w < LAYOUT_PREVIEW_ROWS && pFeatures != NULL; ++w) {
    apszOptions[w] = pFeatures->getOptionKeyword(kPreviewFeatures[w].pszKeyword);
  }
  return layoutPreviewKeyOf(apszOptions);
}

DWORD layoutPreviewBitmap(DWORD dwKey) {
  const PreviewRow* pTable = (dwKey & LAYOUT_PREVIEW_LANDSCAPE) != 0 ? kLandscape : kPortrait;
  for (WORD w = 0; w < LAYOUT_PREVIEW_TABLE_ROWS; ++w) {
    if (pTable[w].dwKey == dwKey) return pTable[w].dwBitmapId;
  }
  DBGLOG(DBG_WARN, "No layout preview for key 0x%05lX", (unsigned long)dwKey);
  return 0;
}

LayoutPreview::LayoutPreview(const ControlDesc& desc, HWND hDlg) : UIBitmap(desc, hDlg, 0) {}

LayoutPreview::~LayoutPreview() {}

DWORD LayoutPreview::pictureId(DWORD, UINT uMsg, WPARAM, LPARAM) {
  return uMsg == WM_PAINT ? layoutPreviewBitmap(layoutPreviewKey(m_pFeatures)) : 0;
}
