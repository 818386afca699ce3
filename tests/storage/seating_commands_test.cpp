/*
 * Tests the seating commands on both storage engines. A table-driven test checks which commands
 * the static Decide function enables. Fixture tests drive the commands on real seating, delegate
 * and log tables. The fixture builds the commands with a lambda that reads its running flag and a
 * clock fixed at 10:15:00, so a test switches between idle and running just by assigning running.
 * Refusals and questions are seen through the message ids the sink records, and a question is
 * answered by queuing results in the sink's answers before the call.
 */
#include "storage/seating_commands.h"
#include "data_test_support.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

using Column = SeatingCommands::Column;

class SeatingCommandsTest : public test::EngineTest {
 protected:
  // gtest does not run the test body after a skip or a fatal failure in SetUp, so the early return
  // leaves commands_ null only for tests that never use it.
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    // The running lambda captures this, so later assignments to running change what the commands
    // see without rebuilding them; the clock lambda gives every logged event the same time.
    commands_ = std::make_unique<SeatingCommands>(
        f.Dm(), f.Sink(), [this] { return running; }, [] { return QStringLiteral("10:15:00"); });
  }

  Table& Seats() { return f.Dm().SeatingTable(); }
  QString Text(const char* field) { return Seats().DisplayText(QString::fromLatin1(field)); }
  // Counts delegate log rows of one event type by a full cursor pass, moving the log cursor;
  // Refresh comes first so rows written through the commands since the last read are counted.
  int LogRows(const char* eventType) {
    Table& log = f.Dm().DelegateLogTable();
    log.Refresh();
    int n = 0;
    for (log.First(); !log.Eof(); log.Next())
      n += log.DisplayText(QStringLiteral("EventType")) == QLatin1String(eventType) ? 1 : 0;
    return n;
  }

  bool running = false;
  std::unique_ptr<SeatingCommands> commands_;
};

// Decide is static and needs no engine or fixture, so this is a plain TEST rather than a TEST_P.
TEST(SeatingCommandsEnablingTest, FollowsColumnConferenceAndSeat) {
  using In = SeatingCommands::EnablingInput;
  struct Case {
    const char* name;
    In in;
    // select, makeOrdinary, replace, notPresent, noDelegate, allOrdinary, newSeat, eraseSeat
    std::array<bool, 8> out;
  };
  // Running turns every listed flag off except, in the delegate column, the four that move
  // delegates; with a zero first input and an empty register those four go off too, as the fifth
  // case shows against the fourth.
  const Case cases[] = {
      {"ordinary column, idle",
       {3, 2, false, false, Column::Ordinary, true, true},
       {true, false, false, false, true, true, true, true}},
      {"ordinary column, running",
       {3, 2, true, true, Column::Ordinary, true, true},
       {false, false, false, false, false, false, false, false}},
      {"delegate column, idle",
       {3, 2, false, false, Column::Delegate, true, false},
       {true, true, false, false, false, true, true, true}},
      {"delegate column, running",
       {3, 2, true, true, Column::Delegate, true, true},
       {true, true, true, true, false, false, false, false}},
      {"delegate column, running, empty register",
       {0, 2, true, true, Column::Delegate, false, true},
       {false, false, false, false, false, false, false, false}},
      {"seat number column",
       {3, 2, false, false, Column::Other, true, true},
       {false, false, false, false, false, true, true, true}},
      {"no seat yet",
       {3, 0, false, false, Column::Other, false, false},
       {false, false, false, false, false, true, true, false}},
  };
  for (const Case& c : cases) {
    const SeatingCommands::Enabling e = SeatingCommands::Decide(c.in);
    // Flattened in the same order as Case::out so one comparison reports a whole case by name;
    // allVote is checked apart because every case expects it on.
    const std::array<bool, 8> got = {e.select,     e.makeOrdinary, e.replace, e.notPresent,
                                     e.noDelegate, e.allOrdinary,  e.newSeat, e.eraseSeat};
    EXPECT_EQ(got, c.out) << c.name;
    EXPECT_TRUE(e.allVote) << c.name;
  }
}

