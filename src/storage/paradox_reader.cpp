#include "storage/paradox_table.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// The library's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace murmex {
namespace {

// Paradox counts dates from 1 January of year 1; the library's calendar counts Julian days.
constexpr long kParadoxDayZero = 1721425;

void BootLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { PX_boot(); });
}

// Every allocation of one document, so that the library's own slips on a damaged file cannot
// free a block twice: a block it frees a second time is no longer known and is left alone, and
// what it leaves behind is freed with the document.
class Arena {
 public:
  ~Arena() {
    for (void* block : live_)
      std::free(block);
  }
  void* Allocate(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr)
      live_.insert(block);
    return block;
  }
  void* Reallocate(void* block, size_t size) {
    if (block == nullptr || live_.erase(block) == 0)
      return Allocate(size);
    void* moved = std::realloc(block, size == 0 ? 1 : size);
    live_.insert(moved != nullptr ? moved : block);
    return moved;
  }
  void Free(void* block) {
    if (block != nullptr && live_.erase(block) != 0)
      std::free(block);
  }

 private:
  std::unordered_set<void*> live_;
};

// The library hands its allocation functions the document, but not while it makes the document
// itself; readers of one thread use one document at a time.
thread_local Arena* currentArena = nullptr;

void* ArenaAllocate(pxdoc_t*, size_t size, const char*) {
  return currentArena->Allocate(size);
}
void* ArenaReallocate(pxdoc_t*, void* block, size_t size, const char*) {
  return currentArena->Reallocate(block, size);
}
void ArenaFree(pxdoc_t*, void* block) {
  currentArena->Free(block);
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
  Document() : outerArena_(currentArena) {
    BootLibrary();
    currentArena = &arena_;
    doc_ = PX_new3(CollectError, ArenaAllocate, ArenaReallocate, ArenaFree, &errors_);
  }
  ~Document() {
    if (doc_ != nullptr) {
      if (open_)
        PX_close(doc_);
      PX_delete(doc_);
    }
    if (stream_ != nullptr)
      std::fclose(stream_);
    currentArena = outerArena_;
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  bool OpenBytes(const QByteArray& bytes) {
    if (doc_ == nullptr || bytes.isEmpty())
      return false;
    source_.bytes = bytes;
    // A legible table is read in a few passes; a damaged one can send the library round a loop
    // of blocks, and the stream then runs dry instead.
    source_.budget = 64 * quint64(bytes.size()) + (1u << 20);
    cookie_io_functions_t io{};
    io.read = &ByteSource::Read;
    io.seek = &ByteSource::Seek;
    stream_ = fopencookie(&source_, "rb", io);
    open_ = stream_ != nullptr && PX_open_fp(doc_, stream_) >= 0;
    return open_;
  }

  // The reading one record may do: the library looks for its block from the first one.
  void RefillBudget() { source_.budget = 4 * quint64(source_.bytes.size()) + (1u << 20); }

  pxdoc_t* doc() const { return doc_; }
  QString Errors() const { return errors_.join(QStringLiteral("; ")); }

 private:
  Arena arena_;
  Arena* outerArena_;
  // The bytes of a table behind a stream with a bound on the reading done through it.
  struct ByteSource {
    QByteArray bytes;
    qint64 pos = 0;
    quint64 budget = 0;
    static ssize_t Read(void* cookie, char* buffer, size_t size) {
      auto* self = static_cast<ByteSource*>(cookie);
      const qint64 left = std::max<qint64>(0, self->bytes.size() - self->pos);
      const size_t n = std::min<size_t>({size, size_t(left), size_t(self->budget)});
      std::memcpy(buffer, self->bytes.constData() + self->pos, n);
      self->pos += qint64(n);
      self->budget -= n;
      return ssize_t(n);
    }
    static int Seek(void* cookie, off64_t* offset, int whence) {
      auto* self = static_cast<ByteSource*>(cookie);
      // Seeking costs a little budget too, so that a loop of seeks alone ends.
      if (self->budget < 16)
        return -1;
      self->budget -= 16;
      const qint64 base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? self->pos
                                               : self->bytes.size();
      const qint64 target = base + *offset;
      if (target < 0)
        return -1;
      self->pos = target;
      *offset = target;
      return 0;
    }
  };

  pxdoc_t* doc_ = nullptr;
  QStringList errors_;
  ByteSource source_;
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

ParadoxReadResult ReadOpen(Document& document, qint64 fileSize) {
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
  // Every record takes its size in the file: a damaged header that claims more records than
  // fit is not believed, and reading stops after a few records that cannot be read.
  constexpr int kMaxUnreadable = 10;
  const qint64 fit = fileSize / recordSize;
  const int recordCount = static_cast<int>(std::min<qint64>(PX_get_num_records(doc), fit));
  int unreadable = 0;
  for (int r = 0; r < recordCount && unreadable < kMaxUnreadable; ++r) {
    int deleted = 0;
    pxdatablockinfo_t info{};
    document.RefillBudget();
    if (PX_get_record2(doc, r, record.data(), &deleted, &info) == nullptr) {
      table.notes << QStringLiteral("record %1 cannot be read").arg(r + 1);
      ++unreadable;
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

ParadoxReadResult ReadParadoxTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ParadoxReadResult result;
    result.error = file.errorString();
    return result;
  }
  return ReadParadoxBytes(file.readAll());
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
  return ReadOpen(document, bytes.size());
}

}  // namespace murmex
