/*
 * Tests the modal string-question dialog by driving it with simulated keys and clicks. Each test
 * fills an AskStringRequest, and Ask hands RunModal one callback that calls AskString and another
 * that finds the open TInputStringForm as the active modal widget, checks its widgets and answers
 * it. The returned optional is empty when the dialog closes without an answer. The last test
 * builds a form directly and checks its size and layout in pixels.
 */
#include "windows/widgets/input_string_form.h"

#include "common/string_table.h"
#include "modal_runner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using testing::RunModal;

// Returns null when no modal widget is active or the active one is not a TInputStringForm.
TInputStringForm* OpenForm() {
  return qobject_cast<TInputStringForm*>(QApplication::activeModalWidget());
}

std::optional<QString> Ask(const AskStringRequest& request,
                           const std::function<void(TInputStringForm&)>& answer) {
  // Captured by reference, so the value AskString returns inside the modal call is still here
  // after RunModal returns.
  std::optional<QString> text;
  RunModal(
      [&] {
        text = AskString(request);
        return 0;
      },
      [&] {
        TInputStringForm* form = OpenForm();
        // ASSERT_NE inside a lambda only returns from that lambda, so a missing form skips the
        // answer but Ask still returns whatever text holds.
        ASSERT_NE(form, nullptr);
        answer(*form);
      });
  return text;
}

TEST(InputString, TypedTextReplacesTheSelectedInitialTextAndEnterAnswers) {
  AskStringRequest request;
  request.prompt = QStringLiteral("Имя базы данных:");
  request.initialText = QStringLiteral("Старое имя");
  const auto text = Ask(request, [](TInputStringForm& form) {
    EXPECT_EQ(form.focusWidget(), form.TextInput());
    EXPECT_EQ(form.StringEditCaption()->text(), QStringLiteral("Имя базы данных:"));
    EXPECT_EQ(form.OKButton()->text(), Str(62));
    EXPECT_EQ(form.CancelButton()->text(), Str(63));
    EXPECT_EQ(form.TextInput()->echoMode(), QLineEdit::Normal);
    // The initial text arrives fully selected, so the keys typed next replace it and the answer is
    // "Hall 2", not the old name with "Hall 2" appended.
    EXPECT_EQ(form.TextInput()->selectedText(), QStringLiteral("Старое имя"));
    QTest::keyClicks(form.TextInput(), QStringLiteral("Hall 2"));
    QTest::keyClick(form.TextInput(), Qt::Key_Return);
  });
  EXPECT_EQ(text, QStringLiteral("Hall 2"));
}

TEST(InputString, EscapeAndCancelGiveNothing) {
  AskStringRequest request;
  request.prompt = QStringLiteral("?");
  request.initialText = QStringLiteral("abc");
  // Escape and Cancel both give an empty optional, while OK on untouched text returns the initial
  // text unchanged.
  EXPECT_FALSE(Ask(request, [](TInputStringForm& form) {
                 QTest::keyClick(form.TextInput(), Qt::Key_Escape);
               }).has_value());
  EXPECT_FALSE(Ask(request, [](TInputStringForm& form) {
                 QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
               }).has_value());
  EXPECT_EQ(Ask(request,
                [](TInputStringForm& form) { QTest::mouseClick(form.OKButton(), Qt::LeftButton); }),
            QStringLiteral("abc"));
}

