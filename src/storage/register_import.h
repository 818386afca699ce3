#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace murmex {

class Table;
struct TableDef;

// A row of the file that cannot be imported: its line in the file (the header is line 1) and
// why.
struct ImportProblem {
  int line = 0;
  QString reason;
};

// What importing a delegate list file would do, read before anything is written.
struct RegisterImportPlan {
  QString error;  // the file cannot be used at all (empty, no header); nothing else is set
  QString encoding;
  QChar separator;
  QStringList headers;
  QStringList mappedFields;           // per header: the register field it fills, or empty
  QList<QStringList> preview;         // the first data rows as read
  std::vector<QList<QVariant>> rows;  // the valid rows, one value per field of the register
  QList<int> rowLines;
  QList<ImportProblem> problems;
};

// Reads a comma- or semicolon-separated file (UTF-8 with or without byte order mark, otherwise
// Windows-1251) whose header row names the register's fields (by field name or by the column
// title the register shows). feeTypes maps fee type names to their FeeTypeID.
RegisterImportPlan PlanRegisterImport(const QByteArray& bytes, const TableDef& delegates,
                                      const QHash<QString, int>& feeTypes, int previewRows = 5);

// Stores the plan's valid rows in the register in one transaction; false with nothing stored
// when the database refuses.
bool ApplyRegisterImport(Table& delegates, const RegisterImportPlan& plan);

// Splits separated text into records of fields (quotes as usual: a quoted field may hold the
// separator, line breaks and doubled quotes). lines receives each record's first line number.
QList<QStringList> ParseSeparatedText(const QString& text, QChar separator, QList<int>* lines);

}  // namespace murmex
