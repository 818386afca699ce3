// Opens the current database of a data root the way a second console would, and reports the
// outcome: exit code 3 when the tables could not be opened, otherwise 0 with the number of
// delegates on standard output.
// With "hold" as third argument it plays a console that keeps the database open: it adds one
// delegate, prints the number of delegates and then waits until it is killed.
#include "data_test_support.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool hold = argc == 4 && std::strcmp(argv[3], "hold") == 0;
  if (argc != 3 && !hold)
    return 2;
  auto settings = murmex::SettingsStore::OpenFile(QString::fromLocal8Bit(argv[2]));
  murmex::DatabaseCatalog catalog(QString::fromLocal8Bit(argv[1]));
  if (!catalog.Startup(*settings, nullptr))
    return 2;
  murmex::test::RecordingSink sink;
  murmex::DelegateDatabase dm(catalog, sink);
  if (!dm.TablesOpen())
    return 3;
  if (hold) {
    murmex::Table& delegates = dm.DelegateTable();
    delegates.Insert();
    delegates.SetValue(QStringLiteral("FirstName"), QStringLiteral("Written"));
    delegates.SetValue(QStringLiteral("LastName"), QStringLiteral("Before the crash"));
    if (!delegates.Post())
      return 4;
  }
  std::printf("%d\n", dm.DelegateCount());
  std::fflush(stdout);
  return hold ? app.exec() : 0;
}
