/*
 * Checks DelegateDatabase's rules for the register, seats, delegate log, pick lists and seating
 * view, once per database engine. The fixture reaches the database and a sink through f; the sink
 * records every message's id, arguments, icon, buttons and progress. The helpers read the log and
 * seat numbers by walking the tables with First/Next, so they see only rows the current filter
 * lets through. RunConference installs a probe that reads the fixture's running flag on each call,
 * so a test stops the conference just by clearing it. Refused edits are mostly checked by the
 * message id, whether the row is still in edit, and the values after reopening the tables.
 */
#include "storage/delegate_database.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "storage/table_model.h"

#include <QTime>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace murmex {
namespace {

using ::testing::ElementsAre;

class DelegateDatabaseTest : public test::EngineTest {
 protected:
  DelegateDatabase& dm() { return f.Dm(); }
  Table& seats() { return f.Dm().SeatingTable(); }
  test::RecordingSink& sink() { return f.Sink(); }

  // The defaulted == compares all four fields, so comparing vectors of LogRow checks both the
  // order and the content of the log.
  struct LogRow {
    int delegate;
    int seat;
    QString type;
    QString time;
    bool operator==(const LogRow&) const = default;
  };
  std::vector<LogRow> Log() {
    std::vector<LogRow> rows;
    Table& log = dm().DelegateLogTable();
    for (log.First(); !log.Eof(); log.Next())
      rows.push_back({log.IntValue("DelegateID"), log.IntValue("SeatNumber"),
                      log.Value("EventType").toString(), log.Value("EventTime").toString()});
    return rows;
  }
  std::vector<int> SeatNumbers() {
    std::vector<int> numbers;
    for (seats().First(); !seats().Eof(); seats().Next())
      numbers.push_back(seats().IntValue("SeatNumber"));
    return numbers;
  }
  // ASSERT_TRUE here returns only from this helper, so a missing seat fails the test but the
  // caller's next lines still run.
  void GotoSeat(int number) { ASSERT_TRUE(seats().Locate("SeatNumber", number)); }
  void RunConference(const QString& clock) {
    running = true;
    // The first lambda reads running on each call, so clearing it ends the conference; the clock
    // text is copied, so every logged time equals it.
    dm().SetConferenceProbe([this] { return running; }, [clock] { return clock; });
  }

