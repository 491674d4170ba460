// Property lines: the bytes PropertyHandler writes in one call, what parses
// back, and damaged, short, unterminated or over-long lines refused without
// reading past the buffer handed over.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "renderer_harness.h"
#include "common/memory.h"
#include "renderer/renderingfunction.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeRenderingSystem;
using rendertest::Owned;

struct Parsed {
  HRESULT hr;
  std::string owner;
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
  DWORD lineBytes = 0;
};

class PropertyLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.attached());
    system->devMode = devMode.devmode();
    system->jobInfo = &jobInfo;
    ASSERT_EQ(handler->initialize(system->renderingSystemPart()), S_OK);
  }
  void TearDown() override { handler.reset(); }

  // Parses from a heap block of exactly the line's size, so a read past it is caught.
  Parsed parse(const std::string& line) {
    auto block = std::make_unique<BYTE[]>(line.size());
    std::copy(line.begin(), line.end(), block.get());
    Parsed result;
    char owner[PROPERTY_TEXT_BYTES] = "";
    char name[PROPERTY_TEXT_BYTES] = "";
    BYTE* data = nullptr;
    DWORD size = 0;
    result.hr = handler->parseProperty(block.get(), static_cast<DWORD>(line.size()),
                                       owner, name, &result.type, &size, &data, &result.lineBytes);
    if (SUCCEEDED(result.hr)) {
      result.owner = owner;
      result.name = name;
      result.data.assign(data, data + size);
      EXPECT_TRUE(memFree(data)) << "a block of the core allocator";
    } else {
      EXPECT_EQ(data, nullptr);
    }
    return result;
  }

  CoreContext core;
  rendertest::TestDevMode devMode;
  JobInfo jobInfo;
  Owned<FakeRenderingSystem> system{new FakeRenderingSystem(RENDERING_MODE_KERNEL)};
  std::unique_ptr<PropertyHandler> handler{new PropertyHandler()};
};

TEST_F(PropertyLineTest, OneLineInOneWrite) {
  const DWORD beginStream = 3;
  const char abc[] = "abc";
  struct Case {
    const char* owner;
    const char* name;
    const void* data;
    DWORD size;
    std::string line;
  };
  const Case kCases[] = {
      {kSerializeProperty, "__BeginStream__", &beginStream, 4,
       "%QVPS PROPERTY owner=__Serialize__ name=__BeginStream__ type=BINARY size=4 data=03000000\r\n"},
      {"JclHandler", kSerializeProperty, abc, 3,
       "%QVPS PROPERTY owner=JclHandler name=__Serialize__ type=BINARY size=3 data=616263\r\n"},
      {"DocumentMonitor", kSerializeProperty, "\x00\xff\x10\xab", 4,
       "%QVPS PROPERTY owner=DocumentMonitor name=__Serialize__ type=BINARY size=4 data=00FF10AB\r\n"},
  };
  for (const Case& c : kCases) {
    system->directWrites.clear();
    EXPECT_EQ(handler->writeProperty(c.owner, c.name, PROPERTY_TYPE_BINARY, c.size, c.data), S_OK);
    ASSERT_EQ(system->directWrites.size(), 1u);
    EXPECT_EQ(system->directWrites[0], c.line);
  }
}

