/*
 * Tests the SQLite views file: startup and the default view, the sorted view list and view
 * selection, and saving and loading seats. It also covers out-of-range or repeated records,
 * copying, renaming and deleting views, refusing a second opener, and failing each write whole
 * under every database fault. The fixture runs Startup in a temporary data root before each test.
 * Seat builds a seat whose fields the round-trip and fault tests compare. Some tests close the
 * tables and open the file through a separate named QSqlDatabase connection to read or alter rows.
 */
#include "rules/display/seating_view_tables.h"

#include "database_faults.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace murmex {
namespace {

const QString kDefault = QStringLiteral("Стандарт");

class SeatingViewTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(dm_.Startup(root_.path(), kDefault, list_, 0));
  }

  // Also the fault suite's seats.
 public:
  // Object 0 is a 30 x 20 circle at (x, -5). Object 1 is a turned rectangle with colours and
  // outlines set, so the round trip covers a negative position and a colour with the high bit.
  // Object 3 takes the given shape.
  static std::unique_ptr<GEVrsSeat> Seat(int x, int shapeOfAbstain) {
    auto seat = std::make_unique<GEVrsSeat>(true);
    seat->SetShape(0, kVrsCircle);
    seat->SetXSize(0, 30);
    seat->SetYSize(0, 20);
    seat->SetXPos(0, x);
    seat->SetYPos(0, -5);
    seat->SetShape(1, kVrsRectangle);
    seat->SetAngle(1, 45);
    seat->SetONColor(1, 0x00FF00);
    seat->SetOFFColor(1, 0x8000000F);  // a system colour keeps its high bit
    seat->SetONOutlineThickness(1, 4);
    seat->SetOFFOutlineColor(1, 0x123456);
    seat->SetShape(3, shapeOfAbstain);
    seat->Active = true;
    return seat;
  }

 protected:
  QTemporaryDir root_;
  SeatingViewTables dm_;
  std::vector<SeatingViewEntry> list_;
};

TEST_F(SeatingViewTablesTest, StartupCreatesTheDefaultViewOnceAndKeepsItsFileInTheDataRoot) {
  ASSERT_EQ(list_.size(), 1u);
  EXPECT_EQ(list_[0].ViewName, kDefault);
  EXPECT_EQ(dm_.CurrentViewId(), list_[0].ViewID);
  EXPECT_TRUE(QFileInfo::exists(QDir(root_.path()).filePath(SeatingViewTables::FileName())));
  const auto record = dm_.CurrentView();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->width, 0) << "never saved";

  dm_.CloseViewTables();
  // A second Startup on the same root finds the default view already stored and adds no other.
  ASSERT_TRUE(dm_.Startup(root_.path(), kDefault, list_, 0));
  EXPECT_EQ(list_.size(), 1u);
}

TEST_F(SeatingViewTablesTest, ListIsInNameOrderAndAMissingWantedViewSelectsTheFirst) {
  const int b = dm_.CreateView(QStringLiteral("Балкон"), false);
  const int a = dm_.CreateView(QStringLiteral("Амфитеатр"), false);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_TRUE(dm_.ReadViewList(list_, b));
  ASSERT_EQ(list_.size(), 3u);
  // The list is sorted by name, so both new views come before the default one.
  EXPECT_EQ(list_[0].ViewName, QStringLiteral("Амфитеатр"));
  EXPECT_EQ(list_[1].ViewName, QStringLiteral("Балкон"));
  EXPECT_EQ(dm_.CurrentViewId(), b);

  // A missing wanted view still leaves the first view selected, but the call answers false.
  EXPECT_FALSE(dm_.ReadViewList(list_, 999));
  EXPECT_EQ(dm_.CurrentViewId(), a);
  EXPECT_TRUE(dm_.ReadViewList(list_, -1)) << "no wish: the first view, and that is fine";

  EXPECT_EQ(dm_.SelectView(b), b);
  // SelectView answers the id it selected, or 0 for an unknown id, in which case the first view,
  // a, becomes current.
  EXPECT_EQ(dm_.SelectView(999), 0);
  EXPECT_EQ(dm_.CurrentViewId(), a);
}

