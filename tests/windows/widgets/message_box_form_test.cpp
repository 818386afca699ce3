/*
 * Tests the message box form, both through the program-wide ShowMessageBox call and by calling
 * Prepare on the form directly. Each test gets a fresh fixture whose form_ the tests expect
 * Shared() to return, so ShowMessageBox displays that very form. Show runs the call under
 * RunModal, and the action runs inside the box's own event loop to press keys or buttons and check
 * state. The tests cover the results each button set gives, Escape and Enter handling, how icon
 * codes pick an image, layout geometry, nested messages, which window owns the box, and plain-text
 * display.
 */
#include "windows/widgets/message_box_form.h"

#include "common/string_table.h"
#include "modal_runner.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using testing::RunModal;
using Image = TMessageBoxForm::Image;

// The fixture owns one form for the test's lifetime, and every Show call in a test reuses that
// same form.
class MessageBoxTest : public ::testing::Test {
 protected:
  // Shows through the program-wide box and lets action answer it.
  int Show(int buttonSet, int defaultButton, const std::function<void()>& action,
           int iconCode = 2) {
    // RunModal returns what the modal call returns, which is the result code the action makes the
    // box finish with.
    return RunModal(
        [&] {
          // The default iconCode of 2 gives the Information image, as the icon test's table shows.
          return ShowMessageBox(QStringLiteral("Продолжить?"), iconCode, ApplicationTitle(),
                                defaultButton, buttonSet);
        },
        action);
  }
  // The widget a key press reaches.
  QWidget* KeyTarget() { return form_.focusWidget() ? form_.focusWidget() : &form_; }

  // This is built before any other form in the test, and TheFirstFormIsTheProgramWideOne expects
  // Shared() to return it.
  TMessageBoxForm form_;
};

TEST_F(MessageBoxTest, TheFirstFormIsTheProgramWideOne) {
  EXPECT_EQ(TMessageBoxForm::Shared(), &form_);
  {
    // A second form built while form_ is alive does not take over, and destroying it at the end of
    // this scope leaves Shared() still pointing at form_.
    TMessageBoxForm second;
    EXPECT_EQ(TMessageBoxForm::Shared(), &form_);
  }
  EXPECT_EQ(TMessageBoxForm::Shared(), &form_);
}

// For each button set, exactly as many of the three buttons are visible as the set has texts, and
// clicking button i gives results[i]. For example, the third button of set 3 returns 2, the same
// as the second button of set 1.
TEST_F(MessageBoxTest, ButtonsOfEachSetGiveTheirResults) {
  struct Case {
    int set;
    std::vector<QString> texts;
    std::vector<int> results;
  };
  const Case cases[] = {
      {0, {Str(17500)}, {1}},
      {1, {Str(17500), Str(17501)}, {1, 2}},
      {2, {Str(17502), Str(17503)}, {6, 7}},
      {3, {Str(17502), Str(17503), Str(17501)}, {6, 7, 2}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.results.size(); ++i) {
      const int result = Show(c.set, 0, [&] {
        // All three buttons are checked, so any button beyond the set's count must be hidden.
        for (int b = 0; b < 3; ++b)
          EXPECT_EQ(form_.Button(b)->isVisible(), b < static_cast<int>(c.texts.size()));
        EXPECT_EQ(form_.Button(static_cast<int>(i))->text(), c.texts[i]);
        QTest::mouseClick(form_.Button(static_cast<int>(i)), Qt::LeftButton);
      });
      EXPECT_EQ(result, c.results[i]) << "set " << c.set << " button " << i;
    }
  }
}

// Escape closes sets 1 and 3, and both return 2, which is what each set's last button returns.
// Sets 0 and 2 stay open, and clicking the first button then gives 1 or 6.
TEST_F(MessageBoxTest, EscapeAnswersCancelOnlyWhereTheSetHasCancel) {
  struct Case {
    int set;
    bool escapeCloses;
    int result;  // after Escape, or after Button1 when Escape does nothing
  };
  const Case cases[] = {{0, false, 1}, {1, true, 2}, {2, false, 6}, {3, true, 2}};
  for (const Case& c : cases) {
    bool openAfterEscape = false;
    const int result = Show(c.set, 0, [&] {
      // KeyTarget sends the key to the focused widget, or to the form itself when nothing has
      // focus.
      QTest::keyClick(KeyTarget(), Qt::Key_Escape);
      openAfterEscape = form_.isVisible();
      if (openAfterEscape)
        QTest::mouseClick(form_.Button(0), Qt::LeftButton);
    });
    EXPECT_EQ(openAfterEscape, !c.escapeCloses) << "set " << c.set;
    EXPECT_EQ(result, c.result) << "set " << c.set;
  }
}

