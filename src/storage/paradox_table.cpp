#include "storage/paradox_table.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

// The library's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <mutex>

namespace murmex {
namespace {

const QString kCp866 = QStringLiteral("IBM866");
const QString kCp1251 = QStringLiteral("windows-1251");
// Paradox counts dates from 1 January of year 1; the library's calendar counts Julian days.
constexpr long kParadoxDayZero = 1721425;

void BootLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { PX_boot(); });
}

void CollectError(pxdoc_t*, int, const char* message, void* data) {
  auto* errors = static_cast<QStringList*>(data);
  if (errors != nullptr && errors->size() < 20)
    errors->append(QString::fromLocal8Bit(message).trimmed());
}

ParadoxFieldType TypeOf(char code) {
  switch (code) {
    case pxfAlpha:
      return ParadoxFieldType::Alpha;
    case pxfDate:
      return ParadoxFieldType::Date;
    case pxfShort:
      return ParadoxFieldType::Short;
    case pxfLong:
      return ParadoxFieldType::Long;
    case pxfCurrency:
      return ParadoxFieldType::Currency;
    case pxfNumber:
      return ParadoxFieldType::Number;
    case pxfLogical:
      return ParadoxFieldType::Logical;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
      return ParadoxFieldType::Memo;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
      return ParadoxFieldType::Blob;
    case pxfTime:
      return ParadoxFieldType::Time;
    case pxfTimestamp:
      return ParadoxFieldType::Timestamp;
    case pxfAutoInc:
      return ParadoxFieldType::AutoInc;
    case pxfBCD:
      return ParadoxFieldType::Bcd;
    case pxfBytes:
      return ParadoxFieldType::Bytes;
    default:
      return ParadoxFieldType::Other;
  }
}

// Owns one open document of the library, and the stream it reads when it came from memory.
class Document {
 public:
  Document() {
    BootLibrary();
    doc_ = PX_new3(CollectError, nullptr, nullptr, nullptr, &errors_);
  }
  ~Document() {
    if (doc_ != nullptr) {
      if (open_)
        PX_close(doc_);
      PX_delete(doc_);
    }
    if (stream_ != nullptr)
      std::fclose(stream_);
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  bool OpenFile(const QString& path) {
    open_ = doc_ != nullptr && PX_open_file(doc_, QFile::encodeName(path).constData()) >= 0;
    return open_;
  }
  bool OpenBytes(const QByteArray& bytes) {
    bytes_ = bytes;
    if (doc_ == nullptr || bytes_.isEmpty())
      return false;
    stream_ = fmemopen(bytes_.data(), static_cast<size_t>(bytes_.size()), "rb");
    open_ = stream_ != nullptr && PX_open_fp(doc_, stream_) >= 0;
    return open_;
  }

  pxdoc_t* doc() const { return doc_; }
  QString Errors() const { return errors_.join(QStringLiteral("; ")); }

 private:
  pxdoc_t* doc_ = nullptr;
  QStringList errors_;
  QByteArray bytes_;
  FILE* stream_ = nullptr;
  bool open_ = false;
};

// A value as read from the record; texts stay bytes until the code page is known.
struct RawValue {
  QVariant value;
  QByteArray text;
  bool isText = false;
};

bool AllZero(const char* data, int length) {
  for (int i = 0; i < length; ++i)
    if (data[i] != 0)
      return false;
  return true;
}

RawValue ReadValue(pxdoc_t* doc, const ParadoxField& field, char* data, QStringList& notes) {
  RawValue raw;
  // A field of zero bytes is null in every kind; the library reads some of them as 0.
  if (AllZero(data, field.length) && field.type != ParadoxFieldType::Memo &&
      field.type != ParadoxFieldType::Blob)
    return raw;
  switch (field.type) {
    case ParadoxFieldType::Alpha: {
      char* text = nullptr;
      if (PX_get_data_alpha(doc, data, field.length, &text) > 0 && text != nullptr) {
        raw.text = QByteArray(text);
        raw.isText = true;
      }
      if (text != nullptr)
        doc->free(doc, text);
      break;
    }
    case ParadoxFieldType::Short: {
      short value = 0;
      if (PX_get_data_short(doc, data, field.length, &value) > 0)
        raw.value = static_cast<int>(value);
      break;
    }
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoInc:
    case ParadoxFieldType::Time:
    case ParadoxFieldType::Date: {
      long value = 0;
      if (PX_get_data_long(doc, data, field.length, &value) > 0) {
        if (field.type == ParadoxFieldType::Date) {
          int year = 0, month = 0, day = 0;
          PX_SdnToGregorian(value + kParadoxDayZero, &year, &month, &day);
          raw.value = QDate(year, month, day);
        } else {
          raw.value = static_cast<int>(value);
        }
      }
      break;
    }
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Timestamp: {
      double value = 0;
      if (PX_get_data_double(doc, data, field.length, &value) > 0) {
        if (field.type == ParadoxFieldType::Timestamp) {
          const qint64 ms = static_cast<qint64>(value);
          const long days = static_cast<long>(ms / 86400000);
          int year = 0, month = 0, day = 0;
          PX_SdnToGregorian(days + kParadoxDayZero, &year, &month, &day);
          raw.value = QDateTime(QDate(year, month, day),
                                QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % 86400000)));
        } else {
          raw.value = value;
        }
      }
      break;
    }
    case ParadoxFieldType::Logical: {
      char value = 0;
      if (PX_get_data_byte(doc, data, field.length, &value) > 0)
        raw.value = value != 0;
      break;
    }
    case ParadoxFieldType::Bcd: {
      char* text = nullptr;
      if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), field.length, &text) > 0 &&
          text != nullptr)
        raw.value = QString::fromLatin1(text).toDouble();
      if (text != nullptr)
        doc->free(doc, text);
      break;
    }
    case ParadoxFieldType::Bytes:
      raw.value = QByteArray(data, field.length);
      break;
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::Blob:
    case ParadoxFieldType::Other:
      if (notes.isEmpty() || !notes.last().startsWith(field.name))
        notes << QStringLiteral("%1: field of a kind that is not read, left empty").arg(field.name);
      break;
  }
  return raw;
}

