/*
 * Defines the logging category that the link code writes its warnings under.
 */
#include "link/link_log.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcLink, "murmex.link")

}  // namespace murmex
