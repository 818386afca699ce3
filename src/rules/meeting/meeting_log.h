/*
 * Declares lcMeeting, the category for the meeting recorder's and roll call's log lines.
 */
#pragma once

#include <QLoggingCategory>

namespace murmex {

Q_DECLARE_LOGGING_CATEGORY(lcMeeting)

}  // namespace murmex
