/*
 * Defines the logging category murmex.display for the display's log messages.
 */
#include "windows/display/display_log.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcDisplay, "murmex.display")

}  // namespace murmex
