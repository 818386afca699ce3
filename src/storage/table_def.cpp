/*
 * Looks up fields and indexes of a table definition by name, ignoring case, and wraps identifiers
 * in double quotes for SQL text.
 */
#include "storage/table_def.h"

namespace murmex {

// A name matches without regard to case, so "present" finds Present; the first match wins, and -1
// means no such field.
int TableDef::FieldIndex(const QString& field) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

const FieldDef* TableDef::Field(const QString& field) const {
  const int i = FieldIndex(field);
  return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
}

const IndexDef* TableDef::Index(const QString& index) const {
  for (const IndexDef& def : indexes)
    if (def.name.compare(index, Qt::CaseInsensitive) == 0)
      return &def;
  return nullptr;
}

QString QuotedIdentifier(const QString& identifier) {
  return u'"' + identifier + u'"';
}

}  // namespace murmex
