#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace murmex {

// The content of one banded report, independent of where it goes (printer, PDF, RTF, CSV,
// spreadsheet). A layout fills it once; every renderer and writer reads the same bands:
//   title band (first page): heading, print date, header fields;
//   column header band (every page): the column titles, bold and underlined;
//   detail or loop band: one row per record, cells may hold several lines ("\r\n");
//   summary band (after the last row): summary fields;
//   picture band (after the summary, printed and in PDF only): charts, each the printable width;
//   page footer (every page): page caption and page number.
enum class CellAlign { Left, Center, Right };

struct ReportColumn {
  QString title;
  double widthMm = 30.0;
  CellAlign align = CellAlign::Left;
  bool wrap = false;  // word-wrapped within the column instead of cut
};

// A caption with its value. The value starts gapPx screen pixels (at 96 dpi) after the caption's
// right edge, whatever the caption's length in the current language. An empty caption prints the
// value alone; hidden fields print nothing.
struct ReportField {
  QString caption;
  QString value;
  int gapPx = 8;
  bool hidden = false;
  bool wrap = false;  // long values wrap under themselves
};

struct ReportRow {
  QStringList cells;       // one per column; "\r\n" separates lines within a cell
  bool underline = false;  // drawn under the row so that it stands out
};

struct ReportDocument {
  QString heading;      // ReportHeader + " - " + title, or the title
  QString printedAt;    // print date, and time for vote reports
  QString pageCaption;  // "Страница:"
  QList<ReportField> headerFields;
  QList<ReportColumn> columns;
  QList<ReportRow> rows;
  QList<ReportField> summaryFields;
  QList<QImage> pictures;  // the text formats (RTF, CSV, spreadsheet) leave them out
};

// A4 portrait, millimetres.
inline constexpr double kPageWidthMm = 210.0;
inline constexpr double kPageHeightMm = 297.0;
inline constexpr double kPageMarginMm = 15.0;
inline constexpr double kPrintableWidthMm = kPageWidthMm - 2 * kPageMarginMm;
inline constexpr double kBaseFontPoints = 10.0;

}  // namespace murmex
