// Opens the current database of a data root the way a second console would, and reports the
// outcome: exit code 3 when the tables could not be opened, otherwise 0 with the number of
// delegates on standard output.
#include "data/database_catalog.h"
#include "data/tdm1.h"
#include "data_test_support.h"
#include "settings/settings_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3)
    return 2;
  auto settings = murmex::SettingsStore::OpenFile(QString::fromLocal8Bit(argv[2]));
  murmex::DatabaseCatalog catalog(QString::fromLocal8Bit(argv[1]));
  if (!catalog.Startup(*settings, nullptr))
    return 2;
  murmex::test::RecordingSink sink;
  murmex::TDM1 dm(catalog, sink);
  if (!dm.TablesOpen())
    return 3;
  std::printf("%d\n", dm.DelegateCount());
  return 0;
}
