/*
 * Computes where the hall display's captions and panels go, from the band or panel size and the
 * measured sizes of the captions. Each function stands alone, keeps no state and returns points or
 * rectangles for the caller to place widgets at. Most positions are fixed fractions of the width
 * or height, truncated to whole pixels, with captions set one after another along a line.
 */
#include "rules/display/display_layout.h"

#include "common/string_table.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace murmex {

SpeakerHeaderPlaces SpeakerHeaderLayout(QSize band, int margin, QSize matterCaption,
                                        QSize queueLabel1, QSize queueLabel2) {
  const int w = band.width();
  // The band is split into two lines of half its height, and the captions are centred vertically
  // in their half: a band 100 high with captions 20 high gives tops 15 and 65.
  const int half = band.height() / 2;
  SpeakerHeaderPlaces p;
  p.matterCaption = QPoint(margin, (half - matterCaption.height()) / 2);
  p.matter = QPoint(margin + matterCaption.width(), p.matterCaption.y());
  const int secondLine = half + (half - queueLabel1.height()) / 2;
  p.queueLabel1 = QPoint(margin, secondLine);
  p.speakerCount = QPoint(margin + queueLabel1.width(), secondLine);
  // The reply queue starts 8 pixels right of the band's middle, and its count 16 pixels after its
  // label.
  p.queueLabel2 = QPoint(w / 2 + 8, secondLine);
  p.replyCount = QPoint(p.queueLabel2.x() + queueLabel2.width() + 16, secondLine);
  return p;
}

FooterPlaces FooterLayout(QSize band, int margin, QSize nowSpeaks) {
  FooterPlaces p;
  p.nowSpeaks = QPoint(margin, (band.height() - nowSpeaks.height()) / 2);
  p.currentSpeakers = QPoint(margin + nowSpeaks.width() + 8, p.nowSpeaks.y());
  return p;
}

VoteHeader1Places VoteHeader1Layout(QSize band, int margin, QSize label5, QSize label6,
                                    QSize timeLeft) {
  VoteHeader1Places p;
  const int top = (band.height() - label5.height()) / 2;
  p.label5 = QPoint(margin, top);
  // The time is right-aligned inside the margin, with label6 right before it. With w 800, margin
  // 10 and a time 100 wide, the time is at 690; a label6 60 wide goes to 630, and a label5 80 wide
  // leaves the matter 630 - 90 - 10 = 530 pixels.
  p.timeLeft = QPoint(band.width() - timeLeft.width() - margin, top);
  p.label6 = QPoint(p.timeLeft.x() - label6.width(), top);
  // The matter has the whole band up to the time caption but a margin.
  const int matterLeft = margin + label5.width();
  p.matter =
      QRect(matterLeft, top, std::max(0, p.label6.x() - matterLeft - margin), label5.height());
  return p;
}

VoteHeader2Places VoteHeader2Layout(QSize band, QSize yesDescription, QSize yesLabel,
                                    QSize abstainLabel, QSize noLabel) {
  const int w = band.width();
  const int half = band.height() / 2;
  const int descriptionTop = (half - yesDescription.height()) / 2;
  const int secondLine = half + (half - yesDescription.height()) / 2;
  // On a 1000-pixel band the weights are 150 wide, the no column starts at 740 and the yes column
  // at 60, and both descriptions are 250 wide.
  const int weightWidth = static_cast<int>(std::trunc(w * 0.15));
  VoteHeader2Places p;
  const int noLeft = w * 74 / 100;
  p.noLabel = QPoint(noLeft, secondLine);
  p.noDescription = QRect(noLeft, descriptionTop, w - noLeft - 10, yesDescription.height());
  // A wide no caption on a narrow band would push the weight past the band's edge: it keeps
  // what room is left there instead.
  const int noWeightLeft = noLeft + noLabel.width() + 10;
  // On that band, a no label 200 wide starts the weight at 950 and leaves it 50 pixels.
  p.noWeight =
      QRect(noWeightLeft, secondLine, std::min(weightWidth, w - noWeightLeft), noLabel.height());
  const int yesLeft = w * 6 / 100;
  p.yesLabel = QPoint(yesLeft, secondLine);
  p.yesDescription =
      QRect(yesLeft, descriptionTop, p.noDescription.width(), yesDescription.height());
  p.yesWeight = QRect(yesLeft + yesLabel.width() + 10, secondLine, weightWidth, yesLabel.height());
  // Label and weight together are centred on the band's middle.
  const int abstainLeft = w / 2 - (abstainLabel.width() + weightWidth) / 2;
  p.abstainLabel = QPoint(abstainLeft, secondLine);
  p.abstainWeight =
      QRect(abstainLeft + abstainLabel.width(), secondLine, weightWidth, abstainLabel.height());
  return p;
}

