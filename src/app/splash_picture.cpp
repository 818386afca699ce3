/*
 * Paints the splash artwork in code and shows it in a fixed-size, clickable widget.
 * PaintSplashPicture layers a sky gradient with a warm glow, arcs of seats, a rostrum with
 * microphone and sound waves, and the program title. Every measure is taken from the picture's
 * height, and the image is made at the screen's pixel ratio. SplashPicture keeps that image in a
 * cache, repaints it only when its size or ratio changes, and turns left clicks into its clicked
 * signal.
 */
#include "app/splash_picture.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "app/program_identity.h"

namespace murmex {
namespace {

// The widget's fixed logical size; the picture is painted at this size times the screen ratio.
constexpr QSize kDesignSize(520, 260);

void PaintBackground(QPainter& p, const QRectF& area) {
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0.0, QColor(0x12, 0x2b, 0x45));
  sky.setColorAt(1.0, QColor(0x1f, 0x55, 0x7c));
  p.fillRect(area, sky);

  // The glow is centred on the bottom edge at 76% of the width, under the rostrum. It fades to
  // transparent over 0.9 of the height.
  QRadialGradient glow(QPointF(area.width() * 0.76, area.height()), area.height() * 0.9);
  glow.setColorAt(0.0, QColor(255, 214, 140, 70));
  glow.setColorAt(1.0, QColor(255, 214, 140, 0));
  p.fillRect(area, glow);
}

// Rows of seats on arcs around the rostrum; a few delegates speak (amber) or have voted (green).
void PaintHall(QPainter& p, const QPointF& centre, qreal scale) {
  const int rows = 5;
  for (int row = 0; row < rows; ++row) {
    // Row r has a radius of (0.32 + 0.115·r) times the height and 7 + 3·r seats. From the inside
    // out, that gives 7, 10, 13, 16 and 19 seats.
    const qreal radius = scale * (0.32 + 0.115 * row);
    const int seats = 7 + 3 * row;
    const qreal firstAngle = 198.0;
    const qreal lastAngle = 342.0;
    for (int seat = 0; seat < seats; ++seat) {
      // Seats spread evenly from 198° to 342°, and with y pointing down these angles lie above the
      // centre. For example, row 0, seat 3 of 7 sits at 198 + 144·3/6 = 270°, straight above the
      // rostrum. Every row has at least 7 seats, so the divisor is never zero.
      const qreal angle = firstAngle + (lastAngle - firstAngle) * seat / (seats - 1);
      const qreal rad = qDegreesToRadians(angle);
      const QPointF at(centre.x() + radius * qCos(rad), centre.y() + radius * qSin(rad));
      QColor fill(255, 255, 255, 60);
      // The pattern is fixed, so every paint looks the same: value 0 is amber, 4 or 9 is green,
      // and anything else is faint white. Seat 0 of row 0 gives 0 and is amber.
      const int pattern = (seat * 7 + row * 5) % 13;
      if (pattern == 0)
        fill = QColor(0xf5, 0xb0, 0x41);
      else if (pattern == 4 || pattern == 9)
        fill = QColor(0x4c, 0xc7, 0x7f, 220);
      p.save();
      p.translate(at);
      // Turning by angle + 90° lays each seat's long side along its arc.
      p.rotate(angle + 90.0);
      const qreal w = scale * 0.055;
      const qreal h = scale * 0.04;
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawRoundedRect(QRectF(-w / 2, -h / 2, w, h), h * 0.3, h * 0.3);
      p.restore();
    }
  }
}

void PaintRostrum(QPainter& p, const QPointF& base, qreal scale) {
  const qreal w = scale * 0.16;
  const qreal h = scale * 0.12;
  QPainterPath desk;
  desk.moveTo(base.x() - w / 2, base.y());
  desk.lineTo(base.x() + w / 2, base.y());
  // The desk's top edge is 0.38 of its width to each side instead of 0.5, so it narrows upward.
  desk.lineTo(base.x() + w * 0.38, base.y() - h);
  desk.lineTo(base.x() - w * 0.38, base.y() - h);
  desk.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe8, 0xee, 0xf3));
  p.drawPath(desk);

  // Microphone on its gooseneck and the sound it sends into the hall.
  const QPointF neckFoot(base.x(), base.y() - h);
  // The microphone head sits above and right of the desk top, joined by a curved neck.
  const QPointF head(base.x() + w * 0.18, base.y() - h - scale * 0.11);
  QPainterPath neck;
  neck.moveTo(neckFoot);
  neck.cubicTo(neckFoot + QPointF(0, -scale * 0.06), head + QPointF(-w * 0.2, 0), head);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xe8, 0xee, 0xf3), scale * 0.012, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(neck);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf5, 0xb0, 0x41));
  p.drawEllipse(head, scale * 0.022, scale * 0.022);

  p.setBrush(Qt::NoBrush);
  for (int wave = 1; wave <= 3; ++wave) {
    const qreal r = scale * 0.045 * wave;
    QColor colour(0xf5, 0xb0, 0x41, 230 - 55 * wave);
    p.setPen(QPen(colour, scale * 0.01, Qt::SolidLine, Qt::RoundCap));
    // Three arcs grow by 0.045 of the height each and fade (alpha 175, 120, 65). Each spans 100°
    // from 20°, and Qt takes these angles in sixteenths of a degree.
    p.drawArc(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 20 * 16, 100 * 16);
  }
}