TEST_F(SeatingViewTablesTest, SeatsComeBackGroupedBySeatAndObjectWithEveryField) {
  VrsSeatMap seats;
  seats.emplace(12u, Seat(300, kVrsCircle));
  // A complemented shape value is stored and read back as it stands.
  seats.emplace(3u, Seat(100, ~kVrsSquare));
  seats.emplace(7u, Seat(200, kVrsUnused));
  int calls = 0;
  // SaveSeats reports progress once per seat, with done counting 1, 2, 3 out of a total of 3.
  ASSERT_TRUE(dm_.SaveSeats(seats, [&calls](int done, int total) {
    ++calls;
    EXPECT_EQ(total, 3);
    EXPECT_EQ(done, calls);
  }));
  EXPECT_EQ(calls, 3);

  VrsSeatMap loaded;
  ASSERT_TRUE(dm_.LoadSeats(loaded, false));
  ASSERT_EQ(loaded.size(), 3u);
  for (const auto& [number, seat] : seats) {
    SCOPED_TRACE(number);
    const GEVrsSeat& back = *loaded.at(number);
    EXPECT_TRUE(back.Active);
    EXPECT_FALSE(back.EditorMode());
    for (int i = 0; i < kVrsObjectCount; ++i) {
      const VrsObject& want = seat->Object(i);
      const VrsObject& got = back.Object(i);
      EXPECT_EQ(got.shape, want.shape);
      EXPECT_EQ(got.xSize, want.xSize);
      EXPECT_EQ(got.ySize, want.ySize);
      EXPECT_EQ(got.xPos, want.xPos);
      EXPECT_EQ(got.yPos, want.yPos);
      EXPECT_EQ(got.angle, want.angle);
      EXPECT_EQ(got.corners, want.corners);
      EXPECT_EQ(got.onColor, want.onColor);
      EXPECT_EQ(got.offColor, want.offColor);
      EXPECT_EQ(got.onOutlineThickness, want.onOutlineThickness);
      EXPECT_EQ(got.offOutlineColor, want.offOutlineColor);
    }
  }

  // The records are stored seat by seat, object by object.
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
  {
    dm_.CloseViewTables();
    db.setDatabaseName(QDir(root_.path()).filePath(SeatingViewTables::FileName()));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Seat, Object FROM VRSObjects ORDER BY rowid")));
    QStringList order;
    while (q.next())
      order << q.value(0).toString() + u'.' + q.value(1).toString();
    // Rows follow seat number in numeric order and objects 0 to 3 within each seat, even though
    // the seats were added as 12, 3, 7.
    EXPECT_EQ(order.join(u' '),
              QStringLiteral("3.0 3.1 3.2 3.3 7.0 7.1 7.2 7.3 12.0 12.1 12.2 12.3"));
    db.close();
  }
  // Qt removes a connection only once no QSqlDatabase handle to it is left, so db is cleared
  // before removeDatabase.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("peek"));
}

