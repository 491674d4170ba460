// The header checker itself, and job-control injection through the whole
// chain: names with CR, LF, ESC and quotes still give a well-formed header.
#include <string>

#include "e2e_fixture.h"
#include "pjl_grammar.h"

namespace e2e {
namespace {

using namespace std::string_literals;

struct GrammarCase {
  const char* name;
  std::string header;
  bool good;
};

class GrammarTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(GrammarTest, AcceptsOnlyWellFormedHeaders) {
  const auto fault = checkJobHeader(GetParam().header);
  if (GetParam().good) {
    EXPECT_EQ(fault, "");
  } else {
    EXPECT_NE(fault, "");
  }
}

const std::string U = kUel;
const std::string kPjlEnd = "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
const GrammarCase kGrammar[] = {
    {"PjlProof", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET HOLD=PROOF\r\n@PJL SET USERNAME=\"alice\"\r\n" + kPjlEnd, true},
    {"JobAttr", U + "@PJL JOB MODE=PRINTER\r\n@PJL SET JOBATTR=\"@JOAU=@bob\\pc1\"\r\n" + kPjlEnd, true},
    {"ClientId", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL JOBINFO JOBCLIENTID=42\r\n" + kPjlEnd, true},
    {"Own", U + "@JOMO=PRINTER\r\n@NLPP=1\r\n@JOAU=@bob\\pc1\r\n@PL>PostScript\r\n", true},
    {"OwnQuoteIsText", U + "@JOMO=PRINTER\r\n@JOAU=@a\"b\r\n@PL>PostScript\r\n", true},
    {"OwnControlByte", U + "@JOMO=PRINTER\r\n@JOAU=@a\x01" "b\r\n@PL>PostScript\r\n", false},
    {"JobAttrStrayQuote", U + "@PJL JOB MODE=PRINTER\r\n@PJL SET JOBATTR=\"@JOAU=a\"b\"\r\n" + kPjlEnd, false},
    {"OwnEmptyValue", U + "@JOMO=PRINTER\r\n@JOEP=\r\n@PL>PostScript\r\n", true},
    {"NoUel", "@PJL SET JOBMODE=PRINTER\r\n" + kPjlEnd, false},
    {"UelOnly", U, false},
    {"BareLf", U + "@PJL SET JOBMODE=PRINTER\n" + kPjlEnd, false},
    {"CrInsideLine", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET USERNAME=\"a\rb\"\r\n" + kPjlEnd, false},
    {"EscInsideLine", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET JOBNAME=\"a\x1b" "b\"\r\n" + kPjlEnd, false},
    {"TabInValue", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET JOBNAME=\"a\tb\"\r\n" + kPjlEnd, false},
    {"StrayQuote", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET JOBNAME=\"a\"b\"\r\n" + kPjlEnd, false},
    {"Unquoted", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET USERNAME=alice\r\n" + kPjlEnd, false},
    {"QuotedHold", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET HOLD=\"PROOF\"\r\n" + kPjlEnd, false},
    {"UnknownVariable", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET COPIES=2\r\n" + kPjlEnd, false},
    {"UnknownCommand", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL RESET\r\n" + kPjlEnd, false},
    {"UnknownAttribute", U + "@PJL JOB MODE=PRINTER\r\n@PJL SET JOBATTR=\"@XXXX=1\"\r\n" + kPjlEnd, false},
    {"LanguageNotLast", U + "@PJL SET JOBMODE=PRINTER\r\n" + kPjlEnd + "@PJL SET HOLD=PROOF\r\n", false},
    {"NoLanguage", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL SET HOLD=PROOF\r\n", false},
    {"NoJobMode", U + kPjlEnd, false},
    {"MixedDialects", U + "@PJL SET JOBMODE=PRINTER\r\n@NLPP=1\r\n" + kPjlEnd, false},
    {"NoFinalCrLf", U + "@PJL SET JOBMODE=PRINTER\r\n@PJL ENTER LANGUAGE=POSTSCRIPT", false},
};
INSTANTIATE_TEST_SUITE_P(Headers, GrammarTest, testing::ValuesIn(kGrammar),
                         [](const auto& info) { return std::string(info.param.name); });

// Hostile names from the spooler, the application and the printer data.
struct InjectionCase {
  const char* name;
  int kind;
  DWORD capability;
};

class InjectionTest : public E2eTest, public testing::WithParamInterface<InjectionCase> {};

TEST_P(InjectionTest, ControlBytesAndQuotesCannotStartACommand) {
  setJobControl(GetParam().kind, GetParam().capability);
  setPassThrough(true);
  setText(u"OEMSecurePrintUserName", u"al\"i\r\nce\x1b");
  fitHardDisk();
  const Job job = print({.pages = 1,
                         .document = u"rep\"o\r\nrt\x1b%-12345X@PJL RESET",
                         .user = u"bo\"b\r\n@PJL",
                         .host = u"pc\x1b" u"1",
                         .copies = 2,
                         .settings = {{PrivateSetting::Text, "$JobType", "Proof"},
                                      {PrivateSetting::Text, "$SpecifyDocName", "Auto"}}});
  ASSERT_TRUE(job.printed);
  ASSERT_FALSE(job.postscript.empty());
  EXPECT_EQ(checkJobHeader(job.header), "") << visible(job.header);
  EXPECT_EQ(job.header.find("RESET\r\n"), std::string::npos) << visible(job.header);
  EXPECT_EQ(job.header.rfind(kUel), 0u) << visible(job.header);  // the only universal exit is the first
}

const InjectionCase kInjections[] = {
    {"OwnAccountForm", 1, 0x20000}, {"OwnOwnerForm", 1, 0}, {"Pjl", 2, 0},
    {"JobAttrAccountForm", 3, 0x20000}, {"JobAttrOwnerForm", 3, 0},
};
INSTANTIATE_TEST_SUITE_P(Names, InjectionTest, testing::ValuesIn(kInjections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
