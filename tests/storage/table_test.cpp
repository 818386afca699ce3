#include "storage/table.h"
#include "data_test_support.h"
#include "storage/db_connection.h"
#include "storage/message_sink.h"
#include "storage/schema.h"
#include "storage/table_model.h"

#include <QTime>

#include <gtest/gtest.h>

namespace murmex {
namespace {

QStringList Column(Table& t, const QString& field) {
  QStringList values;
  for (t.First(); !t.Eof(); t.Next())
    values << t.DisplayText(field);
  return values;
}

class TableTest : public test::EngineTest {};

TEST_P(TableTest, WalksFirstToEndAndKeepsBookmarks) {
  Table& t = f.Dm().DelegateTable();
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.IsEmpty());
  const int a = f.AddDelegate("Anna", "Berg");
  const int b = f.AddDelegate("Boris", "Adler");
  const int c = f.AddDelegate("Clara", "Cohen");
  EXPECT_EQ(Column(t, "LastName"), (QStringList{"Berg", "Adler", "Cohen"}));  // key order
  t.First();
  t.Next();
  const Table::Bookmark mark = t.GetBookmark();
  t.Last();
  EXPECT_EQ(t.IntValue("DelegateID"), c);
  ASSERT_TRUE(t.GotoBookmark(mark));
  EXPECT_EQ(t.IntValue("DelegateID"), b);
  ASSERT_TRUE(t.Locate("LastName", "Berg"));
  EXPECT_EQ(t.IntValue("DelegateID"), a);
  EXPECT_FALSE(t.Locate("LastName", "Nobody"));
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_P(TableTest, GridsReadRowsByPositionAndStepBackwards) {
  Table& t = f.Dm().AgendaTable();
  for (const char* number : {"3", "1", "2"}) {
    t.Insert();
    t.SetValue("MatterOrderNumber", number);
    ASSERT_TRUE(t.Post());
  }
  const int field = t.FieldIndex("MatterOrderNumber");
  EXPECT_EQ(t.ValueAt(0, field).toString(), "1");
  EXPECT_EQ(t.ValueAt(2, field).toString(), "3");
  EXPECT_FALSE(t.ValueAt(3, field).isValid());
  ASSERT_TRUE(t.SetPosition(2));
  EXPECT_FALSE(t.SetPosition(3));
  QStringList backwards;
  for (; !t.Bof(); t.Prior())
    backwards << t.DisplayText("MatterOrderNumber");
  EXPECT_EQ(backwards, (QStringList{"3", "2", "1"}));
  EXPECT_EQ(t.Position(), 0);
}

TEST_P(TableTest, ModelShowsVisibleRowsAndPostsEdits) {
  Table& t = f.Dm().SeatingTable();
  TableModel model(t, {"SeatNumber", "Present", "DelegateNameLookup", "SeatNumberID"});
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  f.AddSeat(2);
  f.AddSeat(7);
  EXPECT_GT(resets, 0);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), "7");
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), f.Dm().NoText());
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
  model.SetTitles({"Seat"});
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Seat");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Present");

  // Seat 2 renumbered to 9 moves to the end; 501 is refused and nothing changes.
  ASSERT_TRUE(model.setData(model.index(0, 0), 9));
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), "9");
  EXPECT_FALSE(model.setData(model.index(0, 0), 501));
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{11214});
  EXPECT_FALSE(t.IsEditing());
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "7");
}

TEST(MessageTextTest, FillsNumberPlacesInOrder) {
  EXPECT_EQ(FillNumberPlaces("Seat %d is in the list, created %d, deleted %d", {4, 2, 0}),
            QStringLiteral("Seat 4 is in the list, created 2, deleted 0"));
  EXPECT_EQ(FillNumberPlaces("%d%% and %d", {7}), QStringLiteral("7%% and %d"));
}

