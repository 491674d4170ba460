// Debug log: the gate, the line's parts and limits, and the file it goes to.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "common/debuglog.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;
using coretest::countOf;

const char kTimeStamp[] = R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )";

TEST(DebugLogTest, GateTable) {
  struct Case {
    DWORD gate;
    int level;
    bool written;
  } const cases[] = {
      {0, 1, false}, {0, 5, false}, {1, 1, true},  {1, 5, true},  {3, 1, false}, {3, 2, false},
      {3, 3, true},  {3, 4, true},  {3, 5, true},  {4, 3, false}, {4, 4, true},  {5, 4, false},
      {5, 5, true},
  };
  for (const auto& c : cases) {
    CoreHarness core(coretest::logAt(c.gate));
    ASSERT_TRUE(core.attached());
    EXPECT_EQ(debugLog(c.level, "gate", 1, "", "level %d", c.level), 0);
    EXPECT_EQ(core.logExists(), c.written) << "gate " << c.gate << " level " << c.level;
  }
}

TEST(DebugLogTest, SettingsThatKeepTheLogOff) {
  const coretest::Settings cases[] = {
      coretest::logAt(6), coretest::logAt(0xFFFFFFFF), coretest::Settings().levelText(u"1"), {}};
  for (const auto& settings : cases) {
    CoreHarness core(settings);
    ASSERT_TRUE(core.attached());
    EXPECT_EQ(getDebugLevel(), 0u);
    debugLog(DBG_ASSERT, "off", 1, "", "never");
    EXPECT_FALSE(core.logExists());
  }
}

TEST(DebugLogTest, LineParts) {
  struct Case {
    int level;
    const char* file;
    int line;
    const char* func;
    const char* format;
    int arg;
    const char* expected;  // after the time stamp
  } const cases[] = {
      {DBG_ERROR, "c:\\src\\common\\memory", 554, "", "dwSize(%d).\n", 12, "QVPS[ERROR]: memory(554): dwSize(12).\r\n"},
      {DBG_ERROR, "coremain", 598, nullptr, "no line feed %d", 7, "QVPS[ERROR]: coremain(598): no line feed 7\r\n"},
      {DBG_INFO, "", 10, "", "no source %d", 1, "QVPS[INFO]: no source 1\r\n"},
      {DBG_NOTICE, nullptr, 10, "fn", "with function %d", 2, "QVPS[NOTICE]: fn: with function 2\r\n"},
      {DBG_WARN, "a\\b\\", 3, "", "%d", 3, "QVPS[WARN]: (3): 3\r\n"},
      {DBG_ASSERT, "x", 4, "", "two\n\n", 0, "QVPS[ASSERT]: x(4): two\n\r\n"},
  };
  for (const auto& c : cases) {
    CoreHarness core(coretest::logAt(1));
    EXPECT_EQ(debugLog(c.level, c.file, c.line, c.func, c.format, c.arg), 0);
    std::string log = core.logText();
    EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kTimeStamp) + std::regex_replace(c.expected, std::regex(R"([\[\]().\\])"), R"(\$&)"))))
        << log;
  }
}

TEST(DebugLogTest, NullFormatAnswersMinusOne) {
  CoreHarness core(coretest::logAt(1));
  EXPECT_EQ(debugLog(DBG_ERROR, "x", 1, "", nullptr), -1);
  EXPECT_FALSE(core.logExists());
}

TEST(DebugLogTest, LongMessageIsCutAt255Characters) {
  CoreHarness core(coretest::logAt(1));
  std::string message(400, 'm');
  debugLog(DBG_WARN, "c:\\src\\memory", 554, "", "%s", message.c_str());
  std::string log = core.logText();
  std::string prefix = "QVPS[WARN]: memory(554): ";
  ASSERT_EQ(log.size(), 20 + 255 + 2u) << log;
  EXPECT_EQ(log.substr(20, prefix.size()), prefix);
  EXPECT_EQ(log.substr(20 + prefix.size(), 255 - prefix.size()), std::string(255 - prefix.size(), 'm'));
  EXPECT_EQ(log.substr(20 + 255), "\r\n");
}

