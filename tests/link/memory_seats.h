#pragma once

#include "link/seat_directory.h"

#include <mutex>
#include <vector>

namespace murmex::testing {

// Seat information in memory: one seat per unit, in the order added.
class MemorySeats final : public SeatDirectory {
 public:
  struct Entry {
    std::uint32_t unit = 0;
    Seat seat;
    bool presentVoter = false;
    float weight = 1.0f;
    Vote vote;
  };

  // Adds a seat; seat number, name and function follow from the unit unless given.
  void AddSeat(std::uint32_t unit, bool presentVoter = false, float weight = 1.0f,
               std::int32_t speakingTime = 0, std::int32_t replyTime = 0);

  std::optional<Seat> FindSeatByUnit(std::uint32_t unit) const override;
  int PresentVoterTotal() const override;
  Voter PresentVoter(int position) const override;
  Vote GetVote(int seatIndex) const override;
  void SetVote(int seatIndex, const Vote& vote) override;
  void ClearSeatVotes() override;
  void SetWholeWeights(bool whole) override;

  bool WholeWeights() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> seats_;
  std::vector<int> voters_;  // seat indexes of the present voters
  bool wholeWeights_ = false;
};

}  // namespace murmex::testing