  bool running = false;
};

// Both names are joined with one space, a single name stands alone, and two nulls give a null
// result, not an empty text.
TEST(FullNameTest, JoinsWhatIsThere) {
  const struct {
    QVariant first, last, full;
  } cases[] = {
      {QStringLiteral("Anna"), QVariant(), QStringLiteral("Anna")},
      {QVariant(), QStringLiteral("Berg"), QStringLiteral("Berg")},
      {QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Anna Berg")},
      {QVariant(), QVariant(), QVariant()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FullName(c.first, c.last), c.full);
}

// The calculated name follows every SetValue, not only Post; Cancel then discards the edit that
// cleared the first name.
TEST_P(DelegateDatabaseTest, FullNameIsCalculatedWhileEditingAndAfterPosting) {
  Table& t = dm().DelegateTable();
  t.Insert();
  t.SetValue("FirstName", "Anna");
  EXPECT_EQ(t.Value("FirstLastNameCalculated").toString(), QStringLiteral("Anna"));
  t.SetValue("LastName", "Berg");
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(t.Value("FirstLastNameCalculated").toString(), QStringLiteral("Anna Berg"));
  t.SetValue("FirstName", QString());
  EXPECT_EQ(t.Value("FirstLastNameCalculated").toString(), QStringLiteral("Berg"));
  t.Cancel();
}

// A fee type posted without a method gets the text FeeMethodHourText returns. An unlisted text is
// refused with message 10265 and the row stays in edit, so setting an accepted text and posting
// again stores it.
TEST_P(DelegateDatabaseTest, FeeMethodDefaultsToHourAndRefusesOtherTexts) {
  Table& t = dm().FeeTypeTable();
  t.Insert();
  t.SetValue("FeeName", "Day");
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(t.Value("FeeMethod").toString(), Str(45));
  EXPECT_EQ(dm().FeeMethodHourText(), Str(45));

  t.Insert();
  t.SetValue("FeeName", "Odd");
  t.SetValue("FeeMethod", "weekly");
  EXPECT_FALSE(t.Post());
  EXPECT_TRUE(t.IsEditing());
  ASSERT_EQ(sink().messages.size(), 1u);
  EXPECT_EQ(sink().messages[0].id, 10265);
  EXPECT_EQ(sink().messages[0].icon, MessageIcon::Stop);
  t.SetValue("FeeMethod", Str(46));
  EXPECT_TRUE(t.Post());
  EXPECT_EQ(t.RecordCount(), 2);
}

// The limit is inclusive: 501 is refused with 500 as the message argument, and 500 posts.
TEST_P(DelegateDatabaseTest, NewSeatStartsAbsentAndVotingAndRefusesNumbersAbove500) {
  seats().Insert();
  EXPECT_EQ(seats().Value("Present").toString(), Str(11201));
  EXPECT_EQ(seats().Value("Voting").toString(), Str(11200));
  seats().SetValue("SeatNumber", 501);
  EXPECT_FALSE(seats().Post());
  ASSERT_EQ(sink().messages.size(), 1u);
  EXPECT_EQ(sink().messages[0].id, 11214);
  EXPECT_THAT(sink().messages[0].args, ElementsAre(500));
  EXPECT_EQ(sink().messages[0].icon, MessageIcon::Information);
  EXPECT_TRUE(seats().IsEditing());
  seats().SetValue("SeatNumber", 500);
  EXPECT_TRUE(seats().Post());
  EXPECT_EQ(dm().SeatCount(), 1);
}

// Each of the three fields alone makes a new seat's post fail with 11210; Cancel drops the insert,
// so no seat is left behind.
TEST_P(DelegateDatabaseTest, NewSeatMustBeSavedBeforeUnitOrDelegateAreFilledIn) {
  const int d = f.AddDelegate("Anna", "Berg");
  const struct {
    const char* field;
    int value;
  } cases[] = {{"DelegateUnitID", 7}, {"DelegateID", d}, {"OrdinaryDelegateID", d}};
  for (const auto& c : cases) {
    sink().Clear();
    seats().Insert();
    seats().SetValue("SeatNumber", 3);
    seats().SetValue(c.field, c.value);
    EXPECT_FALSE(seats().Post()) << c.field;
    EXPECT_EQ(sink().Ids(), std::vector<int>{11210}) << c.field;
    seats().Cancel();
  }
  EXPECT_EQ(dm().SeatCount(), 0);
}

// Seat 4 already holds unit 33. The post of seat 9 still succeeds, but the unit is reset to 0 and
// message 12010 names seat 4; reopening the tables shows that 0 was stored.
TEST_P(DelegateDatabaseTest, UnitOfAnotherSeatIsResetNamingThatSeat) {
  f.AddSeat(4, 33);
  f.AddSeat(9);
  sink().Clear();
  GotoSeat(9);
  seats().SetValue("DelegateUnitID", 33);
  ASSERT_TRUE(seats().Post());
  ASSERT_EQ(sink().messages.size(), 1u);
  EXPECT_EQ(sink().messages[0].id, 12010);
  EXPECT_THAT(sink().messages[0].args, ElementsAre(4));
  EXPECT_EQ(sink().messages[0].icon, MessageIcon::Stop);
  EXPECT_EQ(seats().IntValue("SeatNumber"), 9);
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 0);
  dm().CloseTables();
  ASSERT_TRUE(dm().OpenTables());
  GotoSeat(9);
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 0);
}

TEST_P(DelegateDatabaseTest, DelegateSittingElsewhereRestoresThePreviousDelegate) {
  const int anna = f.AddDelegate("Anna", "Berg");
  const int boris = f.AddDelegate("Boris", "Adler");
  f.AddSeat(1, 11, anna);
  f.AddSeat(2, 12, boris);
  sink().Clear();
  GotoSeat(2);
  // The editor's select command: note, choose.
  dm().SeatMemory().delegateChanged = {true, boris, anna};
  seats().SetValue("DelegateID", anna);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(sink().Ids(), std::vector<int>{12012});
  EXPECT_THAT(sink().messages[0].args, ElementsAre(1));
  EXPECT_EQ(seats().IntValue("DelegateID"), boris);
  EXPECT_FALSE(dm().SeatMemory().delegateChanged.set);

  // The ordinary delegate of another seat: the previous ordinary delegate comes back (none).
  sink().Clear();
  f.AddSeat(3, 13);
  GotoSeat(3);
  // Boris belongs to seat 2, so message 12011 names seat 2, and the field returns to its earlier
  // null since no note was taken.
  seats().SetValue("OrdinaryDelegateID", boris);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(sink().Ids(), std::vector<int>{12011});
  EXPECT_THAT(sink().messages[0].args, ElementsAre(2));
  EXPECT_TRUE(seats().IsNull("OrdinaryDelegateID"));
}

TEST_P(DelegateDatabaseTest, DuplicateSeatNumberDropsANewSeatAndKeepsARenumberedOne) {
  f.AddSeat(5, 21);
  sink().Clear();
  seats().Insert();
  seats().SetValue("SeatNumber", 5);
  // Post still returns true, but the new row is dropped; seat 5 keeps its unit 21, so the existing
  // seat was not overwritten.
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(sink().Ids(), std::vector<int>{12013});
  EXPECT_EQ(SeatNumbers(), std::vector<int>{5});
  GotoSeat(5);
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 21);

