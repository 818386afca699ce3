// A Paradox table file of an older installation as the helper process reads it.
//
// Checked: the reader answers (no crash, no hang) whatever the bytes; a table it reads has a
// value per field in every row, a code page it names, and comes back equal through the stream
// the helper hands it to the console with.

#include "storage/paradox_table.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "paradox_reader_fuzzer: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const murmex::ParadoxReadResult read = murmex::ReadParadoxBytes(bytes);
  if (!read.ok)
    return 0;
  const murmex::ParadoxTable& table = read.table;
  for (const QVariantList& row : table.rows)
    Require(row.size() == qsizetype(table.fields.size()), "a row without a value per field");
  Require(
      table.encoding == QLatin1String("IBM866") || table.encoding == QLatin1String("windows-1251"),
      "no Cyrillic code page chosen");
  QByteArray stream;
  {
    QDataStream out(&stream, QIODevice::WriteOnly);
    out << table;
  }
  murmex::ParadoxTable back;
  QDataStream in(stream);
  in >> back;
  Require(in.status() == QDataStream::Ok, "the stream does not read back");
  // Compared as streamed again: a number field may hold NaN, which equals nothing.
  QByteArray again;
  {
    QDataStream out(&again, QIODevice::WriteOnly);
    out << back;
  }
  Require(again == stream, "the table differs after the stream");
  return 0;
}
