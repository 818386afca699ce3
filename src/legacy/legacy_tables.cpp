/*
 * Reads an older Paradox table in a separate helper process and brings it back over a QDataStream.
 * The helper writes a marker, a version and then the table. ReadLegacyTable runs the helper and
 * decodes its output with ReadLegacyTableStream. A failed run or unreadable output becomes an
 * error text instead of stopping the console.
 */
#include "legacy/legacy_tables.h"

#include "common/helper_process.h"
#include "rules/display/metafile_pictures.h"

namespace murmex {
namespace {

constexpr quint32 kStreamMarker = 0x4D585054;  // "MXPT"
constexpr quint32 kStreamVersion = 1;

}  // namespace

void WriteLegacyTableStream(QDataStream& out, const ParadoxTable& table) {
  // Both sides fix the stream version, so the encoding matches whatever default each side's Qt
  // has.
  out.setVersion(QDataStream::Qt_6_4);
  out << kStreamMarker << kStreamVersion << table;
}

bool ReadLegacyTableStream(QDataStream& in, ParadoxTable& table) {
  in.setVersion(QDataStream::Qt_6_4);
  quint32 marker = 0;
  quint32 version = 0;
  in >> marker >> version;
  // A wrong marker or version rejects the output before the table is read.
  if (marker != kStreamMarker || version != kStreamVersion)
    return false;
  in >> table;
  return in.status() == QDataStream::Ok;
}

LegacyTableRead ReadLegacyTable(const QString& path, int timeoutMs) {
  LegacyTableRead result;
  const HelperRun run =
      RunHelper(LegacyHelperProgram(), {QStringLiteral("table"), path}, timeoutMs);
  if (run.status != HelperRun::Status::Done) {
    result.error = DescribeHelperRun(run);
    return result;
  }
  QDataStream in(run.output);
  result.ok = ReadLegacyTableStream(in, result.table);
  if (!result.ok)
    result.error = QStringLiteral("the reading process answered something unreadable");
  return result;
}

}  // namespace murmex
