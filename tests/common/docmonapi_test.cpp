// The document-monitor API binding against the simulated monitor: finding it
// through the registry, binding and counting loads, a missing or disabled
// monitor, and the job data handed over as it is or in the older layout.
#include "common/docmonapi.h"

#include <gtest/gtest.h>
#include <sim/faults.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/coremain.h"
#include "core_harness.h"
#include "tests/common/fixtures/docmon_sim_host.h"

namespace {

using docmonsim::Install;

constexpr DWORD kClient = DOCMONSIM_DEFAULT_CLIENT;

// A job data record with its destinations right behind it, as the job keeps them.
struct RecordWithDestinations {
  DocMonJobData data;
  DocMonDestination destinations[3];
};

void fillText(CHAR* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

RecordWithDestinations sampleRecord(DWORD count) {
  RecordWithDestinations record{};
  record.data.cbSize = sizeof(DocMonJobData);
  record.data.cDestinations = count;
  record.data.dwStyle = DOCMON_STYLE_GROUP;
  record.data.dwParameter = DOCMON_PARAMETER;
  fillText(record.data.szPort, sizeof(record.data.szPort), "IP_192.168.0.5");
  fillText(record.data.szPrinter, sizeof(record.data.szPrinter), "KALP 4150");
  fillText(record.data.szUser, sizeof(record.data.szUser), "sato");
  record.data.pDestinations = record.destinations;
  for (DWORD i = 0; i < count; ++i) {
    DocMonDestination& d = record.destinations[i];
    d.cbSize = sizeof(DocMonDestination);
    d.dwJobKind = DOCMON_JOB_PROOF;
    d.dwTimeStamp = 1775001600 + i;
    fillText(d.szPort, sizeof(d.szPort), "IP_192.168.0.5");
    fillText(d.szJobId, sizeof(d.szJobId), "J000" + std::to_string(i));
    fillText(d.szDocument, sizeof(d.szDocument), "report " + std::to_string(i) + ".txt");
    fillText(d.szReserved1, sizeof(d.szReserved1), "r1");
    fillText(d.szReserved2, sizeof(d.szReserved2), "r2");
    d.dwStapleNotify = 1;
    d.dwDelay = 77;
    fillText(d.szOutputBin, sizeof(d.szOutputBin), "Tray 1");
  }
  return record;
}

std::vector<BYTE> bytesOf(const void* p, size_t size) {
  const BYTE* b = static_cast<const BYTE*>(p);
  return {b, b + size};
}

#define ATTACH_CORE(name)       \
  coretest::CoreHarness name; \
  ASSERT_TRUE(name.attached())

TEST(DocMonApiTest, InstalledOnlyOnTheTwoPlatformsWithTheRegistryEntries) {
  ATTACH_CORE(core);
  EXPECT_EQ(GetOsPlatform(), static_cast<DWORD>(DOCMON_PLATFORM_NT));
  struct Case {
    DWORD platform;
    DWORD withEntries;
    DWORD without;
  } const kCases[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  for (const Case& c : kCases) EXPECT_EQ(CheckDocMonInstalled(c.platform), c.without) << c.platform;
  docmonsim::install();
  for (const Case& c : kCases) EXPECT_EQ(CheckDocMonInstalled(c.platform), c.withEntries) << c.platform;
}

TEST(DocMonApiTest, TheRegistryNamesAnExistingProgramAndTheApiLibrary) {
  const std::string kFolderPath = "C:\\Program Files\\Tolmara";
  const std::string api127 = "C:\\" + std::string(124, 'a');  // 127 bytes and the terminator fit
  const std::string api128 = api127 + "b";
  struct Case {
    const char* name;
    Install install;
    bool read;
  } const kCases[] = {
      {"complete", {}, true},
      {"no key", {.apiFile = "", .program = "", .programValue = "", .apiValue = ""}, false},
      {"program missing", {.program = "", .programValue = docmonsim::kProgram}, false},
      {"program is a folder", {.programValue = kFolderPath}, false},
      {"no api value", {.apiValue = ""}, false},
      {"api path of 127 bytes", {.apiValue = api127}, true},
      {"api path of 128 bytes", {.apiValue = api128}, false},
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    docmonsim::install(c.install);
    EXPECT_EQ(ReadDocMonRegistry(), c.read ? TRUE : FALSE) << c.name;
  }
}

TEST(DocMonApiTest, ValuesOfAnotherTypeOrWithoutTerminatorAreRefused) {
  struct Case {
    const char* name;
    const char* value;
    DWORD type;
    std::string data;
  } const kCases[] = {
      {"binary program", nullptr, REG_BINARY, std::string(docmonsim::kProgram) + '\0'},
      {"empty program", nullptr, REG_SZ, std::string(1, '\0')},
      {"dword api", DOCMON_API_VALUE, REG_DWORD, std::string("\1\0\0\0", 4)},
      {"unterminated api of 128 bytes", DOCMON_API_VALUE, REG_SZ, std::string(128, 'x')},
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    docmonsim::install();
    ASSERT_TRUE(ReadDocMonRegistry()) << c.name;
    docmonsim::setValue(DOCMON_REGISTRY_KEY, c.value, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    EXPECT_FALSE(ReadDocMonRegistry()) << c.name;
  }
}

TEST(DocMonApiTest, AClientHoldsTheLibraryUntilItIsEnded) {
  ATTACH_CORE(core);
  docmonsim::install();
  DWORD client = InitializeDocMon(0);
  ASSERT_EQ(client, kClient);
  EXPECT_EQ(docmonsim::loadCount(), 1);
  EXPECT_EQ(UnInitializeDocMon(client), 1u);
  EXPECT_EQ(docmonsim::loadCount(), 0);
  auto calls = docmonsim::calls();
  ASSERT_EQ(docmonsim::entries(calls), (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_UNINITIALIZE}));
  EXPECT_EQ(calls[0].arg, 0u);
  EXPECT_EQ(calls[1].arg, kClient);
}

TEST(DocMonApiTest, AMissingOrDisabledMonitorGivesNoClientAndLeavesNothingBound) {
  struct Case {
    const char* name;
    Install install;
    DWORD clientKnob;
    const char* apiFile;
  } const kCases[] = {
      {"no registry key",
       {.apiFile = "", .program = "", .programValue = "", .apiValue = ""},
       kClient,
       docmonsim::kFullApi},
      {"monitor program missing", {.program = "", .programValue = docmonsim::kProgram}, kClient, docmonsim::kFullApi},
      {"api library missing", {.apiFile = ""}, kClient, docmonsim::kFullApi},
      {"required entry missing", {.apiFile = docmonsim::kBadApi}, kClient, docmonsim::kBadApi},
      {"monitor answers no client", {}, 0, docmonsim::kFullApi},
  };
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    docmonsim::install(c.install);
    docmonsim::setKnob("Client", c.clientKnob);
    EXPECT_EQ(InitializeDocMon(0), 0u) << c.name;
    EXPECT_EQ(docmonsim::loadCount(c.apiFile), 0) << c.name;
    CHAR id[DOCMON_ID_BYTES] = "old";
    EXPECT_EQ(CreateJobId(kClient, id), 0u) << c.name;
    EXPECT_STREQ(id, "old") << c.name;
    EXPECT_EQ(ExecDocMon(kClient), 0u) << c.name;
    EXPECT_EQ(UnInitializeDocMon(kClient), 0u) << c.name;
  }
}

TEST(DocMonApiTest, TwoClientsKeepTheTableUntilTheSecondEnds) {
  ATTACH_CORE(core);
  docmonsim::install();
  DWORD first = InitializeDocMon(0);
  DWORD second = InitializeDocMon(0);
  ASSERT_EQ(first, kClient);
  ASSERT_EQ(second, kClient + 1);
  EXPECT_EQ(docmonsim::loadCount(), 2);
  EXPECT_EQ(UnInitializeDocMon(second), 1u);
  EXPECT_EQ(docmonsim::loadCount(), 1);
  CHAR id[DOCMON_ID_BYTES] = {};
  EXPECT_EQ(CreateJobId(first, id), 1u);
  EXPECT_STREQ(id, DOCMONSIM_DEFAULT_JOB_ID);
  EXPECT_EQ(UnInitializeDocMon(first), 1u);
  EXPECT_EQ(docmonsim::loadCount(), 0);
  EXPECT_EQ(CreateClientId(first, id), 0u);
  EXPECT_EQ(UnInitializeDocMon(first), 0u);
  EXPECT_EQ(docmonsim::entries(docmonsim::calls()),
            (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_INITIALIZE, DOCMONSIM_UNINITIALIZE,
                                DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_UNINITIALIZE}));
}

TEST(DocMonApiTest, LoadAndUnloadBindTheWholeTableOrNothing) {
  struct Case {
    const char* apiFile;
    bool bound;
  } const kCases[] = {{docmonsim::kFullApi, true}, {docmonsim::kOldApi, true}, {docmonsim::kBadApi, false}};
  for (const Case& c : kCases) {
    ATTACH_CORE(core);
    docmonsim::install({.apiFile = c.apiFile});
    ASSERT_TRUE(ReadDocMonRegistry());
    HMODULE module = LoadDocMonApi();
    EXPECT_EQ(module != nullptr, c.bound) << c.apiFile;
    EXPECT_EQ(docmonsim::loadCount(c.apiFile), c.bound ? 1 : 0) << c.apiFile;
    CHAR id[DOCMON_ID_BYTES] = {};
    EXPECT_EQ(CreateClientId(kClient, id), c.bound ? 1u : 0u) << c.apiFile;
    UnloadDocMonApi(module);
    EXPECT_EQ(docmonsim::loadCount(c.apiFile), 0) << c.apiFile;
    EXPECT_EQ(CreateClientId(kClient, id), 0u) << c.apiFile;
  }
}

TEST(DocMonApiTest, TheRecordGoesToTheExEntryAsItIs) {
  ATTACH_CORE(core);
  docmonsim::install();
  DWORD client = InitializeDocMon(0);
  RecordWithDestinations record = sampleRecord(2);
  EXPECT_EQ(SetDocMonData(client, &record.data), 1u);
  auto calls = docmonsim::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].entry, static_cast<DWORD>(DOCMONSIM_SET_DATA_EX));
  EXPECT_EQ(calls[1].arg, client);
  // The monitor followed the pointer, 8 bytes wide, to the destinations right behind.
  std::vector<BYTE> expected = bytesOf(&record.data, 608);
  docmonsim::putDword(expected, 600, 608, 8);
  std::vector<BYTE> destinations = bytesOf(record.destinations, 2 * 812);
  expected.insert(expected.end(), destinations.begin(), destinations.end());
  EXPECT_EQ(calls[1].data, expected);
  UnInitializeDocMon(client);
}

