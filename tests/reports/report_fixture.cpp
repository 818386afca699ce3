/*
 * Builds test data through DelegateDatabase. FillReportData fills a started DataFixture with three
 * delegates, three seats, two matters and arrival and departure logs. LogMeeting opens an existing
 * database folder on its own, adds a full-meeting fee tier, and logs every present seat in and
 * then out.
 */
#include "report_fixture.h"

#include "storage/database_catalog.h"
#include "storage/delegate_database.h"

#include <QFileInfo>
#include <QTime>

#include <gtest/gtest.h>

namespace murmex::test {

ReportData FillReportData(DataFixture& f) {
  ReportData d;
  // Only Anna gets a weight of 1.0 and an organisation; the other two use AddDelegate's defaults.
  d.anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Петрова"), 1.0,
                         QStringLiteral("Городской совет"));
  d.ivan = f.AddDelegate(QStringLiteral("Иван"), QStringLiteral("Иванов"));
  d.oleg = f.AddDelegate(QStringLiteral("Олег"), QStringLiteral("Сидоров"));
  f.AddSeat(1, 101, d.anna, true);
  f.AddSeat(2, 102, d.ivan, true);
  f.AddSeat(3, 103);
  DelegateDatabase& dm = f.Dm();
  Table& seats = dm.SeatingTable();
  // Seat checking is switched off only around the direct edit that puts Oleg into seat 2, which
  // was given to Ivan just above, and is switched back on once the row is posted.
  dm.SetCheckSeating(false);
  EXPECT_TRUE(seats.Locate(QStringLiteral("SeatNumber"), 2));
  seats.SetValue(QStringLiteral("DelegateID"), d.oleg);
  EXPECT_TRUE(seats.Post());
  dm.SetCheckSeating(true);
  // Matter "2" is added before "1", so the two are stored out of order.
  f.AddMatter(QStringLiteral("2"), QStringLiteral("Бюджет на 2007 год"));
  f.AddMatter(QStringLiteral("1"), QStringLiteral("Открытие заседания"));
  // Anna has two stays at seat 1, 09:00–09:30 and 10:00–11:15. Oleg has one stay at seat 2,
  // 09:05–11:00.
  EXPECT_TRUE(dm.LogArrival(d.anna, 1, QStringLiteral("09:00:00")));
  EXPECT_TRUE(dm.LogDeparture(d.anna, 1, QStringLiteral("09:30:00")));
  EXPECT_TRUE(dm.LogArrival(d.anna, 1, QStringLiteral("10:00:00")));
  EXPECT_TRUE(dm.LogDeparture(d.anna, 1, QStringLiteral("11:15:00")));
  EXPECT_TRUE(dm.LogArrival(d.oleg, 2, QStringLiteral("09:05:00")));
  EXPECT_TRUE(dm.LogDeparture(d.oleg, 2, QStringLiteral("11:00:00")));
  return d;
}

bool LogMeeting(const QString& databaseDir, const QString& from, const QString& to,
                double fullMeetingAmount) {
  const QFileInfo folder(databaseDir);
  // The catalog is rooted at the parent folder. The list holds the folder's name in two forms, and
  // index 0 selects the first.
  DatabaseCatalog catalog(folder.absolutePath());
  catalog.UseList({folder.fileName(), u'\\' + folder.fileName()}, 0);
  RecordingSink sink;
  DelegateDatabase dm(catalog, sink);
  // Returns false without writing anything if the tables do not open.
  if (!dm.TablesOpen())
    return false;
  Table& delegates = dm.DelegateTable();
  // The new fee row takes its type from the FeeID of the first delegate in the table.
  delegates.First();
  Table& fees = dm.FeeTable();
  fees.Insert();
  fees.SetValue(QStringLiteral("FeeTypeID"), delegates.IntValue(QStringLiteral("FeeID")));
  fees.SetValue(QStringLiteral("FeeAmount"), fullMeetingAmount);
  fees.SetValue(QStringLiteral("FeeTime"), QTime(23, 59));
  // The && chain stops at the first failure. If the fee row is not posted, no seats are logged;
  // otherwise every present seat is logged arriving at from and then leaving at to.
  return fees.Post() && dm.LogPresentSeats(true, from) && dm.LogPresentSeats(false, to);
}

}  // namespace murmex::test
