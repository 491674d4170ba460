// The job header and trailer through the JCL handler, byte for byte: every
// dialect, the worked Proof job, capability bits, owner modes, hold types,
// the account form, injected user texts and the job-owner library's strings.
#include <gtest/gtest.h>

#include <string>

#include "jcl_fixture.h"
#include "common/portinfo.h"
#include "renderer/jobheader/jclattrgroups.h"

namespace {

using jcltest::kUel;

class JclHeaderTest : public jcltest::JclTest {};

TEST_F(JclHeaderTest, HeaderAndTrailerOfEveryDialect) {
  struct Case {
    DWORD kind;
    std::string header;
    std::string trailer;
  } const cases[] = {
      {0, "", ""},
      {1, std::string(kUel) + "@JOMO=PRINTER\r\n@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@PL>PostScript\r\n",
       std::string(kUel) + "@EOJO\r\n"},
      {2, std::string(kUel) + "@PJL SET JOBMODE=PRINTER\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n",
       std::string(kUel) + "@PJL EOJ\r\n"},
      {3,
       std::string(kUel) +
           "@PJL JOB MODE=PRINTER\r\n@PJL SET JOBATTR=\"@NLPP=1\"\r\n@PJL SET JOBATTR=\"@JOAU=@alice\\PC01\"\r\n"
           "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n",
       std::string(kUel) + "@PJL EOJ\r\n"},
      {4, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    setKind(c.kind);
    Frame frame = runJob();
    EXPECT_EQ(frame.headerResult, S_OK);
    EXPECT_EQ(frame.header, c.header);
    EXPECT_EQ(frame.trailer, c.trailer);
  }
}

TEST_F(JclHeaderTest, ProofJobOfKind2) {
  setKind(2);
  makeProofJob();
  EXPECT_EQ(header(), std::string(kUel) +
                          "@PJL SET JOBMODE=PRINTER\r\n@PJL SET HOLD=PROOF\r\n@PJL SET USERNAME=\"alice\"\r\n"
                          "@PJL SET JOBNAME=\"report\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");
}

TEST_F(JclHeaderTest, HoldTypes) {
  struct Case {
    const char* jobType;
    short copies;
    const char* secureUser;
    DWORD disk;
    DWORD kind;
    std::string body;  // between job mode and the language
  } const cases[] = {
      {"Proof", 2, "bob", 1, 1, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=PROOF\r\n@ACID=bob\r\n@ACNA=report\r\n"},
      {"Proof", 1, "bob", 1, 1, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n"},
      {"Proof", 2, "", 1, 1, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n"},
      {"Proof", 2, "bob", 0, 1, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n"},
      {"Secure", 1, "bob", 1, 1,
       "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=CONFIDENTIAL\r\n@ACPW=1234\r\n@ACID=bob\r\n@ACNA=report\r\n"},
      {"Secure", 1, "bob", 1, 2,
       "@PJL SET HOLD=STORE\r\n@PJL SET HOLDTYPE=PRIVATE\r\n@PJL SET HOLDKEY=\"1234\"\r\n"
       "@PJL SET USERNAME=\"bob\"\r\n@PJL SET JOBNAME=\"report\"\r\n"},
      {"Secure", 1, "", 1, 2, ""},
      {"Normal", 2, "bob", 1, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jobType << " copies " << c.copies << " user '" << c.secureUser << "' disk "
                                    << c.disk << " kind " << c.kind);
    setKind(c.kind);
    setText("$JobType", c.jobType);
    dm()->dmCopies = c.copies;
    jcltest::g_hardDiskStandard = c.disk;
    setItem(JOBINFO_SECURE_USER, c.secureUser);
    setItem(JOBINFO_SECURE_PIN, "1234");
    std::string mode = c.kind == 1 ? "@JOMO=PRINTER\r\n" : "@PJL SET JOBMODE=PRINTER\r\n";
    std::string language = c.kind == 1 ? "@PL>PostScript\r\n" : "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
    EXPECT_EQ(header(), std::string(kUel) + mode + c.body + language);
  }
}

TEST_F(JclHeaderTest, CapabilityBits) {
  struct Case {
    DWORD capability;
    std::string body;  // kind 1, a Secure job with PIN, banner "None", monitor id and mail
  } const cases[] = {
      {0, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=CONFIDENTIAL\r\n@ACPW=9\r\n@ACID=bob\r\n@ACNA=report\r\n"
          "@JCRQ=a@b\r\n"},
      {0x2, "@JCID=77\r\n@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=CONFIDENTIAL\r\n@ACPW=9\r\n@ACID=bob\r\n"
            "@ACNA=report\r\n@JCRQ=a@b\r\n"},
      {0x10000, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=CONFIDENTIAL\r\n@EPWD=9\r\n@ACID=bob\r\n@ACNA=report\r\n"
                "@JCRQ=a@b\r\n"},
      // A Secure job never carries the banner.
      {0x8000, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=CONFIDENTIAL\r\n@ACPW=9\r\n@ACID=bob\r\n@ACNA=report\r\n"
               "@JCRQ=a@b\r\n"},
  };
  setKind(1);
  setText("$JobType", "Secure");
  setText("$BannerSheet", "None");
  setBool("$UseDocumentMonitor", TRUE);
  setItem(JOBINFO_SECURE_USER, "bob");
  setItem(JOBINFO_SECURE_PIN, "9");
  setItem(JOBINFO_DOCMON_ID, "77");
  setItem(JOBINFO_MAIL_ADDRESS, "a@b");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.capability);
    setCapability(c.capability);
    EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n" + c.body + "@PL>PostScript\r\n");
  }
}

TEST_F(JclHeaderTest, BannerSheetOnAProofJob) {
  struct Case {
    const char* setting;
    std::string line;
  } const cases[] = {
      {"UsePrinterSetting", "@BANR=DEVICE\r\n"},
      {"PrintStartPage", "@BANR=START\r\n"},
      {"None", "@BANR=OFF\r\n"},
  };
  setKind(1);
  setCapability(0x8000);
  makeProofJob();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    setText("$BannerSheet", c.setting);
    EXPECT_EQ(header(), std::string(kUel) +
                            "@JOMO=PRINTER\r\n@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@ACPR=PROOF\r\n@ACID=alice\r\n"
                            "@ACNA=report\r\n" +
                            c.line + "@PL>PostScript\r\n");
  }
}

TEST_F(JclHeaderTest, OwnerModes) {
  struct Case {
    DWORD mode;
    std::string user;
    std::string owner;  // JOAU line, "" for none
  } const cases[] = {
      {0, "alice", "@JOAU=@alice\\PC01\r\n"},
      {3, "alice", "@JOAU=@alice\\PC01\r\n"},
      {7, "alice", "@JOAU=@alice\\PC01\r\n"},
      {8, "alice", "@JOAU=@alice\\PC01\r\n"},
      {0, "abcdefghijklmnopqrstuvwxyz0123", "@JOAU=@abcdefghijklmnopqrstuvwxyz0123\\\r\n"},
      {8, "abcdefghijklmnopqrstuvwxyz01234567", "@JOAU=@abcdefghijklmnopqrstuvwxyz01234\r\n"},
      {1, "alice", "@JOAU=@owner\r\n"},
      {4, "alice", "@JOAU=@owner\r\n"},
      {5, "alice", "@JOAU=@owner\r\n"},
      {6, "alice", "@JOAU=@owner\r\n"},
      {2, "alice", ""},
      {9, "alice", ""},
  };
  setKind(1);
  setItem(JOBINFO_OWNER_NAME, "owner");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " user " << c.user);
    storeDword(u"OEMSpecifyJobOwner", c.mode);
    setItem(JOBINFO_USER, c.user);
    EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n@NLPP=1\r\n" + c.owner + "@PL>PostScript\r\n");
  }
}

TEST_F(JclHeaderTest, OwnerPasswordAndPagesPerSheet) {
  struct Case {
    DWORD vestrel;
    DWORD capability;
    WORD pages;
    std::string body;
  } const cases[] = {
      {0, 0, 4, "@NLPP=N4\r\n@JOAU=@alice\\PC01\r\n"},
      {3, 0, 1, "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n@JOAP=pw\r\n"},
      {3, 0x10000, 2, "@NLPP=N2\r\n@JOAU=@alice\\PC01\r\n@JOEP=pw\r\n"},
      {1, 0, 1, "@JOAU=@from-library\r\n"},
  };
  setKind(1);
  setItem(JOBINFO_OWNER_PASSWORD, "pw");
  setItem(JOBINFO_OWNER_ATTRIBUTE, "@JOAU=@from-library");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vestrel " << c.vestrel << " pages " << c.pages);
    storeDword(u"OEMSupportVestrel", c.vestrel);
    setCapability(c.capability);
    job->setWord(JOBINFO_PAGES_PER_SHEET, c.pages);
    EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n" + c.body + "@PL>PostScript\r\n");
  }
}

