/*
 * Loads background pictures and draws seating views with a QPainter. Picture files are chosen by
 * extension: metafiles go to the metafile helper, and BMP, PNG and JPEG go to QImageReader with
 * the format fixed by the extension. DrawVrsView fills the background colour, centres the picture,
 * then draws seats through DrawVrsSeat and DrawVrsObject, each object taking its look from
 * VrsObjectLook. DrawVrsViewFitted wraps DrawVrsView in the scale from FitVrsView, so a small
 * panel shows the same layout.
 */
#include "rules/display/seating_view_renderer.h"

#include "rules/display/metafile_pictures.h"
#include "rules/display/win_color.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcVrs, "murmex.display.seatview")

QByteArray PictureFormat(const QString& path) {
  // The suffix is upper-cased, so "a.Jpg" and "a.JPEG" both give "jpeg"; an empty answer means the
  // extension is refused.
  const QString suffix = QFileInfo(path).suffix().toUpper();
  if (suffix == QLatin1String("BMP"))
    return "bmp";
  if (suffix == QLatin1String("PNG"))
    return "png";
  if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG"))
    return "jpeg";
  return {};
}

}  // namespace

bool IsVrsBackgroundPictureExtension(const QString& path) {
  return !PictureFormat(path).isEmpty() || IsMetafilePicturePath(path);
}

QImage LoadVrsBackgroundPicture(const QString& path, QString* error) {
  if (IsMetafilePicturePath(path)) {
    MetafilePicture picture = LoadMetafilePicture(path);
    if (error != nullptr)
      *error = picture.error;
    return picture.image;
  }
  const QByteArray format = PictureFormat(path);
  // An unknown extension answers a null image and leaves error untouched.
  if (format.isEmpty())
    return {};
  // The format follows the extension, so a file is never read as something it does not claim
  // to be.
  QImageReader reader(path, format);
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) {
    qCInfo(lcVrs) << "background picture not loaded:" << path << reader.errorString();
    if (error != nullptr)
      *error = reader.errorString();
  }
  return image;
}

void DrawVrsObject(QPainter& painter, const GEVrsSeat& seat, int i, bool on) {
  const std::optional<VrsLook> look = VrsObjectLook(seat, i, on);
  if (!look)
    return;
  // A pen width of zero or less draws no outline at all, rather than Qt's one-pixel cosmetic pen
  // for width 0.
  if (look->penWidth > 0) {
    QPen pen(ColorFromWin(look->penColor));
    pen.setWidth(look->penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.setBrush(ColorFromWin(look->fill));
  if (look->kind == VrsLook::Kind::Ellipse) {
    painter.drawEllipse(QRect(look->boxX, look->boxY, look->boxWidth, look->boxHeight));
    return;
  }
  // Every shape other than an ellipse is drawn as a polygon through the look's corner points.
  std::array<QPoint, 4> points{};
  std::transform(look->corners.begin(), look->corners.end(), points.begin(),
                 [](const VrsPoint& p) { return QPoint(p.x, p.y); });
  painter.drawPolygon(points.data(), static_cast<int>(points.size()));
}

void DrawVrsSeat(QPainter& painter, const GEVrsSeat& seat, bool blinkPhase) {
  for (int i = 0; i < kVrsObjectCount; ++i)
    DrawVrsObject(painter, seat, i, VrsShownOn(seat, i, blinkPhase));
}

void DrawVrsView(QPainter& painter, const QSize& area, const VrsBackground& background,
                 const VrsSeatMap& seats, bool blinkPhase, quint32 shownSeat, QPoint seatShift) {
  painter.fillRect(QRect(QPoint(0, 0), area), ColorFromWin(background.color));
  if (!background.picture.isNull()) {
    // The picture is drawn unscaled. For an 800x600 area and a 1000x400 picture, x = -100 and y =
    // 100, so a wider picture is cut off equally on both sides.
    const int x = (area.width() - background.picture.width()) / 2;
    const int y = (area.height() - background.picture.height()) / 2;
    painter.drawImage(QPoint(x, y), background.picture);
  }
  painter.save();
  // Only the seats are shifted; the background colour and picture stay fixed to the area.
  painter.translate(seatShift);
  if (shownSeat != 0) {
    const auto it = seats.find(shownSeat);
    if (it != seats.end())
      DrawVrsSeat(painter, *it->second, blinkPhase);
  } else {
    for (const auto& [number, seat] : seats)
      DrawVrsSeat(painter, *seat, blinkPhase);
  }
  painter.restore();
}

void DrawVrsViewFitted(QPainter& painter, const QSize& target, const QSize& viewSize,
                       const VrsBackground& background, const VrsSeatMap& seats, bool blinkPhase,
                       QPoint seatShift) {
  painter.fillRect(QRect(QPoint(0, 0), target), ColorFromWin(background.color));
  // With no layout size there is nothing to scale, so only the colour fill is shown.
  if (viewSize.isEmpty())
    return;
  painter.save();
  // The second argument combines the fit with the painter's existing transform instead of
  // replacing it.
  painter.setTransform(FitVrsView(viewSize, target), true);
  DrawVrsView(painter, viewSize, background, seats, blinkPhase, 0, seatShift);
  painter.restore();
}

QTransform FitVrsView(const QSize& viewSize, const QSize& target) {
  if (viewSize.isEmpty() || target.isEmpty())
    return {};
  // The smaller ratio keeps proportions. A 1000x500 view into 400x300 gives the scales 0.4 and
  // 0.6, so 0.4; then dx = (400 - 400) / 2 = 0 and dy = (300 - 200) / 2 = 50.
  const double scale = std::min(static_cast<double>(target.width()) / viewSize.width(),
                                static_cast<double>(target.height()) / viewSize.height());
  const double dx = (target.width() - viewSize.width() * scale) / 2.0;
  const double dy = (target.height() - viewSize.height() * scale) / 2.0;
  return QTransform(scale, 0, 0, scale, dx, dy);
}

}  // namespace murmex
