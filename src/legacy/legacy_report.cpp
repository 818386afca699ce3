/*
 * Builds the operator's preview text for a legacy import plan. LegacyPlanText walks each database
 * with its table summaries, then the seating view tables, the views with their new names, the
 * missing pictures and the refused rows. LegacyDatabaseLine and LegacyTableNote supply the
 * per-database and per-table pieces, and FormatTextArgs fills string-table patterns with their
 * values.
 */
#include "legacy/legacy_report.h"

#include "common/string_table.h"
#include "legacy/legacy_import.h"
#include "storage/server_address.h"

namespace murmex {

// Each arg fills the lowest-numbered placeholder still left, because QString::arg replaces the
// lowest %n it finds; for example "%1 to %2" with {"A", "B"} gives "A to B".
QString FormatTextArgs(const QString& pattern, const QStringList& args) {
  QString text = pattern;
  for (const QString& arg : args)
    text = text.arg(arg);
  return text;
}

// An unreadable file and an absent file each give a single note. Field lists are added only for a
// file that was found and read. The result is empty when there is nothing to report.
QString LegacyTableNote(const LegacyTableSummary& table) {
  QStringList notes;
  if (!table.error.isEmpty())
    notes << FormatTextArgs(Str(23233), {table.error});
  else if (table.file.isEmpty())
    notes << Str(23215);
  if (!table.file.isEmpty() && table.error.isEmpty()) {
    if (!table.absentFields.isEmpty())
      notes << FormatTextArgs(Str(23217), {table.absentFields.join(QStringLiteral(", "))});
    if (!table.unusedFields.isEmpty())
      notes << FormatTextArgs(Str(23218), {table.unusedFields.join(QStringLiteral(", "))});
  }
  return notes.join(QStringLiteral("; "));
}

QString LegacyDatabaseLine(const LegacyDatabasePlan& db) {
  if (db.serverLocation.isEmpty())
    return FormatTextArgs(Str(23219), {db.name, db.targetName, db.encoding});
  // A server location that does not parse is shown as it is stored.
  const std::optional<ServerAddress> address = ServerAddress::Parse(db.serverLocation);
  return FormatTextArgs(
      Str(23239),
      {db.name, db.targetName, address ? address->DisplayText() : db.serverLocation, db.encoding});
}

QString LegacyPlanText(const LegacyImportPlan& plan) {
  QString text;
  // One line per table: its name, the rows that come over and the rows refused (for example "  T:
  // 120 / 3"), with the note in parentheses when there is one.
  auto tableLine = [&text](const LegacyTableSummary& t) {
    text += QStringLiteral("  %1: %2 / %3").arg(t.table).arg(t.rows).arg(t.refused);
    const QString note = LegacyTableNote(t);
    if (!note.isEmpty())
      text += QStringLiteral(" (%1)").arg(note);
    text += u'\n';
  };
  for (const LegacyDatabasePlan& db : plan.databases) {
    text += LegacyDatabaseLine(db) + u'\n';
    for (const LegacyTableSummary& t : db.tables)
      tableLine(t);
  }
  text += Str(23220) + u'\n';
  for (const LegacyTableSummary& t : plan.views.tables)
    tableLine(t);
  // targetNames.value gives an empty name when there are fewer names than views.
  for (size_t i = 0; i < plan.views.views.size(); ++i)
    text += QStringLiteral("  ") +
            FormatTextArgs(Str(23228), {plan.views.views[i].record.viewName,
                                        plan.views.targetNames.value(int(i))}) +
            u'\n';
  for (const QString& missing : plan.views.missingPictures)
    text += QStringLiteral("  ") + FormatTextArgs(Str(23221), {missing}) + u'\n';
  if (!plan.refusals.isEmpty()) {
    text += Str(23216) + u'\n';
    // Tab-separated fields: database, table, record and reason. The seating view rows have an
    // empty database and show "-".
    for (const LegacyRefusal& r : plan.refusals)
      text += QStringLiteral("  %1\t%2\t%3\t%4\n")
                  .arg(r.database.isEmpty() ? QStringLiteral("-") : r.database, r.table)
                  .arg(r.record)
                  .arg(r.reason);
  }
  return text;
}

}  // namespace murmex