TEST_F(JclHeaderTest, AccountForm) {
  struct Case {
    DWORD flags;
    DWORD capability;
    const char16_t* password;
    std::string body;
  } const cases[] = {
      {0x1, 0x20000, u"pw",
       "@CNAM=PC01\r\n@NLPP=1\r\n@JOAU=acct\r\n@JOEP=pw\r\n@DAID=A1\r\n@ACID=chg\r\n@ACEP=cpw\r\n@ACNA=report\r\n"},
      {0x0, 0x20000, u"",
       "@CNAM=PC01\r\n@NLPP=1\r\n@JOAU=alice\r\n@JOEP=\r\n@DAID=A1\r\n@ACID=chg\r\n@ACEP=cpw\r\n@ACNA=report\r\n"},
      {0x80000000, 0x20000, u"pw", "@CNAM=PC01\r\n@NLPP=1\r\n@JOAU=acct\r\n@JOEP=pw\r\n@DAID=A1\r\n"},
      {0x1, 0xA0000, u"pw", "@CNAM=PC01\r\n@NLPP=1\r\n@JOAU=acct\r\n@JOEP=pw\r\n@DAID=A1\r\n"},
      {0x22, 0x20000, u"pw", "@CNAM=PC01\r\n@NLPP=1\r\n@JOAU=acct\r\n@JOEP=pw\r\n@ACID=chg\r\n@ACEP=cpw\r\n"
                             "@ACNA=report\r\n"},
  };
  setKind(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "flags " << c.flags << " capability " << c.capability);
    JobAccountInfo info;
    resetJobAccountInfo(&info);
    info.dwFlags = c.flags;
    std::u16string(u"acct").copy(info.szUserId, 4);
    std::u16string(u"A1").copy(info.szAccountId, 2);
    std::u16string(c.password).copy(info.szPassword, std::u16string(c.password).size());
    std::u16string(u"chg").copy(info.szChargeUserId, 3);
    std::u16string(u"cpw").copy(info.szChargePassword, 3);
    ASSERT_TRUE(job->setBinary(JOBINFO_ACCOUNT_INFO, &info));
    setCapability(c.capability);
    EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n" + c.body + "@PL>PostScript\r\n");
  }
}

