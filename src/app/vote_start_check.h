#pragma once

#include <QString>

namespace murmex {

struct SeatInfoSnapshot;

// Whether a vote can start on this seat information: empty when it can, else the message that
// says why not (a present voter's seat without a unit, no voters, no voter present).
QString VoteStartCheck(const SeatInfoSnapshot& seats);

}  // namespace murmex
