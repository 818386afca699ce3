/*
 * Paints a ReportDocument onto a paged device, such as a printer or a PDF writer, and writes PDF
 * files through a save file. BandPainter keeps a vertical cursor in device units and lays bands
 * down in order: title with header fields, column headers, one band per row, summary fields,
 * pictures, and a footer on every page. Before each band it checks the remaining height and, when
 * the band does not fit, closes the page with its footer and opens a new one, repeating the column
 * headers for table rows. RenderReport owns the painter's begin and end around one run, and
 * WritePdfReport commits the file only when the run produced pages.
 */
#include "reports/report_renderer.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace murmex {
namespace {

constexpr double kCellPaddingMm = 1.0;
constexpr double kBandGapMm = 3.0;
constexpr double kScreenDpi = 96.0;
constexpr double kUnderlineIntoLastColumnPx = 128.0;

// Paints the bands onto the pages of one device, breaking pages where the next band does not fit.
class BandPainter {
 public:
  BandPainter(const ReportDocument& doc, QPagedPaintDevice& device, QPainter& painter)
      : doc_(doc), device_(device), p_(painter) {
    // unit_ is device units per millimetre: at 300 dpi one millimetre is about 11.8 units.
    unit_ = device.logicalDpiX() / 25.4;
    width_ = device.width();
    height_ = device.height();
    base_ = ReportBaseFont();
    bold_ = base_;
    bold_.setBold(true);
    titleFont_ = bold_;
    titleFont_.setUnderline(true);
    headingFont_ = bold_;
    headingFont_.setPointSizeF(14);
    // The space reserved at the bottom of each page for the footer line and a band gap; Bottom()
    // is the lowest point a band may reach.
    footerHeight_ = LineHeight(base_) + Mm(kBandGapMm);
  }

  // Each run starts again from page 1 at the top, so the page count it returns covers only this
  // run.
  int Run(const ReportProgress& progress) {
    page_ = 1;
    y_ = 0;
    TitleBand();
    ColumnHeaderBand();
    const qsizetype rows = doc_.rows.size();
    for (qsizetype i = 0; i < rows; ++i) {
      DetailRow(doc_.rows[i]);
      // rows is at least 1 inside the loop, so the division is safe; with 4 rows the progress
      // reported is 25, 50, 75 and 100.
      if (progress && !progress(static_cast<int>((i + 1) * 100 / rows)))
        return 0;
    }
    if (!doc_.summaryFields.isEmpty()) {
      y_ += Mm(kBandGapMm);
      Fields(doc_.summaryFields);
    }
    for (const QImage& picture : doc_.pictures)
      Picture(picture);
    // The footer for the last page; earlier pages get theirs from Fit just before each page break.
    PageFooter();
    if (progress && !progress(100))
      return 0;
    return page_;
  }

 private:
  double Mm(double mm) const { return mm * unit_; }
  double LineHeight(const QFont& font) const { return QFontMetricsF(font, &device_).height(); }
  double Bottom() const { return height_ - footerHeight_; }

  // Line breaks within a text ("\r\n" in the tables) always break; wrap also breaks long lines
  // at word boundaries.
  static QString Shown(const QString& text) {
    QString shown = text;
    // Texts stored with "\r\n" line ends are turned into "\n" so Qt breaks them as single line
    // ends.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
  }
  static int TextFlags(const QString& shown, bool wrap) {
    // A text holding a line break always wraps, so its lines are not joined even in a column that
    // does not wrap.
    return wrap || shown.contains(QLatin1Char('\n')) ? Qt::TextWordWrap : Qt::TextSingleLine;
  }

  QRectF TextBounds(const QFont& font, double width, const QString& text, bool wrap) const {
    const QString shown = Shown(text);
    return QFontMetricsF(font, &device_)
        .boundingRect(QRectF(0, 0, width, 1e9), TextFlags(shown, wrap), shown);
  }

  void Text(const QFont& font, const QRectF& rect, int align, const QString& text, bool wrap) {
    const QString shown = Shown(text);
    p_.setFont(font);
    p_.drawText(rect, align | TextFlags(shown, wrap), shown);
  }

