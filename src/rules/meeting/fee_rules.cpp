#include "rules/meeting/fee_rules.h"

#include "common/string_table.h"

#include <cmath>

namespace murmex {

namespace {

// Money carries four decimals; working in ten-thousandths keeps the per-hour product exact where
// a binary fraction such as 0.7 would fall just short of a whole number and lose one on truncation.
constexpr double kMoneyUnitsPerAmount = 10000.0;

}  // namespace

double ThresholdAmount(const QList<feedata>& steps, int stayMinutes) {
  double amount = 0.0;
  for (const feedata& step : steps) {
    if (step.minutes > stayMinutes) {
      break;
    }
    amount = step.amount;
  }
  return amount;
}

const feedata* FullMeetingTier(const QList<feedata>& steps) {
  for (const feedata& step : steps) {
    if (step.minutes == kFullMeetingMinutes) {
      return &step;
    }
  }
  return nullptr;
}

double AppliedAmount(const feecache& feeType, int stayMinutes, int conferenceMinutes) {
  const feedata* fullMeeting = FullMeetingTier(feeType.steps);
  if (fullMeeting != nullptr && stayMinutes == conferenceMinutes) {
    return fullMeeting->amount;
  }
  return ThresholdAmount(feeType.steps, stayMinutes);
}

double FeeOfStay(const feecache& feeType, int stayMinutes, int conferenceMinutes) {
  const double units =
      std::round(AppliedAmount(feeType, stayMinutes, conferenceMinutes) * kMoneyUnitsPerAmount);
  double fee = 0.0;
  if (feeType.feeMethod == Str(45)) {
    fee = std::trunc(units * stayMinutes / (60.0 * kMoneyUnitsPerAmount));
  } else {
    fee = std::trunc(units / kMoneyUnitsPerAmount);
  }
  return fee + 0.0;  // no "-0" for a small negative amount
}

QString FeeText(double fee) {
  return QString::number(fee, 'f', 0);
}

}  // namespace murmex