ParadoxReadResult ReadOpen(Document& document) {
  ParadoxReadResult result;
  pxdoc_t* doc = document.doc();
  ParadoxTable& table = result.table;
  table.codePage = doc->px_head != nullptr ? doc->px_head->px_doscodepage : 0;
  const int fieldCount = PX_get_num_fields(doc);
  const int recordSize = PX_get_recordsize(doc);
  pxfield_t* fields = PX_get_fields(doc);
  if (fieldCount <= 0 || recordSize <= 0 || fields == nullptr) {
    result.error = document.Errors();
    return result;
  }
  int offset = 0;
  for (int i = 0; i < fieldCount; ++i) {
    ParadoxField field;
    field.name = QString::fromLatin1(fields[i].px_fname != nullptr ? fields[i].px_fname : "");
    field.type = TypeOf(fields[i].px_ftype);
    field.length = fields[i].px_flen;
    offset += field.length;
    table.fields.push_back(field);
  }
  if (offset > recordSize) {
    result.error = QStringLiteral("the fields are longer than a record");
    return result;
  }
  std::vector<std::vector<RawValue>> rawRows;
  QByteArray textSample;
  QByteArray record(recordSize, '\0');
  const int recordCount = PX_get_num_records(doc);
  for (int r = 0; r < recordCount; ++r) {
    int deleted = 0;
    pxdatablockinfo_t info{};
    if (PX_get_record2(doc, r, record.data(), &deleted, &info) == nullptr) {
      table.notes << QStringLiteral("record %1 cannot be read").arg(r + 1);
      continue;
    }
    std::vector<RawValue> row;
    row.reserve(table.fields.size());
    int at = 0;
    for (const ParadoxField& field : table.fields) {
      row.push_back(ReadValue(doc, field, record.data() + at, table.notes));
      if (row.back().isText && textSample.size() < 65536)
        textSample += row.back().text;
      at += field.length;
    }
    rawRows.push_back(std::move(row));
  }
  table.encoding = ChooseCyrillicEncoding(table.codePage, textSample, &table.encodingGuessed);
  QStringDecoder decoder(table.encoding.toLatin1().constData());
  table.rows.reserve(rawRows.size());
  for (const std::vector<RawValue>& raw : rawRows) {
    QVariantList row;
    row.reserve(static_cast<qsizetype>(raw.size()));
    for (const RawValue& value : raw)
      row << (value.isText ? QVariant(decoder.isValid() ? QString(decoder.decode(value.text))
                                                        : QString::fromLatin1(value.text))
                           : value.value);
    table.rows.push_back(std::move(row));
  }
  result.ok = true;
  return result;
}

}  // namespace

int ParadoxTable::FieldIndex(const QString& name) const {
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
  return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

ParadoxReadResult ReadParadoxTable(const QString& path) {
  Document document;
  if (!document.OpenFile(path)) {
    ParadoxReadResult result;
    result.error = document.Errors();
    if (result.error.isEmpty())
      result.error = QStringLiteral("not a Paradox table");
    return result;
  }
  return ReadOpen(document);
}

ParadoxReadResult ReadParadoxBytes(const QByteArray& bytes) {
  Document document;
  if (!document.OpenBytes(bytes)) {
    ParadoxReadResult result;
    result.error = document.Errors();
    if (result.error.isEmpty())
      result.error = QStringLiteral("not a Paradox table");
    return result;
  }
  return ReadOpen(document);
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
