// Message boxes: recorded with owner, text, caption and style, answered from
// the scripted answers; a box without a fitting answer fails loudly at once.
#include <sim/ui.h>

#include <string>

#include "window_fixture.h"

namespace {

using namespace windowtest;

TEST_F(WindowTest, BoxesAreRecordedAndTakeTheScriptedAnswersInOrder) {
  HWND owner = make("owner");
  sim::answerMessageBox(IDNO);
  sim::answerMessageBox(IDCANCEL);
  EXPECT_EQ(MessageBoxW(owner, u"上書きしますか?", u"Caption", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Second", nullptr, MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxW(owner, u"Done", u"Caption", MB_OK | MB_ICONINFORMATION), IDOK);
  std::vector<sim::MessageBoxRecord> boxes = sim::messageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text, u"上書きしますか?");
  EXPECT_EQ(boxes[0].caption, u"Caption");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(boxes[1].owner, nullptr);
  EXPECT_EQ(boxes[1].caption, u"Error") << "the caption Windows shows for none";
  EXPECT_EQ(boxes[2].answer, IDOK);
  for (const auto& box : boxes) EXPECT_TRUE(box.answered);
  EXPECT_EQ(sim::unusedMessageBoxAnswers(), 0u);
}

TEST_F(WindowTest, AnswersMustBeButtonsOfTheBox) {
  struct Case {
    UINT type;
    int answer;
    int result;
  };
  const Case kCases[] = {
      {MB_OK, IDOK, IDOK},
      {MB_OK, IDCANCEL, 0},
      {MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {MB_OKCANCEL, IDYES, 0},
      {MB_ABORTRETRYIGNORE, IDIGNORE, IDIGNORE},
      {MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
      {MB_YESNO, IDYES, IDYES},
      {MB_YESNO, IDCANCEL, 0},
      {MB_RETRYCANCEL, IDRETRY, IDRETRY},
      {MB_CANCELTRYCONTINUE, IDCONTINUE, IDCONTINUE},
  };
  for (const Case& c : kCases) {
    sim::answerMessageBox(c.answer);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", c.type | MB_ICONWARNING), c.result) << c.type;
    std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sim::messageBoxes().back().answered, c.result != 0) << c.type;
    EXPECT_EQ(diagnostic.find("none of its buttons") != std::string::npos, c.result == 0) << diagnostic;
  }
}

TEST_F(WindowTest, AnUnansweredBoxThatNeedsAnAnswerFailsWithADiagnosticAndAnOkBoxAnswersOk) {
  struct Case {
    UINT type;
    int result;
  };
  const Case kCases[] = {{MB_OK, IDOK},           {MB_OK | MB_ICONEXCLAMATION, IDOK}, {MB_YESNO, 0},
                         {MB_OKCANCEL, 0},        {MB_YESNOCANCEL, 0},                {MB_RETRYCANCEL, 0},
                         {MB_ABORTRETRYIGNORE, 0}};
  for (const Case& c : kCases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, u"Delete the job?", u"Printer", c.type), c.result) << c.type;
    std::string diagnostic = testing::internal::GetCapturedStderr();
    if (c.result) {
      EXPECT_EQ(diagnostic, "") << c.type;
    } else {
      EXPECT_NE(diagnostic.find("MessageBoxW: no answer is scripted for the box \"Printer\": \"Delete the job?\""),
                std::string::npos)
          << diagnostic;
    }
    EXPECT_EQ(sim::messageBoxes().back().answered, c.result != 0) << c.type;
  }
}

TEST_F(WindowTest, BadOwnersAndStylesShowNoBox) {
  HWND gone = make("gone");
  DestroyWindow(gone);
  sim::answerMessageBox(IDOK);
  SetLastError(0);
  EXPECT_EQ(MessageBoxW(gone, u"Text", u"Caption", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  EXPECT_TRUE(sim::messageBoxes().empty());
  EXPECT_EQ(sim::unusedMessageBoxAnswers(), 1u);
  sim::clearMessageBoxes();
  EXPECT_EQ(sim::unusedMessageBoxAnswers(), 0u);
}

TEST_F(WindowTest, ABoxLeavesPostedMessagesForThePump) {
  HWND owner = make("owner");
  PostMessageW(owner, WM_USER, 0, 0);
  sim::answerMessageBox(IDYES);
  log().clear();
  EXPECT_EQ(MessageBoxW(owner, u"Sure?", u"Caption", MB_YESNO), IDYES);
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(sim::pump(), 1u);
}

TEST_F(WindowTest, AFreshMachineForgetsBoxesAndAnswers) {
  sim::answerMessageBox(IDOK);
  sim::answerMessageBox(IDYES);
  MessageBoxW(nullptr, u"One", u"Caption", MB_OK);
  ASSERT_EQ(sim::unusedMessageBoxAnswers(), 1u);
  sim::Machine::reset();
  EXPECT_TRUE(sim::messageBoxes().empty());
  EXPECT_EQ(sim::unusedMessageBoxAnswers(), 0u);
}

}  // namespace
