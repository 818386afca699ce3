#pragma once

#include <QString>
#include <QStringList>

namespace murmex {

struct LegacyDatabasePlan;
struct LegacyImportPlan;
struct LegacyTableSummary;

// pattern with %1, %2, ... replaced by args in order.
QString FormatTextArgs(const QString& pattern, const QStringList& args);

// The note of one table for the preview: absent, unreadable, missing and unused fields.
QString LegacyTableNote(const LegacyTableSummary& table);

// What becomes of a database: its name here, where it is written, its code page.
QString LegacyDatabaseLine(const LegacyDatabasePlan& db);

// The whole plan as text: per database and table what comes over, the views with their names
// and pictures, and every refused row with its table, record and reason.
QString LegacyPlanText(const LegacyImportPlan& plan);

}  // namespace murmex
