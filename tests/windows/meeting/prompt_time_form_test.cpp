/*
 * Tests the time prompt dialog against a clock lambda that reads the fixture's now_, so a test can
 * move the clock after the dialog opens. Prepare sets the message and always returns to the
 * current-time choice with the time editor disabled. Answer reads the clock at call time for that
 * choice, or the editor's time without seconds for the chosen choice. Ask runs the dialog modally
 * and returns that answer after OK, or nullopt after Cancel.
 */
#include "windows/meeting/prompt_time_form.h"

#include "common/string_table.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace murmex {
namespace {

class PromptTimeFormTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The window title is expected to equal this display name, so it is set once for the whole
    // suite.
    QApplication::setApplicationDisplayName(QStringLiteral("Murmex Control"));
  }

  QTime now_ = QTime(9, 41, 27, 812);
  // The lambda reads now_ on every call rather than once, which is why moving now_ after Prepare
  // changes what Answer returns.
  TDialogPromptTimeForm form_{nullptr, [this] { return now_; }};
};

TEST_F(PromptTimeFormTest, ShowsTextsAndOpensOnTheCurrentTime) {
  form_.Prepare(QStringLiteral("Question?"));
  EXPECT_EQ(form_.windowTitle(), "Murmex Control");
  EXPECT_EQ(form_.MessageLabel()->text(), "Question?");
  EXPECT_TRUE(form_.MessageLabel()->font().bold());
  EXPECT_EQ(form_.CurrentTimeRadio()->text(), Str(12405));
  EXPECT_EQ(form_.ChosenTimeRadio()->text(), Str(12406));
  EXPECT_EQ(form_.OKButton()->text(), Str(12402));
  EXPECT_EQ(form_.CancelButton()->text(), Str(12403));
  EXPECT_EQ(form_.TimeCaptionLabel()->text(), Str(12400));

  EXPECT_TRUE(form_.CurrentTimeRadio()->isChecked());
  EXPECT_FALSE(form_.TimeEdit()->isEnabled());
  EXPECT_EQ(form_.TimeEdit()->time().hour(), 9);
  EXPECT_EQ(form_.TimeEdit()->time().minute(), 41);
  // Only hours and minutes are shown, so 9:41:27.812 appears as 9:41.
  EXPECT_EQ(form_.TimeEdit()->displayFormat(), "HH:mm");
}

TEST_F(PromptTimeFormTest, CurrentChoiceAnswersTheClockAtAnswerTime) {
  form_.Prepare(QStringLiteral("Start?"));
  now_ = QTime(9, 43, 5, 640);
  EXPECT_EQ(form_.Answer(), QTime(9, 43, 5, 640));
}

TEST_F(PromptTimeFormTest, ChosenTimeIsEnabledOnlyWhileSelected) {
  form_.Prepare(QStringLiteral("Stop?"));
  form_.ChosenTimeRadio()->click();
  ASSERT_TRUE(form_.TimeEdit()->isEnabled());
  form_.TimeEdit()->setTime(QTime(7, 45, 33));
  // The editor drops seconds: 7:45:33 answers 7:45.
  EXPECT_EQ(form_.Answer(), QTime(7, 45));

  form_.CurrentTimeRadio()->click();
  EXPECT_FALSE(form_.TimeEdit()->isEnabled());
  EXPECT_EQ(form_.Answer(), now_);

  // The next question starts again on the current time.
  form_.ChosenTimeRadio()->click();
  // The chosen choice is selected just before, so the checks prove that Prepare itself resets it.
  form_.Prepare(QStringLiteral("Again?"));
  EXPECT_TRUE(form_.CurrentTimeRadio()->isChecked());
  EXPECT_FALSE(form_.TimeEdit()->isEnabled());
}

TEST_F(PromptTimeFormTest, AskReturnsTheAnswerAfterYesAndNothingAfterNo) {
  // A zero-delay single shot fires only once Ask's modal loop runs, so the clicks happen inside
  // the open dialog.
  QTimer::singleShot(0, &form_, [this] {
    form_.ChosenTimeRadio()->click();
    form_.TimeEdit()->setTime(QTime(23, 30));
    form_.OKButton()->click();
  });
  EXPECT_EQ(form_.Ask(QStringLiteral("Start?")), QTime(23, 30));

  QTimer::singleShot(0, &form_, [this] { form_.CancelButton()->click(); });
  EXPECT_EQ(form_.Ask(QStringLiteral("Stop?")), std::nullopt);

  QTimer::singleShot(0, &form_, [this] { form_.OKButton()->click(); });
  // The previous choice of 23:30 does not carry over: OK on the reset current choice answers now_.
  EXPECT_EQ(form_.Ask(QStringLiteral("Stop?")), now_);
}

}  // namespace
}  // namespace murmex
