/*
 * Adapts the database's seat information to the controller's seat directory. Each call takes a
 * reader on the published snapshot, looks up seats by index with bounds checks, and copies or
 * stores the fields it needs. The vote fields are atomics, so SetVote stores them through the same
 * read access.
 */
#include "link/seat_information_directory.h"

namespace murmex {

namespace {
const SeatInfo* SeatAt(const SeatInfoSnapshot& snapshot, int index) {
  // A negative or too-large index gives nullptr, which every caller here treats as a missing seat.
  if (index < 0 || static_cast<std::size_t>(index) >= snapshot.seats.size())
    return nullptr;
  return &snapshot.seats[static_cast<std::size_t>(index)];
}
}  // namespace

std::optional<SeatDirectory::Seat> SeatInformationDirectory::FindSeatByUnit(
    std::uint32_t unit) const {
  // The lookup takes a signed 32-bit unit, so larger values return no seat instead of being cast
  // to a negative number.
  if (unit > static_cast<std::uint32_t>(INT32_MAX))
    return std::nullopt;
  const SeatInformation::Reader reader = info_.Read();
  const auto index = SeatInformation::FindSeatByUnit(*reader, static_cast<std::int32_t>(unit));
  if (!index)
    return std::nullopt;
  const SeatInfo& s = reader->seats[static_cast<std::size_t>(*index)];
  Seat seat;
  // Assigning through c_str() copies the text up to its first zero byte.
  seat.name = s.DelegateName.c_str();
  seat.organisation = s.Organisation.c_str();
  seat.function = s.Function.c_str();
  seat.seatNumber = s.SeatNumber;
  seat.speakingTime = s.SpeakingTime;
  seat.replyTime = s.ReplyTime;
  return seat;
}

int SeatInformationDirectory::PresentVoterTotal() const {
  const SeatInformation::Reader reader = info_.Read();
  // PresentVoter checks positions against the vector itself, so a position below this count that
  // the vector lacks gives seat index -1.
  return reader->PresentVoterTotal;
}

SeatDirectory::Voter SeatInformationDirectory::PresentVoter(int position) const {
  const SeatInformation::Reader reader = info_.Read();
  Voter voter;
  // The index -1 marks a voter to skip. It is returned when the position or the voter's seat index
  // is out of range, for example after a rebuild shortened the lists.
  voter.seatIndex = -1;
  if (position < 0 || static_cast<std::size_t>(position) >= reader->presentVoters.size())
    return voter;
  const murmex::PresentVoter& p = reader->presentVoters[static_cast<std::size_t>(position)];
  const SeatInfo* seat = SeatAt(*reader, p.SeatIndex);
  if (seat == nullptr)
    return voter;
  voter.seatIndex = p.SeatIndex;
  voter.voterIndex = p.VoterIndex;
  voter.unit = static_cast<std::uint32_t>(seat->DelegateUnitID);
  voter.weight = seat->VoteWeight;
  return voter;
}

SeatDirectory::Vote SeatInformationDirectory::GetVote(int seatIndex) const {
  const SeatInformation::Reader reader = info_.Read();
  Vote vote;
  if (const SeatInfo* seat = SeatAt(*reader, seatIndex)) {
    // When the seat index is out of range, the default Vote stays: key 0 and all flags false.
    vote.key = seat->VoteKey.load();
    vote.badReading = seat->BadReading.load();
    vote.manualVote = seat->ManualVote.load();
    vote.finalRead = seat->FinalRead.load();
  }
  return vote;
}

void SeatInformationDirectory::SetVote(int seatIndex, const Vote& vote) {
  const SeatInformation::Reader reader = info_.Read();
  // For a missing seat nothing is stored.
  if (const SeatInfo* seat = SeatAt(*reader, seatIndex)) {
    seat->VoteKey.store(vote.key);
    seat->BadReading.store(vote.badReading);
    seat->ManualVote.store(vote.manualVote);
    seat->FinalRead.store(vote.finalRead);
  }
}

}  // namespace murmex
