#pragma once

#include <QString>

namespace murmex {

// The remaining vote time: whole minutes and the remaining seconds (text 170); a negative time
// shows as 0. The dashboard shows it in the console's language, the hall display in the hall's.
QString VoteTimeText(int seconds);
QString HallVoteTimeText(int seconds);

}  // namespace murmex
