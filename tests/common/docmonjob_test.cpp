// The document-monitor job against the simulated monitor: the records it
// hands over byte for byte, job kinds, the delay of a delayed job, the monitor
// id in the job attributes, fixed text fields, and every step that fails.
#include "common/docmonjob.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sim/machine.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/jobinfo.h"
#include "core_harness.h"
#include "tests/common/fixtures/docmon_sim_host.h"

namespace {

using docmonsim::Call;
using docmonsim::getDword;
using docmonsim::putDword;
using docmonsim::putText;

constexpr int64_t kNow = 1775001600;  // 2026-04-01 00:00:00 UTC
constexpr char kPort[] = "IP_192.168.0.5";
constexpr char kPrinter[] = "KALP 4150";
constexpr char kUser[] = "tanaka";
constexpr char kDocument[] = "Quarterly report.pdf";
constexpr char kBin[] = "Tray 2";

#define ATTACH_CORE(name)       \
  coretest::CoreHarness name; \
  ASSERT_TRUE(name.attached())

struct Job {
  JobInfo info;
  DevmodeValues values{static_cast<OemDevmode*>(nullptr), nullptr, nullptr};

  Job() {
    EXPECT_TRUE(info.setString(JOBINFO_PORT, kPort));
    EXPECT_TRUE(info.setString(JOBINFO_PRINTER, kPrinter));
    EXPECT_TRUE(info.setString(JOBINFO_USER, kUser));
    EXPECT_TRUE(info.setString(JOBINFO_DOCUMENT, kDocument));
    EXPECT_TRUE(info.setString(JOBINFO_OUTPUT_DEST, kBin));
  }
  void jobType(const char* type) { EXPECT_TRUE(values.setValue("$JobType", OEMDM_TYPE_ANSI, type)); }
  void startAt(int hour, int minute) {
    WORD time = static_cast<WORD>(hour * 256 + minute);
    EXPECT_TRUE(values.setValue("$StartPrintTime", OEMDM_TYPE_WORD, &time));
  }
  std::string monitorId() const {
    return info.itemLength(JOBINFO_DOCMON_ID) ? info.getString(JOBINFO_DOCMON_ID) : "(unset)";
  }
};

std::string field(const CHAR* text, size_t size) { return std::string(text, size); }
std::string padded(const std::string& text, size_t size) { return text + std::string(size - text.size(), '\0'); }

const Call* find(const std::vector<Call>& calls, DWORD entry) {
  for (const Call& call : calls) {
    if (call.entry == entry) return &call;
  }
  return nullptr;
}

TEST(DocMonJobTest, AJobHandsItsRecordsOverRunsTheMonitorAndEnds) {
  ATTACH_CORE(core);
  docmonsim::install();
  Job job;
  job.jobType("Proof");
  ASSERT_TRUE(job.values.setBool("$StapleNotificationForDocMon", TRUE));
  {
    DocMonJob monitor;
    ASSERT_TRUE(monitor.start(&job.info, &job.values));
    EXPECT_EQ(job.monitorId(), "PC01.J0001");
    ASSERT_TRUE(monitor.prepare());
    ASSERT_TRUE(monitor.execute());
    monitor.reset();
    EXPECT_EQ(monitor.client(), 0u);
  }
  EXPECT_EQ(docmonsim::loadCount(), 0);
  auto calls = docmonsim::calls();
  ASSERT_EQ(docmonsim::entries(calls),
            (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_CREATE_CLIENT_ID,
                                DOCMONSIM_SET_DATA_EX, DOCMONSIM_EXEC, DOCMONSIM_UNINITIALIZE}));
  for (const Call& call : calls) EXPECT_EQ(call.arg, call.entry == DOCMONSIM_INITIALIZE ? 0u : 0x100u);

