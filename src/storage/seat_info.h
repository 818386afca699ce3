#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace murmex {

class Table;

// A zero-terminated UTF-8 text of at most MaxChars characters; longer texts are cut at a
// character boundary.
template <int MaxChars>
class FixedText {
 public:
  void Assign(const QString& text);
  const char* c_str() const { return bytes_.data(); }
  QString ToString() const { return QString::fromUtf8(bytes_.data()); }

 private:
  std::array<char, MaxChars * 4 + 1> bytes_{};
};

// One seat as the controller sees it. The vote state is written by the controller thread while
// other threads read it, so each of those fields is atomic on its own.
struct SeatInfo {
  static constexpr int kNameChars = 66;
  static constexpr int kOrganisationChars = 31;
  static constexpr int kFunctionChars = 31;

  SeatInfo() = default;
  SeatInfo(const SeatInfo& other) { *this = other; }
  SeatInfo& operator=(const SeatInfo& other);

  int32_t DelegateID = 0;
  bool PresentAndVoting = false;
  mutable std::atomic<uint8_t> VoteKey{0};  // 0 none, 1 no, 2 abstain, 3 yes
  mutable std::atomic<bool> BadReading{false};
  mutable std::atomic<bool> ManualVote{false};
  mutable std::atomic<bool> FinalRead{false};
  FixedText<kNameChars> DelegateName;
  int32_t DelegateUnitID = 0;
  FixedText<kOrganisationChars> Organisation;
  FixedText<kFunctionChars> Function;
  float VoteWeight = 0.0f;
  int32_t SeatNumber = 0;
  int32_t SpeakingTime = 0;  // tenths of a second
  int32_t ReplyTime = 0;     // tenths of a second

  void ClearVote() const;
};

struct PresentVoter {
  int32_t SeatIndex = 0;
  int32_t VoterIndex = 0;  // position of the seat in VoterSeats
};

// One buffer of the seat information: the seats in seat-number order with the voter lists and
// counters built from them.
struct SeatInfoSnapshot {
  std::vector<SeatInfo> seats;
  std::vector<int32_t> VoterSeats;
  std::vector<PresentVoter> presentVoters;
  int32_t SeatTotal = 0;
  int32_t VoterTotal = 0;
  int32_t PresentVoterTotal = 0;
  int32_t AbsentVoterTotal = 0;
  bool AnyPresentVoting = false;
  bool UnitMissing = false;

  void Clear();
};

// The seat information, written by the user-interface thread and read by the controller thread
// without locks: a rebuild fills the buffer that is not published, publishes it in one step and
// then copies it into the other buffer. Readers hold a published buffer through a Reader for the
// span of one use; the rebuild waits for readers of a buffer to leave before writing into it.
class SeatInformation {
 public:
  // A published buffer held for reading; the vote-state fields of its seats may be written.
  class Reader {
   public:
    Reader(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Reader& operator=(Reader&&) = delete;
    ~Reader();
    const SeatInfoSnapshot& operator*() const { return *snapshot_; }
    const SeatInfoSnapshot* operator->() const { return snapshot_; }

   private:
    friend class SeatInformation;
    Reader(const SeatInfoSnapshot* snapshot, std::atomic<int>* count)
        : snapshot_(snapshot), count_(count) {}
    const SeatInfoSnapshot* snapshot_;
    std::atomic<int>* count_;
  };

  SeatInformation();

  // User-interface thread.
  void Rebuild(Table& seating, const QString& yesText);
  void ClearSeatVotes();

  // Any thread.
  Reader Read() const;
  // The first seat (in seat order) of the published buffer with this unit.
  std::optional<int> FindSeatByUnit(int32_t unitID) const;
  static std::optional<int> FindSeatByUnit(const SeatInfoSnapshot& snapshot, int32_t unitID);

  // Set by the vote polling after each count: whether the counted weight is whole.
  std::atomic<bool> WholeWeights{false};

 private:
  void WaitForNoReaders(int buffer) const;

  std::array<SeatInfoSnapshot, 2> buffers_;
  std::atomic<int> published_{0};
  mutable std::array<std::atomic<int>, 2> readers_{};
};

}  // namespace murmex
