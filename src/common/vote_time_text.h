#pragma once

#include <QString>

namespace murmex {

// The remaining vote time as the dashboard and the hall display show it: whole minutes and the
// remaining seconds ("%d Мин %d Сек"); a negative time shows as 0.
QString VoteTimeText(int seconds);

}  // namespace murmex
