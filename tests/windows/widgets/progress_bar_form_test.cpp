/*
 * Tests the progress bar form and the program-wide reference to it. OpenProgressBarForm returns a
 * form only while it is shown, closing or destroying the form clears that reference, and
 * StepOpenProgressBar steps whichever form is open.
 */
#include "windows/widgets/progress_bar_form.h"

#include "common/string_table.h"

#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

namespace murmex {
namespace {

TEST(ProgressBar, ProgramWideReferenceFollowsTheShownWindow) {
  EXPECT_EQ(OpenProgressBarForm(), nullptr);
  StepOpenProgressBar();  // nothing open: no effect, no crash

  // The 3 passed here caps the position: seven steps in all leave it at 3.
  auto form = std::make_unique<TProgressBarForm>(nullptr, 3);
  EXPECT_EQ(form->windowTitle(), Str(12800));
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(OpenProgressBarForm(), nullptr);

  form->show();
  EXPECT_EQ(OpenProgressBarForm(), form.get());
  StepOpenProgressBar();
  StepOpenProgressBar();
  EXPECT_EQ(form->Position(), 2);
  for (int i = 0; i < 5; ++i)
    form->StepIt();
  EXPECT_EQ(form->Position(), 3);

  // Closing keeps the form alive but clears the reference, so the next program-wide step leaves
  // the position at 3.
  form->close();
  EXPECT_EQ(OpenProgressBarForm(), nullptr);
  StepOpenProgressBar();
  EXPECT_EQ(form->Position(), 3);

  form->show();
  EXPECT_EQ(OpenProgressBarForm(), form.get());
  // Destroying a form that is still shown also clears the reference.
  form.reset();
  EXPECT_EQ(OpenProgressBarForm(), nullptr);
}

// A form built with no arguments has the range 0 to 100.
TEST(ProgressBar, DefaultRangeIsAHundredAndCanBeChanged) {
  TProgressBarForm form;
  EXPECT_EQ(form.ProgressBar()->minimum(), 0);
  EXPECT_EQ(form.ProgressBar()->maximum(), 100);
  form.SetMaximum(250);
  form.setWindowTitle(QStringLiteral("Копирование"));
  EXPECT_EQ(form.ProgressBar()->maximum(), 250);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Копирование"));
}

}  // namespace
}  // namespace murmex