TEST_F(PropertyLineTest, LargePropertyIsOneLineOfHexDigits) {
  std::vector<BYTE> payload(5000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<BYTE>(i * 7);
  ASSERT_EQ(handler->writeProperty("Big", "Data", PROPERTY_TYPE_BINARY, 5000, payload.data()), S_OK);
  ASSERT_EQ(system->directWrites.size(), 1u);
  const std::string& line = system->directWrites[0];
  const std::string head = "%QVPS PROPERTY owner=Big name=Data type=BINARY size=5000 data=";
  ASSERT_EQ(line.size(), head.size() + 10000 + 2);
  EXPECT_EQ(line.substr(0, head.size()), head);
  EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", head.size()), head.size() + 10000);

  Parsed back = parse(line);
  ASSERT_EQ(back.hr, S_OK);
  EXPECT_EQ(back.data, payload);
  EXPECT_EQ(back.lineBytes, line.size());
}

TEST_F(PropertyLineTest, WrittenLinesParseBack) {
  const std::vector<std::vector<BYTE>> kPayloads = {{0}, {1, 0}, {0xDE, 0xAD, 0xBE, 0xEF, 0x7F, 0x80}};
  const std::string owner(PROPERTY_TEXT_CHARS, 'o');
  for (const auto& payload : kPayloads) {
    system->directWrites.clear();
    ASSERT_EQ(handler->writeProperty(owner.c_str(), "__JobInfo__", 1, static_cast<DWORD>(payload.size()),
                                     payload.data()),
              S_OK);
    // What follows the line in the spooled data is not part of it.
    Parsed back = parse(system->directWrites[0] + "%!PS-Adobe-3.0\r\n");
    ASSERT_EQ(back.hr, S_OK);
    EXPECT_EQ(back.owner, owner);
    EXPECT_EQ(back.name, "__JobInfo__");
    EXPECT_EQ(back.type, static_cast<DWORD>(PROPERTY_TYPE_BINARY));
    EXPECT_EQ(back.data, payload);
    EXPECT_EQ(back.lineBytes, system->directWrites[0].size());
  }
}

TEST_F(PropertyLineTest, WhatCannotParseBackIsNotWritten) {
  const BYTE data[] = {1};
  struct Case {
    const char* why;
    std::string owner;
    std::string name;
    DWORD type;
    const BYTE* data;
    DWORD size;
    HRESULT expected;
  };
  const Case kCases[] = {
      {"type 2", "Owner", "Name", 2, data, 1, E_NOTIMPL},
      {"owner of 81", std::string(81, 'o'), "Name", 1, data, 1, E_INVALIDARG},
      {"space in name", "Owner", "Na me", 1, data, 1, E_INVALIDARG},
      {"line feed in owner", "Own\ner", "Name", 1, data, 1, E_INVALIDARG},
      {"equals in name", "Owner", "a=b", 1, data, 1, E_INVALIDARG},
      {"empty owner", "", "Name", 1, data, 1, E_INVALIDARG},
      {"no data", "Owner", "Name", 1, nullptr, 1, E_INVALIDARG},
      {"size beyond memory", "Owner", "Name", 1, data, 0xFFFFFFF0u, E_OUTOFMEMORY},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(handler->writeProperty(c.owner.c_str(), c.name.c_str(), c.type, c.size, c.data), c.expected) << c.why;
  }
  EXPECT_EQ(handler->writeProperty(nullptr, "Name", 1, 1, data), E_INVALIDARG);
  EXPECT_TRUE(system->directWrites.empty());
}

TEST_F(PropertyLineTest, DamagedLinesAreRefused) {
  const std::string good = "%QVPS PROPERTY owner=JclHandler name=__Serialize__ type=BINARY size=2 data=0100\r\n";
  ASSERT_EQ(parse(good).hr, S_OK);
  struct Case {
    const char* why;
    std::string line;
    HRESULT expected;
  };
  const Case kCases[] = {
      {"three fields", "%QVPS PROPERTY owner=JclHandler name=__Serialize__ type=BINARY data=0100\r\n", E_FAIL},
      {"prefix without its space", "%QVPS PROPERTYowner=J name=N type=BINARY size=2 data=0100\r\n", E_FAIL},
      {"lower-case prefix", "%qvps property owner=J name=N type=BINARY size=2 data=0100\r\n", E_FAIL},
      {"short data", "%QVPS PROPERTY owner=J name=N type=BINARY size=3 data=0100\r\n", E_FAIL},
      {"unterminated", "%QVPS PROPERTY owner=J name=N type=BINARY size=2 data=0100", E_FAIL},
      {"cut in the digits", "%QVPS PROPERTY owner=J name=N type=BINARY size=2 data=01", E_FAIL},
      {"cut in a field", "%QVPS PROPERTY owner=JclHan", E_FAIL},
      {"cut in the prefix", "%QVPS PROP", E_FAIL},
      {"empty", "", E_FAIL},
      {"owner of 81", "%QVPS PROPERTY owner=" + std::string(81, 'o') + " name=N type=BINARY size=1 data=00\r\n",
       E_FAIL},
      {"type of 81", "%QVPS PROPERTY owner=J name=N type=" + std::string(81, 'T') + " size=1 data=00\r\n", E_FAIL},
      {"eleven size digits", "%QVPS PROPERTY owner=J name=N type=BINARY size=00000000001 data=00\r\n", E_FAIL},
      {"size beyond 31 bits", "%QVPS PROPERTY owner=J name=N type=BINARY size=4294967296 data=00\r\n", E_FAIL},
      {"negative size", "%QVPS PROPERTY owner=J name=N type=BINARY size=-1 data=00\r\n", E_FAIL},
      {"size 0", "%QVPS PROPERTY owner=J name=N type=BINARY size=0 data=\r\n", E_OUTOFMEMORY},
      {"lower-case digit", "%QVPS PROPERTY owner=J name=N type=BINARY size=1 data=0a\r\n", E_FAIL},
      {"no digit", "%QVPS PROPERTY owner=J name=N type=BINARY size=1 data=0G\r\n", E_FAIL},
      {"no data field", "%QVPS PROPERTY owner=J name=N type=BINARY size=1 date=00\r\n", E_FAIL},
  };
  for (const Case& c : kCases) EXPECT_EQ(parse(c.line).hr, c.expected) << c.why;
}

TEST_F(PropertyLineTest, TypeTextIsReadAndNotJudged) {
  Parsed back = parse("%QVPS PROPERTY owner=J name=N type=TEXT size=1 data=41\r\n");
  ASSERT_EQ(back.hr, S_OK);
  EXPECT_EQ(back.type, static_cast<DWORD>(PROPERTY_TYPE_BINARY));
  EXPECT_EQ(back.data, std::vector<BYTE>({0x41}));
}

TEST_F(PropertyLineTest, PropertyLinesBeginWithTheExactPrefix) {
  struct Case {
    std::string buffer;
    BOOL expected;
  };
  const Case kCases[] = {
      {"%QVPS PROPERTY ", TRUE},
      {"%QVPS PROPERTY owner=x", TRUE},
      {"%QVPS PROPERTY", FALSE},
      {"%QVPS PROPERTYX", FALSE},
      {"%qvps PROPERTY ", FALSE},
      {"%!PS-Adobe-3.0\r\n", FALSE},
  };
  for (const Case& c : kCases) {
    auto block = std::make_unique<BYTE[]>(c.buffer.size());
    std::copy(c.buffer.begin(), c.buffer.end(), block.get());
    EXPECT_EQ(handler->isPropertyLine(block.get(), static_cast<DWORD>(c.buffer.size())), c.expected) << c.buffer;
  }
  EXPECT_FALSE(handler->isPropertyLine(nullptr, 20));
}

TEST_F(PropertyLineTest, HandlerKeepsOutOfTheEvents) {
  LPCSTR name = nullptr;
  ASSERT_EQ(handler->getName(&name), S_OK);
  EXPECT_STREQ(name, "PropertyHandler");
  EXPECT_EQ(handler->serialize(), S_OK);
  EXPECT_TRUE(system->directWrites.empty() && system->properties.empty());
}

TEST_F(PropertyLineTest, WritingNeedsARenderingSystem) {
  PropertyHandler detached;
  const BYTE data[] = {1};
  EXPECT_EQ(detached.writeProperty("Owner", "Name", PROPERTY_TYPE_BINARY, 1, data), E_FAIL);
}

}  // namespace