void PaintTitle(QPainter& p, const QRectF& area) {
  // The first word of the title is drawn big and bold, and the rest small on the next baseline. A
  // one-word title leaves that second line empty.
  const QStringList words = ProgramTitle().split(u' ');
  QFont big(QStringLiteral("Sans Serif"));
  big.setPixelSize(qRound(area.height() * 0.17));
  big.setBold(true);
  QFont small = big;
  small.setBold(false);
  small.setPixelSize(qRound(area.height() * 0.115));
  small.setLetterSpacing(QFont::PercentageSpacing, 112);

  const qreal left = area.width() * 0.06;
  const qreal firstBaseline = area.height() * 0.36;
  p.setPen(Qt::white);
  p.setFont(big);
  p.drawText(QPointF(left, firstBaseline), words.value(0));
  p.setPen(QColor(0xd6, 0xe4, 0xf0));
  p.setFont(small);
  p.drawText(QPointF(left + area.height() * 0.01, firstBaseline + area.height() * 0.15),
             words.mid(1).join(u' '));

  // A short amber rule sits under the title, starting at its left edge.
  p.setPen(QPen(QColor(0xf5, 0xb0, 0x41), area.height() * 0.012, Qt::SolidLine, Qt::RoundCap));
  const qreal lineY = firstBaseline + area.height() * 0.23;
  p.drawLine(QPointF(left + 2, lineY), QPointF(left + area.width() * 0.12, lineY));
}

}  // namespace

QImage PaintSplashPicture(const QSize& size, qreal devicePixelRatio) {
  // The image holds size × ratio pixels but, once tagged with the ratio, is painted in logical
  // units. All the measures below therefore stay in the size's own coordinates.
  QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  PaintBackground(p, area);
  // The hall and the rostrum share one centre near the bottom edge, and both scale with the
  // height.
  const qreal scale = area.height();
  const QPointF centre(area.width() * 0.76, area.height() * 0.98);
  PaintHall(p, centre, scale);
  PaintRostrum(p, centre, scale);
  PaintTitle(p, area);
  return image;
}

SplashPicture::SplashPicture(QWidget* parent) : QWidget(parent) {
  setFixedSize(kDesignSize);
  setCursor(Qt::PointingHandCursor);
}

QSize SplashPicture::sizeHint() const {
  return kDesignSize;
}

void SplashPicture::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // The cache is rebuilt only when there is none yet or when the widget's pixel ratio or size no
  // longer match it, for example after moving to a screen with another scale.
  if (cache_.isNull() || cache_.devicePixelRatio() != dpr || cache_.size() != size() * dpr)
    cache_ = PaintSplashPicture(size(), dpr);
  QPainter p(this);
  p.drawImage(QPointF(0, 0), cache_);
}

void SplashPicture::mousePressEvent(QMouseEvent* event) {
  // Only the left button reports a click.
  if (event->button() == Qt::LeftButton)
    emit clicked();
  // The event is accepted for every button, so presses on the picture do not reach the dialog
  // under it.
  event->accept();
}

}  // namespace murmex
