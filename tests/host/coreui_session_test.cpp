// A user-interface session of a real printer starts from the printer's
// installable options ("FeatureKeyword"), so the PPD's constraints see the
// printer as it is equipped, also after a DEVMODE is merged.
#include <cstring>
#include <ostream>

#include "host/coreui/featurekeyword.h"
#include "printer_fixture.h"

namespace printer_test {
namespace {

using host::coreui::FeatureOption;

constexpr char kStaple[] = "TVStaple";
// The PPD excludes every real position when no finisher is fitted, so a count of 16 means "no
// finisher" and 0 means "finisher present". The tests read the printer's equipment from this
// number.
constexpr size_t kStaplePositions = 16;  // every position but None

class CoreUISession : public PrinterTest {
 protected:
  // The printer installed with these records, then opened by the user-interface side.
  void openWith(const std::vector<FeatureOption>& records) {
    install();
    // Writing printer data needs administrative access, so the handle asks for full access rather
    // than the default.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults));
    std::string error;
    // With no records the write is skipped altogether, so that case opens a printer to which no
    // record was ever written, not one with an empty list.
    const bool written = records.empty() || host::coreui::writeFeatureKeywords(printer, records, error);
    // Closed before the result is asserted, since a failed assertion returns from this function at
    // once and would leave the handle open.
    ClosePrinter(printer);
    ASSERT_TRUE(written) << error;
    ui_ = host::coreui::PrinterUI::open(kPrinter, error);
    ASSERT_TRUE(ui_) << error;
  }
  // Counts the excluded options in the reply, a run of NUL-terminated strings closed by an empty
  // one. For "A\0BC\0\0" the offset goes 0, 2, 5; the byte at 5 is NUL, so the count is 2.
  size_t constrainedStaples() {
    char buf[2048];
    DWORD needed = 0;
    auto& core = ui_->core();
    EXPECT_EQ(core.EnumConstrainedOptions(core.session(), 0, kStaple, buf, sizeof buf, &needed), S_OK);
    size_t count = 0;
    for (size_t at = 0; at < needed && buf[at]; at += std::strlen(buf + at) + 1) ++count;
    return count;
  }
};

struct StickyCase {
  const char* name;
  std::vector<FeatureOption> records;
  const char* outputOptions;  // the session's option
  size_t constrained;         // staple positions the constraints exclude
};
void PrintTo(const StickyCase& c, std::ostream* os) { *os << c.name; }

// In the third case the records disagree: if the last one won, the session would show None and 16
// excluded positions. In the fourth the option is unknown to the PPD, so the default stands.
const std::vector<StickyCase> kStickyCases = {
    {"no records: the PPD's default", {}, "None", kStaplePositions},
    {"a finisher", {{"TVOutputOptions", "Finisher2and4Holes"}}, "Finisher2and4Holes", 0},
    {"the first record counts", {{"TVOutputOptions", "Finisher"}, {"TVOutputOptions", "None"}}, "Finisher", 0},
    {"an option the PPD lacks", {{"TVOutputOptions", "Stacker"}}, "None", kStaplePositions},
};

// Each case on a machine of its own.
class CoreUIStickySession : public CoreUISession, public testing::WithParamInterface<StickyCase> {};

TEST_P(CoreUIStickySession, TheSessionStartsFromThePrintersInstallableOptions) {
  const StickyCase& c = GetParam();
  openWith(c.records);
  EXPECT_EQ(ui_->core().settings().value("TVOutputOptions"), c.outputOptions);
  EXPECT_EQ(constrainedStaples(), c.constrained);
  // Holds for the unknown option too: it is passed over without a message, unlike damaged records.
  EXPECT_EQ(ui_->stickyProblem(), "");
}

// Tests are numbered by index because the case names contain spaces and punctuation, which a test
// name may not have.
INSTANTIATE_TEST_SUITE_P(Records, CoreUIStickySession, testing::ValuesIn(kStickyCases),
                         [](const testing::TestParamInfo<StickyCase>& info) { return std::to_string(info.index); });

TEST_F(CoreUISession, DamagedRecordsAreRefusedWholeAndSaidWhy) {
  install();
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults));
  std::string error;
  // Sound records go in first, and then the size value alone is overwritten, so the refusal can
  // only come from the two no longer agreeing.
  ASSERT_TRUE(host::coreui::writeFeatureKeywords(printer, {{"TVOutputOptions", "Finisher"}}, error)) << error;
  DWORD tooSmall = 3;
  ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"FeatureKeywordSize"), REG_DWORD,
                            reinterpret_cast<LPBYTE>(&tooSmall), sizeof tooSmall),
            static_cast<DWORD>(ERROR_SUCCESS));
  ClosePrinter(printer);
  ui_ = host::coreui::PrinterUI::open(kPrinter, error);
  // Damaged records do not stop the session from opening; it starts from the PPD's defaults and
  // keeps the reason in stickyProblem().
  ASSERT_TRUE(ui_) << error;
  EXPECT_NE(ui_->stickyProblem().find("the printer's installable options are refused"), std::string::npos)
      << ui_->stickyProblem();
  EXPECT_EQ(ui_->core().settings().value("TVOutputOptions"), "None");
  EXPECT_EQ(constrainedStaples(), kStaplePositions);
}

TEST_F(CoreUISession, AMergedDevmodeKeepsThePrintersEquipment) {
  // The option must differ from the PPD's default None, or a merge that dropped the printer's
  // equipment would go unnoticed here.
  openWith({{"TVOutputOptions", "Finisher2and4Holes"}});
  std::string error;
  auto devmode = ui_->defaultDevmode(error);
  ASSERT_TRUE(devmode) << error;
  auto merged = ui_->mergeDevmode(reinterpret_cast<const DEVMODEW*>(devmode->data()), devmode->size(), error);
  ASSERT_TRUE(merged) << error;
  EXPECT_EQ(ui_->core().settings().value("TVOutputOptions"), "Finisher2and4Holes");
  // Had the merge gone back to the PPD's defaults, all 16 positions would be excluded again.
  EXPECT_EQ(constrainedStaples(), 0u);
}

}  // namespace
}  // namespace printer_test
