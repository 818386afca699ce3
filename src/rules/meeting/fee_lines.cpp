/*
 * Turns one delegate's attendance log rows into fee report lines and formats them as report
 * columns. ComputeFeeLines pairs the rows, picks lines by the fee method and prices each stay
 * through FeeOfStay with the conference duration. FeeReportColumns then lays the lines out as
 * three parallel text columns.
 */
#include "rules/meeting/fee_lines.h"

#include "rules/meeting/fee_rules.h"
#include "rules/meeting/meeting_clock.h"

#include <QStringList>

namespace murmex {

QString FeeLine::TimeText() const {
  return DurationText(minutes);
}

QString FeeLine::FeeText() const {
  return fee ? murmex::FeeText(*fee) : QStringLiteral("----");
}

QList<FeeLine> ComputeFeeLines(const QList<DelegateLogRow>& delegateRows, const feecache* feeType,
                               int feeMethod, int conferenceMinutes) {
  // Without a fee type the line keeps its time and an empty fee, which prints as "----".
  const auto lineFor = [&](qint32 seatNumber, int minutes) {
    FeeLine line{seatNumber, minutes, std::nullopt};
    if (feeType != nullptr) {
      line.fee = FeeOfStay(*feeType, minutes, conferenceMinutes);
    }
    return line;
  };

  QList<FeeLine> lines;
  const QList<AttendancePair> pairs = PairLogRows(delegateRows);
  if (feeMethod == kFeeMethodIndividual) {
    for (const AttendancePair& pair : pairs) {
      // Stays of 0 minutes or less produce no line.
      if (pair.stayMinutes > 0) {
        lines.append(lineFor(pair.seatNumber, pair.stayMinutes));
      }
    }
  } else if (feeMethod == kFeeMethodLinked && !delegateRows.isEmpty()) {
    int total = 0;
    for (const AttendancePair& pair : pairs) {
      total += pair.stayMinutes;
    }
    // The seat comes from the last log row, not from a pair.
    lines.append(lineFor(delegateRows.last().seatNumber, total));
  }
  return lines;
}

QList<FeeLine> ComputeFeeLines(const QList<DelegateLogRow>& delegateRows, qint32 feeId,
                               const QList<feecache>& cache, int feeMethod, int conferenceMinutes) {
  return ComputeFeeLines(delegateRows, FindFeeType(cache, feeId), feeMethod, conferenceMinutes);
}

FeeColumns FeeReportColumns(const QList<FeeLine>& lines) {
  QStringList seats;
  QStringList times;
  QStringList fees;
  for (const FeeLine& line : lines) {
    seats.append(QString::number(line.seatNumber));
    times.append(line.TimeText());
    fees.append(line.FeeText());
  }
  // The columns stay aligned line by line; with no lines the result is three empty texts.
  const QString separator = QStringLiteral("\r\n");
  return FeeColumns{seats.join(separator), times.join(separator), fees.join(separator)};
}

}  // namespace murmex
