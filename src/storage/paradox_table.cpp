/*
 * Picks and applies the Cyrillic code page of a Paradox table, finds fields by name, and moves a
 * whole table through a QDataStream, field list first and rows after, in the same order both ways.
 */
#include "storage/paradox_table.h"

#include <QStringDecoder>

namespace murmex {
namespace {

const QString kCp866 = QStringLiteral("IBM866");
const QString kCp1251 = QStringLiteral("windows-1251");

}  // namespace

int ParadoxTable::FieldIndex(const QString& name) const {
  // The first field whose name matches wins, so of two names differing only in case the earlier
  // one is found.
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

QString ChooseCyrillicEncoding(int headerCodePage, const QByteArray& textSample, bool* guessed) {
  if (guessed != nullptr)
    *guessed = false;
  if (headerCodePage == 866)
    return kCp866;
  if (headerCodePage == 1251)
    return kCp1251;
  if (guessed != nullptr)
    *guessed = true;
  // Bytes 0xE0-0xEF count for both pages; e.g. a sample 0x8F 0xAE 0xE0 gives in866 3 and in1251 1,
  // so IBM866, while a tie, an empty sample included, gives windows-1251.
  int in1251 = 0;
  int in866 = 0;
  for (const char c : textSample) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xC0)
      ++in1251;
    if ((b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xEF))
      ++in866;
  }
  return in866 > in1251 ? kCp866 : kCp1251;
}

QString DecodeCyrillic(const QByteArray& bytes, const QString& encoding) {
  QStringDecoder decoder(encoding.toLatin1().constData());
  // An encoding name QStringDecoder does not know falls back to one character per byte.
  return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

QDataStream& operator<<(QDataStream& out, const ParadoxTable& table) {
  out << qint32(table.codePage) << table.encoding << table.encodingGuessed
      << quint32(table.fields.size());
  for (const ParadoxField& f : table.fields)
    out << f.name << qint32(f.type) << qint32(f.length);
  out << quint32(table.rows.size());
  for (const QVariantList& row : table.rows)
    out << row;
  out << table.notes;
  return out;
}

QDataStream& operator>>(QDataStream& in, ParadoxTable& table) {
  qint32 codePage = 0;
  quint32 fieldCount = 0;
  in >> codePage >> table.encoding >> table.encodingGuessed >> fieldCount;
  table.codePage = codePage;
  table.fields.clear();
  // The counts come from the stream, so each loop also stops once the stream fails, leaving a
  // shorter table instead of reading on.
  for (quint32 i = 0; i < fieldCount && in.status() == QDataStream::Ok; ++i) {
    ParadoxField f;
    qint32 type = 0;
    qint32 length = 0;
    in >> f.name >> type >> length;
    f.type = static_cast<ParadoxFieldType>(type);
    f.length = length;
    table.fields.push_back(f);
  }
  quint32 rowCount = 0;
  in >> rowCount;
  table.rows.clear();
  for (quint32 i = 0; i < rowCount && in.status() == QDataStream::Ok; ++i) {
    QVariantList row;
    in >> row;
    table.rows.push_back(std::move(row));
  }
  in >> table.notes;
  return in;
}

}  // namespace murmex
