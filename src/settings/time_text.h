#pragma once

#include <QString>
#include <QStringView>

namespace murmex {

// Seconds as "hh:mm:ss" (two digits each; hours above 99 take more digits).
QString FormatTimeText(int seconds);

// One to three groups of one or two digits separated by single ':' (hours:minutes:seconds,
// minutes:seconds or seconds) to seconds. Minutes and seconds are at most 59, hours at most 99.
// Returns -1 for any other text, the empty text included.
int ParseTimeText(QStringView text);

}  // namespace murmex