TEST(DocMonApiTest, WithoutTheExEntryTheOlderLayoutIsHandedOver) {
  ATTACH_CORE(core);
  docmonsim::install({.apiFile = docmonsim::kOldApi});
  DWORD client = InitializeDocMon(0);
  ASSERT_EQ(client, kClient);
  RecordWithDestinations record = sampleRecord(2);
  record.destinations[1].dwJobKind = DOCMON_JOB_KIND_6;
  EXPECT_EQ(SetDocMonData(client, &record.data), 1u);
  auto calls = docmonsim::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].entry, static_cast<DWORD>(DOCMONSIM_SET_DATA));

  std::vector<BYTE> expected(536 + 2 * 660, 0);
  docmonsim::putDword(expected, 0, 2);
  docmonsim::putDword(expected, 4, 2);  // style 3 becomes 2
  docmonsim::putDword(expected, 8, DOCMON_PARAMETER);
  docmonsim::putText(expected, 12, "IP_192.168.0.5");
  docmonsim::putText(expected, 272, "KALP 4150");
  docmonsim::putDword(expected, 528, 536, 8);
  for (size_t i = 0; i < 2; ++i) {
    size_t at = 536 + i * 660;
    docmonsim::putDword(expected, at, 660);
    docmonsim::putDword(expected, at + 4, i == 1 ? 1 : 0);
    docmonsim::putDword(expected, at + 8, 1775001600 + i);
    docmonsim::putText(expected, at + 12, "IP_192.168.0.5");
    docmonsim::putText(expected, at + 272, "J000" + std::to_string(i));
    docmonsim::putText(expected, at + 336, "report " + std::to_string(i) + ".txt");
    docmonsim::putText(expected, at + 596, "r1");
    docmonsim::putText(expected, at + 628, "r2");
  }
  EXPECT_EQ(calls[1].data, expected);
  UnInitializeDocMon(client);
}

