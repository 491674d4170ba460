#include <wingdi.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

struct FieldCase {
  const char* field;
  size_t offset;
  size_t expected;
};

#define KALP_FIELD(type, name, at) FieldCase{#type "." #name, offsetof(type, name), at}

// Offsets that stored DEVMODEs and the drivers' private parts depend on.
const FieldCase kCases[] = {
    KALP_FIELD(DEVMODEW, dmDeviceName, 0),      KALP_FIELD(DEVMODEW, dmSpecVersion, 64),
    KALP_FIELD(DEVMODEW, dmDriverVersion, 66),  KALP_FIELD(DEVMODEW, dmSize, 68),
    KALP_FIELD(DEVMODEW, dmDriverExtra, 70),    KALP_FIELD(DEVMODEW, dmFields, 72),
    KALP_FIELD(DEVMODEW, dmOrientation, 76),    KALP_FIELD(DEVMODEW, dmPaperSize, 78),
    KALP_FIELD(DEVMODEW, dmPaperLength, 80),    KALP_FIELD(DEVMODEW, dmPaperWidth, 82),
    KALP_FIELD(DEVMODEW, dmScale, 84),          KALP_FIELD(DEVMODEW, dmCopies, 86),
    KALP_FIELD(DEVMODEW, dmDefaultSource, 88),  KALP_FIELD(DEVMODEW, dmPrintQuality, 90),
    KALP_FIELD(DEVMODEW, dmPosition, 76),       KALP_FIELD(DEVMODEW, dmColor, 92),
    KALP_FIELD(DEVMODEW, dmDuplex, 94),         KALP_FIELD(DEVMODEW, dmYResolution, 96),
    KALP_FIELD(DEVMODEW, dmTTOption, 98),       KALP_FIELD(DEVMODEW, dmCollate, 100),
    KALP_FIELD(DEVMODEW, dmFormName, 102),      KALP_FIELD(DEVMODEW, dmLogPixels, 166),
    KALP_FIELD(DEVMODEW, dmBitsPerPel, 168),    KALP_FIELD(DEVMODEW, dmPelsWidth, 172),
    KALP_FIELD(DEVMODEW, dmPelsHeight, 176),    KALP_FIELD(DEVMODEW, dmDisplayFlags, 180),
    KALP_FIELD(DEVMODEW, dmNup, 180),           KALP_FIELD(DEVMODEW, dmDisplayFrequency, 184),
    KALP_FIELD(DEVMODEW, dmICMMethod, 188),     KALP_FIELD(DEVMODEW, dmICMIntent, 192),
    KALP_FIELD(DEVMODEW, dmMediaType, 196),     KALP_FIELD(DEVMODEW, dmDitherType, 200),
    KALP_FIELD(DEVMODEW, dmReserved1, 204),     KALP_FIELD(DEVMODEW, dmReserved2, 208),
    KALP_FIELD(DEVMODEW, dmPanningWidth, 212),  KALP_FIELD(DEVMODEW, dmPanningHeight, 216),
    KALP_FIELD(DEVMODEA, dmSpecVersion, 32),    KALP_FIELD(DEVMODEA, dmSize, 36),
    KALP_FIELD(DEVMODEA, dmDriverExtra, 38),    KALP_FIELD(DEVMODEA, dmFields, 40),
    KALP_FIELD(DEVMODEA, dmFormName, 70),       KALP_FIELD(DEVMODEA, dmLogPixels, 102),
    KALP_FIELD(DEVMODEA, dmPanningHeight, 152),
};

#undef KALP_FIELD

TEST(DevmodeLayout, FieldsSitAtTheirWindowsOffsets) {
  for (const auto& c : kCases) EXPECT_EQ(c.offset, c.expected) << c.field;
}

TEST(DevmodeLayout, RecordSizes) {
  EXPECT_EQ(sizeof(DEVMODEW), 220u);
  EXPECT_EQ(sizeof(DEVMODEA), 156u);
}

// The same union is read as printer or display settings.
TEST(DevmodeLayout, PrinterFieldsShareTheUnionWithThePosition) {
  DEVMODEW dm{};
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmPaperSize = DMPAPER_A4;
  EXPECT_EQ(dm.dmPosition.x, (DMPAPER_A4 << 16) | DMORIENT_LANDSCAPE);
}

}  // namespace
