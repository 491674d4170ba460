// The job's copy count and collation reach the printer: the core driver puts
// them into the document's setup for the page device, the device prints each
// page that many times, and the header's hold follows the count.
#include <string>

#include "e2e_fixture.h"
#include "ghostscript_run.h"

namespace e2e {
namespace {

// The PostScript between %%BeginSetup and %%EndSetup.
std::string setupOf(const Job& job) {
  const size_t begin = job.postscript.find("%%BeginSetup");
  const size_t end = job.postscript.find("%%EndSetup", begin);
  return begin == std::string::npos || end == std::string::npos ? "" : job.postscript.substr(begin, end - begin);
}

class CopiesTest : public E2eTest {
 protected:
  // Prints generated pages with dmCopies and dmCollate set in the public DEVMODE alone.
  Job printCopies(int pages, short copies, short collate) {
    host::render::PrintDCOptions options;
    options.adjustDevmode = [copies, collate](std::vector<BYTE>& devmode, const host::coreui::PpdModel&,
                                              std::string&) {
      auto* pub = reinterpret_cast<DEVMODEW*>(devmode.data());
      pub->dmCopies = copies;
      pub->dmCollate = collate;
      pub->dmFields |= DM_COPIES | DM_COLLATE;
      return true;
    };
    std::string error;
    auto dc = host::render::PrintDC::create(printer_test::kPrinter, nullptr, 0, std::move(options), error);
    EXPECT_TRUE(dc) << error;
    if (!dc) return {};
    EXPECT_NE(dc->startDoc({.document = u"report"}, error), 0u) << error;
    for (int n = 1; n <= pages; ++n) {
      EXPECT_TRUE(dc->startPage() && dc->drawPage(host::render::samplePage(n, pages)) && dc->endPage());
    }
    const bool ended = dc->endDoc(error);
    EXPECT_TRUE(ended) << error;
    auto bytes = dc->spool()->delivered();
    Job job = split(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    job.printed = ended && bytes.has_value();
    return job;
  }
};

struct CopiesCase {
  const char* name;
  short copies;
  short collate;
  const char* numCopies;  // the count the setup gives the page device
  const char* collateOption;
};

class CopiesCaseTest : public CopiesTest, public testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesCaseTest, SetupCarriesCountAndCollation) {
  const auto& c = GetParam();
  const Job job = printCopies(1, c.copies, c.collate);
  ASSERT_TRUE(job.printed);
  const std::string setup = setupOf(job);
  const std::string count(c.numCopies);
  EXPECT_NE(setup.find("%%BeginNonPPDFeature: NumCopies " + count + "\r\n<</NumCopies " + count +
                       ">>setpagedevice\r\n%%EndNonPPDFeature\r\n"),
            std::string::npos)
      << setup;
  EXPECT_NE(setup.find(std::string("%%BeginFeature: *Collate ") + c.collateOption + "\r\n"), std::string::npos)
      << setup;
  size_t mentions = 0;
  for (size_t at = job.postscript.find("NumCopies"); at != std::string::npos;
       at = job.postscript.find("NumCopies", at + 1)) {
    ++mentions;
  }
  EXPECT_EQ(mentions, 2u) << "one count, in the setup only";
}

const CopiesCase kCopies[] = {
    {"One", 1, DMCOLLATE_TRUE, "1", "True"},
    {"Two", 2, DMCOLLATE_TRUE, "2", "True"},
    {"TwoUncollated", 2, DMCOLLATE_FALSE, "2", "False"},
    {"Most", 9999, DMCOLLATE_FALSE, "9999", "False"},
    {"NoneAsked", 0, DMCOLLATE_TRUE, "1", "True"},
};
INSTANTIATE_TEST_SUITE_P(Counts, CopiesCaseTest, testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopiesTest, JobsDifferOnlyByTheCount) {
  const Job one = printCopies(1, 1, DMCOLLATE_TRUE);
  const Job many = printCopies(1, 9999, DMCOLLATE_TRUE);
  ASSERT_TRUE(one.printed && many.printed);
  EXPECT_NE(one.postscript, many.postscript);
  std::string expected = one.postscript;
  for (const std::string from : {"NumCopies 1\r\n", "NumCopies 1>>"}) {
    const size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, from.size(), "NumCopies 9999" + from.substr(from.size() - 2));
  }
  EXPECT_EQ(many.postscript, expected);
}

struct SheetCase {
  const char* name;
  int pages;
  short copies;
  short collate;
  int sheets;
};

class CopiesSheetTest : public CopiesTest, public testing::WithParamInterface<SheetCase> {};

TEST_P(CopiesSheetTest, DevicePrintsEveryCopy) {
  const std::string gs = ghostscript();
  if (gs.empty()) GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
  const auto& c = GetParam();
  const Job job = printCopies(c.pages, c.copies, c.collate);
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(renderedSheets(gs, job.postscript), c.sheets);
}

const SheetCase kSheets[] = {
    {"OneCopy", 2, 1, DMCOLLATE_TRUE, 2},
    {"ThreeCopiesCollated", 2, 3, DMCOLLATE_TRUE, 6},
    {"ThreeCopiesUncollated", 2, 3, DMCOLLATE_FALSE, 6},
};
INSTANTIATE_TEST_SUITE_P(Jobs, CopiesSheetTest, testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// A Proof job is held only when more than one copy is asked for.
class CopiesHoldTest : public CopiesTest, public testing::WithParamInterface<short> {};

TEST_P(CopiesHoldTest, ProofHoldFollowsTheCount) {
  setJobControl(2);
  setPassThrough(true);
  setText(u"OEMSecurePrintUserName", u"alice");
  fitHardDisk();
  const Job job = print({.copies = GetParam(),
                         .settings = {{PrivateSetting::Text, "$JobType", "Proof"},
                                      {PrivateSetting::Text, "$SpecifyDocName", "Auto"}}});
  ASSERT_TRUE(job.printed);
  const bool held = job.header.find("@PJL SET HOLD=PROOF\r\n") != std::string::npos;
  EXPECT_EQ(held, GetParam() >= 2) << visible(job.header);
}
INSTANTIATE_TEST_SUITE_P(Counts, CopiesHoldTest, testing::Values(1, 2, 9999));

}  // namespace
}  // namespace e2e
