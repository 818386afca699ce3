/*
 * Gives the first blocking reason in this order: a missing unit, no voters, no voter present; else
 * empty.
 */
#include "app/vote_start_check.h"

#include "common/string_table.h"
#include "storage/seat_info.h"

namespace murmex {

QString VoteStartCheck(const SeatInfoSnapshot& seats) {
  if (seats.UnitMissing)
    return Str(1903);
  if (seats.VoterTotal == 0)
    return Str(165);
  return seats.PresentVoterTotal > 0 ? QString() : Str(166);
}

}  // namespace murmex