// The new seat takes 7 + 1 = 8. While running, NewSeat and EraseSeat both return false and two
// seats remain; once idle, EraseSeat consumes the queued yes, removes one seat and records a
// single message id.
TEST_P(SeatingCommandsTest, NewSeatStartsAbsentAndVotingAfterTheHighestNumber) {
  f.AddSeat(7);
  ASSERT_TRUE(commands_->NewSeat());
  EXPECT_EQ(Seats().IntValue(QStringLiteral("SeatNumber")), 8);
  EXPECT_EQ(Text("Present"), "Нет");
  EXPECT_EQ(Text("Voting"), "Да");
  running = true;
  EXPECT_FALSE(commands_->NewSeat());
  EXPECT_FALSE(commands_->EraseSeat());
  EXPECT_EQ(f.Dm().SeatCount(), 2);
  running = false;
  f.Sink().answers = {kResultYes};
  EXPECT_TRUE(commands_->EraseSeat());
  EXPECT_EQ(f.Dm().SeatCount(), 1);
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{42});
}

// Seats 1 to 499 are added one by one, so NewSeat yields 500; a further NewSeat returns false and
// the count stays 500.
TEST_P(SeatingCommandsTest, TheNewSeatAfterSeat499Is500AndNoneComesAfterThe500th) {
  for (int n = 1; n <= 499; ++n)
    f.AddSeat(n);
  ASSERT_TRUE(commands_->NewSeat());
  EXPECT_EQ(Seats().IntValue(QStringLiteral("SeatNumber")), 500);
  f.Sink().Clear();
  // Every number is taken: the refusal names the highest seat number.
  EXPECT_FALSE(commands_->NewSeat());
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{11214});
  EXPECT_EQ(f.Dm().SeatCount(), 500);
}

// Seat 1 has unit 0 and seat 2 unit 12: on seat 1 the toggle is refused with one message and the
// seat stays absent, while on seat 2 during a session each toggle writes one log row, first an
// arrival and then a departure.
TEST_P(SeatingCommandsTest, PresentNeedsAUnitAndLogsArrivalWhileRunning) {
  const int anna = f.AddDelegate("Анна", "Петрова");
  const int ivan = f.AddDelegate("Иван", "Сидоров");
  f.AddSeat(1, 0, anna);
  f.AddSeat(2, 12, ivan);
  ASSERT_TRUE(Seats().Locate(QStringLiteral("SeatNumber"), 1));
  EXPECT_FALSE(commands_->TogglePresent());
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{11212});
  EXPECT_EQ(Text("Present"), "Нет");

  ASSERT_TRUE(Seats().Locate(QStringLiteral("SeatNumber"), 2));
  running = true;
  EXPECT_TRUE(commands_->TogglePresent());
  EXPECT_EQ(Text("Present"), "Да");
  EXPECT_EQ(LogRows("Arrived"), 1);
  EXPECT_TRUE(commands_->TogglePresent());
  EXPECT_EQ(Text("Present"), "Нет");
  EXPECT_EQ(LogRows("Departed"), 1);
  EXPECT_TRUE(commands_->ToggleVoting());
  EXPECT_EQ(Text("Voting"), "Нет");
}

