#pragma once

#include <QString>
#include <QStringList>

namespace murmex {

struct LegacyImportPlan;
struct LegacyTableSummary;

// pattern with %1, %2, ... replaced by args in order.
QString FormatTextArgs(const QString& pattern, const QStringList& args);

// The note of one table for the preview: absent, unreadable, missing and unused fields.
QString LegacyTableNote(const LegacyTableSummary& table);

// The whole plan as text: per database and table what comes over, the views with their names
// and pictures, and every refused row with its table, record and reason.
QString LegacyPlanText(const LegacyImportPlan& plan);

}  // namespace murmex
