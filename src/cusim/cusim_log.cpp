/*
 * Defines the murmex.cusim logging category for simulator messages.
 */
#include "cusim/cusim_log.h"

namespace murmex {
Q_LOGGING_CATEGORY(lcCusim, "murmex.cusim")
}