TEST_F(SeatingViewTablesTest,
       StoredValuesTheSettersRefuseKeepTheDefaultsAndDuplicatesKeepTheFirst) {
  VrsSeatMap seats;
  seats.emplace(5u, Seat(10, kVrsUnused));
  ASSERT_TRUE(dm_.SaveSeats(seats));
  dm_.CloseViewTables();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
    db.setDatabaseName(QDir(root_.path()).filePath(SeatingViewTables::FileName()));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // Both values lie beyond what the setters accept, so loading keeps the defaults. xSize reads
    // 10 instead of the stored 30, and angle reads 0.
    ASSERT_TRUE(
        q.exec(QStringLiteral("UPDATE VRSObjects SET XSize = 300, Angle = 400 "
                              "WHERE Seat = 5 AND Object = 0")));
    // A second record for an object already read, and a stray object number.
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO VRSObjects (ViewID, Seat, Object, XSize, "
                              "Shape) SELECT ViewID, 5, 1, 99, 3 FROM VRSObjects LIMIT 1")));
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO VRSObjects (ViewID, Seat, Object, XSize, "
                              "Shape) SELECT ViewID, 6, 9, 99, 3 FROM VRSObjects LIMIT 1")));
    db.close();
  }
  // The poke handle went out of scope with the block above, so its connection can be removed here.
  QSqlDatabase::removeDatabase(QStringLiteral("poke"));
  // Startup reopens the file that CloseViewTables released before the raw edits.
  ASSERT_TRUE(dm_.Startup(root_.path(), kDefault, list_, 0));
  VrsSeatMap loaded;
  ASSERT_TRUE(dm_.LoadSeats(loaded, true));
  const GEVrsSeat& seat = *loaded.at(5);
  EXPECT_EQ(seat.Object(0).xSize, 10);
  EXPECT_EQ(seat.Object(0).angle, 0);
  EXPECT_EQ(seat.Object(0).ySize, 20);
  EXPECT_EQ(seat.Object(1).shape, kVrsRectangle) << "the first record of object 1 counts";
  ASSERT_TRUE(loaded.contains(6));
  EXPECT_EQ(loaded.at(6)->Object(0).shape, 0) << "a stray object leaves an empty seat";
}

TEST_F(SeatingViewTablesTest, CopyDeleteAndRenameWorkOnTheCurrentViewOnly) {
  const int base = dm_.CurrentViewId();
  VrsSeatMap seats;
  seats.emplace(1u, Seat(40, kVrsUnused));
  ASSERT_TRUE(dm_.SaveSeats(seats));
  // The record gives id, name, width, height, background picture path and background colour, in
  // that order.
  ASSERT_TRUE(
      dm_.WriteCurrentView({base, kDefault, 640, 480, QStringLiteral("/x/hall.png"), 0xFF}));

  // true copies the current view's record and seats into the new view, which then becomes current.
  const int copy = dm_.CreateView(QStringLiteral("Копия"), true);
  ASSERT_GT(copy, 0);
  EXPECT_EQ(dm_.CurrentViewId(), copy);
  const auto record = dm_.CurrentView();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->width, 640);
  EXPECT_EQ(record->backgroundImage, QStringLiteral("/x/hall.png"));
  EXPECT_EQ(record->backgroundColor, 0xFFu);
  VrsSeatMap loaded;
  ASSERT_TRUE(dm_.LoadSeats(loaded, true));
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded.at(1)->Object(0).xPos, 40);

  // Names with quotes are data, never SQL; too long or empty names are refused.
  const QString tricky = QStringLiteral("x'); DROP TABLE VRSViews; --");
  EXPECT_TRUE(dm_.RenameCurrentView(tricky));
  EXPECT_FALSE(dm_.RenameCurrentView(QString(33, u'a')));
  EXPECT_EQ(dm_.CreateView(QString(), false), 0);

  // Deleting the copy leaves no current view. The base view and its single seat remain, since the
  // copy's seats were stored under the copy's own id.
  ASSERT_TRUE(dm_.DeleteCurrentView());
  EXPECT_EQ(dm_.CurrentViewId(), 0);
  dm_.ReadViewList(list_, base);
  ASSERT_EQ(list_.size(), 1u);
  ASSERT_TRUE(dm_.LoadSeats(loaded, true));
  EXPECT_EQ(loaded.size(), 1u) << "the copied view's objects were its own";
}

TEST_F(SeatingViewTablesTest, ASecondConsoleCannotOpenTheViewsAtTheSameTime) {
  SeatingViewTables other;
  // The fixture's Startup holds the file open, so another SeatingViewTables on the same root is
  // refused and stays closed.
  EXPECT_FALSE(other.OpenViewTables(root_.path()));
  EXPECT_FALSE(other.IsOpen());
  std::vector<SeatingViewEntry> list;
  EXPECT_FALSE(other.ReadViewList(list, 0));
  EXPECT_TRUE(list.empty());
}