  const std::vector<BYTE>& data = calls[3].data;
  ASSERT_EQ(data.size(), 608u + 812u);
  DWORD stamp = getDword(data, 608 + 8);
  EXPECT_GE(stamp, kNow);
  EXPECT_LE(stamp, kNow + 30);
  std::vector<BYTE> expected(608 + 812, 0);
  putDword(expected, 0, 608);
  putDword(expected, 4, 1);
  putDword(expected, 8, 3);
  putDword(expected, 12, 11);
  putText(expected, 16, kPort);
  putText(expected, 276, kPrinter);
  putText(expected, 532, kUser);
  putDword(expected, 600, 608, 8);  // the destination record right behind
  putDword(expected, 608, 812);
  putDword(expected, 608 + 4, DOCMON_JOB_PROOF);
  putDword(expected, 608 + 8, stamp);
  putText(expected, 608 + 12, kPort);
  putText(expected, 608 + 272, DOCMONSIM_DEFAULT_JOB_ID);
  putText(expected, 608 + 336, kDocument);
  putDword(expected, 608 + 660, 1);
  putText(expected, 608 + 732, kBin);
  EXPECT_EQ(data, expected);
}

TEST(DocMonJobTest, WithoutTheExEntryTheJobGoesInTheOlderLayout) {
  ATTACH_CORE(core);
  docmonsim::install({.apiFile = docmonsim::kOldApi});
  Job job;
  job.jobType("Secure");
  DocMonJob monitor;
  ASSERT_TRUE(monitor.start(&job.info, &job.values));
  ASSERT_TRUE(monitor.prepare());
  auto calls = docmonsim::calls();
  const Call* set = find(calls, DOCMONSIM_SET_DATA);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->data.size(), 536u + 660u);
  EXPECT_EQ(getDword(set->data, 4), 2u);
  EXPECT_EQ(getDword(set->data, 536 + 4), 0u);  // secure print has no mark of its own there
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&set->data[536 + 336])), kDocument);
  EXPECT_EQ(find(calls, DOCMONSIM_SET_DATA_EX), nullptr);
}

TEST(DocMonJobTest, JobKindsAndStapleNotificationComeFromTheDevmode) {
  ATTACH_CORE(core);
  struct Case {
    const char* jobType;
    BOOL staple;
    DWORD kind;
  } const kCases[] = {
      {"Normal", FALSE, DOCMON_JOB_NORMAL},
      {"Secure", TRUE, DOCMON_JOB_SECURE},
      {"Proof", FALSE, DOCMON_JOB_PROOF},
      {"Delay", TRUE, DOCMON_JOB_DELAY},
  };
  for (const Case& c : kCases) {
    Job job;
    job.jobType(c.jobType);
    ASSERT_TRUE(job.values.setBool("$StapleNotificationForDocMon", c.staple));
    EXPECT_EQ(DocMonJob::readJobKind(&job.values), c.kind) << c.jobType;
    DocMonJob monitor;
    ASSERT_TRUE(monitor.copyDevmodeValues(&job.values));
    EXPECT_EQ(monitor.destination().dwJobKind, c.kind) << c.jobType;
    EXPECT_EQ(monitor.destination().dwStapleNotify, c.staple ? 1u : 0u) << c.jobType;
  }
  EXPECT_EQ(DocMonJob::readJobKind(nullptr), static_cast<DWORD>(DOCMON_JOB_NORMAL));
  DocMonJob monitor;
  EXPECT_FALSE(monitor.copyDevmodeValues(nullptr));
}

