#include "rules/units/unit_test_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

void EnsureCoreApplication() {
  if (QCoreApplication::instance() != nullptr)
    return;
  static int argc = 1;
  static char name[] = "units_core_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// Rows of the work table read on a connection of its own; -1 when the table is missing.
int WorkTableRows(const QString& dataRoot) {
  const QString connection = QStringLiteral("unit-test-table-probe");
  int rows = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(QDir(dataRoot).filePath(QLatin1String(UnitTestTable::kFileName)));
    QSqlQuery count(db);
    if (db.open() && count.exec(QStringLiteral("SELECT COUNT(*) FROM DelegateUnitTest")) &&
        count.next())
      rows = count.value(0).toInt();
  }
  QSqlDatabase::removeDatabase(connection);
  return rows;
}

// Every program start leaves the work table there and empty, in a new data root and in one that
// holds the results of an earlier run.
TEST(UnitTestTableTest, EachStartLeavesAnEmptyWorkTable) {
  EnsureCoreApplication();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  {
    UnitTestTable firstRun(root.path());
    EXPECT_EQ(WorkTableRows(root.path()), 0);
    ASSERT_TRUE(firstRun.OpenTable());
    ASSERT_TRUE(firstRun.Insert({1, 101, QStringLiteral("OK"), {}, {}, 3, 0}));
    firstRun.CloseTable();
  }
  ASSERT_EQ(WorkTableRows(root.path()), 1);

  UnitTestTable secondRun(root.path());
  EXPECT_EQ(WorkTableRows(root.path()), 0);
}

}  // namespace
}  // namespace murmex