  // Renumbering an existing seat onto a used number gives it its number back: a typing slip
  // does not cost the seat with its unit and delegates.
  f.AddSeat(6, 22);
  sink().Clear();
  GotoSeat(6);
  seats().SetValue("SeatNumber", 5);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(sink().Ids(), std::vector<int>{12013});
  EXPECT_EQ(SeatNumbers(), (std::vector<int>{5, 6}));
  EXPECT_EQ(seats().IntValue("SeatNumber"), 6);
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 22);
  GotoSeat(5);
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 21);
}

TEST_P(DelegateDatabaseTest, RulesStandAsideWhileCheckSeatingIsOff) {
  f.AddSeat(4, 33);
  f.AddSeat(9);
  sink().Clear();
  // With checking off, seat 9 keeps the duplicate unit 33 and no message is shown.
  dm().SetCheckSeating(false);
  GotoSeat(9);
  seats().SetValue("DelegateUnitID", 33);
  ASSERT_TRUE(seats().Post());
  EXPECT_TRUE(sink().messages.empty());
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 33);
}

TEST_P(DelegateDatabaseTest, ChangingOrReplacingAPresentDelegateDuringAConferenceWritesTheLog) {
  const int anna = f.AddDelegate("Anna", "Berg");
  const int boris = f.AddDelegate("Boris", "Adler");
  const int clara = f.AddDelegate("Clara", "Cohen");
  const int dora = f.AddDelegate("Dora", "Dahl");
  f.AddSeat(1, 11, anna, /*present=*/true);
  f.AddSeat(2, 12, 0, /*present=*/false);
  RunConference(QStringLiteral("10:15:00"));
  // Trace: anna arrived at 10:00. Changing to boris at the probe's 10:15 adds anna's departure and
  // boris's arrival. A replacement then rewrites boris's arrival as clara's instead of adding a
  // departure, so the log stays at three rows.
  ASSERT_TRUE(dm().LogArrival(anna, 1, QStringLiteral("10:00:00")));

  GotoSeat(1);
  dm().SeatMemory().delegateChanged = {true, anna, boris};
  seats().SetValue("DelegateID", boris);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(Log(), (std::vector<LogRow>{{anna, 1, "Arrived", "10:00:00"},
                                        {anna, 1, "Departed", "10:15:00"},
                                        {boris, 1, "Arrived", "10:15:00"}}));

  dm().SeatMemory().delegateReplaced = {true, boris, clara};
  seats().SetValue("DelegateID", clara);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(Log(), (std::vector<LogRow>{{anna, 1, "Arrived", "10:00:00"},
                                        {anna, 1, "Departed", "10:15:00"},
                                        {clara, 1, "Arrived", "10:15:00"}}));
  EXPECT_FALSE(dm().SeatMemory().delegateReplaced.set);

  // An absent seat writes nothing but still drops the note.
  GotoSeat(2);
  // Seat 2 is not present, so the change leaves the log alone but still clears the note.
  dm().SeatMemory().delegateChanged = {true, 0, dora};
  seats().SetValue("DelegateID", dora);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(Log().size(), 3u);
  EXPECT_FALSE(dm().SeatMemory().delegateChanged.set);

  // Without a running conference nothing is logged either.
  running = false;
  GotoSeat(1);
  dm().SeatMemory().delegateChanged = {true, clara, boris};
  seats().SetValue("DelegateID", boris);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(Log().size(), 3u);
  EXPECT_TRUE(sink().messages.empty());
}

