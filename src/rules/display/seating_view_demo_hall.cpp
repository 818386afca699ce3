/*
 * Builds the ready-made hall. PlaceSeat gives one seat a ring, a turned square and two as-Yes
 * objects. BuildVrsDemoHall lays the seats along two arcs about one centre, numbering the outer
 * row first. VrsDemoHallPicture draws the backdrop. StoreVrsDemoHall saves that picture, then
 * writes the view and its seats in one transaction.
 */
#include "rules/display/seating_view_demo_hall.h"

#include "rules/display/seating_view_tables.h"

#include <QDir>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace murmex {
namespace {

// Ring diameter and square side, in view pixels.
constexpr int kRing = 34;
constexpr int kSquare = 18;
constexpr quint32 kRingOff = 0x5A5046;    // unlit seat
constexpr quint32 kRingOn = 0xF5F0EA;     // present
constexpr quint32 kSquareOff = 0x3C342E;  // no vote yet
constexpr quint32 kYes = 0x3CB43C;        // green
constexpr quint32 kNo = 0x3232DC;         // red
constexpr quint32 kAbstain = 0x1EBEF0;    // amber
constexpr quint32 kOutline = 0x28201A;

void PlaceSeat(GEVrsSeat& seat, double cx, double cy, int angle) {
  // Locked makes every geometry setter below skip the corner computation; corners are computed
  // once at the end. Active is set last so no half-built seat is drawn.
  seat.Locked = true;
  seat.SetShape(kVrsPresent, kVrsCircle);
  seat.SetXSize(kVrsPresent, kRing);
  seat.SetYSize(kVrsPresent, kRing);
  // Example: a centre at 400 puts the ring's origin corner at 400 − 17 = 383.
  seat.SetXPos(kVrsPresent, static_cast<int>(std::lround(cx - kRing / 2.0)));
  seat.SetYPos(kVrsPresent, static_cast<int>(std::lround(cy - kRing / 2.0)));
  seat.SetONColor(kVrsPresent, kRingOn);
  seat.SetOFFColor(kVrsPresent, kRingOff);
  seat.SetONOutlineThickness(kVrsPresent, 2);
  seat.SetOFFOutlineThickness(kVrsPresent, 2);
  seat.SetONOutlineColor(kVrsPresent, kOutline);
  seat.SetOFFOutlineColor(kVrsPresent, kOutline);

  // The square's origin corner lies so that its centre falls on the ring's centre once turned.
  const double theta = angle * std::numbers::pi / 180.0;
  const double h = kSquare / 2.0;
  // The origin is the centre minus the half-diagonal (h, h) turned by the angle. Example: angle 0
  // gives (cx − 9, cy − 9), and angle 90 gives (cx + 9, cy − 9).
  const double ox = cx - (h * std::cos(theta) - h * std::sin(theta));
  const double oy = cy - (h * std::sin(theta) + h * std::cos(theta));
  seat.SetShape(kVrsYes, kVrsSquare);
  // The shape is already square, so this call also sets the height.
  seat.SetXSize(kVrsYes, kSquare);
  seat.SetXPos(kVrsYes, static_cast<int>(std::lround(ox)));
  seat.SetYPos(kVrsYes, static_cast<int>(std::lround(oy)));
  seat.SetAngle(kVrsYes, angle);
  seat.SetONColor(kVrsYes, kYes);
  seat.SetOFFColor(kVrsYes, kSquareOff);
  seat.SetONOutlineThickness(kVrsYes, 1);
  seat.SetONOutlineColor(kVrsYes, kOutline);

  // ~kVrsSquare is −2, meaning drawn as the Yes object with its own shape square. Only the on look
  // is set, since the place and the off look come from Yes.
  seat.SetShape(kVrsNo, ~kVrsSquare);
  seat.SetONColor(kVrsNo, kNo);
  seat.SetONOutlineThickness(kVrsNo, 1);
  seat.SetONOutlineColor(kVrsNo, kOutline);
  seat.SetShape(kVrsAbstain, ~kVrsSquare);
  seat.SetONColor(kVrsAbstain, kAbstain);
  seat.SetONOutlineThickness(kVrsAbstain, 1);
  seat.SetONOutlineColor(kVrsAbstain, kOutline);
  seat.Locked = false;
  for (int i = 0; i < kVrsObjectCount; ++i)
    seat.UpdateCorners(i);
  seat.Active = true;
}

}  // namespace

