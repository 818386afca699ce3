#pragma once

#include "reports/report_document.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace murmex {

class DbConnection;

// How much one delegate, organisation or matter took the floor.
struct SpeakingFigures {
  QString name;
  int speeches = 0;
  int replies = 0;
  qint64 seconds = 0;

  qint64 AverageSeconds() const;
  // Of the meetings' whole length, in per cent.
  double SharePercent(qint64 meetingSeconds) const;
};

// Speaking statistics over the archived meetings that started from from to to (both days
// included): per delegate, per organisation (as the register names it now) and per matter, each
// by speaking time, longest first.
struct SpeakingStatistics {
  QDate from;
  QDate to;
  int meetings = 0;
  qint64 meetingSeconds = 0;
  QList<SpeakingFigures> delegates;
  QList<SpeakingFigures> organisations;
  QList<SpeakingFigures> matters;
};
std::optional<SpeakingStatistics> ReadSpeakingStatistics(DbConnection& db, QDate from, QDate to);

// A speaking time as the statistics show it: "h:mm:ss".
QString SpeakingTimeText(qint64 seconds);

// What a bar chart of speaking time shows of figures sorted longest first: the first bars - 1
// as they are and, when more are left, one last bar named restName that sums them up.
QList<SpeakingFigures> ChartFigures(const QList<SpeakingFigures>& figures, int bars,
                                    const QString& restName);

// The statistics as a banded report: the three tables one after the other.
ReportDocument SpeakingReport(const SpeakingStatistics& statistics, const QString& reportHeader,
                              const QDateTime& printedAt);

}  // namespace murmex
