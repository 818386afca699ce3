/*
 * Defines the lcUnits logging category under the name murmex.units.
 */
#include "rules/units/units_log.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcUnits, "murmex.units")

}  // namespace murmex