TEST(InputString, OnlyWhatTheQuestionAllowsCanBeTyped) {
  struct Case {
    int maxLength;
    int maxNumber;
    bool required;
    const char* typed;
    const char* answer;  // nullptr: OK stays disabled and Enter answers nothing
  };
  const QString name40(40, u'W');
  // The cases expect a blank or empty required answer to keep OK disabled, "1000" to stop at "100"
  // under a maximum of 200, and the letter in "12a5" to be refused.
  for (const Case& c : {Case{32, 0, true, "", nullptr}, Case{32, 0, true, "   ", nullptr},
                        Case{0, 200, false, "1000", "100"}, Case{0, 200, false, "12a5", "125"},
                        Case{32, 0, true, "Hall 2", "Hall 2"}}) {
    SCOPED_TRACE(c.typed);
    AskStringRequest request;
    request.prompt = QStringLiteral("?");
    request.maxLength = c.maxLength;
    request.maxNumber = c.maxNumber;
    request.required = c.required;
    const auto text = Ask(request, [&](TInputStringForm& form) {
      QTest::keyClicks(form.TextInput(), QString::fromUtf8(c.typed));
      EXPECT_EQ(form.OKButton()->isEnabled(), c.answer != nullptr);
      // For refused answers Enter is pressed first to show it does not close the form; any form
      // still open is then closed with Escape, or answered with Return.
      if (c.answer == nullptr)
        QTest::keyClick(form.TextInput(), Qt::Key_Return);
      if (form.isVisible())
        QTest::keyClick(form.TextInput(), c.answer == nullptr ? Qt::Key_Escape : Qt::Key_Return);
    });
    EXPECT_EQ(text, c.answer == nullptr ? std::nullopt
                                        : std::optional<QString>(QString::fromUtf8(c.answer)));
  }
  AskStringRequest request;
  request.maxLength = 32;
  // No prompt is set here, so only maxLength limits what the 40 typed characters leave behind.
  const auto text = Ask(request, [&](TInputStringForm& form) {
    QTest::keyClicks(form.TextInput(), name40);
    QTest::keyClick(form.TextInput(), Qt::Key_Return);
  });
  EXPECT_EQ(text, name40.left(32)) << "the 33rd character cannot be typed";
}

TEST(InputString, MaskedTextAndCallerButtonTexts) {
  AskStringRequest request;
  request.prompt = Str(60);
  request.mask = u'*';
  request.okText = QStringLiteral("Войти");
  request.cancelText = QStringLiteral("Назад");
  const auto text = Ask(request, [](TInputStringForm& form) {
    EXPECT_EQ(form.TextInput()->echoMode(), QLineEdit::Password);
    // The style hint is checked alongside the echo mode, so the mask character is verified as well
    // as the fact of masking.
    EXPECT_EQ(form.TextInput()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                   form.TextInput()),
              '*');
    EXPECT_EQ(form.OKButton()->text(), QStringLiteral("Войти"));
    EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("Назад"));
    QTest::keyClicks(form.TextInput(), QStringLiteral("s3cret"));
    EXPECT_EQ(form.TextInput()->displayText(), QStringLiteral("******"));
    // Key_Enter answers just as Key_Return does in the first test.
    QTest::keyClick(form.TextInput(), Qt::Key_Enter);
  });
  EXPECT_EQ(text, QStringLiteral("s3cret"));
}

TEST(InputString, WidensToThePromptAndLaysOutOnResize) {
  TInputStringForm form;
  form.SetPrompt(QStringLiteral("?"));
  // A one-character prompt leaves the form at 190 pixels wide, and the form ends 33 pixels below
  // the top of the buttons.
  EXPECT_EQ(form.width(), 190);
  const int buttonsTop = form.OKButton()->y();
  EXPECT_EQ(form.height(), buttonsTop + 25 + 8);

  // This prompt is wider than 190 pixels, so the form grows until the caption fits with 8 pixels
  // on each side.
  form.SetPrompt(QString(QStringLiteral("Введите новое имя базы данных ")).repeated(3));
  const QRect prompt = form.StringEditCaption()->geometry();
  EXPECT_EQ(prompt.left(), 8);
  EXPECT_EQ(form.width(), prompt.right() + 1 + 8);

  // After widening by 100 pixels, the input spans the form with 8-pixel margins, Cancel sits 8
  // pixels from the right edge, and OK is 16 pixels to its left on the same row.
  form.show();
  form.resize(form.width() + 100, form.height());
  const int width = form.width();
  EXPECT_EQ(form.TextInput()->x(), 8);
  EXPECT_EQ(form.TextInput()->width(), width - 8 - 8);
  EXPECT_GT(form.TextInput()->y(), prompt.bottom());
  EXPECT_EQ(form.CancelButton()->geometry().right() + 1, width - 8);
  EXPECT_EQ(form.OKButton()->geometry().right() + 1 + 16, form.CancelButton()->x());
  EXPECT_EQ(form.OKButton()->y(), form.CancelButton()->y());
}

}  // namespace
}  // namespace murmex
