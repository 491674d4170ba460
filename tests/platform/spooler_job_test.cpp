#include <windows.h>
#include <winspool.h>

#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "test_printer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";
constexpr char16_t kSecond[] = u"KALP 4150 Floor 2";

LPWSTR w(const char16_t* text) { return const_cast<LPWSTR>(text); }
std::u16string str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }
std::string str(const CHAR* text) { return text ? std::string(text) : "(null)"; }
Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
DWORD err(DWORD code) { return code; }

// One printer on "FILE:" with its driver; handles are closed after the test.
class SpoolerJob : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::addTestPrinter(
        {.name = kPrinter, .driver = kDriver, .dataFile = u"KAL4150D.PPD", .portName = u"FILE:"});
  }
  void TearDown() override {
    for (HANDLE h : m_handles) ClosePrinter(h);
  }

  HANDLE open(std::u16string name = kPrinter, PRINTER_DEFAULTSW* defaults = nullptr) {
    HANDLE h = nullptr;
    if (!OpenPrinterW(name.data(), &h, defaults)) return nullptr;
    m_handles.push_back(h);
    return h;
  }
  static DWORD start(HANDLE h, const char16_t* document, const char16_t* output = nullptr,
                     const char16_t* datatype = nullptr) {
    DOC_INFO_1W info{w(document), w(output), w(datatype)};
    return StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&info));
  }
  static void write(HANDLE h, std::string_view text) {
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(h, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()), &written));
    ASSERT_EQ(written, text.size());
  }
  // The whole record after asking for the size first, as callers do.
  static Bytes jobInfo(HANDLE h, DWORD job, DWORD level) {
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(h, job, level, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), err(ERROR_INSUFFICIENT_BUFFER));
    Bytes buffer(needed);
    EXPECT_TRUE(GetJobW(h, job, level, buffer.data(), needed, &needed));
    return buffer;
  }
  static bool queued(HANDLE h, DWORD job) {
    DWORD needed = 0;
    return GetJobW(h, job, 1, nullptr, 0, &needed) || GetLastError() != ERROR_INVALID_PARAMETER;
  }

  FreshMachine m_machine;
  std::vector<HANDLE> m_handles;
};

