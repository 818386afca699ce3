// The seating editor's and the register editor's writes against a database that fails: the
// operator is told, the editor can go on (the same change is stored once the database takes
// writes again), and the database holds the state before the change, never a part of it.
#include "data_test_support.h"
#include "database_faults.h"
#include "scratch_server_database.h"
#include "storage/db_connection.h"
#include "storage/post_refusal.h"
#include "storage/register_import.h"
#include "storage/schema.h"
#include "storage/seating_commands.h"
#include "storage/table_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace murmex {
namespace {

using test::DatabaseFault;
using Fault = DatabaseFault::Kind;

// A running meeting: two present delegates seated, one in the register without a seat.
class Room {
 public:
  explicit Room(test::Engine engine = test::Engine::Local) {
    data.Start(engine);
    anna = data.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    boris = data.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    vera = data.AddDelegate(QStringLiteral("Vera"), QStringLiteral("Mironova"));
    data.AddSeat(1, 101, anna, true);
    data.AddSeat(2, 102, boris, true);
    data.AddMatter(QStringLiteral("1"), QStringLiteral("Budget"));
    dm().SetConferenceProbe([] { return true; }, [] { return QStringLiteral("10:15:00"); });
    EXPECT_TRUE(dm().LogPresentSeats(true, QStringLiteral("09:00:00")));
    commands = std::make_unique<SeatingCommands>(
        dm(), data.Sink(), [this] { return running; }, [] { return QStringLiteral("10:15:00"); });
  }
  ~Room() { dm().SetConferenceProbe({}, {}); }

  DelegateDatabase& dm() { return data.Dm(); }
  void OnSeat(int number) {
    ASSERT_TRUE(dm().SeatingTable().Locate(QStringLiteral("SeatNumber"), number));
  }
  void OnDelegate(int id) { ASSERT_TRUE(dm().DelegateTable().GotoKey(id)); }
  // A cell of a grid typed into as the editors do: through the table's model, whose refusal the
  // editor tells.
  bool Type(Table& table, const QString& field, const QVariant& value, int row) {
    TableModel model(table, {field});
    model.SetEditableLookups({field});
    QObject::connect(&model, &TableModel::ValueRefused,
                     [&](Table::PostError error, const QString& refused) {
                       Tell(data.Sink(), PostRefusal(table, error, refused));
                     });
    return model.setData(model.index(row, 0), value, Qt::EditRole);
  }

