/*
 * Reads a delegate list file into an import plan before anything is written. Decode picks the
 * encoding, DetectSeparator chooses comma or semicolon from the header line, and
 * ParseSeparatedText splits the records and notes where each begins. PlanRegisterImport maps
 * headers to register fields and checks each data row against the field definitions. Rows that
 * pass become full-width value lists for ApplyRegisterImport. Rows that fail become problems
 * tagged with their file line.
 */
#include "storage/register_import.h"

#include "common/string_table.h"
#include "settings/time_text.h"
#include "storage/table.h"

#include <QStringDecoder>
#include <QTime>

#include <limits>

namespace murmex {
namespace {

struct ImportField {
  const char* field;
  int title;
};

// The register fields a file may fill, with the titles the register shows for them.
const ImportField kImportFields[] = {
    {"LastName", 10042},     {"FirstName", 10040},   {"Organisation", 10044},
    {"Function", 10046},     {"OrderNumber", 10048}, {"Region", 10052},
    {"SocSecNumber", 10050}, {"VoteWeight", 10060},  {"FeeTypeLookup", 10054},
    {"SpeakingTime", 10056}, {"ReplyTime", 10058},
};

// Headers and fee type names compare trimmed and case-folded, so " LastName " and "lastname" are
// the same name.
QString Normalised(const QString& name) {
  return name.trimmed().toCaseFolded();
}

// A header matches by the internal field name or by the shown title. An empty result means the
// column is not read. For example, "Fee Type " does not match, but " FeeType" folds to "feetype"
// and maps to FeeTypeLookup.
QString FieldForHeader(const QString& header) {
  const QString wanted = Normalised(header);
  for (const ImportField& f : kImportFields)
    if (wanted == Normalised(QString::fromLatin1(f.field)) || wanted == Normalised(Str(f.title)))
      return QString::fromLatin1(f.field);
  // The fee type column is named by what it holds, not by the register's lookup.
  if (wanted == QLatin1String("feetype"))
    return QStringLiteral("FeeTypeLookup");
  return {};
}

// A field outside the import list falls back to its own name.
QString TitleOf(const QString& field) {
  for (const ImportField& f : kImportFields)
    if (field == QLatin1String(f.field))
      return Str(f.title).trimmed();
  return field;
}

QString Reason(int id, const QString& field) {
  return Str(id) + QStringLiteral(" «") + TitleOf(field) + u'»';
}

// A byte order mark decides UTF-8 outright. Otherwise the whole file must decode as UTF-8 without
// an error, and any invalid sequence sends the whole file to the Windows-1251 decoder. When that
// codec is unavailable, the bytes are read as Latin-1.
QString Decode(const QByteArray& bytes, QString* encoding) {
  static const QByteArray bom("\xEF\xBB\xBF");
  if (bytes.startsWith(bom)) {
    *encoding = QStringLiteral("UTF-8");
    return QString::fromUtf8(bytes.mid(bom.size()));
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    *encoding = QStringLiteral("UTF-8");
    return text;
  }
  *encoding = QStringLiteral("Windows-1251");
  QStringDecoder cp1251("windows-1251");
  return cp1251.isValid() ? QString(cp1251.decode(bytes)) : QString::fromLatin1(bytes);
}

// The separator that splits the header line more often, outside quotes.
QChar DetectSeparator(const QString& text) {
  int commas = 0;
  int semicolons = 0;
  bool quoted = false;
  // Only the first line counts, and a line break inside quotes does not end it.
  // "Name;Org,Dept;Region" gives 2 semicolons against 1 comma, so ';'. A tie, such as a
  // single-column header, goes to ','.
  for (const QChar c : text) {
    if (c == u'"')
      quoted = !quoted;
    else if (!quoted && (c == u'\n' || c == u'\r'))
      break;
    else if (!quoted && c == u',')
      ++commas;
    else if (!quoted && c == u';')
      ++semicolons;
  }
  return semicolons > commas ? QChar(u';') : QChar(u',');
}

}  // namespace

// Inside quotes, everything up to the closing quote is taken as it stands. Outside quotes, the
// separator ends a field, and CR, LF or CRLF ends a record.
QList<QStringList> ParseSeparatedText(const QString& text, QChar separator, QList<int>* lines) {
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  int recordLine = 1;
  // Closes the last field and keeps the record unless it is one empty field that never started, so
  // blank lines produce no record. The kept record is tagged with the line it began on.
  const auto endRecord = [&] {
    record << field;
    if (!(record.size() == 1 && record.front().isEmpty() && !fieldStarted)) {
      records << record;
      if (lines != nullptr)
        *lines << recordLine;
    }
    record.clear();
    field.clear();
    fieldStarted = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // A doubled quote inside quotes yields one quote: "a""b" reads as a"b.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        // Line breaks inside a quoted value still advance the line count, so later records report
        // true lines. The current record keeps its starting line.
        if (c == u'\n')
          ++line;
        field += c;
      }
      continue;
    }
    // A quote opens quoting even mid-field and marks the field as started, so a line holding only
    // "" still gives a record with one empty field.
    if (c == u'"') {
      quoted = true;
      fieldStarted = true;
    } else if (c == separator) {
      record << field;
      field.clear();
      fieldStarted = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      endRecord();
      ++line;
      recordLine = line;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // Closes a last record that has no trailing line break. Text ending in a line break adds nothing
  // more here.
  if (fieldStarted || !field.isEmpty() || !record.isEmpty())
    endRecord();
  return records;
}

RegisterImportPlan PlanRegisterImport(const QByteArray& bytes, const TableDef& delegates,
                                      const QHash<QString, int>& feeTypes, int previewRows) {
  RegisterImportPlan plan;
  const QString text = Decode(bytes, &plan.encoding);
  plan.separator = DetectSeparator(text);
  QList<int> lines;
  const QList<QStringList> records = ParseSeparatedText(text, plan.separator, &lines);
  if (records.isEmpty()) {
    plan.error = Str(20330);
    return plan;
  }
  plan.headers = records.front();
  bool any = false;
  for (const QString& header : plan.headers) {
    QString field = FieldForHeader(header);
    if (plan.mappedFields.contains(field))
      field.clear();  // a second column for the same field is not read
    plan.mappedFields << field;
    any = any || !field.isEmpty();
  }
  if (!any) {
    plan.error = Str(20330);
    return plan;
  }

  QHash<QString, int> feeTypesByName;
  for (auto it = feeTypes.begin(); it != feeTypes.end(); ++it)
    feeTypesByName.insert(Normalised(it.key()), it.value());
  // Each row has one slot per field of the register, lookups and calculated fields included. Slots
  // a file does not fill stay as invalid QVariants.
  const qsizetype width = static_cast<qsizetype>(delegates.fields.size());
  const int feeID = delegates.FieldIndex(QStringLiteral("FeeID"));

  for (qsizetype r = 1; r < records.size(); ++r) {
    const QStringList& record = records[r];
    const int line = lines[r];
    bool blank = true;
    for (const QString& value : record)
      blank = blank && value.trimmed().isEmpty();
    if (blank)
      continue;
    // The preview shows rows as read, including rows that fail below. Blank rows are neither
    // previewed nor checked.
    if (plan.preview.size() < previewRows)
      plan.preview << record;

    QList<QVariant> row(width);
    QString problem;
    // Checking stops at the first problem of a row. A record shorter than the header reads its
    // missing columns as empty through value(c).
    for (qsizetype c = 0; c < plan.mappedFields.size() && problem.isEmpty(); ++c) {
      const QString& field = plan.mappedFields[c];
      if (field.isEmpty())
        continue;
      const QString value = record.value(c).trimmed();
      // The fee type name is stored as its id in FeeID. The lookup slot itself stays empty.
      if (field == QLatin1String("FeeTypeLookup")) {
        if (value.isEmpty())
          continue;
        const auto type = feeTypesByName.constFind(Normalised(value));
        if (type == feeTypesByName.constEnd())
          problem = Str(20312) + QStringLiteral(" «") + value + u'»';
        else
          row[feeID] = *type;
        continue;
      }
      const FieldDef* def = delegates.Field(field);
      const int index = delegates.FieldIndex(field);
      if (value.isEmpty())
        continue;
      bool ok = true;
      switch (def->type) {
        case FieldType::String:
          // The limit counts UTF-16 code units of the trimmed value.
          if (value.size() > def->size)
            problem = Reason(20311, field);
          row[index] = value;
          break;
        case FieldType::SmallInt:
        case FieldType::Integer: {
          const int number = value.toInt(&ok);
          if (!ok || (def->type == FieldType::SmallInt && (number < -32768 || number > 32767)))
            problem = Reason(20313, field);
          row[index] = number;
          break;
        }
        case FieldType::Float:
        case FieldType::Currency: {
          // A decimal comma is accepted: "1,5" reads as 1.5.
          const double number = QString(value).replace(u',', u'.').toDouble(&ok);
          if (!ok)
            problem = Reason(20313, field);
          row[index] = number;
          break;
        }
        case FieldType::Time: {
          const int seconds = ParseTimeText(value);
          // Only seconds within one day, 0 to 86399, are stored; they become a time of day.
          if (seconds < 0 || seconds >= 86400)
            problem = Reason(20314, field);
          else
            row[index] = QTime::fromMSecsSinceStartOfDay(seconds * 1000);
          break;
        }
        case FieldType::AutoInc:
          break;
      }
    }
    // A name left empty or missing from the file leaves its slot invalid. Only the first problem
    // of a row is reported.
    for (const char* required : {"LastName", "FirstName"}) {
      const int index = delegates.FieldIndex(QString::fromLatin1(required));
      if (problem.isEmpty() && !row[index].isValid())
        problem = Reason(20310, QString::fromLatin1(required));
    }
    // A failing row is skipped with its line, and the other rows of the file still go into the
    // plan.
    if (!problem.isEmpty()) {
      plan.problems << ImportProblem{line, problem};
      continue;
    }
    plan.rows.push_back(std::move(row));
    plan.rowLines << line;
  }
  return plan;
}

bool ApplyRegisterImport(Table& delegates, const RegisterImportPlan& plan) {
  // With no valid rows, the table is not touched, and the result counts as success.
  if (plan.rows.empty())
    return true;
  // All rows go in through one InsertRows call, with the table's controls disabled around it.
  delegates.DisableControls();
  const bool ok = delegates.InsertRows(plan.rows);
  delegates.EnableControls();
  return ok;
}

}  // namespace murmex
