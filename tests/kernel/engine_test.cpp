// The graphics engine services of the host: memory blocks by tag and flag,
// printer data, the data file of a device, spooled writes, and the code-page
// conversions in the machine's ANSI code page (932).
#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_machine.h"
#include "test_printer.h"
#include "host/engine/engine.h"

namespace {

const TestPrinterOptions kPrinter{.name = u"P1", .driver = u"Test PS", .dataFile = u"TVP4500.PPD"};

TEST(EngineMemory, BlocksCarryTheirTagAndFillByFlag) {
  FreshMachine machine;
  engine::reset();
  struct Case {
    ULONG flags;
    ULONG size;
    ULONG tag;
    BYTE fill;
  };
  const Case kCases[] = {
      {FL_ZERO_MEMORY, 48, 0x51567044, 0x00},
      {0, 48, 0x51567044, engine::kFillByte},
      {0, 1, 0, engine::kFillByte},
      {FL_ZERO_MEMORY | FL_NONPAGED_MEMORY, 4096, 0, 0x00},
  };
  std::vector<void*> blocks;
  for (const Case& c : kCases) {
    BYTE* pb = static_cast<BYTE*>(EngAllocMem(c.flags, c.size, c.tag));
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(std::vector<BYTE>(pb, pb + c.size), std::vector<BYTE>(c.size, c.fill)) << c.flags;
    blocks.push_back(pb);
  }
  std::vector<engine::Block> live = engine::liveBlocks();
  ASSERT_EQ(live.size(), std::size(kCases));
  for (size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(live[i].tag, kCases[i].tag);
    EXPECT_EQ(live[i].cb, kCases[i].size);
    EXPECT_EQ(live[i].flags, kCases[i].flags);
  }
  for (void* pv : blocks) EngFreeMem(pv);
  EXPECT_TRUE(engine::liveBlocks().empty());
  EXPECT_EQ(engine::allocatedTags(), (std::vector<ULONG>{0x51567044, 0x51567044, 0, 0}));
}

TEST(EngineMemory, ZeroSizeAndForeignPointersAreRefused) {
  FreshMachine machine;
  engine::reset();
  EXPECT_EQ(EngAllocMem(FL_ZERO_MEMORY, 0, 1), nullptr);
  int local = 0;
  EngFreeMem(&local);
  EngFreeMem(nullptr);
  EXPECT_TRUE(engine::liveBlocks().empty());
}

TEST(EngineSemaphore, IsReentrantAndCanBeMadeToFail) {
  FreshMachine machine;
  engine::reset();
  HSEMAPHORE hsem = EngCreateSemaphore();
  ASSERT_NE(hsem, nullptr);
  EngAcquireSemaphore(hsem);
  EngAcquireSemaphore(hsem);
  EngReleaseSemaphore(hsem);
  EngReleaseSemaphore(hsem);
  EXPECT_EQ(engine::liveSemaphores(), 1);
  EngDeleteSemaphore(hsem);
  EXPECT_EQ(engine::liveSemaphores(), 0);
  engine::failSemaphores(1);
  EXPECT_EQ(EngCreateSemaphore(), nullptr);
  HSEMAPHORE hNext = EngCreateSemaphore();
  EXPECT_NE(hNext, nullptr);
  EngDeleteSemaphore(hNext);
}

TEST(EnginePrinterData, AnswersTheSpoolersResultAndSize) {
  FreshMachine machine;
  engine::reset();
  TestPrinter h{kPrinter};
  DWORD dwValue = 0x1234;
  std::u16string name = u"OEMDisablePSFeatures";
  ASSERT_EQ(SetPrinterDataW(h, name.data(), REG_DWORD, reinterpret_cast<BYTE*>(&dwValue), 4), ERROR_SUCCESS);
  struct Case {
    std::u16string name;
    DWORD size;
    DWORD result;
    DWORD needed;
    DWORD value;
  };
  const Case kCases[] = {
      {u"OEMDisablePSFeatures", 4, ERROR_SUCCESS, 4, 0x1234},
      {u"OEMDisablePSFeatures", 2, ERROR_MORE_DATA, 4, 0},
      {u"FeatureKeyword", 4, ERROR_FILE_NOT_FOUND, 0, 0},
  };
  for (const Case& c : kCases) {
    DWORD dwType = 0, dwNeeded = 0, dwOut = 0;
    std::u16string valueName = c.name;
    EXPECT_EQ(EngGetPrinterData(h, valueName.data(), &dwType, reinterpret_cast<BYTE*>(&dwOut), c.size, &dwNeeded),
              c.result);
    EXPECT_EQ(dwNeeded, c.needed) << c.size;
    EXPECT_EQ(dwOut, c.value) << c.size;
  }
}

TEST(EngineDevice, DataFileNameIsThePrintersDriverDataFile) {
  FreshMachine machine;
  engine::reset();
  TestPrinter h{kPrinter};
  HDEV hdev = reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x10));
  EXPECT_EQ(EngGetPrinterDataFileName(hdev), nullptr);
  engine::bindDevice(hdev, h);
  LPWSTR pszFile = EngGetPrinterDataFileName(hdev);
  ASSERT_NE(pszFile, nullptr);
  std::u16string file(pszFile);
  EXPECT_TRUE(file.ends_with(u"\\TVP4500.PPD")) << std::string(file.begin(), file.end());
  engine::unbindDevice(hdev);
}