TEST(DocMonJobTest, ADelayedJobWaitsUntilTheNextLocalStartTime) {
  ATTACH_CORE(core);
  docmonsim::install();
  struct Case {
    const char* name;
    int biasMinutes;
    const char* jobType;
    int hour;
    int minute;
    int64_t start;  // UTC of the next start, 0: no delay
  } const kCases[] = {
      {"a minute later", 540, "Delay", 9, 1, kNow + 60},
      {"a minute earlier: tomorrow", 540, "Delay", 8, 59, kNow + 86400 - 60},
      {"this minute", 540, "Delay", 9, 0, 0},
      {"west of UTC", -300, "Delay", 19, 30, kNow + 1800},
      {"at UTC, late at night", 0, "Delay", 23, 59, kNow + 86340},
      {"no time of day", 540, "Delay", 24, 0, 0},
      {"not a delayed job", 540, "Proof", 9, 1, 0},
  };
  for (const Case& c : kCases) {
    sim::Machine::current().setClock(kNow, c.biasMinutes);
    Job job;
    job.jobType(c.jobType);
    job.startAt(c.hour, c.minute);
    DocMonJob monitor;
    ASSERT_TRUE(monitor.start(&job.info, &job.values)) << c.name;
    ASSERT_TRUE(monitor.prepare()) << c.name;
    const DocMonDestination& sent = monitor.destination();
    if (c.start == 0) {
      EXPECT_EQ(sent.dwDelay, 0u) << c.name;
    } else {
      EXPECT_GT(sent.dwDelay, 0u) << c.name;
      EXPECT_EQ(sent.dwTimeStamp + static_cast<int64_t>(sent.dwDelay), c.start) << c.name;
    }
  }
}

TEST(DocMonJobTest, AStartTimeThatIsNoTimeOfDayGivesNoDelayAndIsLogged) {
  const struct {
    int hour;
    int minute;
  } kCases[] = {{8, 255}, {24, 0}, {9, 60}, {255, 255}};
  for (const auto& c : kCases) {
    coretest::CoreHarness core(coretest::logAt(4));
    ASSERT_TRUE(core.attached());
    docmonsim::install();
    sim::Machine::current().setClock(kNow, 540);
    Job job;
    job.jobType("Delay");
    job.startAt(c.hour, c.minute);
    DocMonJob monitor;
    ASSERT_TRUE(monitor.start(&job.info, &job.values));
    ASSERT_TRUE(monitor.prepare());
    EXPECT_EQ(monitor.destination().dwDelay, 0u) << c.hour << ":" << c.minute;
    const std::string line = "$StartPrintTime(" + std::to_string(c.hour * 256 + c.minute) + ") is outside its range";
    EXPECT_EQ(coretest::countOf(core.logText(), line), 1u) << core.logText();
  }
}

TEST(DocMonJobTest, TheMonitorIdJoinsClientAndJobIdsWithAPoint) {
  const std::string c63(63, 'c');
  const std::string j63(63, 'j');
  struct Case {
    std::string clientId;
    std::string jobId;
    std::string item9;
  } const kCases[] = {
      {"PC", "J1", "PC.J1"},
      {"", "J1", ".J1"},
      {"C", "", "C."},
      {"", "", "(unset)"},
      {c63, j63, c63 + "." + j63},                   // 128 bytes with the terminator
      {c63 + "c", j63, "(unset)"},                   // an id of 64 bytes has no terminator
      {c63 + "cc", "J1", std::string(64, 'c') + ".J1"},  // the monitor's text is cut to its field
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    docmonsim::install();
    docmonsim::setKnob("ClientId", c.clientId);
    docmonsim::setKnob("JobId", c.jobId);
    Job job;
    DocMonJob monitor;
    ASSERT_TRUE(monitor.start(&job.info, &job.values)) << c.item9;
    EXPECT_EQ(job.monitorId(), c.item9);
  }
}

TEST(DocMonJobTest, TheMonitorIdNeedsRoomForBothIdsThePointAndTheEnd) {
  ATTACH_CORE(core);
  docmonsim::install();
  docmonsim::setKnob("ClientId", std::string("PC"));
  docmonsim::setKnob("JobId", std::string("J1"));
  DocMonJob monitor;
  char id[16];
  EXPECT_FALSE(monitor.formatId(id, sizeof(id)));  // no ids yet
  ASSERT_TRUE(monitor.createIds());
  EXPECT_FALSE(monitor.formatId(nullptr, sizeof(id)));
  EXPECT_FALSE(monitor.formatId(id, 5));
  std::memset(id, 'x', sizeof(id));
  ASSERT_TRUE(monitor.formatId(id, 6));
  EXPECT_STREQ(id, "PC.J1");
}