// A default index inside the set gets the focus, and Enter returns that button's result, e.g. set
// 2 with default 1 returns 7. Out-of-range defaults such as set 0 with default 1 focus no push
// button, so Enter leaves the box open.
TEST_F(MessageBoxTest, DefaultButtonHasTheFocusAndEnterPressesIt) {
  struct Case {
    int set;
    int defaultButton;
    int enterResult;  // 0: Enter does nothing, no button has the focus
  };
  const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 1, 7}, {3, 2, 2},
                        {3, 0, 6}, {0, 1, 0}, {2, 2, 0}};
  for (const Case& c : cases) {
    QWidget* focused = nullptr;
    bool openAfterEnter = false;
    const int result = Show(c.set, c.defaultButton, [&] {
      // The focus is read before the key press changes anything.
      focused = form_.focusWidget();
      QTest::keyClick(KeyTarget(), Qt::Key_Return);
      openAfterEnter = form_.isVisible();
      // done(99) closes a box that Enter left open with a value no button returns, so the result
      // shows that no button fired.
      if (openAfterEnter)
        form_.done(99);
    });
    const std::string label =
        "set " + std::to_string(c.set) + " default " + std::to_string(c.defaultButton);
    if (c.enterResult == 0) {
      EXPECT_EQ(qobject_cast<QPushButton*>(focused), nullptr) << label;
      EXPECT_TRUE(openAfterEnter) << label;
      EXPECT_EQ(result, 99) << label;
    } else {
      EXPECT_EQ(focused, form_.Button(c.defaultButton)) << label;
      EXPECT_EQ(result, c.enterResult) << label;
    }
  }
}

// Per the table, codes 0 and 1 give Warning, 2 and 3 give Information, 4 gives Question, and 5 to
// 8 give Stop. Codes outside that range keep the previous image: 9 after 0 stays Warning, and 9 or
// -1 after 4 stays Question.
TEST_F(MessageBoxTest, IconCodesChooseTheImageAndOtherCodesKeepIt) {
  const std::pair<int, Image> steps[] = {
      {0, Image::Warning},  {9, Image::Warning},     {3, Image::Information}, {4, Image::Question},
      {9, Image::Question}, {-1, Image::Question},   {7, Image::Stop},        {8, Image::Stop},
      {1, Image::Warning},  {2, Image::Information}, {5, Image::Stop},        {6, Image::Stop}};
  // A form that has never been prepared shows no image.
  EXPECT_EQ(form_.VisibleImage(), Image::None);
  for (const auto& [code, image] : steps) {
    form_.Prepare(QStringLiteral("x"), code, ApplicationTitle(), 0, 0);
    EXPECT_EQ(form_.VisibleImage(), image) << "icon code " << code;
  }
  // Also through a real showing.
  Show(
      0, 0, [&] { QTest::mouseClick(form_.Button(0), Qt::LeftButton); }, 4);
  // This showing uses code 9 straight after a showing with code 4, so the Question image must
  // carry over between showings and its label must be visible.
  Show(
      0, 0,
      [&] {
        EXPECT_EQ(form_.VisibleImage(), Image::Question);
        EXPECT_TRUE(form_.findChild<QLabel*>(QStringLiteral("QuestionImage"))->isVisible());
        QTest::mouseClick(form_.Button(0), Qt::LeftButton);
      },
      9);
}

// Three 75-wide buttons with 5-pixel gaps span 235 pixels, and an 8-pixel margin on each side
// makes the box 251 wide. Each button starts 80 pixels after the previous one.
TEST_F(MessageBoxTest, ShortTextKeepsTheBoxAsNarrowAsItsButtons) {
  form_.Prepare(QStringLiteral("Да?"), 4, ApplicationTitle(), 0, 3);
  const int buttons = 3 * 75 + 2 * 5;
  EXPECT_EQ(form_.width(), buttons + 16);
  EXPECT_EQ(form_.Button(0)->x(), 8);
  EXPECT_EQ(form_.Button(1)->x(), 8 + 80);
  EXPECT_EQ(form_.Button(2)->x(), 8 + 160);
}

// With long text the width follows the label plus an 8-pixel right margin. The 155-pixel pair of
// buttons is centred, at x = (width - 155) / 2.
TEST_F(MessageBoxTest, LongTextWidensTheBoxAndCentresTheButtons) {
  form_.Prepare(QStringLiteral("Short"), 0, ApplicationTitle(), 0, 1);
  const int narrow = form_.width();
  form_.Prepare(QString(QStringLiteral("Очень длинное сообщение ")).repeated(8), 0,
                ApplicationTitle(), 0, 1);
  const QRect text = form_.MessageLabel()->geometry();
  EXPECT_GT(form_.width(), narrow + 300);
  EXPECT_EQ(form_.width(), text.right() + 1 + 8);
  const int buttons = 2 * 75 + 5;
  EXPECT_EQ(form_.Button(0)->x(), (form_.width() - buttons) / 2);
  EXPECT_EQ(form_.Button(1)->x(), form_.Button(0)->x() + 80);
}