TEST_P(DelegateDatabaseTest, ARefusedSeatChangeGoesBackOnceAndNeverTouchesAnotherSeat) {
  const int anna = f.AddDelegate("Anna", "Berg");
  const int boris = f.AddDelegate("Boris", "Adler");
  f.AddSeat(1, 11, anna);
  f.AddSeat(2, 12, boris);
  f.AddSeat(3, 13);
  // Display texts are captured before the refused edits, so the reopened seats can be compared
  // with what they were.
  const auto seatRow = [this](int number) {
    GotoSeat(number);
    return QStringList{seats().DisplayText("DelegateUnitID"),
                       seats().DisplayText("OrdinaryDelegateID"),
                       seats().DisplayText("DelegateID")};
  };
  const QStringList seat1 = seatRow(1);
  const QStringList seat2 = seatRow(2);
  sink().Clear();

  // A delegate chosen in the grid (no seat command before it) who sits on seat 1.
  GotoSeat(3);
  // Without a note there is no earlier delegate to restore, so the refused choice leaves
  // DelegateID null.
  seats().SetValue("DelegateID", anna);
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(sink().Ids(), std::vector<int>{12012});
  EXPECT_THAT(sink().messages[0].args, ElementsAre(1));
  EXPECT_TRUE(seats().IsNull("DelegateID"));
  EXPECT_EQ(seats().IntValue("SeatNumber"), 3);

  // Seat 1's unit and seat 2's ordinary delegate at once: one message, seat 3 as it was stored.
  sink().Clear();
  seats().SetValue("DelegateUnitID", 11);
  seats().SetValue("OrdinaryDelegateID", boris);
  // Two violations in one post give one message, for seat 1's unit, and both fields go back to
  // seat 3's stored values.
  ASSERT_TRUE(seats().Post());
  EXPECT_EQ(sink().Ids(), std::vector<int>{12010});
  EXPECT_THAT(sink().messages[0].args, ElementsAre(1));
  EXPECT_EQ(seats().IntValue("SeatNumber"), 3);
  EXPECT_EQ(seats().IntValue("DelegateUnitID"), 13);
  EXPECT_TRUE(seats().IsNull("OrdinaryDelegateID"));

  dm().CloseTables();
  ASSERT_TRUE(dm().OpenTables());
  EXPECT_EQ(seatRow(1), seat1);
  EXPECT_EQ(seatRow(2), seat2);
  EXPECT_EQ(seatRow(3), (QStringList{"13", "", ""}));
}

TEST_P(DelegateDatabaseTest, LogOperationsWalkTheWholeLogWhateverItsFilter) {
  // Delegate 7 has four rows, 8 and 9 one each. With the filter on 8 the table shows one row, yet
  // collecting and deleting still reach all rows.
  const std::vector<std::pair<int, int>> rows = {{7, 1}, {7, 1}, {8, 2}, {7, 1}, {7, 1}, {9, 3}};
  for (const auto& [delegate, seat] : rows)
    ASSERT_TRUE(dm().LogArrival(delegate, seat, QStringLiteral("09:00:00")));
  dm().SetLogFilterDelegateID(8);
  EXPECT_EQ(dm().DelegateLogTable().RecordCount(), 1);

  QList<int> ids{42};
  dm().CollectLoggedDelegates(ids);
  // The list comes back as the distinct ids 7, 8, 9, with the 42 it held gone, and the table's
  // filter is unchanged.
  EXPECT_EQ(ids, (QList<int>{7, 8, 9}));
  EXPECT_EQ(dm().DelegateLogTable().RecordCount(), 1);

  ASSERT_TRUE(dm().DeleteLogOfDelegate(7));
  dm().SetLogFilterDelegateID(-1);
  EXPECT_EQ(Log(),
            (std::vector<LogRow>{{8, 2, "Arrived", "09:00:00"}, {9, 3, "Arrived", "09:00:00"}}));
  // Reassigning changes the delegate only, so 9's row keeps seat 3; the departure is appended at
  // the end.
  ASSERT_TRUE(dm().ReassignLogDelegate(9, 8));
  ASSERT_TRUE(dm().LogDeparture(8, 2, QStringLiteral("11:00:00")));
  EXPECT_EQ(Log(), (std::vector<LogRow>{{8, 2, "Arrived", "09:00:00"},
                                        {8, 3, "Arrived", "09:00:00"},
                                        {8, 2, "Departed", "11:00:00"}}));
  ASSERT_TRUE(dm().EmptyDelegateLog());
  EXPECT_TRUE(Log().empty());
}

