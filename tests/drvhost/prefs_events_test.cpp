// The event lines of drvhost prefs: message boxes with their text id, style
// and text, help and shell calls, each printed once in the order recorded,
// and a question that found no answer reported.
#include <gtest/gtest.h>
#include <sim/ui.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "fresh_machine.h"
#include "prefs_events.h"

namespace drvhost {
namespace {

class PrefsEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { out_ = std::tmpfile(); }
  void TearDown() override { std::fclose(out_); }
  std::string printed() {
    std::fflush(out_);
    std::rewind(out_);
    std::string text;
    for (int c; (c = std::fgetc(out_)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  FreshMachine machine_;
  std::FILE* out_ = nullptr;
};

TEST_F(PrefsEventsTest, BoxesHelpAndShellCallsArePrintedOnceEach) {
  PrefsEvents events(out_);
  MessageBoxW(nullptr, u"Too \"many\"\ncopies", u"Caption", MB_OK | MB_ICONWARNING);
  sim::answerMessageBox(IDNO);
  MessageBoxW(nullptr, u"Sure?", u"Caption", MB_YESNO | MB_ICONINFORMATION);
  WinHelpW(nullptr, u"C:\\drv\\kalpdrvj.hlp", HELP_CONTEXT, 10102);
  ShellExecuteW(nullptr, u"open", u"https://example.invalid/", nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_TRUE(events.flush());
  EXPECT_TRUE(events.flush());  // nothing new
  EXPECT_EQ(printed(),
            "messagebox - 0x30 \"Too \\\"many\\\"\\ncopies\"\n"
            "messagebox - 0x44 \"Sure?\"\n"
            "help C:\\drv\\kalpdrvj.hlp 0x1 10102\n"
            "shell open \"https://example.invalid/\"\n");
}

TEST_F(PrefsEventsTest, AQuestionWithNoAnswerQueuedIsReported) {
  PrefsEvents events(out_);
  MessageBoxW(nullptr, u"Fine.", u"Caption", MB_OK);
  EXPECT_TRUE(events.flush());
  MessageBoxW(nullptr, u"Really?", u"Caption", MB_YESNO);
  EXPECT_FALSE(events.flush());
  EXPECT_EQ(printed(), "messagebox - 0x0 \"Fine.\"\nmessagebox - 0x4 \"Really?\"\n");
}

}  // namespace
}  // namespace drvhost