// Text shorter than the 40-pixel image is centred against it: a 16-pixel line has its top at 12 +
// 12 = 24, and the buttons sit at 62, 10 pixels below the image. Taller text starts at 12, with
// the buttons 10 pixels below the text. In both cases the height is the text bottom plus 60.
TEST_F(MessageBoxTest, TextCentredAgainstTheImageOrStartingAtItsTop) {
  form_.Prepare(QStringLiteral("Одна строка"), 4, ApplicationTitle(), 0, 0);
  QRect text = form_.MessageLabel()->geometry();
  ASSERT_LT(text.height(), 40);
  EXPECT_EQ(text.top(), 12 + (40 - text.height()) / 2);
  EXPECT_EQ(form_.Button(0)->y(), 12 + 40 + 10);
  EXPECT_EQ(form_.height(), text.bottom() + 1 + 25 + 34);

  form_.Prepare(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5"), 4, ApplicationTitle(), 0, 2);
  text = form_.MessageLabel()->geometry();
  ASSERT_GT(text.height(), 40);
  // The CRLF line breaks reach the label as plain newlines.
  EXPECT_EQ(form_.MessageLabel()->text(), QStringLiteral("1\n2\n3\n4\n5"));
  EXPECT_EQ(text.top(), 12);
  EXPECT_EQ(form_.Button(0)->y(), text.bottom() + 1 + 10);
  EXPECT_EQ(form_.Button(1)->y(), form_.Button(0)->y());
  EXPECT_EQ(form_.height(), text.bottom() + 1 + 25 + 34);
}

// A message asked for while the shared box is open gets a separate form with its own image. Its
// second button in set 1 gives ResultCancel, the outer set-3 box still answers with ResultNo, and
// Shared() is unchanged afterwards.
TEST_F(MessageBoxTest, MessageWhileTheBoxIsOpenGetsABoxOfItsOwn) {
  int inner = 0;
  const int outer = Show(3, 0, [&] {
    inner = RunModal(
        [] { return ShowMessageBox(QStringLiteral("Ошибка связи"), 6, ApplicationTitle(), 0, 1); },
        [&] {
          auto* nested = qobject_cast<TMessageBoxForm*>(QApplication::activeModalWidget());
          ASSERT_NE(nested, nullptr);
          EXPECT_NE(nested, &form_);
          EXPECT_EQ(nested->VisibleImage(), Image::Stop);
          QTest::mouseClick(nested->Button(1), Qt::LeftButton);
        });
    EXPECT_TRUE(form_.isVisible());
    QTest::mouseClick(form_.Button(1), Qt::LeftButton);
  });
  EXPECT_EQ(inner, TMessageBoxForm::ResultCancel);
  EXPECT_EQ(outer, TMessageBoxForm::ResultNo);
  EXPECT_EQ(TMessageBoxForm::Shared(), &form_);
}

// An editor in front of the main window speaks: its box must not pull the main window above it.
TEST_F(MessageBoxTest, TheBoxBelongsToTheWindowItSpeaksFor) {
  QWidget main;
  // Passing the current flags keeps the form a separate window while it becomes a child of main.
  form_.setParent(&main, form_.windowFlags());  // as the main window makes it at start-up
  QWidget editor(&main, Qt::Window);
  main.show();
  editor.show();
  // The editor must be the active window, because the test expects the box to belong to it while
  // it is shown.
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  QWidget* owner = nullptr;
  QWidget* nestedOwner = nullptr;
  Show(0, 0, [&] {
    // The owner is read while the box is up, because it goes back to main once the box closes.
    owner = form_.parentWidget();
    // A second message while the first is up belongs to the first.
    RunModal(
        [] { return ShowMessageBox(QStringLiteral("Ошибка связи"), 6, ApplicationTitle(), 0, 0); },
        [&] {
          auto* nested = qobject_cast<TMessageBoxForm*>(QApplication::activeModalWidget());
          ASSERT_NE(nested, nullptr);
          nestedOwner = nested->parentWidget();
          QTest::mouseClick(nested->Button(0), Qt::LeftButton);
        });
    QTest::mouseClick(form_.Button(0), Qt::LeftButton);
  });
  EXPECT_EQ(owner, &editor);
  EXPECT_EQ(nestedOwner, &form_);
  // Afterwards the box is the main window's again.
  EXPECT_EQ(form_.parentWidget(), &main);
  // Without this, destroying main at the end of the test would delete form_, which the fixture
  // still owns as a member.
  form_.setParent(nullptr, form_.windowFlags());
}

// Markup characters must not be interpreted, so the label stays in plain-text mode, and the title
// is the one passed in.
TEST_F(MessageBoxTest, TextIsShownAsPlainText) {
  form_.Prepare(QStringLiteral("<b>Иванов & Co</b>"), 2, ApplicationTitle(), 0, 0);
  EXPECT_EQ(form_.MessageLabel()->textFormat(), Qt::PlainText);
  EXPECT_EQ(form_.windowTitle(), ApplicationTitle());
}

}  // namespace
}  // namespace murmex
