/*
 * Writes a ReportDocument as a one-sheet workbook through libxlsxwriter. WriteXlsxReport creates a
 * temporary file next to the target and lets a Sheet write down the first columns: heading, print
 * time, header fields, the column table and the summary fields. It then closes the workbook and
 * only after that moves the file into place. Sheet makes its formats once on the workbook and
 * routes every cell through Text, which chooses a blank, a number or a string. Failures are
 * gathered in ok without stopping, so the rest is still written before the result is judged.
 */
#include "reports/report_writers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace murmex {
namespace {

// Whole numbers go into the sheet as numbers so that they sort and sum; texts with leading zeros
// (social security numbers) stay texts.
bool IsPlainInteger(const QString& text) {
  // Accepts 0, or an optional minus and up to nine digits without a leading zero. So "42" and "-7"
  // become numbers, while "007", "-0" and ten-digit numbers stay text, and every number matched
  // fits an int and converts to double exactly.
  static const QRegularExpression kInteger(QStringLiteral("^(0|-?[1-9][0-9]{0,8})$"));
  return kInteger.match(text).hasMatch();
}

// The sheet is named after the report: at most 31 characters, without those a sheet name may
// not hold.
QByteArray SheetName(const QString& heading) {
  QString name = heading;
  name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\']")));
  // Trimming both before and after the cut keeps outer spaces out even when the 31st character is
  // a space; a name left empty falls back to Sheet1.
  name = name.trimmed().left(31).trimmed();
  return name.isEmpty() ? QByteArray("Sheet1") : name.toUtf8();
}

class Sheet {
 public:
  // The formats are made on the workbook, which keeps them; Sheet holds only pointers, so it must
  // not outlive the workbook.
  Sheet(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {
    heading_ = workbook_add_format(book_);
    format_set_bold(heading_);
    format_set_font_size(heading_, 14);
    caption_ = workbook_add_format(book_);
    format_set_bold(caption_);
    title_ = workbook_add_format(book_);
    format_set_bold(title_);
    format_set_underline(title_, LXW_UNDERLINE_SINGLE);
    wrapped_ = workbook_add_format(book_);
    format_set_text_wrap(wrapped_);
    format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
    underlined_ = workbook_add_format(book_);
    format_set_text_wrap(underlined_);
    format_set_align(underlined_, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(underlined_, LXW_BORDER_THIN);
  }

  bool Text(lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format) {
    // An empty text writes nothing when there is no format, and a formatted blank otherwise, so an
    // underlined row keeps its border in its empty cells too.
    if (text.isEmpty())
      return format == nullptr || worksheet_write_blank(sheet_, row, col, format) == LXW_NO_ERROR;
    if (IsPlainInteger(text))
      return worksheet_write_number(sheet_, row, col, text.toDouble(), format) == LXW_NO_ERROR;
    QString value = text;
    // CR LF becomes LF, so a line break shows as one in a wrapped cell.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return worksheet_write_string(sheet_, row, col, value.toUtf8().constData(), format) ==
           LXW_NO_ERROR;
  }

  // row advances through the reference, so the caller goes on below the last field; hidden fields
  // take no row.
  bool Fields(lxw_row_t& row, const QList<ReportField>& fields) {
    bool ok = true;
    for (const ReportField& f : fields) {
      if (f.hidden)
        continue;
      ok = Text(row, 0, f.caption.trimmed(), caption_) && ok;
      ok = Text(row, 1, f.value, nullptr) && ok;
      ++row;
    }
    return ok;
  }

  bool Write(const ReportDocument& doc) {
    lxw_row_t row = 0;
    bool ok = Text(row++, 0, doc.heading, heading_);
    if (!doc.printedAt.isEmpty())
      ok = Text(row++, 0, doc.printedAt, nullptr) && ok;
    ok = Fields(row, doc.headerFields) && ok;
    if (!doc.columns.isEmpty()) {
      // One empty row above the column titles and one below the table rows set the table apart
      // from the fields.
      ++row;
      for (int c = 0; c < doc.columns.size(); ++c) {
        // Widths go from millimetres to the sheet's character units by dividing by 1.9: a 64 mm
        // column gets 33.7.
        worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             doc.columns[c].widthMm / 1.9, nullptr);
        ok = Text(row, static_cast<lxw_col_t>(c), doc.columns[c].title, title_) && ok;
      }
      ++row;
      for (const ReportRow& r : doc.rows) {
        lxw_format* format = r.underline ? underlined_ : wrapped_;
        for (int c = 0; c < doc.columns.size(); ++c)
          ok = Text(row, static_cast<lxw_col_t>(c), c < r.cells.size() ? r.cells[c] : QString(),
                    format) &&
               ok;
        ++row;
      }
      ++row;
    }
    ok = Fields(row, doc.summaryFields) && ok;
    return ok;
  }

 private:
  lxw_workbook* book_;
  lxw_worksheet* sheet_;
  lxw_format* heading_;
  lxw_format* caption_;
  lxw_format* title_;
  lxw_format* wrapped_;
  lxw_format* underlined_;
};

}  // namespace

bool WriteXlsxReport(const ReportDocument& doc, const QString& path, QString* error) {
  // The workbook is written next to its target under a temporary name and put in place only
  // when complete.
  QTemporaryFile part(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".report-XXXXXX")));
  if (!part.open()) {
    if (error)
      *error = part.errorString();
    return false;
  }
  const QString partName = part.fileName();
  // Closing keeps the name reserved, and the file is still removed when part goes out of scope
  // unless auto-remove is switched off.
  part.close();

  const QByteArray partPath = QFile::encodeName(partName);
  lxw_workbook* book = workbook_new(partPath.constData());
  if (book == nullptr) {
    if (error)
      *error = QStringLiteral("cannot create the workbook");
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(doc.heading).constData());
  // When the sheet name derived from the heading is refused, a sheet with the library's default
  // name is tried instead.
  if (sheet == nullptr)
    sheet = workbook_add_worksheet(book, nullptr);
  bool ok = sheet != nullptr && Sheet(book, sheet).Write(doc);
  // The workbook is closed even after a failed write, because closing also frees it; the file is
  // complete only after this call.
  const lxw_error closed = workbook_close(book);
  if (!ok || closed != LXW_NO_ERROR) {
    if (error)
      *error = QString::fromUtf8(lxw_strerror(closed));
    return false;
  }
  // QFile::rename does not overwrite, so an existing file at path is removed first.
  QFile::remove(path);
  if (!QFile::rename(partName, path)) {
    if (error)
      *error = QStringLiteral("cannot replace %1").arg(path);
    return false;
  }
  // Auto-remove is switched off after the rename so the destructor leaves the files alone.
  part.setAutoRemove(false);
  // The temporary file was private to its owner; the report is an ordinary file.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
  return true;
}

}  // namespace murmex