// Each write of the seating view editor against a views file that refuses writes: it answers the
// failure, the file keeps every view as it was, and the same write succeeds once the file takes
// writes again.
struct ViewWrite {
  const char* name;
  // Runs one write against the given views and answers whether it succeeded. The seat map is used
  // only by writes that store seats.
  std::function<bool(SeatingViewTables&, const VrsSeatMap&)> run;
  // One row written: a disk that fills after the first row does not stop it.
  bool oneRow = false;
};

using test::DatabaseFault;
class SeatingViewWriteFailureTest : public testing::TestWithParam<DatabaseFault::Kind> {};

TEST_P(SeatingViewWriteFailureTest, EachWriteFailsWholeAndSucceedsWhenTried) {
  const std::vector<ViewWrite> writes = {
      {"a new view",
       [](SeatingViewTables& views, const VrsSeatMap&) {
         return views.CreateView(QStringLiteral("Зал"), false) != 0;
       },
       true},
      {"a copy of the view with its seats",
       [](SeatingViewTables& views, const VrsSeatMap&) {
         return views.CreateView(QStringLiteral("Копия"), true) != 0;
       }},
      {"the view renamed",
       [](SeatingViewTables& views, const VrsSeatMap&) {
         return views.RenameCurrentView(QStringLiteral("Новое имя"));
       },
       true},
      {"the view deleted with its seats",
       [](SeatingViewTables& views, const VrsSeatMap&) { return views.DeleteCurrentView(); }},
      {"the view saved with its size and seats",
       [](SeatingViewTables& views, const VrsSeatMap& seats) {
         return views.SaveCurrentView(
             {views.CurrentViewId(), kDefault, 800, 600, QStringLiteral("/x/new.png"), 0x00FF00},
             seats);
       }},
  };
  const QStringList tables = {QStringLiteral("VRSViews"), QStringLiteral("VRSObjects")};
  for (const ViewWrite& write : writes) {
    if (write.oneRow && GetParam() == DatabaseFault::Kind::DiskFullMidway)
      continue;
    SCOPED_TRACE(write.name);
    // Each write gets a fresh data root and views file, so one write's fault or retry cannot
    // affect the next.
    QTemporaryDir root;
    SeatingViewTables views;
    std::vector<SeatingViewEntry> list;
    ASSERT_TRUE(views.Startup(root.path(), kDefault, list, 0));
    VrsSeatMap seats;
    seats.emplace(1u, SeatingViewTablesTest::Seat(40, kVrsUnused));
    seats.emplace(2u, SeatingViewTablesTest::Seat(80, kVrsUnused));
    ASSERT_TRUE(views.SaveSeats(seats));
    // moved differs from the saved seats in positions, shapes and seat numbers, so a successful
    // save changes the stored rows.
    VrsSeatMap moved;
    moved.emplace(1u, SeatingViewTablesTest::Seat(120, kVrsCircle));
    moved.emplace(3u, SeatingViewTablesTest::Seat(160, kVrsCircle));
    const int current = views.CurrentViewId();
    // A text snapshot of every row in both tables, compared after the faulty write.
    const QStringList stored = test::StoredRows(views.Connection(), tables);
    bool done = true;
    {
      // The fault is active only inside this block. Leaving the block restores writes before the
      // checks and the retry.
      DatabaseFault fault(views.Connection(),
                          QDir(root.path()).filePath(SeatingViewTables::FileName()), tables,
                          GetParam());
      done = write.run(views, moved);
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(test::StoredRows(views.Connection(), tables).join(u'\n').toStdString(),
              stored.join(u'\n').toStdString())
        << "the views file holds every view as before";
    // A failed create or delete must also leave the same view current.
    EXPECT_EQ(views.CurrentViewId(), current);

    EXPECT_TRUE(write.run(views, moved));
    EXPECT_NE(test::StoredRows(views.Connection(), tables), stored);
  }
}

// Runs the suite once for each fault kind from AllFaults, naming each instance with FaultName.
INSTANTIATE_TEST_SUITE_P(Faults, SeatingViewWriteFailureTest, testing::ValuesIn(test::AllFaults()),
                         test::FaultName);

}  // namespace
}  // namespace murmex