TEST(DebugLogTest, FirstLineCreatesTheFileLaterLinesAppend) {
  CoreHarness core(coretest::logAt(1));
  EXPECT_FALSE(core.logExists());
  debugLog(DBG_INFO, "one", 1, "", "first");
  ASSERT_TRUE(core.logExists());
  debugLog(DBG_INFO, "two", 2, "", "second\n");
  std::string log = core.logText();
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kTimeStamp) + R"(QVPS\[INFO\]: one\(1\): first\r\n)" +
                                               kTimeStamp + R"(QVPS\[INFO\]: two\(2\): second\r\n)")))
      << log;
}

TEST(DebugLogTest, LinkPlantedAtTheLogNameIsNotFollowed) {
  CoreHarness core(coretest::logAt(1));
  std::filesystem::path logPath = core.logPath();
  std::filesystem::path target = logPath.parent_path() / "elsewhere.txt";
  { std::ofstream(target) << "keep"; }
  std::filesystem::create_symlink(target, logPath);
  debugLog(DBG_ERROR, "x", 1, "", "planted");
  EXPECT_TRUE(std::filesystem::is_symlink(logPath));
  std::ifstream in(target, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep");
}

TEST(DebugLogTest, HardLinkAtTheLogNameDropsTheLine) {
  CoreHarness core(coretest::logAt(1));
  std::filesystem::path logPath = core.logPath();
  std::filesystem::path target = logPath.parent_path() / "elsewhere.txt";
  { std::ofstream(target) << "keep"; }
  std::filesystem::create_hard_link(target, logPath);
  debugLog(DBG_ERROR, "x", 1, "", "planted");
  std::ifstream in(target, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep");
}

TEST(DebugLogTest, DirectoryAtTheLogNameDropsTheLine) {
  CoreHarness core(coretest::logAt(1));
  std::filesystem::create_directories(core.logPath());
  debugLog(DBG_ERROR, "x", 1, "", "dropped");
  EXPECT_TRUE(std::filesystem::is_directory(core.logPath()));
  EXPECT_TRUE(std::filesystem::is_empty(core.logPath()));
}

TEST(DebugLogTest, UnavailableTempDirDropsTheLine) {
  CoreHarness core(coretest::logAt(1));
  std::filesystem::path logPath = core.logPath();
  sim::Machine::current().setTempDir(u"");
  EXPECT_EQ(debugLog(DBG_ERROR, "x", 1, "", "dropped"), 0);
  EXPECT_FALSE(std::filesystem::exists(logPath));
}

TEST(DebugLogTest, FileHeldOpenDropsTheLine) {
  CoreHarness core(coretest::logAt(1));
  debugLog(DBG_ERROR, "x", 1, "", "first");
  std::u16string winLog = sim::Machine::current().tempDir() + coretest::kModuleName + u".log";
  HANDLE held = CreateFileW(winLog.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  debugLog(DBG_ERROR, "x", 2, "", "dropped");
  CloseHandle(held);
  debugLog(DBG_ERROR, "x", 3, "", "third");
  std::string log = core.logText();
  EXPECT_EQ(countOf(log, "\r\n"), 2u) << log;
  EXPECT_EQ(countOf(log, "dropped"), 0u) << log;
}

TEST(DebugLogTest, LevelNames) {
  const char* const names[] = {"NONE", "INFO", "NOTICE", "WARN", "ERROR", "ASSERT"};
  for (int level = 0; level <= 5; ++level) EXPECT_STREQ(debugLevelName(level), names[level]);
  EXPECT_EQ(debugLevelName(6), nullptr);
  EXPECT_EQ(debugLevelName(-1), nullptr);
}

}  // namespace
