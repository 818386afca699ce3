/*
 * Turns a ReportDocument into one rich-text byte string: page size and margins from the shared
 * page constants, an optional footer with the page caption and page number, then the heading,
 * print time and header fields as paragraphs, the columns as a table with a bold underlined title
 * row, and last the summary fields. Every caption, value and cell goes through Escaped, and each
 * table row carries its own row definition. WriteRtfReport only hands the finished bytes to
 * WriteReportFile.
 */
#include "reports/report_writers.h"

#include "reports/report_file.h"

#include <cmath>

namespace murmex {
namespace {

// Twips per millimetre.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Rounds to the nearest twip: 50 mm is 2834.6 twips and gives 2835.
int Twips(double mm) {
  return static_cast<int>(std::lround(mm * kTwipsPerMm));
}

QByteArray Escaped(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  // Works per UTF-16 unit, so a character outside the basic plane becomes two escapes, one per
  // surrogate. The characters RTF treats as syntax get a backslash, and CR is dropped so that CR
  // LF yields a single line break.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\n') {
      out += "\\line ";
    } else if (u == '\r') {
      continue;
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      // RTF takes a signed 16-bit number; the "?" is what readers without Unicode show.
      out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
    }
  }
  return out;
}

QByteArray Paragraph(const QByteArray& body) {
  return "\\pard\\plain\\f0\\fs20 " + body + "\\par\n";
}

// Each visible field is one paragraph with a tab stop at 50 mm, so values that follow a caption
// line up; a field without caption gets no tab and starts at the margin.
QByteArray FieldsBlock(const QList<ReportField>& fields) {
  QByteArray out;
  for (const ReportField& f : fields) {
    if (f.hidden)
      continue;
    QByteArray body;
    if (!f.caption.isEmpty())
      body += "\\b " + Escaped(f.caption) + "\\b0\\tab ";
    body += Escaped(f.value);
    out += "\\pard\\plain\\f0\\fs20\\tx" + QByteArray::number(Twips(50)) + ' ' + body + "\\par\n";
  }
  return out;
}

// \cellx takes each cell's right edge measured from the row's left, so the widths are summed:
// columns of 64 and 26 mm end at 3628 and 5102 twips.
QByteArray RowDefinition(const QList<ReportColumn>& columns, bool underline) {
  QByteArray out = "\\trowd\\trgaph70";
  double right = 0;
  for (int i = 0; i < columns.size(); ++i) {
    right += columns[i].widthMm;
    if (underline)
      out += "\\clbrdrb\\brdrs\\brdrw10";
    out += "\\cellx" + QByteArray::number(Twips(right));
  }
  return out + '\n';
}

QByteArray Alignment(CellAlign align) {
  switch (align) {
    case CellAlign::Center:
      return "\\qc";
    case CellAlign::Right:
      return "\\qr";
    case CellAlign::Left:
      break;
  }
  return "\\ql";
}

// A row with fewer cells than columns gets empty cells; cells beyond the last column are not
// written.
QByteArray TableRow(const QList<ReportColumn>& columns, const QStringList& cells, bool heading,
                    bool underline) {
  QByteArray out = RowDefinition(columns, underline);
  for (int i = 0; i < columns.size(); ++i) {
    const QString cell = i < cells.size() ? cells[i] : QString();
    out += "\\pard\\intbl" + Alignment(columns[i].align) + "\\plain\\f0\\fs20";
    out += heading ? "\\b\\ul " : " ";
    out += Escaped(cell);
    out += heading ? "\\b0\\ul0\\cell\n" : "\\cell\n";
  }
  return out + "\\row\n";
}

}  // namespace

QByteArray RtfReport(const ReportDocument& doc) {
  QByteArray out =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n"
      "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n";
  out += "\\paperw" + QByteArray::number(Twips(kPageWidthMm)) + "\\paperh" +
         QByteArray::number(Twips(kPageHeightMm));
  const QByteArray margin = QByteArray::number(Twips(kPageMarginMm));
  out += "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin + '\n';
  if (!doc.pageCaption.isEmpty())
    out += "{\\footer\\pard\\plain\\qr\\f0\\fs20 " + Escaped(doc.pageCaption) + " \\chpgn\\par}\n";
  // \fs counts half-points: 28 makes the heading 14 pt, against 20 for 10 pt body text.
  out += Paragraph("\\b\\fs28 " + Escaped(doc.heading) + "\\b0");
  if (!doc.printedAt.isEmpty())
    out += Paragraph(Escaped(doc.printedAt));
  out += FieldsBlock(doc.headerFields);
  if (!doc.columns.isEmpty()) {
    out += Paragraph({});
    QStringList titles;
    for (const ReportColumn& c : doc.columns)
      titles.append(c.title);
    out += TableRow(doc.columns, titles, true, false);
    for (const ReportRow& row : doc.rows)
      out += TableRow(doc.columns, row.cells, false, row.underline);
    // A plain paragraph without \intbl leaves the table, so the summary fields come after it and
    // not inside its last row.
    out += "\\pard\\plain\\f0\\fs20\\par\n";
  }
  out += FieldsBlock(doc.summaryFields);
  out += "}\n";
  return out;
}

bool WriteRtfReport(const ReportDocument& doc, const QString& path, QString* error) {
  return WriteReportFile(path, RtfReport(doc), error);
}

}  // namespace murmex
