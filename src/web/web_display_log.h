#pragma once

#include <QLoggingCategory>

namespace murmex {

// The web publisher of the hall display: listening, clients coming and going, refusals.
Q_DECLARE_LOGGING_CATEGORY(lcWebDisplay)

}  // namespace murmex
