// The Paper/Output page as it opens: the administrator's stored job on a
// printer without a hard disk, and the picture of the printer with its trays.
#include "paperoutputpage_fixture.h"

namespace potest {
namespace {

TEST_F(PaperOutputTest, AnAdministratorsStoredJobWithoutAHardDiskIsExplainedAtOpening) {
  const struct {
    const char* what;
    bool hardDisk;
    const char* preConfig;
    bool shown;
  } kCases[] = {
      {"secure print fixed, no hard disk", false, "JobType=secure_print", true},
      {"secure print fixed, a hard disk", true, "JobType=secure_print", false},
      {"normal print fixed, no hard disk", false, "JobType=normal_print", false},
      {"no record, no hard disk", false, "", false},
  };
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (!first) restart();
    first = false;
    open(kOlderCapabilities, c.hardDisk, {}, c.preConfig);
    run(10900, [&](PaperOutputPage&, HWND, HWND) {
      EXPECT_EQ(openingBoxes_,
                c.shown ? std::vector<std::u16string>{modelString(23148)} : std::vector<std::u16string>{});
    });
  }
}

TEST_F(PaperOutputTest, ThePrinterPictureShowsTheInstalledTrays) {
  open(featuretest::kAllCapabilities, true, {}, "", "TVLP4150.PPD");
  const struct {
    const char* trays;
    DWORD bitmap;
  } kCases[] = {{"None", 11002}, {"2Tray", 11003}, {"3Tray", 11004}, {"4Tray", 11005}};
  run(10937, [&](PaperOutputPage& page, HWND hPage, HWND) {
    UIBitmap* printer = picture(page, hPage, 10904);
    ASSERT_NE(printer, nullptr);
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.trays);
      setCore("QVPaperTrayConfiguration", c.trays);
      EXPECT_EQ(printer->pictureId(10904, WM_PAINT, 0, 0), c.bitmap);
      // Only a paint asks the model.
      EXPECT_EQ(printer->pictureId(10904, WM_COMMAND, 0, 0), 0u);
    }
  });
}

}  // namespace
}  // namespace potest
