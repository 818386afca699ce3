/*
 * Builds Paradox files for the storage tests through the pxlib writer. The shorthand functions
 * pair a field name with the library's type code and the byte length the writer needs.
 * WriteParadoxTable boots the library once, creates the file from that field list, stamps the code
 * page in the header, and then fills one zeroed record buffer per row, field by field at running
 * offsets. Each record is handed to the library as a whole.
 */
#include "paradox_writer.h"

#include <QFile>
#include <QStringEncoder>

// The library's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace murmex::test {
namespace {

WrittenField Field(const char* name, char type, int length) {
  return WrittenField{QString::fromLatin1(name), type, length};
}

}  // namespace

WrittenField AlphaField(const char* name, int length) {
  return Field(name, pxfAlpha, length);
}
WrittenField AutoIncField(const char* name) {
  return Field(name, pxfAutoInc, 4);
}
WrittenField LongField(const char* name) {
  return Field(name, pxfLong, 4);
}
WrittenField ShortField(const char* name) {
  return Field(name, pxfShort, 2);
}
WrittenField NumberField(const char* name) {
  return Field(name, pxfNumber, 8);
}
WrittenField CurrencyField(const char* name) {
  return Field(name, pxfCurrency, 8);
}
WrittenField TimeField(const char* name) {
  return Field(name, pxfTime, 4);
}
WrittenField MemoField(const char* name, int length) {
  return Field(name, pxfMemoBLOb, length);
}

bool WriteParadoxTable(const QString& path, const std::vector<WrittenField>& fields,
                       const std::vector<QVariantList>& rows, int codePage) {
  static std::once_flag once;
  // call_once keeps later calls from every test in the process from booting the library again.
  std::call_once(once, [] { PX_boot(); });
  // Any earlier file at path is removed first, so each call starts from no file.
  QFile::remove(path);
  pxdoc_t* doc = PX_new();
  // The library keeps the field list and frees it with the document.
  auto* list = static_cast<pxfield_t*>(std::calloc(fields.size(), sizeof(pxfield_t)));
  for (size_t i = 0; i < fields.size(); ++i) {
    // Each name gets its own heap copy, because the Latin-1 array returned by toLatin1 dies at the
    // end of this statement.
    list[i].px_fname = strdup(fields[i].name.toLatin1().constData());
    list[i].px_ftype = fields[i].type;
    list[i].px_flen = fields[i].length;
  }
  const int count = static_cast<int>(fields.size());
  if (PX_create_file(doc, list, count, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) <
      0) {
    PX_delete(doc);
    return false;
  }
  // Only the header is stamped here; the texts are encoded by the line below, which knows just 866
  // and falls back to windows-1251 for any other value, such as 437.
  PX_set_value(doc, "codepage", static_cast<float>(codePage));
  QStringEncoder encoder(codePage == 866 ? "IBM866" : "windows-1251");
  // Records are built with the library's field writers and stored whole: a null field keeps
  // the zero bytes that mean null (the library's value-list insert writes a null Long as 0).
  bool ok = true;
  QByteArray record(PX_get_recordsize(doc), '\0');
  for (const QVariantList& row : rows) {
    // Clearing per row keeps bytes from the previous row out of null fields. It works because zero
    // bytes are what this writer uses for null.
    record.fill('\0');
    int at = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
      const QVariant value = i < size_t(row.size()) ? row.at(int(i)) : QVariant();
      char* data = record.data() + at;
      // The offset moves on even for null fields, so each field stays at its fixed place. For the
      // test table, OrderNumber starts at 36 and FeeID at 58.
      at += fields[i].length;
      if (!value.isValid())
        continue;
      switch (fields[i].type) {
        case pxfAlpha:
        case pxfMemoBLOb: {
          QByteArray text = encoder.encode(value.toString());
          // The text is cut to the same room that is passed to the field writer: the full length
          // for Alpha, ten bytes less for memo.
          text.truncate(fields[i].type == pxfAlpha ? fields[i].length : fields[i].length - 10);
          PX_put_data_alpha(doc, data,
                            fields[i].type == pxfAlpha ? fields[i].length : fields[i].length - 10,
                            text.data());
          break;
        }
        case pxfNumber:
        case pxfCurrency:
          PX_put_data_double(doc, data, fields[i].length, value.toDouble());
          break;
        case pxfShort:
          PX_put_data_short(doc, data, fields[i].length, static_cast<short>(value.toInt()));
          break;
        // AutoInc, Long and Time all go through the long writer, so a Time value is its integer as
        // given, for example 90000 milliseconds.
        default:
          PX_put_data_long(doc, data, fields[i].length, value.toInt());
          break;
      }
    }
    // A refused record marks the call as failed, but the remaining rows are still written.
    if (PX_put_record(doc, record.data()) < 0)
      ok = false;
  }
  // The document is closed before it is deleted, so the file is finished before the library frees
  // its state.
  PX_close(doc);
  PX_delete(doc);
  return ok;
}

}  // namespace murmex::test