BarGraphPlaces BarGraphLayout(QSize panel, int yesLabelLeft, QSize totalHeader) {
  const int w = panel.width();
  const int h = panel.height();
  const int meterWidth = w * 10 / 100;
  BarGraphPlaces p;
  // The meters are 10% wide and centred at 15, 50 and 85 per cent: on 1000 pixels their left edges
  // are 100, 450 and 800. Each spans 70% of the height, starting 10% down.
  for (int i = 0; i < 3; ++i)
    p.meters[static_cast<std::size_t>(i)] =
        QRect(w * (15 + 35 * i) / 100 - meterWidth / 2, h * 10 / 100, meterWidth, h * 70 / 100);
  const int top = h * 88 / 100;
  p.totalHeader = QPoint(yesLabelLeft / 3, top);
  p.total = QPoint(p.totalHeader.x() + totalHeader.width() + 10, top);
  return p;
}

VoteTimePlaces VoteTimeLayout(QSize panel, QSize time) {
  VoteTimePlaces p;
  p.time = QPoint(panel.width() / 2 - time.width() / 2, panel.height() / 2 - time.height() / 2);
  // The caption sits at 45% of the time's left edge and 60% of its top, so it lands above and to
  // the left of the time.
  p.caption = QPoint(static_cast<int>(std::trunc(p.time.x() * 0.45)),
                     static_cast<int>(std::trunc(p.time.y() * 0.6)));
  return p;
}

WelcomePlaces WelcomeLayout(QSize panel, int pictureTop) {
  WelcomePlaces p;
  // A 1000 by 600 panel with the picture at 20 gives a picture 420 high and a label at top 455 and
  // left 50, 900 wide and 130 high.
  p.pictureHeight = static_cast<int>(std::trunc(panel.height() * 0.7));
  const int top = pictureTop + p.pictureHeight + 15;
  const int left = static_cast<int>(std::trunc(panel.width() * 0.1 * 0.5));
  p.label = QRect(left, top, panel.width() - 2 * left, panel.height() - top - 15);
  return p;
}

SummaryPlaces SummaryLayout(QSize panel, const std::array<int, 4>& captionWidths) {
  SummaryPlaces p;
  // The factor is a single-precision number; the product is taken in double precision, so a
  // 1000-pixel panel gives 143, not 144.
  p.captionLeft = static_cast<int>(std::trunc(panel.width() * static_cast<double>(0.144f)));
  // After a first row at 20% of the height, rows are a quarter of 66% of the height apart: a
  // 400-pixel panel gives 80, 146, 212 and so on.
  const int step = static_cast<int>(std::trunc(panel.height() * 0.66 * 0.25));
  p.tops[0] = static_cast<int>(std::trunc(panel.height() * 0.2));
  for (std::size_t i = 1; i < p.tops.size(); ++i)
    p.tops[i] = p.tops[i - 1] + step;
  const int widest = *std::max_element(captionWidths.begin(), captionWidths.end());
  // Results start 32 pixels after the widest caption, so they line up for all captions.
  p.resultLeft = p.captionLeft + widest + 32;
  return p;
}

double DisplayScale(QSize window) {
  // The layout is drawn for 550 by 359. The smaller ratio keeps it inside the window, and 0.75 of
  // that ratio is used, but never less than 1: 1100 by 718 gives 1.5.
  const double ratio = std::min(window.width() / 550.0, window.height() / 359.0);
  return std::max(1.0, ratio * 0.75);
}

int AutomaticColumnWidth(int gridWidth, int rowNumberWidth, int columnCount) {
  // The row number column and 8 pixels come off, and the rest is shared by all columns but one:
  // 808 wide, 40 for row numbers and 5 columns give 190.
  return columnCount > 1 ? (gridWidth - rowNumberWidth - 8) / (columnCount - 1) : 0;
}

int VoteMeterPercent(float weight, float totalWeight) {
  // The negated test also turns a NaN total into 0; the percentage is then truncated and clamped,
  // so 1 of 3 gives 33.
  if (!(totalWeight > 0.0f))
    return 0;
  const float percent = weight / totalWeight * 100.0f;
  return std::clamp(static_cast<int>(std::trunc(percent)), 0, 100);
}

QString VoteWeightText(double weight, bool wholeWeights) {
  // The system locale supplies the decimal separator, without grouping. Whole weights get no
  // decimals and others three, so 12.3456 shows as 12 or 12.346.
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(weight, 'f', wholeWeights ? 0 : 3);
}

}  // namespace murmex
