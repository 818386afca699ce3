#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace murmex::test {

// A field of a table written for the tests: its name, the library's type code and its length.
struct WrittenField {
  QString name;
  char type = 0;
  int length = 0;
};

// Writes a Paradox table with the library's own writer: texts encoded in codePage (866 or 1251),
// Time values as milliseconds since midnight, an invalid QVariant as null. False when the
// library refuses.
bool WriteParadoxTable(const QString& path, const std::vector<WrittenField>& fields,
                       const std::vector<QVariantList>& rows, int codePage);

// Field shorthands.
WrittenField AlphaField(const char* name, int length);
WrittenField AutoIncField(const char* name);
WrittenField LongField(const char* name);
WrittenField ShortField(const char* name);
WrittenField NumberField(const char* name);
WrittenField CurrencyField(const char* name);
WrittenField TimeField(const char* name);
WrittenField MemoField(const char* name, int length);

}  // namespace murmex::test
