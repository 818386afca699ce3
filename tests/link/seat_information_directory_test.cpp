/*
 * Builds a small real database with three seats, two of them present voters. It then checks
 * SeatInformationDirectory's lookups and vote writes against the SeatInformation it wraps.
 */
#include "link/seat_information_directory.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The controller's view of the seat information of a real database.
class SeatInformationDirectoryTest : public ::testing::Test {
 protected:
  // Seat 2 (unit 102) has no delegate and keeps AddSeat's defaults for present and voting. Rebuild
  // has to run before the directory is queried, because the directory reads from info.
  void SetUp() override {
    f.Start();
    const int one = f.AddDelegate("Anna", "Petrova", 1.5, "North");
    const int two = f.AddDelegate("Boris", "Ivanov", 1.0);
    f.AddSeat(1, 101, one, /*present=*/true, /*voting=*/true);
    f.AddSeat(2, 102, 0);
    f.AddSeat(3, 103, two, /*present=*/true, /*voting=*/true);
    info.Rebuild(f.Dm().SeatingTable(), f.Dm().YesText());
  }
  test::DataFixture f;
  SeatInformation info;
  SeatInformationDirectory seats{info};
};

TEST_F(SeatInformationDirectoryTest, FindsSeatsAndPresentVoters) {
  const auto seat = seats.FindSeatByUnit(101);
  ASSERT_TRUE(seat);
  EXPECT_NE(seat->name.find("Petrova"), std::string::npos);
  EXPECT_EQ(seat->seatNumber, 1);
  EXPECT_FALSE(seats.FindSeatByUnit(999));
  EXPECT_FALSE(seats.FindSeatByUnit(0xFFFFFFFF));

  // PresentVoter(1) is the second present voter: unit 103 at seat index 2, so the index skips seat
  // 2. An index past the end gives seatIndex -1 rather than failing.
  ASSERT_EQ(seats.PresentVoterTotal(), 2);
  const SeatDirectory::Voter second = seats.PresentVoter(1);
  EXPECT_EQ(second.unit, 103u);
  EXPECT_EQ(second.seatIndex, 2);
  EXPECT_EQ(second.voterIndex, 1);
  EXPECT_FLOAT_EQ(second.weight, 1.0f);
  EXPECT_EQ(seats.PresentVoter(2).seatIndex, -1);
}

TEST_F(SeatInformationDirectoryTest, VoteFieldsAndWholeWeights) {
  // The write goes into the shared seat table, as reading VoteKey through a Reader shows.
  // ClearSeatVotes then resets the key to 0.
  seats.SetVote(2, SeatDirectory::Vote{3, false, true, true});
  SeatDirectory::Vote vote = seats.GetVote(2);
  EXPECT_EQ(vote.key, 3);
  EXPECT_TRUE(vote.manualVote);
  EXPECT_TRUE(vote.finalRead);
  {
    const SeatInformation::Reader r = info.Read();
    EXPECT_EQ(r->seats[2].VoteKey.load(), 3);
  }
  seats.ClearSeatVotes();
  EXPECT_EQ(seats.GetVote(2).key, 0);
  seats.SetVote(7, SeatDirectory::Vote{3, false, false, false});  // no such seat: ignored
  seats.SetWholeWeights(true);
  EXPECT_TRUE(info.WholeWeights.load());
}

}  // namespace
}  // namespace murmex
