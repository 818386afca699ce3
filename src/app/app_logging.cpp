/*
 * Defines the logging category that app_logging.h declares.
 */
#include "app/app_logging.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcAppShell, "murmex.app")

}  // namespace murmex
