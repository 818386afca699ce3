#pragma once

#include "rules/meeting/attendance.h"
#include "rules/meeting/fee_cache.h"

#include <QList>
#include <QString>

#include <optional>

namespace murmex {

// Values of the FeeMethod setting.
inline constexpr int kFeeMethodIndividual = 0;  // one line per visit
inline constexpr int kFeeMethodLinked = 1;      // one line for the summed stay

// A line of the fee report. fee is empty for a delegate without a fee type.
struct FeeLine {
  qint32 seatNumber = 0;
  int minutes = 0;
  std::optional<double> fee;

  QString TimeText() const;  // "%02d:%02d"
  QString FeeText() const;   // whole number, or "----"
};

// The fee lines of one delegate from the delegate's log rows (log order). feeType is the fee
// cache entry of the delegate's fee type, or nullptr. Individual: one line per visit longer than
// 0 minutes, with the seat of its arrival. Linked: one line with the seat of the last row and the
// sum of all stays, when the delegate has rows at all. Any other method: no lines.
QList<FeeLine> ComputeFeeLines(const QList<DelegateLogRow>& delegateRows, const feecache* feeType,
                               int feeMethod, int conferenceMinutes);

// The same with the fee type looked up by the delegate's FeeID.
QList<FeeLine> ComputeFeeLines(const QList<DelegateLogRow>& delegateRows, qint32 feeId,
                               const QList<feecache>& cache, int feeMethod, int conferenceMinutes);

// The seat, time and fee columns of the fee report, lines separated by "\r\n".
struct FeeColumns {
  QString seats;
  QString times;
  QString fees;
};
FeeColumns FeeReportColumns(const QList<FeeLine>& lines);

}  // namespace murmex
