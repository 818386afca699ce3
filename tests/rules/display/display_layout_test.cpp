// The display's layout arithmetic and figure texts.
#include "rules/display/display_layout.h"
#include "common/string_table.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The column count passed in is one more than the divisor in both cases. The second case gives
// (1000 − 30 − 8) / 4 = 240.5, which is truncated to 240.
TEST(DisplayLayoutTest, AutomaticColumnsShareTheGridAfterTheRowNumbers) {
  // Half of a 1000-pixel window with a 30-pixel row-number column: (500 − 30 − 8) / 3.
  EXPECT_EQ(AutomaticColumnWidth(500, 30, 4), 154);
  // The vote grid's four text columns over the whole notebook.
  EXPECT_EQ(AutomaticColumnWidth(1000, 30, 5), 240);
}

// 1 / 7 gives 14.28, truncated to 14, and 2.5 / 10 gives 25. A total of 0 must give 0 rather than
// divide by zero.
TEST(DisplayLayoutTest, MetersTruncateTheirPercentage) {
  struct Case {
    float weight, total;
    int percent;
  };
  const Case cases[] = {
      {2, 3, 66},                                        // not rounded up to 67
      {1, 3, 33}, {3, 3, 100},    {0, 3, 0}, {5, 0, 0},  // no weight at all: empty meters
      {1, 7, 14}, {2.5f, 10, 25},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VoteMeterPercent(c.weight, c.total), c.percent) << c.weight << "/" << c.total;
}

// The expected fractional text is built from the system locale's decimal point, so it holds under
// any locale the machine runs.
TEST(DisplayLayoutTest, WeightsShowNoDecimalsWhenWholeAndThreeOtherwise) {
  const QString point = QLocale::system().decimalPoint();
  EXPECT_EQ(VoteWeightText(21, true), QStringLiteral("21"));
  EXPECT_EQ(VoteWeightText(12345, true), QStringLiteral("12345"));  // no group separator
  EXPECT_EQ(VoteWeightText(2.5, false), QStringLiteral("2") + point + QStringLiteral("500"));
}

// The seconds are split into minutes and remainder: 95 = 1 × 60 + 35. Zero still shows both parts.
TEST(DisplayLayoutTest, VoteTimeInMinutesAndSeconds) {
  EXPECT_EQ(VoteTimeText(95), QStringLiteral("1 Мин 35 Сек"));
  EXPECT_EQ(VoteTimeText(0), QStringLiteral("0 Мин 0 Сек"));
  EXPECT_EQ(VoteTimeText(600), QStringLiteral("10 Мин 0 Сек"));
}

// The three sizes are the matter caption (90), the first queue label (170) and the second queue
// label (180). The band's half height is 65 / 2 truncated to 32.
TEST(DisplayLayoutTest, SpeakerQueueBands) {
  // A 550 × 65 band: first line centred in the upper half, second in the lower half.
  const SpeakerHeaderPlaces p =
      SpeakerHeaderLayout(QSize(550, 65), 8, QSize(90, 24), QSize(170, 24), QSize(180, 24));
  EXPECT_EQ(p.matterCaption, QPoint(8, 4));  // (32 − 24) / 2
  EXPECT_EQ(p.matter, QPoint(98, 4));        // caption left + width
  EXPECT_EQ(p.queueLabel1, QPoint(8, 36));   // 32 + (32 − 24) / 2
  // 8 + 170, the first label's left plus its width, with no gap, unlike the reply count's 16.
  EXPECT_EQ(p.speakerCount, QPoint(178, 36));
  EXPECT_EQ(p.queueLabel2, QPoint(283, 36));  // 550 / 2 + 8
  EXPECT_EQ(p.replyCount, QPoint(479, 36));   // label-2 left + width + 16
  // (32 − 15) / 2 = 8 truncated, and the current speakers start at 8 + 150 + 8.
  const FooterPlaces f = FooterLayout(QSize(550, 32), 8, QSize(150, 15));
  EXPECT_EQ(f.nowSpeaks, QPoint(8, 8));
  EXPECT_EQ(f.currentSpeakers, QPoint(166, 8));
}

