#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace murmex {

// Kinds of stored fields. Time is a time of day kept as milliseconds since midnight; String has a
// maximum length in characters.
enum class FieldType { AutoInc, Integer, SmallInt, Float, Currency, Time, String };

// How a field gets its value: stored in the table, calculated from the row, or looked up in
// another table by key.
enum class FieldKind { Stored, Calculated, Lookup };

struct FieldDef {
  QString name;
  FieldType type = FieldType::Integer;
  int size = 0;  // characters, String only
  bool required = false;
  FieldKind kind = FieldKind::Stored;
  bool hidden = false;
  bool readOnly = false;
  // Lookup fields: the key field of this row and the field of the looked-up row.
  QString lookupKeyField;
  QString lookupResultField;
};

struct IndexDef {
  QString name;
  QStringList fields;
  bool caseInsensitive = true;
};

struct TableDef {
  QString name;                  // table name in the database
  QString keyField;              // the AutoInc key
  std::vector<FieldDef> fields;  // stored, calculated and lookup fields in display order
  std::vector<IndexDef> indexes;
  QString defaultIndex;  // the order a freshly opened cursor reads in; empty = key order

  int FieldIndex(const QString& field) const;
  const FieldDef* Field(const QString& field) const;
  const IndexDef* Index(const QString& index) const;
};

// A table or column name as the SQL text names it: in double quotes, so that every engine keeps
// its case.
QString QuotedIdentifier(const QString& identifier);

}  // namespace murmex