  test::DataFixture data;
  int anna = 0, boris = 0, vera = 0;
  // Whether the seating editor sees a conference running: seats are added and erased only
  // between meetings.
  bool running = true;
  std::unique_ptr<SeatingCommands> commands;
};

struct WritePath {
  const char* name;
  std::function<bool(Room&)> run;
  // The texts that may tell the failure: which one depends on the step that failed.
  std::vector<int> failureTexts;
  // One row written: a disk that fills after the first row does not stop it.
  bool oneRow = false;
};

std::vector<WritePath> WritePaths() {
  return {
      {"another delegate chosen for a present seat",
       [](Room& r) {
         r.OnSeat(1);
         r.OnDelegate(r.vera);
         return r.commands->SelectDelegate(SeatingCommands::Column::Delegate, r.vera);
       },
       {22143}},
      {"a delegate replacing another on a present seat",
       [](Room& r) {
         r.OnSeat(1);
         r.OnDelegate(r.vera);
         return r.commands->ReplaceDelegate();
       },
       {22143}},
      {"another delegate typed into the seat grid's name cell",
       [](Room& r) {
         return r.Type(r.dm().SeatingTable(), QStringLiteral("DelegateNameLookup"), r.vera, 0);
       },
       {22143}},
      {"a present seat switched to absent",
       [](Room& r) {
         r.OnSeat(2);
         return r.commands->TogglePresent();
       },
       {22143, 22114}},
      {"a delegate not present",
       [](Room& r) {
         r.OnSeat(2);
         return r.commands->DelegateNotPresent();
       },
       {22143, 22114}},
      // The test changes seats first, outside the fault, so that the reset has work to do.
      {"every seat to its ordinary delegate",
       [](Room& r) {
         r.data.Sink().answers = {kResultYes};
         return r.commands->AllOrdinary();
       },
       {22113}},
      {"every seat voting", [](Room& r) { return r.commands->AllVote(); }, {22113}},
      {"a new seat",
       [](Room& r) {
         r.running = false;
         return r.commands->NewSeat();
       },
       {22143},
       true},
      {"a seat erased",
       [](Room& r) {
         r.running = false;
         r.OnSeat(2);
         return r.commands->EraseSeat();
       },
       {22146},
       true},
      {"the ordinary delegate back on a seat",
       [](Room& r) {
         r.OnSeat(1);
         return r.commands->MakeOrdinary();
       },
       {22143, 22114}},
      {"a seat's delegate taken away",
       [](Room& r) {
         r.OnSeat(2);
         return r.commands->NoDelegate(SeatingCommands::Column::Delegate);
       },
       {22143, 22114}},
      {"a seat's voting switched",
       [](Room& r) {
         r.OnSeat(2);
         return r.commands->ToggleVoting();
       },
       {22143},
       true},
      // The register editor's import tells 20333 when the database refuses the rows.
      {"a register imported",
       [](Room& r) {
         const RegisterImportPlan plan = PlanRegisterImport(
             QStringLiteral("Фамилия,Имя\nПетрова,Анна\nСидоров,Иван\nОрлова,Нина\n").toUtf8(),
             DelegateTableDef(), {});
         return Tell(
             r.data.Sink(),
             WriteResult::From(ApplyRegisterImport(r.dm().DelegateTable(), plan), 20333, {0}));
       },
       {20333}},
      // The register and agenda editors' erase commands tell 22146 when the database refuses.
      {"a delegate erased from the register",
       [](Room& r) {
         r.OnDelegate(r.vera);
         return Tell(r.data.Sink(), WriteResult::From(r.dm().DelegateTable().Delete(), 22146));
       },
       {22146},
       true},
      {"a matter erased from the agenda",
       [](Room& r) {
         r.dm().AgendaTable().First();
         return Tell(r.data.Sink(), WriteResult::From(r.dm().AgendaTable().Delete(), 22146));
       },
       {22146},
       true},
      {"a vote weight typed in the register",
       [](Room& r) {
         return r.Type(r.dm().DelegateTable(), QStringLiteral("VoteWeight"),
                       QStringLiteral("0,125"), 0);
       },
       {22143},
       true},
      {"a matter typed in the agenda",
       [](Room& r) {
         return r.Type(r.dm().AgendaTable(), QStringLiteral("Matter"), QStringLiteral("Tax"), 0);
       },
       {22143},
       true},
  };
}

bool ToldOneOf(const test::RecordingSink& sink, const std::vector<int>& ids) {
  for (const test::RecordedMessage& m : sink.messages)
    if (std::find(ids.begin(), ids.end(), m.id) != ids.end())
      return true;
  return false;
}

// The bulk commands get two seats to change, so that a disk full after one row stops them in the
// middle.
void PrepareBulk(Room& room, const WritePath& path) {
  if (std::string(path.name) == "every seat to its ordinary delegate") {
    room.OnSeat(1);
    room.OnDelegate(room.vera);
    ASSERT_TRUE(room.commands->SelectDelegate(SeatingCommands::Column::Delegate, room.vera));
    room.OnSeat(2);
    ASSERT_TRUE(room.commands->NoDelegate(SeatingCommands::Column::Delegate));
  }
  if (std::string(path.name) == "the ordinary delegate back on a seat") {
    room.OnSeat(1);
    room.OnDelegate(room.vera);
    ASSERT_TRUE(room.commands->SelectDelegate(SeatingCommands::Column::Delegate, room.vera));
  }
  if (std::string(path.name) == "every seat voting") {
    for (int seat : {1, 2}) {
      room.OnSeat(seat);
      ASSERT_TRUE(room.commands->ToggleVoting());
    }
  }
}

class EditorWriteFailureTest : public testing::TestWithParam<Fault> {};

TEST_P(EditorWriteFailureTest, EachWriteTellsKeepsTheStateBeforeAndCanBeRepeated) {
  for (const WritePath& path : WritePaths()) {
    if (path.oneRow && GetParam() == Fault::DiskFullMidway)
      continue;
    SCOPED_TRACE(path.name);
    Room room;
    PrepareBulk(room, path);
    room.data.Sink().Clear();
    const QStringList stored = test::StoredRows(room.dm());
    bool done = true;
    {
      DatabaseFault fault(room.dm(), GetParam());
      done = path.run(room);
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(ToldOneOf(room.data.Sink(), path.failureTexts))
        << testing::PrintToString(room.data.Sink().Ids());
    EXPECT_EQ(std::count_if(room.data.Sink().messages.begin(), room.data.Sink().messages.end(),
                            [](const test::RecordedMessage& m) { return !m.question; }),
              1)
        << "told once";
    EXPECT_TRUE(test::StoredRows(room.dm()) == stored) << "the database holds the state before";
    EXPECT_FALSE(room.dm().SeatingTable().IsEditing());
    EXPECT_FALSE(room.dm().DelegateTable().IsEditing());

    room.data.Sink().Clear();
    room.data.Sink().answers = {kResultYes};
    EXPECT_TRUE(path.run(room));
    EXPECT_TRUE(room.data.Sink().Ids().empty() || !ToldOneOf(room.data.Sink(), path.failureTexts));
    EXPECT_TRUE(test::StoredRows(room.dm()) != stored) << "the change is stored";
  }
}

// A server database's connection drops just before each write: the write waits for the server
// (the console hears once that the server is away), and once it is back the database holds
// exactly what the same write stores without a drop.
TEST(EditorConnectionDropTest, EachWriteWaitsForTheServerAndIsStoredWholeWhenItIsBack) {
  if (test::TestServerAddress().isEmpty())
    GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
  for (const WritePath& path : WritePaths()) {
    SCOPED_TRACE(path.name);
    QStringList expected;
    {
      Room clean(test::Engine::Server);
      PrepareBulk(clean, path);
      clean.data.Sink().answers = {kResultYes};
      ASSERT_TRUE(path.run(clean));
      expected = test::StoredRows(clean.dm());
    }
    Room room(test::Engine::Server);
    PrepareBulk(room, path);
    std::vector<LinkNews::Kind> news;
    room.dm().Connection().SetLinkListener(
        [&news](const LinkNews& heard) { news.push_back(heard.kind); });
    room.data.Sink().Clear();
    room.data.Sink().answers = {kResultYes};
    test::DropServerConnection(room.dm());
    EXPECT_TRUE(path.run(room)) << "the write waits for the server";
    for (const test::RecordedMessage& message : room.data.Sink().messages)
      EXPECT_TRUE(message.question) << "nothing failed: " << message.id;
    EXPECT_EQ(news, std::vector<LinkNews::Kind>{LinkNews::Kind::Lost});

    room.dm().Connection().RetryPending();
    EXPECT_EQ(room.dm().Connection().LinkState(), DbConnection::Link::Online);
    EXPECT_EQ(test::StoredRows(room.dm()).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, EditorWriteFailureTest, testing::ValuesIn(test::AllFaults()),
                         test::FaultName);

}  // namespace
}  // namespace murmex