TEST_F(JclHeaderTest, UserTextsCannotInjectCommands) {
  setKind(3);
  makeProofJob();
  setItem(JOBINFO_SECURE_USER, "ali\"ce\r\n@PJL EOJ");
  setItem(JOBINFO_DOCUMENT, "rep\"ort");
  setItem(JOBINFO_USER, "u\"\n");
  EXPECT_EQ(header(), std::string(kUel) +
                          "@PJL JOB MODE=PRINTER\r\n@PJL SET JOBATTR=\"@NLPP=1\"\r\n"
                          "@PJL SET JOBATTR=\"@JOAU=@u'\\PC01\"\r\n@PJL SET HOLD=PROOF\r\n"
                          "@PJL SET USERNAME=\"ali'ce@PJL EOJ\"\r\n@PJL SET JOBNAME=\"rep'ort\"\r\n"
                          "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");
}

TEST_F(JclHeaderTest, LibraryStringsWithControlBytesAreSkipped) {
  struct Case {
    const char* address;
    std::string line;
  } const cases[] = {
      {"@HOAD=IC0A80105", "@HOAD=IC0A80105\r\n"},
      {"@HOAD=1\r\n@EOJO", ""},
      {"@HOAD=\x1b", ""},
  };
  setKind(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    setItem(JOBINFO_HOST_ADDRESS, c.address);
    EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n" + c.line + "@NLPP=1\r\n@JOAU=@alice\\PC01\r\n" +
                            "@PL>PostScript\r\n");
  }
}

