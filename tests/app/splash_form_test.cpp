/*
 * Tests the splash countdown on its own, then TSplashForm, which uses it. The count starts at six
 * and each Tick lowers it by one. A click closes only when fewer than five counts remain or the
 * countdown is stopped, and reaching zero closes the window. Form tests call Tick directly, except
 * one that waits for the real timer. Other tests cover the progress cap, the static mark that
 * sends AdvanceStartupProgress to the shown splash, and the about mode that waits for a click.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/program_identity.h"
#include "app/splash_countdown.h"
#include "app/splash_form.h"
#include "app/splash_picture.h"
#include "common/string_table.h"

namespace murmex {
namespace {

TEST(SplashCountdownTest, ClosesAtZeroAndAcceptsClicksOnceFewerThanFiveRemain) {
  SplashCountdown countdown;
  countdown.Start();
  // count before the tick, whether a click closes, whether the tick closes
  const struct {
    int count;
    bool clickCloses;
    bool tickCloses;
  } steps[] = {{6, false, false}, {5, false, false}, {4, true, false},
               {3, true, false},  {2, true, false},  {1, true, true}};
  for (const auto& step : steps) {
    EXPECT_EQ(countdown.Count(), step.count);
    EXPECT_EQ(countdown.ClickCloses(), step.clickCloses) << "at " << step.count;
    EXPECT_EQ(countdown.Tick(), step.tickCloses) << "at " << step.count;
  }
  EXPECT_EQ(countdown.Count(), 0);
  EXPECT_FALSE(countdown.Running());
  EXPECT_FALSE(countdown.Tick()) << "a stopped countdown never closes again";
}

TEST(SplashCountdownTest, AStoppedCountdownLetsAnyClickClose) {
  SplashCountdown countdown;
  countdown.Start();
  countdown.Stop();
  // Stop keeps the count where it was, and later ticks neither change it nor close.
  EXPECT_EQ(countdown.Count(), SplashCountdown::kStartCount);
  EXPECT_TRUE(countdown.ClickCloses());
  EXPECT_FALSE(countdown.Tick());
  EXPECT_EQ(countdown.Count(), SplashCountdown::kStartCount);
}

class SplashFormTest : public ::testing::Test {
 protected:
  void ClickPicture() { QTest::mouseClick(splash_.Picture(), Qt::LeftButton); }

  TSplashForm splash_;
};

TEST_F(SplashFormTest, ShowsItsTextsFromTheStringTable) {
  EXPECT_EQ(splash_.windowTitle(), QStringLiteral("Добро пожаловать в..."));
  EXPECT_EQ(splash_.VersionText(), Str(9010) + ProgramVersion());
  EXPECT_TRUE(splash_.VersionText().startsWith(QStringLiteral("Версия 1.")));
  EXPECT_EQ(splash_.findChild<QProgressBar*>()->maximum(), TSplashForm::kProgressParts);
  EXPECT_EQ(splash_.Progress(), 0);
}

TEST_F(SplashFormTest, CountsDownAndClosesItselfAtZero) {
  splash_.show();
  EXPECT_TRUE(splash_.CountdownRunning());
  // Five ticks take six down to one; the sixth tick reaches zero and hides the window.
  for (int tick = 0; tick < 5; ++tick)
    splash_.Tick();
  EXPECT_TRUE(splash_.isVisible());
  EXPECT_EQ(splash_.RemainingCounts(), 1);
  splash_.Tick();
  EXPECT_FALSE(splash_.isVisible());
  EXPECT_FALSE(splash_.CountdownRunning());
}

TEST_F(SplashFormTest, AnEarlyClickIsIgnoredALaterOneCloses) {
  splash_.show();
  ClickPicture();
  EXPECT_TRUE(splash_.isVisible()) << "six counts remain";
  splash_.Tick();
  ClickPicture();
  EXPECT_TRUE(splash_.isVisible()) << "five counts remain";
  splash_.Tick();
  ClickPicture();
  EXPECT_FALSE(splash_.isVisible()) << "four counts remain";
  EXPECT_FALSE(splash_.CountdownRunning());
}

TEST_F(SplashFormTest, TheRealTimerDrivesTheCountdown) {
  splash_.show();
  const int before = splash_.RemainingCounts();
  // qWaitFor processes events for up to 5 s, which lets the form's own timer fire.
  EXPECT_TRUE(QTest::qWaitFor([&] { return splash_.RemainingCounts() < before; }, 5000));
}

TEST_F(SplashFormTest, ProgressStopsAtItsLastPart) {
  for (int part = 0; part < TSplashForm::kProgressParts + 3; ++part)
    splash_.AdvanceProgress();
  EXPECT_EQ(splash_.Progress(), TSplashForm::kProgressParts);
}

TEST_F(SplashFormTest, WindowsCreatedWhileMarkedAdvanceTheShownSplash) {
  TSplashForm::AdvanceStartupProgress();
  EXPECT_EQ(splash_.Progress(), 0) << "no splash is marked";
  // The mark is static, shared by every splash in the process.
  TSplashForm::MarkShowing(&splash_);
  EXPECT_EQ(TSplashForm::Showing(), &splash_);
  TSplashForm::AdvanceStartupProgress();
  TSplashForm::AdvanceStartupProgress();
  EXPECT_EQ(splash_.Progress(), 2);
  TSplashForm::ClearShowingMark();
  TSplashForm::AdvanceStartupProgress();
  EXPECT_EQ(splash_.Progress(), 2);
  EXPECT_EQ(TSplashForm::Showing(), nullptr);
}

TEST(SplashMarkTest, ADestroyedSplashIsNoLongerAdvanced) {
  {
    TSplashForm splash;
    TSplashForm::MarkShowing(&splash);
  }
  // Destroying the marked splash clears the mark, so the later advance reaches no freed window.
  EXPECT_EQ(TSplashForm::Showing(), nullptr);
  TSplashForm::AdvanceStartupProgress();
}

TEST_F(SplashFormTest, AsAboutItWaitsForAClick) {
  for (int part = 0; part < 7; ++part)
    splash_.AdvanceProgress();
  // PrepareAsAbout resets the progress to zero and stops the countdown, so only a click can close
  // the window.
  splash_.PrepareAsAbout();
  EXPECT_EQ(splash_.Progress(), 0);
  EXPECT_FALSE(splash_.CountdownRunning());
  splash_.show();
  for (int tick = 0; tick < 10; ++tick)
    splash_.Tick();
  EXPECT_TRUE(splash_.isVisible()) << "a stopped countdown does not close the window";
  ClickPicture();
  EXPECT_FALSE(splash_.isVisible());
}

TEST(SplashAboutTest, ShowAboutReturnsOnTheFirstClick) {
  bool clicked = false;
  // ShowAbout blocks in a modal loop. This callback runs inside that loop, finds the window as the
  // active modal widget and clicks it; if none is found, clicked stays false and the test fails.
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<TSplashForm*>(QApplication::activeModalWidget());
    if (!about)
      return;
    EXPECT_EQ(about->Progress(), 0);
    EXPECT_FALSE(about->CountdownRunning());
    QTest::mouseClick(about->Picture(), Qt::LeftButton);
    clicked = true;
  });
  TSplashForm::ShowAbout(nullptr);
  EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace murmex
