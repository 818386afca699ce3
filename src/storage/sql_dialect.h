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
  // The statement that makes the key counter of a table continue after its largest key, once
  // rows were written with their keys given: %1 the table and %2 its key column, both quoted, %3
  // the key column as it is named. Empty where the engine follows given keys by itself.
  QString keyCounterReset;
  QString tableOptions;
};

}  // namespace murmex