TEST_F(JclHeaderTest, MissingJobOwnerLibraryLeavesItsAttributesOut) {
  setKind(1);
  storeDword(u"OEMSupportVestrel", 1);
  PDValue value(printer);
  job->fromJobOwnerLibrary(&value, dm());
  EXPECT_STREQ(job->getString(JOBINFO_OWNER_ATTRIBUTE), "");
  EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n@PL>PostScript\r\n");
}

TEST_F(JclHeaderTest, DelayedJobCarriesItsStartTime) {
  LONGLONG bias = 0;
  const struct tm* start = nextStartTime(static_cast<time_t>(currentUtcSeconds(&bias)), 0, 0);
  ASSERT_NE(start, nullptr);
  char expected[64];
  snprintf(expected, sizeof(expected), "@PRTM=%4d:%02d:%02d:00:00\r\n", start->tm_year + 1900, start->tm_mon + 1,
           start->tm_mday);
  setKind(1);
  setText("$JobType", "Delay");
  setDword("$StartPrintTime", 0x0000);
  setItem(JOBINFO_SECURE_USER, "bob");
  EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n@NLPP=1\r\n@JOAU=@alice\\PC01\r\n" + expected +
                          "@ACNA=report\r\n@PL>PostScript\r\n");
  setKind(2);
  EXPECT_EQ(header(), std::string(kUel) +
                          "@PJL SET JOBMODE=PRINTER\r\n@PJL SET JOBNAME=\"report\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");
}

TEST_F(JclHeaderTest, AStartTimeThatIsNoTimeOfDayIsLeftOut) {
  const WORD kOutside[] = {8 * 256 + 255, 24 * 256, 9 * 256 + 60, 0xFFFF};
  setText("$JobType", "Delay");
  for (WORD time : kOutside) {
    SCOPED_TRACE(time);
    setDword("$StartPrintTime", time);
    setKind(1);
    EXPECT_EQ(header(), std::string(kUel) + "@JOMO=PRINTER\r\n@NLPP=1\r\n@JOAU=@alice\\PC01\r\n" +
                            "@ACNA=report\r\n@PL>PostScript\r\n");
    setKind(3);
    EXPECT_EQ(header().find("PRTM"), std::string::npos);
  }
}

TEST_F(JclHeaderTest, JobNameSourceAndLength) {
  setKind(2);
  makeProofJob();
  setText("$SpecifyDocName", "Input");
  setWide("$DocumentName", u"typed");
  EXPECT_EQ(header(), std::string(kUel) +
                          "@PJL SET JOBMODE=PRINTER\r\n@PJL SET HOLD=PROOF\r\n@PJL SET USERNAME=\"alice\"\r\n"
                          "@PJL SET JOBNAME=\"typed\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");
  EXPECT_STREQ(job->getString(JOBINFO_HEADER_DOCNAME), "typed");
}

}  // namespace