// FindByName searches from the current seat and moves the table cursor to the hit:
// case-insensitive "кУЗНЕ" finds Кузнецов at row 2 in the delegate column, and a failed search
// leaves the cursor where it was.
TEST_P(SeatingCommandsTest, FindByNameIgnoresCaseAndReportsAFullPassWithoutHit) {
  const int a = f.AddDelegate("Анна", "Петрова");
  const int b = f.AddDelegate("Иван", "Сидоров");
  const int c = f.AddDelegate("Олег", "Кузнецов");
  f.AddSeat(1, 1, a);
  f.AddSeat(2, 2, b);
  f.AddSeat(3, 3, c);
  Seats().First();
  std::optional<SeatingCommands::Hit> hit = commands_->FindByName("кУЗНЕ", false, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->row, 2);
  EXPECT_EQ(hit->column, Column::Delegate);
  EXPECT_EQ(Seats().Position(), 2);
  // Matching case: the text as typed is not there.
  EXPECT_FALSE(commands_->FindByName("кУЗНЕ", true, false));
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{11222});
  EXPECT_EQ(Seats().Position(), 2);
  // The search wraps from the last seat to the first; the starting seat is not tested.
  hit = commands_->FindByName("анна", false, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->row, 0);
  EXPECT_EQ(hit->column, Column::Ordinary);
  f.Sink().Clear();
  EXPECT_FALSE(commands_->FindByName("Анна", true, false));
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{11222});
}

// SelectDelegate in the delegate column seats ivan while anna stays in OrdinaryDelegateID;
// MakeOrdinary brings anna back, NoDelegate(Ordinary) clears only the ordinary field, and while
// running a selection in the ordinary column is refused with one message and writes nothing.
TEST_P(SeatingCommandsTest, SeatCommandsMoveDelegatesBetweenSeatAndRegister) {
  const int anna = f.AddDelegate("Анна", "Петрова");
  const int ivan = f.AddDelegate("Иван", "Сидоров");
  f.AddSeat(1, 5, anna);
  Table& reg = f.Dm().DelegateTable();
  ASSERT_TRUE(reg.GotoKey(ivan));
  ASSERT_TRUE(Seats().Locate(QStringLiteral("SeatNumber"), 1));

  EXPECT_TRUE(commands_->SelectDelegate(Column::Delegate, ivan));
  EXPECT_EQ(Seats().IntValue(QStringLiteral("DelegateID")), ivan);
  EXPECT_EQ(Seats().IntValue(QStringLiteral("OrdinaryDelegateID")), anna);

  EXPECT_TRUE(commands_->MakeOrdinary());
  EXPECT_EQ(Seats().IntValue(QStringLiteral("DelegateID")), anna);

  EXPECT_TRUE(commands_->NoDelegate(Column::Ordinary));
  EXPECT_TRUE(Seats().IsNull(QStringLiteral("OrdinaryDelegateID")));
  EXPECT_EQ(Seats().IntValue(QStringLiteral("DelegateID")), anna);

  running = true;
  EXPECT_FALSE(commands_->SelectDelegate(Column::Ordinary, ivan));
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{11211});
  EXPECT_TRUE(Seats().IsNull(QStringLiteral("OrdinaryDelegateID")));
}

// A no answer leaves ivan seated and a yes brings anna back; both calls ask the same question, so
// its id is recorded twice.
TEST_P(SeatingCommandsTest, AllOrdinaryAsksFirst) {
  const int anna = f.AddDelegate("Анна", "Петрова");
  const int ivan = f.AddDelegate("Иван", "Сидоров");
  f.AddSeat(1, 5, anna);
  ASSERT_TRUE(commands_->SelectDelegate(Column::Delegate, ivan));
  f.Sink().answers = {kResultNo};
  EXPECT_FALSE(commands_->AllOrdinary());
  EXPECT_EQ(Seats().IntValue(QStringLiteral("DelegateID")), ivan);
  f.Sink().answers = {kResultYes};
  EXPECT_TRUE(commands_->AllOrdinary());
  EXPECT_EQ(Seats().IntValue(QStringLiteral("DelegateID")), anna);
  EXPECT_EQ(f.Sink().Ids(), (std::vector<int>{11057, 11057}));
}

// Runs each TEST_P of the fixture once for every engine BothEngines yields, naming the instances
// with EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, SeatingCommandsTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
