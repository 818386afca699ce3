/*
 * Tests SeatInformation on both engines. Rebuild fills it from the Seating table, and Read hands
 * out a Reader over the seats, the voter lists and the totals. The tests cover voter counting,
 * seats without delegates or units, the fixed-length text and tenths-of-a-second fields, finding a
 * seat by unit, and clearing votes. A last test has a second thread read and write vote fields
 * while the main thread keeps rebuilding, and checks that every buffer it sees is consistent.
 */
#include "storage/seat_info.h"
#include "data_test_support.h"

#include <QTime>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace murmex {
namespace {

class SeatInfoTest : public test::EngineTest {
 protected:
  // The data module's yes text is passed along so that Rebuild can tell which seating flags are
  // set.
  void Rebuild() { info.Rebuild(f.Dm().SeatingTable(), f.Dm().YesText()); }
  SeatInformation info;
};

// The delegate with weight 0 is not a voter, so of three seats only seats 0 and 1 vote (VoterSeats
// {0, 1}). Only seat 0 is also present, so one voter is present and one is absent.
TEST_P(SeatInfoTest, CountsVotersOfTheThreeSeatExample) {
  const int one = f.AddDelegate("A", "One", 1.0);
  const int two = f.AddDelegate("B", "Two", 2.0);
  const int zero = f.AddDelegate("C", "Zero", 0.0);
  f.AddSeat(1, 5, one, /*present=*/true, /*voting=*/true);
  f.AddSeat(2, 6, two, /*present=*/false, /*voting=*/true);
  f.AddSeat(3, 7, zero, /*present=*/true, /*voting=*/true);
  Rebuild();
  const SeatInformation::Reader r = info.Read();
  EXPECT_EQ(r->SeatTotal, 3);
  EXPECT_EQ(r->VoterTotal, 2);
  EXPECT_EQ(r->PresentVoterTotal, 1);
  ASSERT_EQ(r->presentVoters.size(), 1u);
  EXPECT_EQ(r->presentVoters[0].SeatIndex, 0);
  EXPECT_EQ(r->presentVoters[0].VoterIndex, 0);
  EXPECT_EQ(r->AbsentVoterTotal, 1);
  EXPECT_EQ(r->VoterSeats, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(r->AnyPresentVoting);
  EXPECT_FALSE(r->UnitMissing);
  EXPECT_FALSE(info.WholeWeights.load());
}

// A seat with delegate 0 and unit 0 that is present and voting has weight 0 and counts as no
// voter. Yet it still sets AnyPresentVoting and UnitMissing.
TEST_P(SeatInfoTest, SeatWithoutDelegateNeverVotesButCanMissItsUnit) {
  f.AddSeat(1, 0, 0, /*present=*/true, /*voting=*/true);
  Rebuild();
  const SeatInformation::Reader r = info.Read();
  ASSERT_EQ(r->SeatTotal, 1);
  EXPECT_EQ(r->seats[0].DelegateID, 0);
  EXPECT_EQ(r->seats[0].VoteWeight, 0.0f);
  EXPECT_STREQ(r->seats[0].DelegateName.c_str(), "");
  EXPECT_TRUE(r->seats[0].PresentAndVoting);
  EXPECT_EQ(r->VoterTotal, 0);
  EXPECT_EQ(r->PresentVoterTotal, 0);
  EXPECT_TRUE(r->AnyPresentVoting);
  EXPECT_TRUE(r->UnitMissing);
}

TEST_P(SeatInfoTest, OnlyAPresentVotingSeatWithoutAUnitIsAUnitMissing) {
  struct Case {
    const char* what;
    bool present;
    bool voting;
    bool missing;
  };
  for (const Case& c : {Case{"absent", false, true, false}, Case{"not voting", true, false, false},
                        Case{"absent and not voting", false, false, false},
                        Case{"present voter", true, true, true}}) {
    SCOPED_TRACE(c.what);
    Table& seating = f.Dm().SeatingTable();
    // The table is emptied on each pass, so seats left over from the previous case do not change
    // UnitMissing.
    while (!seating.IsEmpty()) {
      seating.First();
      ASSERT_TRUE(seating.Delete());
    }
    const int voter = f.AddDelegate("A", c.what, 1.0);
    const int other = f.AddDelegate("B", c.what, 1.0);
    f.AddSeat(1, 5, voter, /*present=*/true, /*voting=*/true);
    // Only this second seat lacks a unit (0). The first seat stays a present voter with unit 5, so
    // each case can still start a vote.
    f.AddSeat(2, 0, other, c.present, c.voting);
    Rebuild();
    const SeatInformation::Reader r = info.Read();
    EXPECT_EQ(r->UnitMissing, c.missing);
    EXPECT_GE(r->PresentVoterTotal, 1) << "a vote could start";
  }
}

// 64 organisation letters and 40 function letters are held as 31 each. 2:30 is 150 seconds, which
// is 1500 tenths, and 0:30 is 300. The seat is present but not voting, so it counts as an absent
// voter.
TEST_P(SeatInfoTest, RecordHoldsCutTextsAndTimesInTenths) {
  const QString organisation(64, u'Ж');
  const int d = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Берг"), 1.5, organisation);
  Table& reg = f.Dm().DelegateTable();
  ASSERT_TRUE(reg.GotoKey(d));
  reg.SetValue("Function", QString(40, u'ф'));
  reg.SetValue("SpeakingTime", QTime(0, 2, 30));
  reg.SetValue("ReplyTime", QTime(0, 0, 30));
  ASSERT_TRUE(reg.Post());
  f.AddSeat(12, 44, d, true, false);
  Rebuild();
  const SeatInformation::Reader r = info.Read();
  ASSERT_EQ(r->SeatTotal, 1);
  const SeatInfo& seat = r->seats[0];
  EXPECT_EQ(seat.DelegateID, d);
  EXPECT_EQ(seat.DelegateName.ToString(), QStringLiteral("Анна Берг"));
  EXPECT_EQ(seat.Organisation.ToString(), QString(31, u'Ж'));
  EXPECT_EQ(seat.Function.ToString(), QString(31, u'ф'));
  EXPECT_FLOAT_EQ(seat.VoteWeight, 1.5f);
  EXPECT_EQ(seat.SeatNumber, 12);
  EXPECT_EQ(seat.DelegateUnitID, 44);
  EXPECT_EQ(seat.SpeakingTime, 1500);
  EXPECT_EQ(seat.ReplyTime, 300);
  EXPECT_FALSE(seat.PresentAndVoting);
  EXPECT_EQ(r->AbsentVoterTotal, 1);
}

// The limit counts whole characters: after 30 'a's, the first emoji (a surrogate pair in QString)
// still fits as the 31st character, and the second is dropped rather than split.
TEST(FixedTextTest, CutsAtWholeCharacters) {
  const struct {
    QString text;
    QString held;
  } cases[] = {
      {QStringLiteral("short"), QStringLiteral("short")},
      {QString(40, u'ю'), QString(31, u'ю')},
      {QString(30, u'a') + QStringLiteral("😀😀"), QString(30, u'a') + QStringLiteral("😀")},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    FixedText<31> text;
    text.Assign(c.text);
    EXPECT_EQ(text.ToString(), c.held);
  }
}

// Seats 1 to 3 get units 101 to 103. Seat 4 repeats 102, so FindSeatByUnit(102) must return the
// first index, 1.
TEST_P(SeatInfoTest, FindsTheFirstSeatOfAUnitAndClearsVotes) {
  for (int n = 1; n <= 3; ++n)
    f.AddSeat(n, 100 + n);
  // The seating check is switched off only around the duplicate, so the table accepts a unit given
  // twice.
  f.Dm().SetCheckSeating(false);
  f.AddSeat(4, 102);  // a unit given twice while the rules stood aside
  f.Dm().SetCheckSeating(true);
  Rebuild();
  EXPECT_EQ(info.FindSeatByUnit(102), 1);
  EXPECT_EQ(info.FindSeatByUnit(103), 2);
  EXPECT_FALSE(info.FindSeatByUnit(999).has_value());

  {
    // The vote fields are atomic and are written through the Reader. The block releases the Reader
    // before ClearSeatVotes runs.
    const SeatInformation::Reader r = info.Read();
    r->seats[1].VoteKey = 3;
    r->seats[1].BadReading = true;
    r->seats[2].ManualVote = true;
    r->seats[2].FinalRead = true;
  }
  info.ClearSeatVotes();
  const SeatInformation::Reader r = info.Read();
  for (const SeatInfo& seat : r->seats) {
    EXPECT_EQ(seat.VoteKey.load(), 0);
    EXPECT_FALSE(seat.BadReading.load());
    EXPECT_FALSE(seat.ManualVote.load());
    EXPECT_FALSE(seat.FinalRead.load());
  }
}

// There are 20 seats whose units are 1000 + seat number and whose names are "D<n> L", with even
// seats present. The thread checks that counts match list sizes and that each seat's fields belong
// together.
TEST_P(SeatInfoTest, ControllerThreadReadsWholeBuffersWhileTheyAreRebuilt) {
  std::vector<int> delegates;
  for (int n = 1; n <= 20; ++n) {
    delegates.push_back(f.AddDelegate(QStringLiteral("D%1").arg(n), QStringLiteral("L"), 1.0));
    f.AddSeat(n, 1000 + n, delegates.back(), n % 2 == 0, true);
  }
  Rebuild();

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> faults{0};
  std::thread controller([&] {
    while (!stop.load()) {
      {
        const SeatInformation::Reader r = info.Read();
        bool ok = r->SeatTotal == static_cast<int>(r->seats.size()) &&
                  r->PresentVoterTotal == static_cast<int>(r->presentVoters.size()) &&
                  r->VoterTotal == static_cast<int>(r->VoterSeats.size());
        for (size_t i = 0; ok && i < r->seats.size(); ++i) {
          const SeatInfo& seat = r->seats[i];
          ok = seat.DelegateUnitID == 1000 + seat.SeatNumber &&
               seat.DelegateName.ToString() == QStringLiteral("D%1 L").arg(seat.SeatNumber);
        }
        for (int v = 0; ok && v < r->PresentVoterTotal; ++v) {
          const SeatInfo& seat = r->seats[static_cast<size_t>(r->presentVoters[v].SeatIndex)];
          ok = seat.PresentAndVoting;
          // The thread also writes VoteKey, so that writes made while the seats are being rebuilt
          // are exercised as well.
          seat.VoteKey.store(3, std::memory_order_relaxed);
        }
        if (!ok)
          faults.fetch_add(1);
      }
      if (!info.FindSeatByUnit(1001).has_value())
        faults.fetch_add(1);
      reads.fetch_add(1);
    }
  });

  Table& seats = f.Dm().SeatingTable();
  for (int round = 0; round < 40; ++round) {
    // Rounds 0 to 39 toggle Present on seats 1 to 20 twice, rebuilding after each change and
    // clearing votes every fifth round.
    ASSERT_TRUE(seats.Locate("SeatNumber", 1 + round % 20));
    seats.SetValue("Present", seats.Value("Present").toString() == f.Dm().YesText()
                                  ? f.Dm().NoText()
                                  : f.Dm().YesText());
    ASSERT_TRUE(seats.Post());
    Rebuild();
    if (round % 5 == 0)
      info.ClearSeatVotes();
  }
  // At least 10 reads are waited for, so the check cannot pass without the thread having run.
  while (reads.load() < 10)
    std::this_thread::yield();
  stop.store(true);
  controller.join();
  EXPECT_EQ(faults.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SeatInfoTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