TEST(DocMonApiTest, OlderLayoutStylesAndJobKinds) {
  ATTACH_CORE(core);
  docmonsim::install({.apiFile = docmonsim::kOldApi});
  DWORD client = InitializeDocMon(0);
  struct Case {
    DWORD style;
    DWORD kind;
    DWORD oldStyle;
    DWORD oldKind;
  } const kCases[] = {{3, 0, 2, 0}, {3, 3, 2, 0}, {3, 4, 2, 0}, {3, 5, 2, 0},
                      {3, 6, 2, 1}, {3, 7, 2, 0}, {1, 0, 0, 0}, {0, 6, 0, 1}};
  for (const Case& c : kCases) {
    RecordWithDestinations record = sampleRecord(1);
    record.data.dwStyle = c.style;
    record.destinations[0].dwJobKind = c.kind;
    ASSERT_EQ(SetDocMonData(client, &record.data), 1u);
    const auto data = docmonsim::calls().back().data;
    EXPECT_EQ(docmonsim::getDword(data, 4), c.oldStyle) << c.style;
    EXPECT_EQ(docmonsim::getDword(data, 536 + 4), c.oldKind) << c.kind;
  }
  UnInitializeDocMon(client);
}

TEST(DocMonApiTest, DamagedRecordsAndShortMemoryHandNothingOver) {
  ATTACH_CORE(core);
  docmonsim::install({.apiFile = docmonsim::kOldApi});
  DWORD client = InitializeDocMon(0);
  RecordWithDestinations tooMany = sampleRecord(1);
  tooMany.data.cDestinations = DOCMON_MAX_DESTINATIONS + 1;
  RecordWithDestinations noPointer = sampleRecord(1);
  noPointer.data.pDestinations = nullptr;
  EXPECT_EQ(SetDocMonData(client, nullptr), 0u);
  EXPECT_EQ(SetDocMonData(client, &tooMany.data), 0u);
  EXPECT_EQ(SetDocMonData(client, &noPointer.data), 0u);
  RecordWithDestinations good = sampleRecord(1);
  sim::failAllocations(0);
  EXPECT_EQ(SetDocMonData(client, &good.data), 0u);
  sim::clearFaults();
  EXPECT_EQ(docmonsim::entries(docmonsim::calls()), (std::vector<DWORD>{DOCMONSIM_INITIALIZE}));
  EXPECT_EQ(SetDocMonData(client, &good.data), 1u);
  UnInitializeDocMon(client);
}

TEST(DocMonApiTest, NothingIsCalledBeforeABinding) {
  ATTACH_CORE(core);
  CHAR id[DOCMON_ID_BYTES] = "old";
  RecordWithDestinations record = sampleRecord(1);
  EXPECT_EQ(CreateJobId(kClient, id), 0u);
  EXPECT_EQ(CreateClientId(kClient, id), 0u);
  EXPECT_EQ(ExecDocMon(kClient), 0u);
  EXPECT_EQ(SetDocMonData(kClient, &record.data), 0u);
  EXPECT_EQ(UnInitializeDocMon(kClient), 0u);
  EXPECT_STREQ(id, "old");
}

TEST(DocMonApiTest, LoadsCountedFromManyThreadsEndUnbound) {
  ATTACH_CORE(core);
  docmonsim::install();
  constexpr int kThreads = 8;
  constexpr int kRounds = 25;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kRounds; ++i) {
        DWORD client = InitializeDocMon(0);
        if (client == 0 || UnInitializeDocMon(client) != 1) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << t;
  EXPECT_EQ(docmonsim::loadCount(), 0);
  CHAR id[DOCMON_ID_BYTES] = {};
  EXPECT_EQ(CreateJobId(kClient, id), 0u);
}

}  // namespace
