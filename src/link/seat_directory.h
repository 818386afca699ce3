#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace murmex {

// What the controller needs of the seat information: the seat of a unit for the list rows, the
// list times and the battery list, and the present voters with their vote fields for the vote
// polling. The seat information of the open database implements it; tests use a table in
// memory.
//
// Threads: the controller thread reads it and writes the vote fields; the user-interface thread
// rebuilds what stands behind it.
class SeatDirectory {
 public:
  struct Seat {
    std::string name;  // UTF-8
    std::string organisation;
    std::string function;
    std::int32_t seatNumber = 0;
    std::int32_t speakingTime = 0;  // ticks
    std::int32_t replyTime = 0;     // ticks
  };
  struct Voter {
    int seatIndex = 0;
    int voterIndex = 0;  // row of the vote list
    std::uint32_t unit = 0;
    float weight = 0.0f;
  };
  struct Vote {
    std::uint8_t key = 0;  // 0 none, 1 no, 2 abstain, 3 yes
    bool badReading = false;
    bool manualVote = false;
    bool finalRead = false;
  };

  virtual ~SeatDirectory() = default;

  // The first seat, in seat order, of the unit.
  virtual std::optional<Seat> FindSeatByUnit(std::uint32_t unit) const = 0;

  virtual int PresentVoterTotal() const = 0;
  // Present voter at position 0 to PresentVoterTotal() - 1.
  virtual Voter PresentVoter(int position) const = 0;
  virtual Vote GetVote(int seatIndex) const = 0;
  virtual void SetVote(int seatIndex, const Vote& vote) = 0;
  // Every seat's vote fields back to 0.
  virtual void ClearSeatVotes() = 0;
  // Whether the counted weights are whole numbers (shown without decimals).
  virtual void SetWholeWeights(bool whole) = 0;
};

}  // namespace murmex
