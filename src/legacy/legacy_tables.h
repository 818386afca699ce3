#pragma once

#include "storage/paradox_table.h"

#include <QDataStream>
#include <QString>

namespace murmex {

// A table of an older installation read by the helper process.
struct LegacyTableRead {
  bool ok = false;
  QString error;  // why not: the helper's own words, or how its process ended
  ParadoxTable table;
};

// Reads the Paradox table at path in the helper process, waiting at most timeoutMs.
LegacyTableRead ReadLegacyTable(const QString& path, int timeoutMs = 60000);

// The stream between the helper and the console: a marker and version, then the table.
void WriteLegacyTableStream(QDataStream& out, const ParadoxTable& table);
bool ReadLegacyTableStream(QDataStream& in, ParadoxTable& table);

}  // namespace murmex
