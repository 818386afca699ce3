#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace murmex {

// Field kinds of a Paradox table as the file declares them.
enum class ParadoxFieldType {
  Alpha,
  Date,
  Short,
  Long,
  Currency,
  Number,
  Logical,
  Memo,
  Blob,
  Time,
  Timestamp,
  AutoInc,
  Bcd,
  Bytes,
  Other,
};

struct ParadoxField {
  QString name;
  ParadoxFieldType type = ParadoxFieldType::Other;
  int length = 0;  // bytes in the record (characters for Alpha)
};

// A whole table read into memory: texts decoded to Unicode with the table's code page, numbers
// as int or double, Time as milliseconds since midnight (int), Date as QDate, Timestamp as
// QDateTime, Logical as bool; a null value is an invalid QVariant. Memo and blob fields keep
// only what the record itself holds: the library aborts on opening a blob file (.MB), so they
// read as null and the table says so in notes.
struct ParadoxTable {
  int codePage = 0;  // as the header states it (0 when it names none)
  QString encoding;  // the code page the texts were decoded with: "IBM866" or "windows-1251"
  bool encodingGuessed = false;  // the header named no Cyrillic code page (see DecodeCodePage)
  std::vector<ParadoxField> fields;
  std::vector<QVariantList> rows;
  QStringList notes;

  int FieldIndex(const QString& name) const;  // case-insensitive; -1 when absent
};

struct ParadoxReadResult {
  bool ok = false;
  QString error;  // what the library said when the file cannot be read
  ParadoxTable table;
};

// Reads the table file at path (a .DB file). The reading functions are in the library
// murmex_paradox, which only the helper program links.
ParadoxReadResult ReadParadoxTable(const QString& path);
// Reads a table from its bytes (the fuzz target feeds arbitrary ones).
ParadoxReadResult ReadParadoxBytes(const QByteArray& bytes);

// The code page a table's texts are decoded with: the header's own when it is 866 or 1251;
// otherwise guessed from the bytes above 0x7F of its texts (Cyrillic letters fill 0xC0-0xFF in
// 1251, 0x80-0xAF and 0xE0-0xEF in 866).
QString ChooseCyrillicEncoding(int headerCodePage, const QByteArray& textSample, bool* guessed);
QString DecodeCyrillic(const QByteArray& bytes, const QString& encoding);

// The table as the helper process hands it over.
QDataStream& operator<<(QDataStream& out, const ParadoxTable& table);
QDataStream& operator>>(QDataStream& in, ParadoxTable& table);

}  // namespace murmex