TEST(DocMonJobTest, TextsFillTheirFieldsAndAnUnsetItemLeavesItsField) {
  ATTACH_CORE(core);
  JobInfo full;
  const std::string document(260, 'd');
  const std::string user(256, 'u');
  const std::string port(260, 'p');
  const std::string printer(32, 'n');
  const std::string bin(80, 'b');
  ASSERT_TRUE(full.setString(JOBINFO_DOCUMENT, document.c_str()));
  ASSERT_TRUE(full.setString(JOBINFO_USER, user.c_str()));
  ASSERT_TRUE(full.setString(JOBINFO_PORT, port.c_str()));
  ASSERT_TRUE(full.setString(JOBINFO_PRINTER, printer.c_str()));
  ASSERT_TRUE(full.setString(JOBINFO_OUTPUT_DEST, bin.c_str()));
  DocMonJob monitor;
  ASSERT_TRUE(monitor.copyJobAttributes(&full));
  const DocMonJobData& data = monitor.jobData();
  const DocMonDestination& dest = monitor.destination();
  EXPECT_EQ(field(dest.szDocument, sizeof(dest.szDocument)), document);  // no terminator
  EXPECT_EQ(field(dest.szReserved1, sizeof(dest.szReserved1)), padded("", 32));
  EXPECT_EQ(field(data.szUser, sizeof(data.szUser)), std::string(64, 'u'));
  EXPECT_EQ(field(data.szPort, sizeof(data.szPort)), port);
  EXPECT_EQ(field(dest.szPort, sizeof(dest.szPort)), port);
  EXPECT_EQ(field(data.szPrinter, sizeof(data.szPrinter)), padded(printer, 256));
  EXPECT_EQ(field(dest.szOutputBin, sizeof(dest.szOutputBin)), bin);
  EXPECT_EQ(full.itemLength(JOBINFO_DOCMON_ID), 0u);  // no ids yet

  // Shorter texts clear the rest of the field; unset items keep what was there.
  JobInfo partial;
  ASSERT_TRUE(partial.setString(JOBINFO_PORT, "LPT1:"));
  ASSERT_EQ(partial.itemLength(JOBINFO_DOCUMENT), 0u);
  ASSERT_EQ(partial.itemLength(JOBINFO_OUTPUT_DEST), 0u);
  ASSERT_TRUE(monitor.copyJobAttributes(&partial));
  EXPECT_EQ(field(data.szPort, sizeof(data.szPort)), padded("LPT1:", 260));
  EXPECT_EQ(field(dest.szDocument, sizeof(dest.szDocument)), document);
  EXPECT_EQ(field(dest.szOutputBin, sizeof(dest.szOutputBin)), bin);
  EXPECT_FALSE(monitor.copyJobAttributes(nullptr));
}

TEST(DocMonJobTest, AFailedIdRequestEndsTheClientAndSetsNoMonitorId) {
  struct Case {
    const char* name;
    bool installed;
    DWORD clientKnob;
    int fail;  // a DocMonSimEntry, 0 for none
    std::vector<DWORD> calls;
  } const kCases[] = {
      {"no monitor", false, 0x100, 0, {}},
      {"no client", true, 0, 0, {DOCMONSIM_INITIALIZE}},
      {"job id refused", true, 0x100, DOCMONSIM_CREATE_JOB_ID,
       {DOCMONSIM_INITIALIZE, DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_CREATE_CLIENT_ID, DOCMONSIM_UNINITIALIZE}},
      {"client id refused", true, 0x100, DOCMONSIM_CREATE_CLIENT_ID,
       {DOCMONSIM_INITIALIZE, DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_CREATE_CLIENT_ID, DOCMONSIM_UNINITIALIZE}},
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    if (c.installed) docmonsim::install();
    docmonsim::setKnob("Client", c.clientKnob);
    if (c.fail != 0) docmonsim::failEntry(static_cast<DocMonSimEntry>(c.fail));
    Job job;
    DocMonJob monitor;
    EXPECT_FALSE(monitor.start(&job.info, &job.values)) << c.name;
    EXPECT_EQ(monitor.client(), 0u) << c.name;
    EXPECT_FALSE(monitor.prepare()) << c.name;
    EXPECT_FALSE(monitor.execute()) << c.name;
    EXPECT_EQ(job.monitorId(), "(unset)") << c.name;
    EXPECT_EQ(docmonsim::loadCount(), 0) << c.name;
    EXPECT_EQ(docmonsim::entries(docmonsim::calls()), c.calls) << c.name;
  }
}