TEST(EngineWrite, GoesThroughTheHookOneCallForOneCall) {
  FreshMachine machine;
  engine::reset();
  std::vector<std::string> calls;
  engine::setWriteHook([&](HANDLE, const BYTE* pb, DWORD cb, DWORD* pcWritten) {
    calls.emplace_back(reinterpret_cast<const char*>(pb), cb);
    *pcWritten = cb;
    return cb != 3;
  });
  const std::string kWrites[] = {"%!PS\r\n", "abc", ""};
  for (const std::string& w : kWrites) {
    DWORD dwWritten = 99;
    std::string copy = w;
    EXPECT_EQ(EngWritePrinter(nullptr, copy.data(), static_cast<DWORD>(copy.size()), &dwWritten), w.size() != 3);
    EXPECT_EQ(dwWritten, w.size());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"%!PS\r\n", "abc", ""}));
  EngSetLastError(ERROR_INVALID_HANDLE);
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_HANDLE));
}

TEST(EngineCodePage, UnicodeToMultiByteStopsOnAWholeCharacter) {
  FreshMachine machine;
  struct Case {
    std::u16string text;
    ULONG cbMax;
    bool upcase;
    std::string bytes;
  };
  const Case kCases[] = {
      {u"Ab\u3042", 16, false, "Ab\x82\xa0"},
      {u"Ab\u3042", 3, false, "Ab"},
      {u"Ab\u3042", 4, true, "AB\x82\xa0"},
      {u"tvp", 2, true, "TV"},
      {u"", 8, false, ""},
  };
  for (const Case& c : kCases) {
    char out[16] = {};
    ULONG cbOut = 99;
    auto fn = c.upcase ? RtlUpcaseUnicodeToMultiByteN : RtlUnicodeToMultiByteN;
    EXPECT_EQ(fn(out, c.cbMax, &cbOut, c.text.data(), static_cast<ULONG>(c.text.size() * 2)), STATUS_SUCCESS);
    EXPECT_EQ(std::string(out, cbOut), c.bytes);
    ULONG cbSize = 0;
    EXPECT_EQ(RtlUnicodeToMultiByteSize(&cbSize, c.text.data(), static_cast<ULONG>(c.text.size() * 2)),
              STATUS_SUCCESS);
    EXPECT_GE(cbSize, cbOut);
  }
}

TEST(EngineCodePage, MultiByteToUnicodeCountsBytes) {
  FreshMachine machine;
  struct Case {
    std::string bytes;
    ULONG cbMax;
    std::u16string text;
  };
  const Case kCases[] = {
      {"A\x82\xa0z", 16, u"A\u3042z"},
      {"A\x82\xa0z", 4, u"A\u3042"},
      {"", 4, u""},
  };
  for (const Case& c : kCases) {
    WCHAR out[8] = {};
    ULONG cbOut = 99;
    EXPECT_EQ(RtlMultiByteToUnicodeN(out, c.cbMax, &cbOut, c.bytes.data(), static_cast<ULONG>(c.bytes.size())),
              STATUS_SUCCESS);
    EXPECT_EQ(std::u16string(out, cbOut / 2), c.text);
  }
}

TEST(EngineCodePage, AnsiCharAdvancesByItsByteCount) {
  FreshMachine machine;
  UCHAR bytes[] = {'Q', 0x82, 0xa0, 'V'};
  PUCHAR p = bytes;
  const WCHAR kExpected[] = {u'Q', u'\u3042', u'V'};
  const int kAdvance[] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RtlAnsiCharToUnicodeChar(&p), kExpected[i]);
    EXPECT_EQ(p - bytes, kAdvance[i]);
  }
}

}  // namespace
