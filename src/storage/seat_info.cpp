/*
 * Builds the per-seat snapshot that the voting code reads while the seating table can change.
 * Rebuild walks the seating table, fills SeatInfo values with fixed-size UTF-8 text, and writes
 * them into the unpublished one of two SeatInfoSnapshot buffers. Read hands out the published
 * buffer through a Reader, which keeps that buffer's count raised until it is destroyed. After
 * switching the published index, Rebuild waits for the old buffer's readers and copies the new
 * snapshot into it. Each seat's vote fields are atomics that can be changed through a const
 * snapshot.
 */
#include "storage/seat_info.h"

#include "storage/table.h"

#include <QTime>

#include <cstring>
#include <thread>

namespace murmex {
namespace {

// Sets only the capacity reserved in each buffer; push_back still grows past it.
constexpr size_t kMaxSeats = 500;

// A time of day in tenths of a second, truncated.
int32_t Tenths(const QVariant& time) {
  // A null or missing time gives 0. 00:02:30.45 is 150450 ms, which gives 1504.
  if (!time.isValid() || time.isNull())
    return 0;
  return time.toTime().msecsSinceStartOfDay() / 100;
}

}  // namespace

// Cuts text at a character boundary to at most MaxChars characters and at most one byte less than
// the buffer, keeping the last byte for the terminating zero. A character whose bytes would pass
// that limit is dropped whole. With MaxChars 2, "abc" keeps "ab".
template <int MaxChars>
void FixedText<MaxChars>::Assign(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  qsizetype end = 0;
  int chars = 0;
  while (end < utf8.size()) {
    // Each character starts with a byte that is not a continuation byte (10xxxxxx).
    qsizetype next = end + 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
      ++next;
    if (++chars > MaxChars || next > static_cast<qsizetype>(bytes_.size()) - 1)
      break;
    end = next;
  }
  std::memcpy(bytes_.data(), utf8.constData(), static_cast<size_t>(end));
  bytes_[static_cast<size_t>(end)] = '\0';
}

// The template body lives in this file, so only these two sizes are instantiated for use
// elsewhere.
template class FixedText<SeatInfo::kNameChars>;
template class FixedText<SeatInfo::kOrganisationChars>;

// The atomics are copied by load and store, since std::atomic has no copy assignment. Relaxed
// order gives no ordering against the plain fields.
SeatInfo& SeatInfo::operator=(const SeatInfo& other) {
  if (this == &other)
    return *this;
  DelegateID = other.DelegateID;
  PresentAndVoting = other.PresentAndVoting;
  VoteKey.store(other.VoteKey.load(std::memory_order_relaxed), std::memory_order_relaxed);
  BadReading.store(other.BadReading.load(std::memory_order_relaxed), std::memory_order_relaxed);
  ManualVote.store(other.ManualVote.load(std::memory_order_relaxed), std::memory_order_relaxed);
  FinalRead.store(other.FinalRead.load(std::memory_order_relaxed), std::memory_order_relaxed);
  DelegateName = other.DelegateName;
  DelegateUnitID = other.DelegateUnitID;
  Organisation = other.Organisation;
  Function = other.Function;
  VoteWeight = other.VoteWeight;
  SeatNumber = other.SeatNumber;
  SpeakingTime = other.SpeakingTime;
  ReplyTime = other.ReplyTime;
  return *this;
}

void SeatInfo::ClearVote() const {
  VoteKey.store(0, std::memory_order_relaxed);
  BadReading.store(false, std::memory_order_relaxed);
  ManualVote.store(false, std::memory_order_relaxed);
  FinalRead.store(false, std::memory_order_relaxed);
}

void SeatInfoSnapshot::Clear() {
  seats.clear();
  VoterSeats.clear();
  presentVoters.clear();
  SeatTotal = VoterTotal = PresentVoterTotal = AbsentVoterTotal = 0;
  AnyPresentVoting = UnitMissing = false;
}

// The moved-from Reader loses its count pointer, so only one destructor lowers the count.
SeatInformation::Reader::Reader(Reader&& other) noexcept
    : snapshot_(other.snapshot_), count_(other.count_) {
  other.count_ = nullptr;
}

SeatInformation::Reader::~Reader() {
  if (count_ != nullptr)
    count_->fetch_sub(1);
}

SeatInformation::SeatInformation() {
  for (SeatInfoSnapshot& buffer : buffers_) {
    buffer.seats.reserve(kMaxSeats);
    buffer.VoterSeats.reserve(kMaxSeats);
    buffer.presentVoters.reserve(kMaxSeats);
  }
}

SeatInformation::Reader SeatInformation::Read() const {
  // The count is raised before the published index is checked again, and the rebuild switches
  // the index before it checks the count (all sequentially consistent): either the reader sees
  // the switch and retries, or the rebuild sees the reader and waits for it.
  for (;;) {
    const int index = published_.load();
    readers_[static_cast<size_t>(index)].fetch_add(1);
    if (published_.load() == index)
      return Reader(&buffers_[static_cast<size_t>(index)], &readers_[static_cast<size_t>(index)]);
    readers_[static_cast<size_t>(index)].fetch_sub(1);
  }
}

void SeatInformation::WaitForNoReaders(int buffer) const {
  // A reader holds a buffer for one short use (a lookup, one poll of the voters).
  while (readers_[static_cast<size_t>(buffer)].load() != 0)
    std::this_thread::yield();
}

// Writes only the unpublished buffer. Waiting there first lets any reader that raised its count
// just before the last switch finish or retry.
void SeatInformation::Rebuild(Table& seating, const QString& yesText) {
  const int published = published_.load();
  const int target = 1 - published;
  WaitForNoReaders(target);
  SeatInfoSnapshot& b = buffers_[static_cast<size_t>(target)];
  b.Clear();

  const int delegateID = seating.FieldIndex(QStringLiteral("DelegateID"));
  const int present = seating.FieldIndex(QStringLiteral("Present"));
  const int voting = seating.FieldIndex(QStringLiteral("Voting"));
  const int unit = seating.FieldIndex(QStringLiteral("DelegateUnitID"));
  const int seatNumber = seating.FieldIndex(QStringLiteral("SeatNumber"));
  // Every looked-up value of a seat comes from the same delegate row: find it once per seat.
  const int lookup = seating.FieldIndex(QStringLiteral("DelegateNameLookup"));
  // All delegate values of a seat come from one looked-up row. Without a lookup source, every
  // index is -1 and the values read empty.
  const Table* people = seating.LookupSource(lookup);
  const auto field = [people](const char* name) {
    return people != nullptr ? people->FieldIndex(QString::fromLatin1(name)) : -1;
  };
  const int name = field("FirstLastNameCalculated");
  const int organisation = field("Organisation");
  const int function = field("Function");
  const int weight = field("VoteWeight");
  const int speaking = field("SpeakingTime");
  const int reply = field("ReplyTime");
  const auto value = [](const QList<QVariant>* row, int index) {
    return row != nullptr && index >= 0 ? row->at(index) : QVariant();
  };

  // Controls are disabled for the walk, and the bookmark puts the cursor back where it was.
  seating.DisableControls();
  const Table::Bookmark position = seating.GetBookmark();
  for (seating.First(); !seating.Eof(); seating.Next()) {
    const QList<QVariant>* person = seating.LookupRow(lookup);
    SeatInfo seat;
    seat.DelegateID = seating.Value(delegateID).toInt();
    // A seat counts as present and voting only when both fields equal yesText exactly.
    seat.PresentAndVoting =
        seating.Value(present).toString() == yesText && seating.Value(voting).toString() == yesText;
    seat.DelegateName.Assign(value(person, name).toString());
    seat.DelegateUnitID = seating.Value(unit).toInt();
    seat.Organisation.Assign(value(person, organisation).toString());
    seat.Function.Assign(value(person, function).toString());
    seat.VoteWeight = static_cast<float>(value(person, weight).toDouble());
    seat.SeatNumber = seating.Value(seatNumber).toInt();
    seat.SpeakingTime = Tenths(value(person, speaking));
    seat.ReplyTime = Tenths(value(person, reply));

    // A voter is a seat with a weight above zero. For seats 0 (voter, present), 1 (not a voter)
    // and 2 (voter, absent): VoterSeats is {0, 2}, presentVoters is {{0, 0}}, and the present and
    // absent voter totals are 1 each.
    const bool voter = seat.VoteWeight > 0.0f;
    if (seat.PresentAndVoting) {
      b.AnyPresentVoting = true;
      if (voter) {
        // Each entry pairs the seat's index in seats with its index among the voters, both taken
        // before the counts rise.
        b.presentVoters.push_back({b.SeatTotal, b.VoterTotal});
        ++b.PresentVoterTotal;
      }
    } else if (voter) {
      ++b.AbsentVoterTotal;
    }
    if (voter) {
      b.VoterSeats.push_back(b.SeatTotal);
      ++b.VoterTotal;
    }
    if (seat.DelegateUnitID == 0 && seat.PresentAndVoting)
      b.UnitMissing = true;
    b.seats.push_back(seat);
    ++b.SeatTotal;
  }
  seating.GotoBookmark(position);
  seating.EnableControls();

  // Readers move to the new buffer from here on. Once the old buffer's readers are gone, it gets a
  // copy, so both buffers hold the same snapshot for the next rebuild.
  published_.store(target);
  WaitForNoReaders(published);
  buffers_[static_cast<size_t>(published)] = b;
}

// Clears both buffers, since the two hold copies of the same seats and either may be published.
void SeatInformation::ClearSeatVotes() {
  for (const SeatInfoSnapshot& buffer : buffers_)
    for (const SeatInfo& seat : buffer.seats)
      seat.ClearVote();
}

// Returns the position in seats of the first seat, in table order, with that unit id.
std::optional<int> SeatInformation::FindSeatByUnit(const SeatInfoSnapshot& snapshot,
                                                   int32_t unitID) {
  for (size_t i = 0; i < snapshot.seats.size(); ++i)
    if (snapshot.seats[i].DelegateUnitID == unitID)
      return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> SeatInformation::FindSeatByUnit(int32_t unitID) const {
  // The reader holds the published buffer only for the scan. The index refers to the snapshot as
  // it was then.
  const Reader reader = Read();
  return FindSeatByUnit(*reader, unitID);
}

}  // namespace murmex