  // A picture the printable width wide (narrower when it would not fit on one page).
  void Picture(const QImage& picture) {
    if (picture.isNull())
      return;
    y_ += Mm(kBandGapMm);
    // A null picture returned above, so its width is not zero here.
    const double aspect = static_cast<double>(picture.height()) / picture.width();
    double w = width_;
    double h = w * aspect;
    // Example: a 1000 by 2000 image on a 2000-unit width wants 4000 units; with Bottom() at 3300
    // it becomes 3300 high and 1650 wide.
    if (h > Bottom()) {
      h = Bottom();
      w = h / aspect;
    }
    // The picture never repeats column headers on a new page.
    Fit(h, false);
    p_.drawImage(QRectF(0, y_, w, h), picture);
    y_ += h;
  }

  // Starts a new page when height does not fit below the current position.
  void Fit(double height, bool withColumnHeader) {
    // At the top of a page no break is made, which keeps a band taller than a page from breaking
    // pages without end; such a band is drawn from the top and runs past the bottom.
    if (y_ + height <= Bottom() || y_ == 0)
      return;
    PageFooter();
    device_.newPage();
    ++page_;
    y_ = 0;
    // Only table rows ask for the column headers again, so a continued table keeps its titles on
    // each page.
    if (withColumnHeader)
      ColumnHeaderBand();
  }

  // The heading (wrapped when long) with the print date at the right.
  void TitleBand() {
    const double h = LineHeight(headingFont_);
    const double dateWidth = QFontMetricsF(base_, &device_).horizontalAdvance(doc_.printedAt);
    // The heading takes the width left after the date and a 5 mm gap, and wraps in it.
    const double headingWidth = width_ - dateWidth - Mm(5);
    // The band is at least one heading line high even when the heading is empty.
    const double headingHeight =
        std::max(h, TextBounds(headingFont_, headingWidth, doc_.heading, true).height());
    Text(headingFont_, QRectF(0, y_, headingWidth, headingHeight), Qt::AlignLeft | Qt::AlignTop,
         doc_.heading, true);
    // The extra unit of width keeps rounding from clipping the right-aligned date.
    Text(base_, QRectF(width_ - dateWidth, y_, dateWidth + 1, h), Qt::AlignRight | Qt::AlignTop,
         doc_.printedAt, false);
    y_ += headingHeight + Mm(kBandGapMm);
    if (!doc_.headerFields.isEmpty()) {
      Fields(doc_.headerFields);
      y_ += Mm(kBandGapMm);
    }
  }

  void Fields(const QList<ReportField>& fields) {
    for (const ReportField& f : fields) {
      if (f.hidden)
        continue;
      const double captionWidth =
          f.caption.isEmpty() ? 0 : QFontMetricsF(base_, &device_).horizontalAdvance(f.caption);
      // An empty caption puts the value at the left margin; otherwise the screen-pixel gap is
      // scaled by the device dpi over 96, so 8 px at 300 dpi is 25 units.
      const double valueX =
          f.caption.isEmpty() ? 0 : captionWidth + f.gapPx * device_.logicalDpiX() / kScreenDpi;
      // The value keeps at least 10 mm of width even when a long caption leaves less.
      const double valueWidth = std::max(width_ - valueX, Mm(10));
      const double h =
          std::max(LineHeight(base_), TextBounds(base_, valueWidth, f.value, f.wrap).height());
      Fit(h, false);
      Text(base_, QRectF(0, y_, captionWidth + 1, h), Qt::AlignLeft | Qt::AlignTop, f.caption,
           false);
      Text(base_, QRectF(valueX, y_, valueWidth, h), Qt::AlignLeft | Qt::AlignTop, f.value, f.wrap);
      y_ += h;
    }
  }