TEST_F(SpoolerJob, BytesReachThePortExactlyWhenTheDocumentEnds) {
  HANDLE h = open();
  DWORD job = start(h, u"Report.ps");
  ASSERT_NE(job, 0u);
  const std::string first("%!PS-Adobe-3.0\n\0\xff\x1b", 18);
  ASSERT_TRUE(StartPagePrinter(h));
  write(h, first);
  ASSERT_TRUE(EndPagePrinter(h));
  ASSERT_TRUE(StartPagePrinter(h));
  write(h, "showpage\n");
  ASSERT_TRUE(EndPagePrinter(h));
  EXPECT_TRUE(sim::portBytes(kPrinter).empty());  // spooled, not yet printed

  auto info = jobInfo(h, job, 2);
  auto* j = reinterpret_cast<const JOB_INFO_2W*>(info.data());
  EXPECT_EQ(j->Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
  EXPECT_EQ(j->TotalPages, 2u);
  EXPECT_EQ(j->PagesPrinted, 0u);
  EXPECT_EQ(j->Size, first.size() + 9);

  ASSERT_TRUE(EndDocPrinter(h));
  const Bytes expected = bytes(first + "showpage\n");
  EXPECT_EQ(sim::portBytes(kPrinter), expected);
  EXPECT_EQ(sim::lastJobOutput(), expected);
  EXPECT_FALSE(queued(h, job));  // a printed job leaves the queue
  const fs::path port = sim::portFile(kPrinter);
  EXPECT_EQ(port.filename(), "KALP 4150.prn");
  EXPECT_TRUE(port.parent_path().string().ends_with("/AppData/Local/Temp"));

  DWORD again = start(h, u"Second");  // the next job on the same port comes behind the first
  ASSERT_GT(again, job);
  write(h, "tail");
  ASSERT_TRUE(EndDocPrinter(h));
  EXPECT_EQ(sim::portBytes(kPrinter), bytes(first + "showpage\ntail"));
  EXPECT_EQ(sim::lastJobOutput(), bytes("tail"));
}

TEST_F(SpoolerJob, RunningJobNamesDocumentUserAndMachine) {
  struct Case {
    const char* what;
    std::u16string user, machine;
    const char16_t* document;
    std::u16string expectedUser, expectedMachine, expectedDocument;
  };
  const Case cases[] = {
      {"the machine's own", u"", u"", u"Report.ps", u"sato", u"\\\\KALPPC01", u"Report.ps"},
      {"set by the test", u"suzuki", u"\\\\PC02", u"見積書.ps", u"suzuki", u"\\\\PC02", u"見積書.ps"},
      {"machine without backslashes", u"tanaka", u"PC03", u"", u"tanaka", u"\\\\PC03", u""},
      {"no document name", u"", u"", nullptr, u"sato", u"\\\\KALPPC01", u"No Document Name"},
  };
  HANDLE h = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::setJobIdentity(c.user, c.machine);
    DWORD job = start(h, c.document);
    ASSERT_NE(job, 0u);
    auto one = jobInfo(h, job, 1);
    auto* j1 = reinterpret_cast<const JOB_INFO_1W*>(one.data());
    EXPECT_EQ(j1->JobId, job);
    EXPECT_EQ(str(j1->pDocument), c.expectedDocument);
    EXPECT_EQ(str(j1->pUserName), c.expectedUser);
    EXPECT_EQ(str(j1->pMachineName), c.expectedMachine);
    EXPECT_EQ(str(j1->pPrinterName), kPrinter);
    EXPECT_EQ(str(j1->pDatatype), u"RAW");
    EXPECT_EQ(j1->Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
    EXPECT_EQ(j1->Position, 1u);
    auto two = jobInfo(h, job, 2);
    auto* j2 = reinterpret_cast<const JOB_INFO_2W*>(two.data());
    EXPECT_EQ(str(j2->pDocument), c.expectedDocument);
    EXPECT_EQ(str(j2->pUserName), c.expectedUser);
    EXPECT_EQ(str(j2->pMachineName), c.expectedMachine);
    EXPECT_EQ(str(j2->pDriverName), kDriver);
    EXPECT_EQ(str(j2->pPrintProcessor), u"winprint");
    ASSERT_TRUE(EndDocPrinter(h));
  }
}

// The two-call protocol on a running job: too small answers the same size
// and writes nothing; that size holds the record and every text inside it.
TEST_F(SpoolerJob, JobRecordSizesOfARunningJob) {
  HANDLE h = open();
  sim::setJobIdentity(u"suzuki", u"PC02");
  DWORD job = start(h, u"Quarterly report.ps");
  ASSERT_NE(job, 0u);
  struct Case {
    DWORD level;
    std::function<std::vector<const WCHAR*>(const BYTE*)> texts;
  };
  const Case cases[] = {
      {1, [](const BYTE* b) {
         auto* j = reinterpret_cast<const JOB_INFO_1W*>(b);
         return std::vector<const WCHAR*>{j->pDocument, j->pUserName, j->pMachineName};
       }},
      {2, [](const BYTE* b) {
         auto* j = reinterpret_cast<const JOB_INFO_2W*>(b);
         return std::vector<const WCHAR*>{j->pDocument, j->pUserName, j->pMachineName};
       }},
  };
  const std::u16string expected[] = {u"Quarterly report.ps", u"suzuki", u"\\\\PC02"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(h, job, c.level, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), err(ERROR_INSUFFICIENT_BUFFER));
    Bytes buffer(needed + 16, 0xCC);
    DWORD again = 0;
    EXPECT_FALSE(GetJobW(h, job, c.level, buffer.data(), needed - 1, &again));
    EXPECT_EQ(GetLastError(), err(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(again, needed);
    EXPECT_EQ(buffer[0], 0xCC);
    ASSERT_TRUE(GetJobW(h, job, c.level, buffer.data(), needed, &again));
    auto texts = c.texts(buffer.data());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(str(texts[i]), expected[i]);
      EXPECT_LE(reinterpret_cast<const BYTE*>(texts[i] + expected[i].size() + 1), buffer.data() + needed);
    }
    EXPECT_EQ(buffer[needed], 0xCC);
  }
}

TEST_F(SpoolerJob, AbortedJobLeavesNothingOnThePort) {
  HANDLE h = open();
  DWORD job = start(h, u"Secret.ps");
  ASSERT_NE(job, 0u);
  write(h, "@PJL held job\n");
  ASSERT_TRUE(AbortPrinter(h));
  EXPECT_FALSE(queued(h, job));
  DWORD written = 7;
  EXPECT_FALSE(WritePrinter(h, const_cast<char*>("late"), 4, &written));
  EXPECT_EQ(GetLastError(), err(ERROR_PRINT_CANCELLED));
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(StartPagePrinter(h));
  EXPECT_EQ(GetLastError(), err(ERROR_PRINT_CANCELLED));
  EXPECT_TRUE(AbortPrinter(h));
  EXPECT_TRUE(EndDocPrinter(h));
  EXPECT_TRUE(sim::portBytes(kPrinter).empty());
  EXPECT_TRUE(sim::lastJobOutput().empty());
  const fs::path spool = m_machine->root() / "c" / "Windows" / "System32" / "spool" / "PRINTERS";
  EXPECT_TRUE(fs::is_empty(spool));
  EXPECT_FALSE(EndDocPrinter(h));  // the cancelled document is over
  EXPECT_EQ(GetLastError(), err(ERROR_SPL_NO_STARTDOC));
}

TEST_F(SpoolerJob, PurgedJobIsCancelledForItsWriter) {
  sim::setAdministrator(true);
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE manager = open(kPrinter, &admin);
  HANDLE h = open();
  ASSERT_NE(start(h, u"Doc"), 0u);
  write(h, "abc");
  ASSERT_TRUE(SetPrinterW(manager, 0, nullptr, PRINTER_CONTROL_PURGE));
  DWORD written = 0;
  EXPECT_FALSE(WritePrinter(h, const_cast<char*>("def"), 3, &written));
  EXPECT_EQ(GetLastError(), err(ERROR_PRINT_CANCELLED));
  EXPECT_TRUE(EndDocPrinter(h));
  EXPECT_TRUE(sim::portBytes(kPrinter).empty());
}

// Return values and last errors of the document calls in the states that refuse them.
TEST_F(SpoolerJob, CallsThatAreRefused) {
  HANDLE h = open();
  HANDLE busy = open();
  ASSERT_NE(start(busy, u"Running"), 0u);
  HANDLE bad = reinterpret_cast<HANDLE>(0x1234);
  char data[] = "x";
  DWORD written = 0;
  DOC_INFO_1W info{w(u"Doc"), nullptr, nullptr};
  auto doc = reinterpret_cast<LPBYTE>(&info);
  struct Case {
    const char* what;
    std::function<DWORD()> call;  // the return value as a DWORD
    DWORD error;
  };
  const Case cases[] = {
      {"WritePrinter without a document", [&] { return DWORD(WritePrinter(h, data, 1, &written)); },
       ERROR_SPL_NO_STARTDOC},
      {"StartPagePrinter without a document", [&] { return DWORD(StartPagePrinter(h)); }, ERROR_SPL_NO_STARTDOC},
      {"EndPagePrinter without a document", [&] { return DWORD(EndPagePrinter(h)); }, ERROR_SPL_NO_STARTDOC},
      {"EndDocPrinter without a document", [&] { return DWORD(EndDocPrinter(h)); }, ERROR_SPL_NO_STARTDOC},
      {"AbortPrinter without a document", [&] { return DWORD(AbortPrinter(h)); }, ERROR_SPL_NO_STARTDOC},
      {"WritePrinter on a bad handle", [&] { return DWORD(WritePrinter(bad, data, 1, &written)); },
       ERROR_INVALID_HANDLE},
      {"StartDocPrinter on a bad handle", [&] { return StartDocPrinterW(bad, 1, doc); }, ERROR_INVALID_HANDLE},
      {"StartPagePrinter on a bad handle", [&] { return DWORD(StartPagePrinter(bad)); }, ERROR_INVALID_HANDLE},
      {"EndPagePrinter on a bad handle", [&] { return DWORD(EndPagePrinter(bad)); }, ERROR_INVALID_HANDLE},
      {"EndDocPrinter on a bad handle", [&] { return DWORD(EndDocPrinter(bad)); }, ERROR_INVALID_HANDLE},
      {"AbortPrinter on a bad handle", [&] { return DWORD(AbortPrinter(bad)); }, ERROR_INVALID_HANDLE},
      {"StartDocPrinter level 2", [&] { return StartDocPrinterW(h, 2, doc); }, ERROR_INVALID_LEVEL},
      {"StartDocPrinter without DOC_INFO_1", [&] { return StartDocPrinterW(h, 1, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"StartDocPrinter of another datatype", [&] { return start(h, u"Doc", nullptr, u"NT EMF 1.008"); },
       ERROR_INVALID_DATATYPE},
      {"StartDocPrinter to a path that is none", [&] { return start(h, u"Doc", u"relative\\out.prn"); },
       ERROR_PATH_NOT_FOUND},
      {"StartDocPrinter twice on one handle", [&] { return start(busy, u"Again"); }, ERROR_INVALID_HANDLE},
      {"WritePrinter without pcWritten", [&] { return DWORD(WritePrinter(busy, data, 1, nullptr)); },
       RPC_X_NULL_REF_POINTER},
      {"WritePrinter of no buffer", [&] { return DWORD(WritePrinter(busy, nullptr, 1, &written)); },
       ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0xDEAD);
    EXPECT_EQ(c.call(), 0u);
    EXPECT_EQ(GetLastError(), c.error);
  }
  written = 5;
  EXPECT_TRUE(WritePrinter(busy, nullptr, 0, &written));  // nothing to write is no failure
  EXPECT_EQ(written, 0u);
}

TEST_F(SpoolerJob, InjectedWriteFailuresAndShortWrites) {
  HANDLE h = open();
  ASSERT_NE(start(h, u"Doc"), 0u);
  sim::failWritePrinter(ERROR_OUTOFMEMORY, 1, 1);  // the second write fails
  sim::failWritePrinter(0, 1, 2);                  // the third fails without a last error
  sim::shortenWritePrinter(3, 1, 3);               // the fourth takes three bytes
  struct Step {
    std::string_view data;
    BOOL result;
    DWORD written;
    DWORD error;  // checked when the call fails
  };
  const Step steps[] = {
      {"one;", TRUE, 4, 0},
      {"two;", FALSE, 0, ERROR_OUTOFMEMORY},
      {"three;", FALSE, 0, 0},
      {"four;", TRUE, 3, 0},
      {"five;", TRUE, 5, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.data));
    SetLastError(0xDEAD);
    DWORD written = 99;
    EXPECT_EQ(WritePrinter(h, const_cast<char*>(s.data.data()), static_cast<DWORD>(s.data.size()), &written),
              s.result);
    EXPECT_EQ(written, s.written);
    if (!s.result) {
      EXPECT_EQ(GetLastError(), s.error);
    }
  }
  ASSERT_TRUE(EndDocPrinter(h));
  EXPECT_EQ(sim::portBytes(kPrinter), bytes("one;foufive;"));
}

TEST_F(SpoolerJob, InjectedStartDocFailureCreatesNoJob) {
  HANDLE h = open();
  sim::failStartDocPrinter(ERROR_ACCESS_DENIED);
  SetLastError(0);
  EXPECT_EQ(start(h, u"Doc"), 0u);
  EXPECT_EQ(GetLastError(), err(ERROR_ACCESS_DENIED));
  DWORD needed = 0, returned = 7;
  EXPECT_TRUE(EnumJobsW(h, 0, 10, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
  DWORD written = 0;
  EXPECT_FALSE(WritePrinter(h, const_cast<char*>("x"), 1, &written));
  EXPECT_EQ(GetLastError(), err(ERROR_SPL_NO_STARTDOC));
  EXPECT_NE(start(h, u"Doc"), 0u);  // only the next one fails
  sim::failWritePrinter(ERROR_WRITE_FAULT, 5);
  sim::clearSpoolerFaults();
  write(h, "ok");
}

TEST_F(SpoolerJob, PrintersWriteToTheirOwnPorts) {
  fs::path portsFolder;
  ASSERT_TRUE(m_machine->toHostPath(u"C:\\Ports", portsFolder));
  fs::create_directories(portsFolder);
  ASSERT_TRUE(sim::addPrinter({.name = kSecond, .driverName = kDriver, .portName = u"C:\\Ports\\floor2.prn"}));
  ASSERT_TRUE(sim::addPrinter({.name = u"Test port", .driverName = kDriver, .portName = u"IP_192.168.0.5"}));
  const fs::path hostFile = m_machine->root() / "captured.bin";
  ASSERT_TRUE(sim::setPortFile(u"test PORT", hostFile));
  EXPECT_FALSE(sim::setPortFile(u"No such printer", hostFile));
  EXPECT_EQ(sim::portFile(kSecond), portsFolder / "floor2.prn");
  EXPECT_EQ(sim::portFile(u"Test port"), hostFile);

  HANDLE first = open(kPrinter), second = open(kSecond), third = open(u"Test port");
  ASSERT_NE(start(first, u"A"), 0u);
  ASSERT_NE(start(second, u"B"), 0u);
  ASSERT_NE(start(third, u"C"), 0u);
  write(first, "first-1;");
  write(second, "second-1;");
  write(third, "third;");
  write(first, "first-2;");
  ASSERT_TRUE(EndDocPrinter(second));
  ASSERT_TRUE(EndDocPrinter(first));
  ASSERT_TRUE(ClosePrinter(third));  // closing ends the document as EndDocPrinter does
  m_handles.pop_back();
  EXPECT_EQ(sim::portBytes(kPrinter), bytes("first-1;first-2;"));
  EXPECT_EQ(sim::portBytes(kSecond), bytes("second-1;"));
  EXPECT_EQ(sim::portBytes(u"Test port"), bytes("third;"));
  EXPECT_EQ(sim::lastJobOutput(), bytes("third;"));

  ASSERT_TRUE(sim::setPortFile(u"Test port", {}));  // back to a file named after the port
  EXPECT_EQ(sim::portFile(u"Test port").filename(), "IP_192.168.0.5.prn");
}

TEST_F(SpoolerJob, OutputFileTakesTheJobInsteadOfThePort) {
  HANDLE h = open();
  ASSERT_NE(start(h, u"Doc", u"C:\\Users\\sato\\Documents\\..\\out.prn"), 0u);
  write(h, "to a file");
  ASSERT_TRUE(EndDocPrinter(h));
  fs::path out;
  ASSERT_TRUE(m_machine->toHostPath(u"C:\\Users\\sato\\out.prn", out));
  EXPECT_EQ(sim::lastJobOutput(), bytes("to a file"));
  EXPECT_TRUE(sim::portBytes(kPrinter).empty());
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 9u);
}

TEST_F(SpoolerJob, PortThatCannotBeWrittenLeavesTheJobInError) {
  ASSERT_TRUE(sim::addPrinter({.name = kSecond, .driverName = kDriver, .portName = u"C:\\Missing\\port.prn"}));
  HANDLE h = open(kSecond);
  DWORD job = start(h, u"Doc");
  ASSERT_NE(job, 0u);
  write(h, "lost");
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(GetLastError(), err(ERROR_PATH_NOT_FOUND));
  auto info = jobInfo(h, job, 1);
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_1W*>(info.data())->Status, static_cast<DWORD>(JOB_STATUS_ERROR));
  EXPECT_TRUE(sim::lastJobOutput().empty());
}

TEST_F(SpoolerJob, JobsListInQueueOrderAndKeepTheHandlesDevMode) {
  DEVMODEW devMode{};
  devMode.dmSize = sizeof(DEVMODEW);
  devMode.dmCopies = 3;
  PRINTER_DEFAULTSW defaults{nullptr, &devMode, PRINTER_ACCESS_USE};
  HANDLE h1 = open(kPrinter, &defaults), h2 = open();
  DWORD a = start(h1, u"First"), b = start(h2, u"Second");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  struct Case {
    DWORD firstJob, noJobs;
    std::vector<DWORD> ids;
  };
  const Case cases[] = {{0, 10, {a, b}}, {1, 10, {b}}, {0, 1, {a}}, {2, 10, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstJob * 100 + c.noJobs);
    DWORD needed = 0, returned = 0;
    EnumJobsW(h1, c.firstJob, c.noJobs, 1, nullptr, 0, &needed, &returned);
    Bytes buffer(needed);
    ASSERT_TRUE(EnumJobsW(h1, c.firstJob, c.noJobs, 1, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, c.ids.size());
    auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    for (size_t i = 0; i < c.ids.size(); ++i) {
      EXPECT_EQ(jobs[i].JobId, c.ids[i]);
      EXPECT_EQ(jobs[i].Position, c.firstJob + i + 1);
    }
  }
  auto info = jobInfo(h2, a, 2);
  const DEVMODEW* jobDevMode = reinterpret_cast<const JOB_INFO_2W*>(info.data())->pDevMode;
  ASSERT_NE(jobDevMode, nullptr);
  EXPECT_EQ(jobDevMode->dmCopies, 3);
  info = jobInfo(h2, b, 2);
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(info.data())->pDevMode, nullptr);  // the printer has none
}

TEST_F(SpoolerJob, PrinterThatKeepsPrintedJobsShowsThemPrinted) {
  ASSERT_TRUE(sim::addPrinter({.name = kSecond, .driverName = kDriver, .portName = u"FILE:",
                               .attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS}));
  HANDLE h = open(kSecond);
  DWORD job = start(h, u"Kept");
  ASSERT_TRUE(StartPagePrinter(h));
  write(h, "page");
  ASSERT_TRUE(EndPagePrinter(h));
  ASSERT_TRUE(EndDocPrinter(h));
  auto info = jobInfo(h, job, 1);
  auto* j = reinterpret_cast<const JOB_INFO_1W*>(info.data());
  EXPECT_EQ(j->Status, static_cast<DWORD>(JOB_STATUS_PRINTED));
  EXPECT_EQ(j->PagesPrinted, 1u);
  EXPECT_EQ(sim::portBytes(kSecond), bytes("page"));
}

TEST_F(SpoolerJob, AnsiFormStartsTheSameJob) {
  HANDLE h = open();
  DOC_INFO_1A info{const_cast<char*>("\x8c\xa9\x90\xcf.ps"), nullptr, const_cast<char*>("raw")};  // CP 932
  DWORD job = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(job, 0u);
  auto record = jobInfo(h, job, 1);
  EXPECT_EQ(str(reinterpret_cast<const JOB_INFO_1W*>(record.data())->pDocument), u"見積.ps");
  DWORD needed = 0;
  GetJobA(h, job, 1, nullptr, 0, &needed);
  Bytes ansi(needed);
  ASSERT_TRUE(GetJobA(h, job, 1, ansi.data(), needed, &needed));
  EXPECT_EQ(str(reinterpret_cast<const JOB_INFO_1A*>(ansi.data())->pMachineName), "\\\\KALPPC01");
}

// A printer whose printer data names a spooler-side job processor that cannot
// be had: the job fails at its writes and its end and nothing reaches the
// port, since the bytes would go out without the header the processor adds.
struct MissingProcessorCase {
  const char* name;
  DWORD type;
  std::u16string processor;
};

const MissingProcessorCase kMissingProcessors[] = {
    {"Emptied", REG_SZ, u""},
    {"NotText", REG_DWORD, u"\x0001"},
    {"ModuleMissing", REG_SZ, u"kalpnone.dll"},
    {"NoEntryPoints", REG_SZ, u"fixture_ok.dll"},
};

TEST_F(SpoolerJob, JobFailsWhenItsProcessorCannotBeHad) {
  ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
  sim::setAdministrator(true);
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE h = open(kPrinter, &admin);
  ASSERT_NE(h, nullptr);
  for (const auto& c : kMissingProcessors) {
    SCOPED_TRACE(c.name);
    std::u16string value = c.processor;
    ASSERT_EQ(SetPrinterDataW(h, w(u"SPLUserModePrinterDriver"), c.type, reinterpret_cast<LPBYTE>(value.data()),
                              static_cast<DWORD>((value.size() + (c.type == REG_SZ ? 1 : 0)) * sizeof(char16_t))),
              err(ERROR_SUCCESS));
    DWORD job = start(h, u"Secure.ps");
    ASSERT_NE(job, 0u);
    DWORD written = 7;
    char data[] = "%!PS\nshowpage\n";
    EXPECT_FALSE(WritePrinter(h, data, sizeof data - 1, &written));
    EXPECT_EQ(GetLastError(), err(ERROR_UNKNOWN_PRINTER_DRIVER));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(EndDocPrinter(h));
    EXPECT_EQ(GetLastError(), err(ERROR_UNKNOWN_PRINTER_DRIVER));
    EXPECT_FALSE(queued(h, job));
    EXPECT_TRUE(sim::portBytes(kPrinter).empty());
    EXPECT_TRUE(sim::lastJobOutput().empty());
  }
  // Without the value the printer has no processor: its jobs print as they are.
  ASSERT_EQ(DeletePrinterDataW(h, w(u"SPLUserModePrinterDriver")), err(ERROR_SUCCESS));
  ASSERT_NE(start(h, u"Plain.ps"), 0u);
  write(h, "plain");
  EXPECT_TRUE(EndDocPrinter(h));
  EXPECT_EQ(sim::portBytes(kPrinter), bytes("plain"));
}

}  // namespace
