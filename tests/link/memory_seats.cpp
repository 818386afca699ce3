/*
 * In-memory SeatDirectory for tests. AddSeat appends an Entry with a generated name, organisation
 * and function, and records the seat index of each present voter in voters_. PresentVoter maps a
 * voter position to that seat index, and GetVote, SetVote and ClearSeatVotes address seats by
 * index. Every method holds the one mutex, so several threads may call them.
 */
#include "memory_seats.h"

#include <string>

namespace murmex::testing {

void MemorySeats::AddSeat(std::uint32_t unit, bool presentVoter, float weight,
                          std::int32_t speakingTime, std::int32_t replyTime) {
  const std::lock_guard lock(mutex_);
  Entry e;
  e.unit = unit;
  e.seat.name = "Delegate " + std::to_string(unit);
  e.seat.organisation = "Org " + std::to_string(unit);
  e.seat.function = "Member";
  // Seat numbers start at 1: the third seat added gets number 3.
  e.seat.seatNumber = static_cast<std::int32_t>(seats_.size()) + 1;
  e.seat.speakingTime = speakingTime;
  e.seat.replyTime = replyTime;
  e.presentVoter = presentVoter;
  e.weight = weight;
  // voters_ stores the index this seat is about to take, which is the size before the push.
  if (presentVoter)
    voters_.push_back(static_cast<int>(seats_.size()));
  seats_.push_back(e);
}

std::optional<SeatDirectory::Seat> MemorySeats::FindSeatByUnit(std::uint32_t unit) const {
  const std::lock_guard lock(mutex_);
  // If a unit was added twice, the first seat with that unit is returned.
  for (const Entry& e : seats_)
    if (e.unit == unit)
      return e.seat;
  return std::nullopt;
}

int MemorySeats::PresentVoterTotal() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(voters_.size());
}

SeatDirectory::Voter MemorySeats::PresentVoter(int position) const {
  const std::lock_guard lock(mutex_);
  // at() throws std::out_of_range for a position outside 0 to PresentVoterTotal() - 1.
  const int seat = voters_.at(static_cast<std::size_t>(position));
  const Entry& e = seats_[static_cast<std::size_t>(seat)];
  return Voter{seat, position, e.unit, e.weight};
}

SeatDirectory::Vote MemorySeats::GetVote(int seatIndex) const {
  const std::lock_guard lock(mutex_);
  return seats_.at(static_cast<std::size_t>(seatIndex)).vote;
}

void MemorySeats::SetVote(int seatIndex, const Vote& vote) {
  const std::lock_guard lock(mutex_);
  seats_.at(static_cast<std::size_t>(seatIndex)).vote = vote;
}

void MemorySeats::ClearSeatVotes() {
  const std::lock_guard lock(mutex_);
  for (Entry& e : seats_)
    e.vote = Vote{};
}

void MemorySeats::SetWholeWeights(bool whole) {
  const std::lock_guard lock(mutex_);
  wholeWeights_ = whole;
}

bool MemorySeats::WholeWeights() const {
  const std::lock_guard lock(mutex_);
  return wholeWeights_;
}

}  // namespace murmex::testing
