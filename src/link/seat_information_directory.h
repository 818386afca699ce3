#pragma once

#include "link/seat_directory.h"
#include "storage/seat_info.h"

namespace murmex {

// The controller's view of the seat information of the open database. Each call holds the
// published buffer only for its own span, so a rebuild is never kept waiting; a voter that a
// rebuild removed meanwhile comes back with seat index -1 and is skipped.
class SeatInformationDirectory final : public SeatDirectory {
 public:
  explicit SeatInformationDirectory(SeatInformation& info) : info_(info) {}

  std::optional<Seat> FindSeatByUnit(std::uint32_t unit) const override;
  int PresentVoterTotal() const override;
  Voter PresentVoter(int position) const override;
  Vote GetVote(int seatIndex) const override;
  void SetVote(int seatIndex, const Vote& vote) override;
  void ClearSeatVotes() override { info_.ClearSeatVotes(); }
  void SetWholeWeights(bool whole) override { info_.WholeWeights.store(whole); }

 private:
  SeatInformation& info_;
};

}  // namespace murmex