  static int Align(CellAlign align) {
    switch (align) {
      case CellAlign::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
      case CellAlign::Right:
        return Qt::AlignRight | Qt::AlignTop;
      case CellAlign::Left:
        // Left falls out of the switch to share the default return below.
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
  }

  void ColumnHeaderBand() {
    // A document without columns, such as the closed vote forms, gets no header band, and Fit's
    // repeat of it does nothing.
    if (doc_.columns.isEmpty())
      return;
    const double h = LineHeight(titleFont_) + Mm(kCellPaddingMm);
    double x = 0;
    for (const ReportColumn& c : doc_.columns) {
      const double w = Mm(c.widthMm);
      Text(titleFont_, QRectF(x + Mm(kCellPaddingMm), y_, w - 2 * Mm(kCellPaddingMm), h),
           Align(c.align), c.title, false);
      x += w;
    }
    y_ += h;
  }

  void DetailRow(const ReportRow& row) {
    double h = LineHeight(base_);
    // Cells beyond the last column are ignored, and columns with no cell add nothing to the row
    // height.
    for (int i = 0; i < doc_.columns.size() && i < row.cells.size(); ++i) {
      const ReportColumn& c = doc_.columns[i];
      h = std::max(
          h,
          TextBounds(base_, Mm(c.widthMm) - 2 * Mm(kCellPaddingMm), row.cells[i], c.wrap).height());
    }
    h += Mm(kCellPaddingMm);
    // A row that does not fit moves whole to the next page, under repeated column headers.
    Fit(h, true);
    double x = 0;
    double underlineEnd = 0;
    for (int i = 0; i < doc_.columns.size(); ++i) {
      const ReportColumn& c = doc_.columns[i];
      const double w = Mm(c.widthMm);
      // A replaced seat's line runs from the first column to 128 screen pixels into the last.
      underlineEnd = x + std::min(w, kUnderlineIntoLastColumnPx * unit_ * 25.4 / kScreenDpi);
      if (i < row.cells.size()) {
        QRectF cell(x + Mm(kCellPaddingMm), y_, w - 2 * Mm(kCellPaddingMm), h);
        p_.save();
        // Each cell is clipped to its own rect, one unit deeper, so an overlong unwrapped text
        // cannot spill into the next column.
        p_.setClipRect(cell.adjusted(0, 0, 0, 1));
        Text(base_, cell, Align(c.align), row.cells[i], c.wrap);
        p_.restore();
      }
      x += w;
    }
    if (row.underline) {
      p_.setPen(QPen(Qt::black, Mm(0.2)));
      // The line sits 0.3 mm above the row's bottom edge.
      p_.drawLine(QPointF(0, y_ + h - Mm(0.3)), QPointF(underlineEnd, y_ + h - Mm(0.3)));
    }
    y_ += h;
  }

  void PageFooter() {
    const double h = LineHeight(base_);
    // The footer is drawn on the page's bottom line, inside the space footerHeight_ keeps free.
    const double top = height_ - h;
    Text(base_, QRectF(0, top, width_ / 2, h), Qt::AlignLeft | Qt::AlignBottom, doc_.printedAt,
         false);
    const QString page = doc_.pageCaption + QLatin1Char(' ') + QString::number(page_);
    Text(base_, QRectF(width_ / 2, top, width_ / 2, h), Qt::AlignRight | Qt::AlignBottom,
         page.trimmed(), false);
  }

  // The document, device and painter are held by reference and must outlive the painter object.
  const ReportDocument& doc_;
  QPagedPaintDevice& device_;
  QPainter& p_;
  double unit_ = 1;
  double width_ = 0;
  double height_ = 0;
  double footerHeight_ = 0;
  double y_ = 0;
  int page_ = 1;
  QFont base_;
  QFont bold_;
  QFont titleFont_;
  QFont headingFont_;
};

}  // namespace

QPageLayout ReportPageLayout(QPageLayout::Orientation orientation) {
  return QPageLayout(QPageSize(QPageSize::A4), orientation,
                     QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                     QPageLayout::Millimeter);
}

QFont ReportBaseFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(kBaseFontPoints);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

int RenderReport(const ReportDocument& doc, QPagedPaintDevice& device,
                 const ReportProgress& progress) {
  QPainter painter;
  // A device that will not start painting gives 0 pages and nothing is drawn.
  if (!painter.begin(&device))
    return 0;
  // The painter is ended after a cancelled run too, so the device is always closed once begun.
  const int pages = BandPainter(doc, device, painter).Run(progress);
  // The end sends the last page to the printer or the file: a failure there is no report.
  if (!painter.end())
    return 0;
  return pages;
}

bool WritePdfReport(const ReportDocument& doc, const QString& path, QString* error,
                    const ReportProgress& progress) {
  // QSaveFile writes to a temporary file and replaces path only on commit.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = file.errorString();
    return false;
  }
  int pages = 0;
  {
    QPdfWriter pdf(&file);
    // At 300 dpi the millimetre and screen-pixel conversions in the painter scale to that
    // resolution.
    pdf.setResolution(300);
    pdf.setPageLayout(ReportPageLayout());
    pdf.setCreator(QStringLiteral("Murmex Control"));
    pdf.setTitle(doc.heading);
    pages = RenderReport(doc, pdf, progress);
  }
  if (pages == 0) {
    // With no pages, through failure or cancel, the temporary file is dropped and any existing
    // file at path stays as it was.
    file.cancelWriting();
    if (error)
      *error = QStringLiteral("the report was not rendered");
    return false;
  }
  if (!file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace murmex
