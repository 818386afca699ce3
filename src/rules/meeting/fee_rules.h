#pragma once

#include "rules/meeting/fee_cache.h"

#include <QList>
#include <QString>

namespace murmex {

// A step at 23:59 is paid to whoever stayed the whole meeting.
inline constexpr qint32 kFullMeetingMinutes = 1439;

// The threshold walk: steps are taken in list order; each step whose time is not above the stay
// sets the amount, and the walk stops at the first step above the stay. 0 when none is reached.
double ThresholdAmount(const QList<feedata>& steps, int stayMinutes);

// The first step at exactly 23:59, or nullptr.
const feedata* FullMeetingTier(const QList<feedata>& steps);

// The amount that applies to a stay: the full-meeting step when there is one and the stay equals
// the conference's duration, else the threshold amount.
double AppliedAmount(const feecache& feeType, int stayMinutes, int conferenceMinutes);

// The fee of a stay, a whole number truncated towards zero: with the per-hour method (the text of
// string 45) stay × amount / 60, with any other method the amount itself. Amounts are taken as
// money with four decimals and computed exactly, so 0.70 an hour for 600 minutes gives 7.
double FeeOfStay(const feecache& feeType, int stayMinutes, int conferenceMinutes);

// A fee as the reports print it: a whole number.
QString FeeText(double fee);

}  // namespace murmex