TEST_P(TableTest, OrdersByEachNamedIndexIgnoringCase) {
  Table& t = f.Dm().DelegateTable();
  const struct {
    const char *first, *last, *org, *region;
    int order;
  } rows[] = {{"clara", "Ömer", "Zeta", "Nord", 2},
              {"Anna", "якушев", "alpha", "Süd", 1},
              {"boris", "Абрамов", "Beta", "Nord", 1}};
  for (const auto& r : rows) {
    t.Insert();
    t.SetValue("FirstName", QString::fromUtf8(r.first));
    t.SetValue("LastName", QString::fromUtf8(r.last));
    t.SetValue("Organisation", r.org);
    t.SetValue("Region", QString::fromUtf8(r.region));
    t.SetValue("OrderNumber", r.order);
    ASSERT_TRUE(t.Post());
  }
  const struct {
    const char* index;
    const char* field;
    QStringList expected;
  } cases[] = {
      {"byFirstName", "FirstName", {"Anna", "boris", "clara"}},
      {"byLastName", "LastName", {"Ömer", "Абрамов", "якушев"}},
      {"byOrganisation", "Organisation", {"alpha", "Beta", "Zeta"}},
      {"byRegOrgOrd", "FirstName", {"boris", "clara", "Anna"}},
      {"byRegion", "Region", {"Nord", "Nord", "Süd"}},
      {"", "FirstName", {"clara", "Anna", "boris"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(t.SetIndexName(c.index)) << c.index;
    EXPECT_EQ(Column(t, c.field), c.expected) << c.index;
  }
  EXPECT_FALSE(t.SetIndexName("byNothing"));

  // Agenda numbers sort as text, without regard to case.
  Table& agenda = f.Dm().AgendaTable();
  for (const char* number : {"9", "10", "b", "A"}) {
    agenda.Insert();
    agenda.SetValue("MatterOrderNumber", number);
    ASSERT_TRUE(agenda.Post());
  }
  EXPECT_EQ(Column(agenda, "MatterOrderNumber"), (QStringList{"10", "9", "A", "b"}));
}

TEST_P(TableTest, EditedRowMovesToItsPlaceAndTheCursorFollows) {
  Table& t = f.Dm().DelegateTable();
  f.AddDelegate("A", "Adams");
  const int b = f.AddDelegate("B", "Baker");
  f.AddDelegate("C", "Clark");
  t.SetIndexName("byLastName");
  ASSERT_TRUE(t.GotoKey(b));
  t.SetValue("LastName", "Zorn");
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(t.IntValue("DelegateID"), b);
  EXPECT_EQ(t.Position(), 2);
  EXPECT_EQ(Column(t, "LastName"), (QStringList{"Adams", "Clark", "Zorn"}));
}

TEST_P(TableTest, RefusesMissingRequiredFieldsAndOverlongTexts) {
  Table& t = f.Dm().DelegateTable();
  const struct {
    const char* first;
    QString last;
    Table::PostError error;
    const char* field;
  } cases[] = {
      {"Anna", QString(), Table::PostError::Required, "LastName"},
      {"Anna", QString(33, u'ж'), Table::PostError::TooLong, "LastName"},
      {"", QStringLiteral("Berg"), Table::PostError::Required, "FirstName"},
  };
  for (const auto& c : cases) {
    t.Insert();
    t.SetValue("FirstName", c.first);
    t.SetValue("LastName", c.last);
    EXPECT_FALSE(t.Post());
    EXPECT_EQ(t.LastPostError(), c.error);
    EXPECT_EQ(t.LastErrorField(), QString::fromLatin1(c.field));
    EXPECT_TRUE(t.IsEditing());
    t.Cancel();
  }
  t.Insert();
  t.SetValue("FirstName", "Anna");
  t.SetValue("LastName", QString(32, u'ж'));
  t.SetValue("OrderNumber", 40000);
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(t.LastPostError(), Table::PostError::OutOfRange);
  t.SetValue("OrderNumber", 12);
  EXPECT_TRUE(t.Post());
  EXPECT_EQ(f.Dm().DelegateCount(), 1);
}

TEST_P(TableTest, ValuesSurviveAReopenWithTheirTypes) {
  Table& t = f.Dm().DelegateTable();
  t.Insert();
  t.SetValue("FirstName", "Anna");
  t.SetValue("LastName", "O'Neil\"; DROP TABLE t;--");
  t.SetValue("VoteWeight", 1.5);
  t.SetValue("SpeakingTime", QTime(0, 2, 30));
  t.SetValue("OrderNumber", -3);
  ASSERT_TRUE(t.Post());
  f.Dm().CloseTables();
  ASSERT_TRUE(f.Dm().OpenTables());
  t.First();
  EXPECT_EQ(t.Value("LastName").toString(), QStringLiteral("O'Neil\"; DROP TABLE t;--"));
  EXPECT_DOUBLE_EQ(t.Value("VoteWeight").toDouble(), 1.5);
  EXPECT_EQ(t.Value("SpeakingTime").toTime(), QTime(0, 2, 30));
  EXPECT_EQ(t.DisplayText("SpeakingTime"), QStringLiteral("00:02:30"));
  EXPECT_EQ(t.IntValue("OrderNumber"), -3);
  EXPECT_TRUE(t.IsNull("Region"));
}

TEST_P(TableTest, FilterByCallbackAndDeletingWhileWalking) {
  Table& t = f.Dm().AgendaTable();
  for (const char* number : {"1", "2", "3", "4", "5"}) {
    t.Insert();
    t.SetValue("MatterOrderNumber", number);
    ASSERT_TRUE(t.Post());
  }
  t.SetFilter([](const RowView& row) { return row.Value("MatterOrderNumber").toInt() % 2 == 1; });
  t.SetFiltered(true);
  EXPECT_EQ(Column(t, "MatterOrderNumber"), (QStringList{"1", "3", "5"}));
  t.SetFiltered(false);
  t.First();
  while (!t.Eof()) {
    if (t.Value("MatterOrderNumber").toInt() >= 2)
      ASSERT_TRUE(t.Delete());
    else
      t.Next();
  }
  EXPECT_EQ(Column(t, "MatterOrderNumber"), (QStringList{"1"}));
}

TEST_P(TableTest, FeeStepsFollowTheCurrentFeeType) {
  Table& types = f.Dm().FeeTypeTable();
  Table& fees = f.Dm().FeeTable();
  int ids[2] = {};
  for (int i = 0; i < 2; ++i) {
    types.Insert();
    types.SetValue("FeeName", i == 0 ? "Day" : "Half");
    ASSERT_TRUE(types.Post());
    ids[i] = types.IntValue("FeeTypeID");
    for (int step = 0; step < i + 1; ++step) {
      fees.Insert();
      fees.SetValue("FeeAmount", 100.0 * (step + 1));
      fees.SetValue("FeeTime", QTime(step, 0));
      ASSERT_TRUE(fees.Post());
      EXPECT_EQ(fees.IntValue("FeeTypeID"), ids[i]);
    }
  }
  ASSERT_TRUE(types.GotoKey(ids[0]));
  EXPECT_EQ(fees.RecordCount(), 1);
  ASSERT_TRUE(types.GotoKey(ids[1]));
  EXPECT_EQ(Column(fees, "FeeAmount"), (QStringList{"100.00", "200.00"}));
  const Table::MasterLink link = fees.ClearMasterLink();
  EXPECT_EQ(fees.RecordCount(), 3);
  fees.SetMasterLink(link);
  EXPECT_EQ(fees.RecordCount(), 2);
}

TEST_P(TableTest, LookupsNeverMoveTheRegisterCursorAndFollowItsEdits) {
  const int a = f.AddDelegate("Anna", "Berg");
  const int b = f.AddDelegate("Boris", "Adler");
  f.AddSeat(1, 11, a);
  f.AddSeat(2, 12, b);
  Table& reg = f.Dm().DelegateTable();
  ASSERT_TRUE(reg.GotoKey(b));
  Table& seats = f.Dm().SeatingTable();
  seats.First();
  EXPECT_EQ(seats.Value("DelegateNameLookup").toString(), QStringLiteral("Anna Berg"));
  EXPECT_EQ(reg.IntValue("DelegateID"), b);
  ASSERT_TRUE(reg.GotoKey(a));
  reg.SetValue("FirstName", "Annette");
  ASSERT_TRUE(reg.Post());
  EXPECT_EQ(seats.Value("DelegateNameLookup").toString(), QStringLiteral("Annette Berg"));
  EXPECT_EQ(reg.IntValue("DelegateID"), a);
}

TEST_P(TableTest, ChangeListenerIsQuietDuringAWalkAndToldOnceAfter) {
  Table& t = f.Dm().AgendaTable();
  int changes = 0;
  t.SetChangeListener([&changes] { ++changes; });
  t.DisableControls();
  for (int i = 0; i < 3; ++i) {
    t.Insert();
    t.SetValue("Matter", QStringLiteral("m%1").arg(i));
    ASSERT_TRUE(t.Post());
  }
  EXPECT_EQ(changes, 0);
  t.EnableControls();
  EXPECT_EQ(changes, 1);
  t.SetChangeListener(nullptr);
}

TEST_P(TableTest, AFailedBulkTransactionLeavesTheOldState) {
  Table& t = f.Dm().AgendaTable();
  t.Insert();
  t.SetValue("Matter", "kept");
  ASSERT_TRUE(t.Post());
  {
    DbConnection::Transaction tx(t.Connection());
    t.Insert();
    t.SetValue("Matter", "dropped");
    ASSERT_TRUE(t.Post());
  }
  f.Dm().CloseTables();
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(Column(f.Dm().AgendaTable(), "Matter"), (QStringList{"kept"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TableTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
