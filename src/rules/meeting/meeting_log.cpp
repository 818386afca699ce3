/*
 * Defines lcMeeting, whose messages Qt logging rules can filter by the name murmex.meeting.
 */
#include "rules/meeting/meeting_log.h"

namespace murmex {

Q_LOGGING_CATEGORY(lcMeeting, "murmex.meeting")

}  // namespace murmex
