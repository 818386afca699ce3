/*
 * Defines the lcConfigure Qt logging category, named murmex.settings.config.
 */
#include "windows/config/configure_logging.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcConfigure, "murmex.settings.config")

}  // namespace murmex
