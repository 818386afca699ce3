#pragma once

#include "storage/meeting_archive.h"

#include <QByteArray>

namespace murmex {

// The version of the open-data file; a change that readers would notice gets a new one.
inline constexpr int kMeetingOpenDataVersion = 1;

// A meeting as one JSON document for a council's website or records system (the README
// describes it): the meeting, its matters in order with their speeches, votes and roll calls,
// and the attendance. A closed vote carries its totals only.
QByteArray MeetingOpenData(const MeetingRecord& meeting);

}  // namespace murmex