TEST_P(DelegateDatabaseTest, MarksOfAttendanceAreSetFilteredAndCleared) {
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i)
    ids.push_back(f.AddDelegate(QStringLiteral("N%1").arg(i), QStringLiteral("L%1").arg(i)));
  Table& reg = dm().DelegateTable();
  sink().OpenProgress(66, 100);
  // Id 999 matches no delegate and is skipped; the progress counts the five register rows walked,
  // not the three ids given.
  ASSERT_TRUE(dm().MarkDelegates({ids[1], ids[3], 999}));
  EXPECT_EQ(sink().progressMaximum, 5);
  EXPECT_EQ(sink().progressSteps, 5);
  sink().CloseProgress();

  dm().SetVoteResultFilter(true);
  reg.SetFiltered(true);
  EXPECT_EQ(dm().DelegateCount(), 2);
  reg.First();
  EXPECT_EQ(reg.IntValue("VoteResultSeatNumber"), 1);

  // The filter stays on after clearing, so the count of marked delegates drops to 0 until the
  // vote-result filter is turned off.
  ASSERT_TRUE(dm().ClearVoteResultMarks());
  EXPECT_EQ(sink().progressCaption, 66);
  EXPECT_EQ(sink().progressSteps, 5);
  EXPECT_FALSE(sink().progressOpen);
  EXPECT_TRUE(reg.Filtered());
  EXPECT_EQ(dm().DelegateCount(), 0);
  dm().SetVoteResultFilter(false);
  EXPECT_EQ(dm().DelegateCount(), 5);
}

// Bulk writes split a large register over several statements; every row must arrive once, in
// order, and a refused row must leave none stored.
TEST_P(DelegateDatabaseTest, ALargeRegisterIsStoredAndMarkedWhole) {
  constexpr int kRows = 1200;
  Table& reg = dm().DelegateTable();
  const auto rowsNamed = [&reg](const QString& prefix) {
    std::vector<QList<QVariant>> rows;
    for (int i = 0; i < kRows; ++i) {
      // Fields left unset stay null QVariants; VoteWeight cycles through 1, 2, 3.
      QList<QVariant> row(static_cast<qsizetype>(reg.Def().fields.size()));
      row[reg.FieldIndex("FirstName")] = QStringLiteral("Имя");
      row[reg.FieldIndex("LastName")] = prefix + QString::number(i);
      row[reg.FieldIndex("VoteWeight")] = 1.0 + i % 3;
      rows.push_back(row);
    }
    return rows;
  };
  std::vector<QList<QVariant>> refused = rowsNamed(QStringLiteral("R"));
  // Row 1000 lacks a last name, so the whole batch is refused; a count of 0 shows that rows sent
  // in earlier statements were not kept either.
  refused[1000][reg.FieldIndex("LastName")] = QVariant();
  EXPECT_FALSE(reg.InsertRows(refused));
  EXPECT_EQ(reg.RecordCount(), 0);

  ASSERT_TRUE(reg.InsertRows(rowsNamed(QStringLiteral("L"))));
  dm().CloseTables();
  ASSERT_TRUE(dm().OpenTables());
  ASSERT_EQ(reg.RecordCount(), kRows);
  QList<int> ids;
  int i = 0;
  for (reg.First(); !reg.Eof(); reg.Next(), ++i) {
    EXPECT_EQ(reg.Value("LastName").toString(), QStringLiteral("L%1").arg(i));
    EXPECT_DOUBLE_EQ(reg.Value("VoteWeight").toDouble(), 1.0 + i % 3);
    ids << reg.IntValue("DelegateID");
  }

  // Every row but the first is marked, so 1199 are marked, and the first row's mark is null before
  // and after reopening.
  ASSERT_TRUE(dm().MarkDelegates(ids.mid(1)));
  const auto marked = [&reg] {
    int n = 0;
    for (reg.First(); !reg.Eof(); reg.Next())
      n += reg.IsNull("VoteResultSeatNumber") ? 0 : 1;
    return n;
  };
  EXPECT_EQ(marked(), kRows - 1);
  dm().CloseTables();
  ASSERT_TRUE(dm().OpenTables());
  EXPECT_EQ(marked(), kRows - 1);
  reg.First();
  EXPECT_TRUE(reg.IsNull("VoteResultSeatNumber"));
  ASSERT_TRUE(dm().ClearVoteResultMarks());
  dm().CloseTables();
  ASSERT_TRUE(dm().OpenTables());
  EXPECT_EQ(marked(), 0);
}

