#pragma once

#include <QString>

namespace murmex {

// Whether a request may see the hall display: always when no key is set, otherwise only with
// the same key. The comparison takes the same time whatever the keys hold, so that the time of
// a refusal tells nothing about the key.
bool AccessKeyMatches(const QString& expected, const QString& given);

}  // namespace murmex
