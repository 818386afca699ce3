/*
 * Defines the murmex.web logging category that the web publisher logs to.
 */
#include "web/web_display_log.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcWebDisplay, "murmex.web")

}  // namespace murmex