TEST_P(DelegateDatabaseTest, RegisterFilterComparesTheSelectedTexts) {
  f.AddDelegate("A", "A", 1, "Alpha");
  f.AddDelegate("B", "B", 1, "Beta");
  Table& reg = dm().DelegateTable();
  reg.SetFiltered(true);
  EXPECT_EQ(dm().DelegateCount(), 2);
  // Beta keeps one delegate; adding Chair as the second text matches none; switching the filter
  // off shows both again.
  dm().SetDelegateFilterSelection(QStringLiteral("Beta"), {}, {});
  EXPECT_EQ(dm().DelegateCount(), 1);
  dm().SetDelegateFilterSelection(QStringLiteral("Beta"), QStringLiteral("Chair"), {});
  EXPECT_EQ(dm().DelegateCount(), 0);
  reg.SetFiltered(false);
  EXPECT_EQ(dm().DelegateCount(), 2);
}

// Reports every column except Region and keeps the last list sent for each column and each filter
// list.
class FakeRegister : public RegisterEditorHooks {
 public:
  bool HasRegisterColumn(const QString& field) const override { return field != "Region"; }
  void SetColumnPickList(const QString& field, const QStringList& items) override {
    columns[field] = items;
  }
  void SetFilterList(FilterList list, const QStringList& items) override {
    filters[static_cast<int>(list)] = items;
  }
  std::map<QString, QStringList> columns;
  std::map<int, QStringList> filters;
};

TEST_P(DelegateDatabaseTest, PickListsFollowTheirTables) {
  FakeRegister reg;
  dm().SetRegisterEditor(&reg);
  for (const char* name : {"Zeta", "Alpha"}) {
    dm().OrganisationTable().Insert();
    dm().OrganisationTable().SetValue("OrganisationName", name);
    ASSERT_TRUE(dm().OrganisationTable().Post());
  }
  // The pick list is sorted, the filter list gets a leading empty text, and the cursor stays on
  // the row just posted.
  EXPECT_EQ(reg.columns["Organisation"], (QStringList{"Alpha", "Zeta"}));
  EXPECT_EQ(reg.filters[0], (QStringList{"", "Alpha", "Zeta"}));
  EXPECT_EQ(dm().OrganisationTable().Value("OrganisationName").toString(), "Alpha");

  dm().SpeakingTimeTable().Insert();
  dm().SpeakingTimeTable().SetValue("SpeakingTimeData", QTime(0, 3, 0));
  ASSERT_TRUE(dm().SpeakingTimeTable().Post());
  // One speaking-time table fills both the SpeakingTime and ReplyTime columns, formatted as
  // hh:mm:ss.
  EXPECT_EQ(reg.columns["SpeakingTime"], (QStringList{"00:03:00"}));
  EXPECT_EQ(reg.columns["ReplyTime"], (QStringList{"00:03:00"}));

  dm().RegionTable().Insert();
  dm().RegionTable().SetValue("RegionName", "Nord");
  ASSERT_TRUE(dm().RegionTable().Post());
  // The editor reports no Region column, so no list is sent for it.
  EXPECT_EQ(reg.columns.count("Region"), 0u);

  dm().OrganisationTable().First();
  ASSERT_TRUE(dm().OrganisationTable().Delete());
  EXPECT_EQ(reg.columns["Organisation"], (QStringList{"Zeta"}));
  // The hooks are unset before the local FakeRegister goes out of scope.
  dm().SetRegisterEditor(nullptr);
}

TEST_P(DelegateDatabaseTest, BulkSeatOperationsWriteEverySeatAndKeepThePosition) {
  const int anna = f.AddDelegate("Anna", "Berg");
  const int boris = f.AddDelegate("Boris", "Adler");
  f.AddSeat(1, 11, anna);
  f.AddSeat(2, 12, boris);
  f.AddSeat(3, 13);
  GotoSeat(1);
  // With checking off, anna and boris swap seats 1 and 2. With it back on, seat 3's choice of anna
  // is refused, since she sits elsewhere.
  dm().SetCheckSeating(false);
  seats().SetValue("DelegateID", boris);
  ASSERT_TRUE(seats().Post());
  GotoSeat(2);
  seats().SetValue("DelegateID", anna);
  ASSERT_TRUE(seats().Post());
  dm().SetCheckSeating(true);
  GotoSeat(3);
  seats().SetValue("DelegateID", anna);
  seats().SetValue("Voting", Str(11201));
  ASSERT_TRUE(seats().Post());
  sink().Clear();

  GotoSeat(2);
  // Resetting gives each seat back its ordinary delegate (anna, boris, none) without messages,
  // keeps the cursor on seat 2, and leaves checking on.
  ASSERT_TRUE(dm().ResetSeatsToOrdinary());
  EXPECT_TRUE(sink().messages.empty());
  EXPECT_EQ(seats().IntValue("SeatNumber"), 2);
  EXPECT_TRUE(dm().CheckSeating());
  std::vector<int> delegates;
  for (seats().First(); !seats().Eof(); seats().Next())
    delegates.push_back(seats().IntValue("DelegateID"));
  EXPECT_EQ(delegates, (std::vector<int>{anna, boris, 0}));

  ASSERT_TRUE(dm().SetVotingOfAllSeats(Str(11200)));
  for (seats().First(); !seats().Eof(); seats().Next())
    EXPECT_EQ(seats().Value("Voting").toString(), Str(11200));
}

