#pragma once

#include "common/vote_time_text.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace murmex {

// The arithmetic that places the public display's labels. Every rule takes the size of its band
// or panel and the sizes of the labels, which follow from their texts and fonts, and gives the
// labels' places; integer division truncates toward zero as the display always has.

struct SpeakerHeaderPlaces {
  QPoint matterCaption, matter, queueLabel1, speakerCount, queueLabel2, replyCount;
};
// margin: the left edge of the first label of each line.
SpeakerHeaderPlaces SpeakerHeaderLayout(QSize band, int margin, QSize matterCaption,
                                        QSize queueLabel1, QSize queueLabel2);

struct FooterPlaces {
  QPoint nowSpeaks, currentSpeakers;
};
FooterPlaces FooterLayout(QSize band, int margin, QSize nowSpeaks);

struct VoteHeader1Places {
  QPoint label5, label6;
  QRect matter;  // fixed width, the text is cut at its right edge
  QPoint timeLeft;
};
VoteHeader1Places VoteHeader1Layout(QSize band, int margin, QSize label5, QSize label6,
                                    QSize timeLeft);

struct VoteHeader2Places {
  QRect yesDescription, noDescription;
  QPoint yesLabel, abstainLabel, noLabel;
  QRect yesWeight, abstainWeight, noWeight;
};
VoteHeader2Places VoteHeader2Layout(QSize band, QSize yesDescription, QSize yesLabel,
                                    QSize abstainLabel, QSize noLabel);

struct BarGraphPlaces {
  std::array<QRect, 3> meters;  // yes, abstain, no
  QPoint totalHeader, total;
};
// yesLabelLeft: the left of the yes caption of the vote header's second band.
BarGraphPlaces BarGraphLayout(QSize panel, int yesLabelLeft, QSize totalHeader);

struct VoteTimePlaces {
  QPoint caption, time;
};
VoteTimePlaces VoteTimeLayout(QSize panel, QSize time);

struct WelcomePlaces {
  int pictureHeight = 0;
  QRect label;
};
WelcomePlaces WelcomeLayout(QSize panel, int pictureTop);

struct SummaryPlaces {
  int captionLeft = 0;
  std::array<int, 4> tops{};  // yes, no, abstain, absent
  int resultLeft = 0;
};
SummaryPlaces SummaryLayout(QSize panel, const std::array<int, 4>& captionWidths);

// The factor of the display's designed sizes (550 × 359 pixels) for a window size: three
// quarters of the smaller of the two ratios, never below 1.
double DisplayScale(QSize window);

// Width of every text column of a grid in automatic mode.
int AutomaticColumnWidth(int gridWidth, int rowNumberWidth, int columnCount);

// Fill of a vote meter: trunc(weight / total × 100) in single precision, 0 for a total of 0.
int VoteMeterPercent(float weight, float totalWeight);

// A vote weight as the display shows it: fixed notation with the operator's decimal separator,
// no decimals for whole-number weights, three otherwise.
QString VoteWeightText(double weight, bool wholeWeights);

}  // namespace murmex