TEST(DocMonJobTest, AFailedHandOverOrRunIsReportedAndTheJobStillEnds) {
  struct Case {
    DocMonSimEntry fail;
    bool prepared;
    bool executed;
    bool runAsked;
  } const kCases[] = {
      {DOCMONSIM_SET_DATA_EX, false, false, false},
      {DOCMONSIM_EXEC, true, false, true},
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    docmonsim::install();
    docmonsim::failEntry(c.fail);
    Job job;
    DocMonJob monitor;
    ASSERT_TRUE(monitor.start(&job.info, &job.values));
    EXPECT_EQ(monitor.prepare(), c.prepared ? TRUE : FALSE) << c.fail;
    EXPECT_EQ(monitor.sent(), c.prepared ? TRUE : FALSE) << c.fail;
    EXPECT_EQ(monitor.execute(), c.executed ? TRUE : FALSE) << c.fail;
    monitor.reset();
    auto calls = docmonsim::calls();
    EXPECT_EQ(find(calls, DOCMONSIM_EXEC) != nullptr, c.runAsked) << c.fail;
    EXPECT_EQ(calls.back().entry, static_cast<DWORD>(DOCMONSIM_UNINITIALIZE)) << c.fail;
    EXPECT_EQ(docmonsim::loadCount(), 0) << c.fail;
  }
}

TEST(DocMonJobTest, AvailabilityIsAProbeThatBindsAndUnbinds) {
  struct Case {
    const char* name;
    bool installed;
    DWORD clientKnob;
    bool available;
    std::vector<DWORD> calls;
  } const kCases[] = {
      {"installed", true, 0x100, true, {DOCMONSIM_INITIALIZE, DOCMONSIM_UNINITIALIZE}},
      {"not installed", false, 0x100, false, {}},
      {"no client", true, 0, false, {DOCMONSIM_INITIALIZE}},
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    if (c.installed) docmonsim::install();
    docmonsim::setKnob("Client", c.clientKnob);
    EXPECT_EQ(isDocMonAvailable(), c.available ? TRUE : FALSE) << c.name;
    EXPECT_EQ(docmonsim::loadCount(), 0) << c.name;
    EXPECT_EQ(docmonsim::entries(docmonsim::calls()), c.calls) << c.name;
  }
}

TEST(DocMonJobTest, NewIdsEndTheEarlierClientAndAJobGoingAwayEndsItsOwn) {
  ATTACH_CORE(core);
  docmonsim::install();
  {
    DocMonJob monitor;
    ASSERT_TRUE(monitor.createIds());
    ASSERT_TRUE(monitor.createIds());
    EXPECT_NE(monitor.client(), 0u);
    EXPECT_EQ(docmonsim::loadCount(), 1);
  }
  EXPECT_EQ(docmonsim::loadCount(), 0);
  // Each client answered is ended before the next one is asked for.
  std::vector<DWORD> order;
  DWORD answered = 0;
  for (const Call& call : docmonsim::calls()) {
    if (call.entry == DOCMONSIM_INITIALIZE) {
      order.push_back(call.entry);
      answered = getDword(call.data, 0);
    } else if (call.entry == DOCMONSIM_UNINITIALIZE) {
      order.push_back(call.entry);
      EXPECT_EQ(call.arg, answered);
    }
  }
  EXPECT_EQ(order, (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_UNINITIALIZE, DOCMONSIM_INITIALIZE,
                                       DOCMONSIM_UNINITIALIZE}));
}

}  // namespace