class FakeView : public SeatingViewEditor {
 public:
  void CreateSeatObject(int seatNumber) override { created.push_back(seatNumber); }
  void DeleteSeatObject(int seatNumber) override { deleted.push_back(seatNumber); }
  void RefreshView() override { ++refreshed; }
  std::vector<int> created, deleted;
  int refreshed = 0;
};

// The database holds seats 1, 2 and 4. A matching view shows message 6233 and refreshes nothing.
TEST_P(DelegateDatabaseTest, SeatingViewVerification) {
  for (int n : {1, 2, 4})
    f.AddSeat(n);
  sink().Clear();

  FakeView same;
  EXPECT_TRUE(dm().VerifySeatingView(true, {1, 2, 4}, same));
  EXPECT_EQ(sink().Ids(), std::vector<int>{6233});
  EXPECT_EQ(same.refreshed, 0);

  // View 1, 3, 5: seat 2 missing (Yes), 3 unknown (No), 4 missing (Yes), 5 unknown (Yes).
  sink().Clear();
  // Trace: the answers create 2, keep 3, create 4 and delete 5. The summary 6234 counts two
  // created and one deleted, and the view refreshes once.
  sink().answers = {kResultYes, kResultNo, kResultYes, kResultYes};
  FakeView view;
  EXPECT_FALSE(dm().VerifySeatingView(true, {1, 3, 5}, view));
  EXPECT_EQ(sink().Ids(), (std::vector<int>{6232, 6231, 6232, 6231, 6234}));
  EXPECT_THAT(sink().messages[0].args, ElementsAre(2));
  EXPECT_THAT(sink().messages[1].args, ElementsAre(3));
  EXPECT_EQ(sink().messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_THAT(sink().messages[4].args, ElementsAre(2, 1));
  EXPECT_EQ(view.created, (std::vector<int>{2, 4}));
  EXPECT_EQ(view.deleted, (std::vector<int>{5}));
  EXPECT_EQ(view.refreshed, 1);

  sink().Clear();
  // Cancel at the second question stops before anything is created or refreshed.
  sink().answers = {kResultYes, kResultCancel};
  FakeView cancelled;
  EXPECT_FALSE(dm().VerifySeatingView(true, {1, 3, 5}, cancelled));
  EXPECT_EQ(sink().Ids(), (std::vector<int>{6232, 6231}));
  EXPECT_TRUE(cancelled.created.empty());
  EXPECT_EQ(cancelled.refreshed, 0);

  sink().Clear();
  FakeView quiet;
  // Without messages the call only reports whether the view matches, and changes nothing.
  EXPECT_FALSE(dm().VerifySeatingView(false, {1}, quiet));
  EXPECT_TRUE(dm().VerifySeatingView(false, {1, 2, 4}, quiet));
  EXPECT_TRUE(sink().messages.empty());
  EXPECT_TRUE(quiet.created.empty());
}

TEST_P(DelegateDatabaseTest, LocateMatterStopsOnTheMatterOrAtTheEnd) {
  Table& agenda = dm().AgendaTable();
  std::vector<int> ids;
  for (const char* number : {"1", "2", "3"}) {
    agenda.Insert();
    agenda.SetValue("MatterOrderNumber", number);
    ASSERT_TRUE(agenda.Post());
    ids.push_back(agenda.IntValue("MatterID"));
  }
  dm().LocateMatter(ids[1]);
  EXPECT_EQ(agenda.Value("MatterOrderNumber").toString(), "2");
  EXPECT_FALSE(agenda.Eof());
  // An unknown id leaves the table at Eof instead of on the last row.
  dm().LocateMatter(12345);
  EXPECT_TRUE(agenda.Eof());
}

TEST_P(DelegateDatabaseTest, TypedNumbersAreReadWithACommaOrAPointAndOtherTextsAreRefused) {
  const int anna = f.AddDelegate("Anna", "Berg");
  Table& delegates = dm().DelegateTable();
  const struct {
    const char* typed;
    std::optional<double> stored;
  } cases[] = {{"0,125", 0.125}, {"0.125", 0.125}, {" 2 ", 2.0}, {"1,5", 1.5},
               {"abc", {}},      {"0,1,2", {}},    {"1 000", {}}};
  for (const auto& c : cases) {
    // Each case first stores 7, so a refused text can be seen leaving the stored weight unchanged.
    ASSERT_TRUE(delegates.GotoKey(anna));
    ASSERT_TRUE(delegates.SetValue("VoteWeight", 7.0));
    ASSERT_TRUE(delegates.Post());
    // A comma or a point is read as the decimal separator and outer spaces are ignored. A second
    // separator or an inner space makes SetValue return false, with Unreadable naming the field.
    const bool set = delegates.SetValue("VoteWeight", QString::fromUtf8(c.typed));
    EXPECT_EQ(set, c.stored.has_value()) << c.typed;
    if (!set) {
      EXPECT_EQ(delegates.LastPostError(), Table::PostError::Unreadable) << c.typed;
      EXPECT_EQ(delegates.LastErrorField(), "VoteWeight") << c.typed;
      delegates.Cancel();
      EXPECT_DOUBLE_EQ(delegates.Value("VoteWeight").toDouble(), 7.0) << c.typed;
      continue;
    }
    ASSERT_TRUE(delegates.Post()) << c.typed;
    EXPECT_DOUBLE_EQ(delegates.Value("VoteWeight").toDouble(), *c.stored) << c.typed;
  }
}

TEST_P(DelegateDatabaseTest, ANewDelegateVotesWithWeightOneAndHasTheFirstFeeType) {
  Table& types = dm().FeeTypeTable();
  QList<int> typeIds;
  for (const char* name : {"Staff", "Guest"}) {
    types.Insert();
    types.SetValue("FeeName", QString::fromLatin1(name));
    ASSERT_TRUE(types.Post());
    typeIds << types.IntValue("FeeTypeID");
  }
  Table& delegates = dm().DelegateTable();
  delegates.Insert();
  // A new delegate starts with weight 1.0 and the first fee type inserted (Staff), which its
  // lookup shows by name.
  EXPECT_DOUBLE_EQ(delegates.Value("VoteWeight").toDouble(), 1.0);
  EXPECT_EQ(delegates.IntValue("FeeID"), typeIds.first());
  delegates.SetValue("FirstName", QStringLiteral("Dora"));
  delegates.SetValue("LastName", QStringLiteral("Dahl"));
  ASSERT_TRUE(delegates.Post());
  EXPECT_EQ(delegates.DisplayText("FeeTypeLookup"), "Staff");
}

TEST_P(DelegateDatabaseTest, ADelegateChosenInTheSeatGridDuringAConferenceIsLogged) {
  const int anna = f.AddDelegate("Anna", "Berg");
  const int boris = f.AddDelegate("Boris", "Adler");
  const int clara = f.AddDelegate("Clara", "Cohen");
  f.AddSeat(1, 11, anna, /*present=*/true);
  f.AddSeat(2, 12, 0, /*present=*/true);
  RunConference(QStringLiteral("10:15:00"));
  // The grid stores the name cell's choice without a seat command (and without its note).
  TableModel grid(seats(), {QStringLiteral("DelegateNameLookup")});
  grid.SetEditableLookups({QStringLiteral("DelegateNameLookup")});
  ASSERT_TRUE(grid.setData(grid.index(0, 0), boris, Qt::EditRole));
  EXPECT_EQ(Log(), (std::vector<LogRow>{{anna, 1, "Departed", "10:15:00"},
                                        {boris, 1, "Arrived", "10:15:00"}}));
  // A seat that had nobody only gets the arrival.
  ASSERT_TRUE(grid.setData(grid.index(1, 0), clara, Qt::EditRole));
  // Seat 2 had no delegate, so only clara's arrival is added.
  EXPECT_EQ(Log().back(), (LogRow{clara, 2, "Arrived", "10:15:00"}));
  EXPECT_EQ(Log().size(), 3u);
}

// Every TEST_P above runs once for each engine test::BothEngines lists, named by test::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, DelegateDatabaseTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