TEST(DisplayLayoutTest, VoteHeaderBands) {
  const VoteHeader1Places one =
      VoteHeader1Layout(QSize(550, 38), 8, QSize(90, 24), QSize(70, 24), QSize(140, 24));
  // (38 − 24) / 2 = 7, the row shared by every item of the band.
  EXPECT_EQ(one.label5.y(), 7);
  EXPECT_EQ(one.timeLeft, QPoint(402, 7));  // 550 − 140 − 8
  // The sixth label ends where the time starts: 402 − 70.
  EXPECT_EQ(one.label6, QPoint(332, 7));
  // The width is 332 − 8 − 98 = 226, measured from after the 90-pixel caption to 8 pixels before
  // the sixth label.
  EXPECT_EQ(one.matter, QRect(98, 7, 226, 24));  // up to a margin before the time caption

  const VoteHeader2Places two = VoteHeader2Layout(QSize(1000, 58), QSize(0, 24), QSize(50, 24),
                                                  QSize(150, 24), QSize(80, 24));
  // 740 = 1000 × 0.74, the same factor the narrow-band case uses.
  EXPECT_EQ(two.noLabel, QPoint(740, 31));  // 29 + (29 − 24) / 2
  EXPECT_EQ(two.noDescription, QRect(740, 2, 250, 24));
  // 830 = 740 + the 80-pixel no caption + 10.
  EXPECT_EQ(two.noWeight, QRect(830, 31, 150, 24));
  EXPECT_EQ(two.yesLabel, QPoint(60, 31));
  EXPECT_EQ(two.yesDescription, QRect(60, 2, 250, 24));
  // 120 = 60 + the 50-pixel yes caption + 10.
  EXPECT_EQ(two.yesWeight, QRect(120, 31, 150, 24));
  EXPECT_EQ(two.abstainLabel, QPoint(350, 31));  // 500 − (150 + 150) / 2
  EXPECT_EQ(two.abstainWeight, QRect(500, 31, 150, 24));
}

TEST(DisplayLayoutTest, TheNoWeightStaysInsideANarrowBand) {
  // 550 × 0.74 = 407; a 100-pixel caption leaves 33 of the 82 pixels the weight would take.
  const VoteHeader2Places two = VoteHeader2Layout(QSize(550, 58), QSize(0, 24), QSize(40, 24),
                                                  QSize(150, 24), QSize(100, 24));
  // 517 = 407 + 100 + 10, and the width is cut to 550 − 517 = 33 so it stops at the band's edge.
  EXPECT_EQ(two.noWeight, QRect(517, 31, 33, 24));
  EXPECT_EQ(two.yesWeight.width(), 82);
}

TEST(DisplayLayoutTest, PanelsOfTheVotePagesAndTheWelcomePage) {
  // Meters are 100 wide, so each left edge is its centre minus 50: 150, 500 and 850 less 50.
  const BarGraphPlaces bars = BarGraphLayout(QSize(1000, 500), 60, QSize(300, 24));
  EXPECT_EQ(bars.meters[0], QRect(100, 50, 100, 350));  // centred at 15 %
  EXPECT_EQ(bars.meters[1], QRect(450, 50, 100, 350));  // 50 %
  EXPECT_EQ(bars.meters[2], QRect(800, 50, 100, 350));  // 85 %
  EXPECT_EQ(bars.totalHeader, QPoint(20, 440));
  // 330 = 20 + the 300-pixel header + 10.
  EXPECT_EQ(bars.total, QPoint(330, 440));

  const VoteTimePlaces time = VoteTimeLayout(QSize(1000, 500), QSize(200, 50));
  // The time is centred: (1000 − 200) / 2 and (500 − 50) / 2.
  EXPECT_EQ(time.time, QPoint(400, 225));
  EXPECT_EQ(time.caption, QPoint(180, 135));  // trunc(400 × 0.45), trunc(225 × 0.6)

  const WelcomePlaces welcome = WelcomeLayout(QSize(1000, 500), 0);
  EXPECT_EQ(welcome.pictureHeight, 350);
  // The label starts 15 below the 350-pixel picture and ends at 365 + 120 = 485, which is 15 above
  // the bottom, with 50 on each side.
  EXPECT_EQ(welcome.label, QRect(50, 365, 900, 120));

  const SummaryPlaces summary = SummaryLayout(QSize(1000, 500), {40, 90, 180, 160});
  EXPECT_EQ(summary.captionLeft, 143);  // 1000 × 0.144f is just below 144
  EXPECT_EQ(summary.tops, (std::array<int, 4>{100, 182, 264, 346}));  // step trunc(82.5)
  // The result column starts after the third of the four widths plus a 32-pixel gap.
  EXPECT_EQ(summary.resultLeft, 143 + 180 + 32);
}

// The scale stays 1.0 at the 550 × 359 base and on a wider screen of the same height, and it grows
// with larger screens.
TEST(DisplayLayoutTest, SizesGrowWithTheScreenButNeverShrink) {
  EXPECT_DOUBLE_EQ(DisplayScale(QSize(550, 359)), 1.0);
  EXPECT_DOUBLE_EQ(DisplayScale(QSize(1000, 359)), 1.0);
  EXPECT_NEAR(DisplayScale(QSize(1920, 1080)), 2.256, 0.001);  // height decides
  EXPECT_GT(DisplayScale(QSize(1920, 1080)), DisplayScale(QSize(1280, 720)));
}

}  // namespace
}  // namespace murmex