void BuildVrsDemoHall(VrsSeatMap& seats, int seatCount, bool editorMode) {
  seats.clear();
  if (seatCount <= 0)
    return;
  const double cx = kVrsDemoHallSize.width() / 2.0;
  const double cy = 190.0;
  // The outer row takes the larger share; both rows run from the right end of the horseshoe
  // round its bottom to the left end.
  const int inner = seatCount * 9 / 20;
  const int outer = seatCount - inner;
  int number = 1;
  const auto row = [&](int count, double radius) {
    for (int k = 0; k < count; ++k) {
      // t runs from 0 to 1, with a single seat at the middle, so phiDeg runs from −12 to 192.
      // Because y grows downwards, 90 degrees is the bottom of the horseshoe.
      const double t = count == 1 ? 0.5 : static_cast<double>(k) / (count - 1);
      const double phiDeg = -12.0 + t * 204.0;
      const double phi = phiDeg * std::numbers::pi / 180.0;
      auto seat = std::make_unique<GEVrsSeat>(editorMode);
      // The square turns with the arc plus 45 degrees, normalised to 0 ... 359: −12 gives 33 and
      // 192 gives 237.
      const int angle = ((static_cast<int>(std::lround(phiDeg)) + 45) % 360 + 360) % 360;
      PlaceSeat(*seat, cx + radius * std::cos(phi), cy + radius * std::sin(phi), angle);
      seats.emplace(static_cast<quint32>(number++), std::move(seat));
    }
  };
  row(outer, 300.0);
  row(inner, 215.0);
}

QImage VrsDemoHallPicture(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(0x2B, 0x33, 0x3D));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = size.width() / 2.0;
  // Only the centre's height scales with size; the radii and the rostrum's coordinates are fixed
  // pixels.
  const double cy = size.height() * 190.0 / kVrsDemoHallSize.height();
  // The floor of the horseshoe between the rows.
  QPainterPath floor;
  floor.addEllipse(QPointF(cx, cy), 340.0, 340.0);
  // QPainterPath's default odd-even fill leaves the inner disc unfilled, so only the ring between
  // radii 170 and 340 is painted.
  floor.addEllipse(QPointF(cx, cy), 170.0, 170.0);
  p.fillPath(floor, QColor(0x3A, 0x45, 0x52));
  // The rostrum and the presidium table at the open end.
  p.setPen(QPen(QColor(0x9A, 0x8A, 0x6E), 2));
  p.setBrush(QColor(0x6B, 0x55, 0x3C));
  p.drawRoundedRect(QRectF(cx - 130, 20, 260, 34), 6, 6);
  p.drawEllipse(QPointF(cx, 110), 26, 26);
  // The aisle down the middle.
  p.setPen(QPen(QColor(0x55, 0x62, 0x70), 3, Qt::DashLine));
  p.drawLine(QPointF(cx, 150), QPointF(cx, size.height() - 12));
  return image;
}

int StoreVrsDemoHall(const QString& dataRoot, const QString& defaultName, const QString& hallName,
                     int seatCount) {
  const QString picturePath = QDir(dataRoot).filePath(QStringLiteral("DemoHall.png"));
  if (!VrsDemoHallPicture().save(picturePath))
    return 0;
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> list;
  if (!dm.Startup(dataRoot, defaultName, list, 0))
    return 0;
  // The hall is stored whole or not at all: no empty view of its name is left behind.
  DbConnection::Transaction tx(dm.Connection());
  const int id = dm.CreateView(hallName, false);
  // Returning here leaves the transaction uncommitted.
  if (id == 0)
    return 0;
  SeatingViewRecord record;
  record.viewId = id;
  record.viewName = hallName;
  record.width = kVrsDemoHallSize.width();
  record.height = kVrsDemoHallSize.height();
  record.backgroundImage = picturePath;
  record.backgroundColor = 0x3D332B;
  VrsSeatMap seats;
  BuildVrsDemoHall(seats, seatCount, true);
  // The && stops at a failed save, so Commit runs only after the seats are written.
  return dm.SaveCurrentView(record, seats) && tx.Commit() ? id : 0;
}

}  // namespace murmex
