#pragma once

#include <QString>
#include <QStringList>

namespace murmex {

// What the portable schema text leaves to the engine: the column types that differ, the
// collation that folds case (Cyrillic included where the engine can), the statements that must
// run before the tables are made and what follows the column list of every table.
struct SqlDialect {
  QString autoIncColumnType;
  QString floatColumnType;
  QString caseInsensitiveCollation;
  QStringList schemaPrelude;
  QString tableOptions;
};

}  // namespace murmex
