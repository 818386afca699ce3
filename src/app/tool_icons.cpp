/*
 * Draws the tool icons with QPainter. Each Paint function draws one picture in a 48-unit square,
 * using the shared palette and pen helpers. ToolIcons wraps a painter, and optionally a second one
 * for the checked state, in a PaintedIconEngine owned by the QIcon. On every request the engine
 * renders a new pixmap at the asked size: it scales the 48-unit drawing into the largest centred
 * square and fades it when the disabled look is asked for. All() lists every icon with a name.
 */
#include "app/tool_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace murmex {
namespace {

// One palette for every icon: a dark ink outline, light fills and a few saturated accents.
const QColor kInk(0x24, 0x33, 0x42);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kBlue(0x2f, 0x7b, 0xd9);
const QColor kLightBlue(0xd3, 0xe5, 0xfa);
const QColor kGreen(0x22, 0xa0, 0x5a);
const QColor kLightGreen(0xcf, 0xf0, 0xdc);
const QColor kRed(0xd6, 0x40, 0x3a);
const QColor kAmber(0xf2, 0xa3, 0x1b);
const QColor kLightAmber(0xfd, 0xe9, 0xc4);
const QColor kSteel(0x8a, 0x99, 0xa8);
const QColor kLightSteel(0xe3, 0xe9, 0xee);
const QColor kWood(0xb9, 0x7a, 0x3f);
const QColor kLightWood(0xee, 0xc9, 0x98);

// This is the side of the square every Paint function draws in. PaintedIconEngine::pixmap maps 0
// to 48 onto the pixmap's square, so at 24 pixels each unit becomes half a pixel.
constexpr qreal kGrid = 48.0;
constexpr qreal kLine = 3.0;  // 2 px at 32, 3 px at 48

// Ink and Stroke use round caps and joins, so line ends and corners stay soft when the drawing is
// scaled down.
QPen Ink(qreal width = kLine) {
  return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen Stroke(const QColor& colour, qreal width = kLine) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// This sets both pen and brush, so the next shape is filled and outlined in ink. The painters then
// change only the brush between shapes that share the outline.
void Outlined(QPainter& p, const QColor& fill, qreal width = kLine) {
  p.setPen(Ink(width));
  p.setBrush(fill);
}

// A pencil in the lower right corner: the "edit" mark of the list editors.
void PaintPencil(QPainter& p) {
  p.save();
  // The move and 45° turn place the pencil near the lower right corner. Qt turns clockwise with y
  // pointing down, so the tip drawn at positive y points down and to the left. save and restore
  // keep the turn from reaching the rest of the icon.
  p.translate(35, 35);
  p.rotate(45);
  QPainterPath body;
  body.addRoundedRect(QRectF(-4, -13, 8, 17), 1.5, 1.5);
  Outlined(p, kAmber, 2.5);
  p.drawPath(body);
  QPainterPath tip;
  tip.moveTo(-4, 4);
  tip.lineTo(4, 4);
  tip.lineTo(0, 11);
  tip.closeSubpath();
  p.setBrush(kLightWood);
  p.drawPath(tip);
  p.restore();
}

void PaintExit(QPainter& p) {
  // Door frame and the open door leaf.
  Outlined(p, kLightSteel);
  // The frame comes first, then the leaf from the same top-left corner, slanted so its right edge
  // reaches below the frame as if swung open. The paper dot is the handle.
  p.drawRoundedRect(QRectF(7.5, 6, 22, 36), 2, 2);
  QPainterPath leaf;
  leaf.moveTo(7.5, 6);
  leaf.lineTo(20, 10);
  leaf.lineTo(20, 46);
  leaf.lineTo(7.5, 42);
  leaf.closeSubpath();
  p.setBrush(kBlue);
  p.drawPath(leaf);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(16.5, 27), 1.6, 1.6);
  // Way out.
  p.setPen(Stroke(kRed, 4));
  // The shaft ends at 40 so its round cap stays under the arrow head, whose tip is at 44.
  p.drawLine(QPointF(25, 24), QPointF(40, 24));
  QPainterPath head;
  head.moveTo(44, 24);
  head.lineTo(36, 16.5);
  head.lineTo(36, 31.5);
  head.closeSubpath();
  p.setPen(Stroke(kRed, 2));
  p.setBrush(kRed);
  p.drawPath(head);
}

void PaintSettings(QPainter& p) {
  const QPointF c(24, 24);
  const int teeth = 8;
  QPainterPath gear;
  // There are eight teeth with four corner points each. Points 1 and 2 of every group lie on the
  // outer radius 20, and points 0 and 3 on the root radius 14.5, which gives flat-topped teeth.
  // The points are 11.25° apart, starting at the top plus half a step (5.625°), so a gap sits at
  // the top and the gear is symmetric about the vertical.
  for (int i = 0; i < teeth * 4; ++i) {
    const qreal angle = qDegreesToRadians(360.0 * i / (teeth * 4) - 90.0 + 360.0 / teeth / 8);
    const bool outer = (i % 4) == 1 || (i % 4) == 2;
    const qreal r = outer ? 20.0 : 14.5;
    const QPointF point(c.x() + r * qCos(angle), c.y() + r * qSin(angle));
    if (i == 0)
      gear.moveTo(point);
    else
      gear.lineTo(point);
  }
  gear.closeSubpath();
  Outlined(p, kLightSteel);
  p.drawPath(gear);
  p.setBrush(kSteel);
  // The steel hub and the paper hole are drawn over the gear's centre, both outlined in ink.
  p.drawEllipse(c, 8, 8);
  p.setBrush(kPaper);
  p.drawEllipse(c, 3.5, 3.5);
}

void PaintSeat(QPainter& p, const QPointF& at, const QColor& fill) {
  Outlined(p, fill, 2.2);
  p.drawRoundedRect(QRectF(at.x() - 5, at.y() - 4, 10, 8), 2.5, 2.5);
}

void PaintSeatingList(QPainter& p) {
  // Three curved rows of seats facing the rostrum; the light ones are free.
  for (int row = 0; row < 3; ++row) {
    for (int seat = 0; seat < 3; ++seat) {
      const qreal x = 9 + seat * 13;
      // The middle seat of each row sits 2 units lower to suggest a curve.
      const qreal y = 8 + row * 12 + (seat == 1 ? 2 : 0);
      // The test (seat + 2·row) % 4 == 1 picks seat 1 of rows 0 and 2 as the light, free seats.
      PaintSeat(p, QPointF(x, y), (seat + 2 * row) % 4 == 1 ? kLightBlue : kBlue);
    }
  }
  // The wooden bar below the rows is the rostrum, drawn before the pencil so the pencil lies on
  // top.
  Outlined(p, kLightWood, 2.2);
  p.drawRoundedRect(QRectF(6, 40, 16, 5), 1.5, 1.5);
  PaintPencil(p);
}

void PaintDelegateList(QPainter& p) {
  // A register card with a person and text lines.
  Outlined(p, kPaper);
  p.drawRoundedRect(QRectF(4.5, 8, 39, 30), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(kLightBlue);
  // The light panel holds the person: a head and a closed shoulder curve, both in blue.
  p.drawRoundedRect(QRectF(9, 13, 14, 20), 2, 2);
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(16, 19), 3.8, 3.8);
  QPainterPath shoulders;
  shoulders.moveTo(9.5, 33);
  shoulders.cubicTo(9.5, 25, 22.5, 25, 22.5, 33);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
  // The three text lines get shorter downward: 11, 9 and 3 units long.
  p.setPen(Stroke(kSteel, 2.5));
  p.drawLine(QPointF(27, 15), QPointF(38, 15));
  p.drawLine(QPointF(27, 21), QPointF(36, 21));
  p.drawLine(QPointF(27, 27), QPointF(30, 27));
  PaintPencil(p);
}

void PaintConference(QPainter& p) {
  // A chairman's gavel over its sound block.
  Outlined(p, kLightWood);
  p.drawRoundedRect(QRectF(6, 37, 26, 6.5), 2, 2);
  p.save();
  // The gavel is drawn in its own frame, turned 40° anticlockwise about (26, 20). The handle runs
  // 23 units along that frame's y axis, down and to the right, and the head crosses it near the
  // origin above the block.
  p.translate(26, 20);
  p.rotate(-40);
  Outlined(p, kWood, 2.5);
  p.drawRoundedRect(QRectF(-2.2, 0, 4.4, 23), 2, 2);
  Outlined(p, kWood);
  p.drawRoundedRect(QRectF(-11, -7.5, 22, 11), 3, 3);
  // The two light lines across the head are its bands.
  p.setPen(Stroke(kLightWood, 2));
  p.drawLine(QPointF(-6, -7), QPointF(-6, 3));
  p.drawLine(QPointF(6, -7), QPointF(6, 3));
  p.restore();
  // The knock.
  p.setPen(Stroke(kAmber, 2.5));
  p.drawLine(QPointF(8, 31), QPointF(5, 27));
  p.drawLine(QPointF(14, 30), QPointF(14, 25.5));
}

void PaintRollCall(QPainter& p) {
  // Clipboard with a ticked list.
  Outlined(p, kWood);
  p.drawRoundedRect(QRectF(8, 6, 32, 39), 3, 3);
  Outlined(p, kPaper, 2.2);
  p.drawRect(QRectF(12, 11, 24, 30));
  Outlined(p, kSteel, 2.2);
  p.drawRoundedRect(QRectF(17, 3.5, 14, 7), 2, 2);
  // There are three rows: the first two get a green tick and the third a red cross. Each mark is
  // followed by a steel text line at the same y (18, 26, 34).
  for (int row = 0; row < 3; ++row) {
    const qreal y = 18 + row * 8;
    p.setPen(Stroke(row == 2 ? kRed : kGreen, 2.5));
    p.setBrush(Qt::NoBrush);
    if (row == 2) {
      p.drawLine(QPointF(15, y - 2.5), QPointF(19.5, y + 2));
      p.drawLine(QPointF(19.5, y - 2.5), QPointF(15, y + 2));
    } else {
      QPainterPath tick;
      tick.moveTo(14.5, y);
      tick.lineTo(17, y + 2.5);
      tick.lineTo(21, y - 3);
      p.drawPath(tick);
    }
    p.setPen(Stroke(kSteel, 2.2));
    p.drawLine(QPointF(24, y), QPointF(32, y));
  }
}

void PaintVote(QPainter& p) {
  // A ballot with a tick going into the ballot box.
  p.save();
  // The ballot is turned 8° about (24, 15) and drawn before the box, so the box covers its lower
  // part.
  p.translate(24, 15);
  p.rotate(-8);
  Outlined(p, kPaper, 2.5);
  p.drawRoundedRect(QRectF(-9, -12, 18, 22), 1.5, 1.5);
  p.setPen(Stroke(kGreen, 3));
  QPainterPath tick;
  tick.moveTo(-4.5, -2);
  tick.lineTo(-1, 2);
  tick.lineTo(5, -6);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  p.restore();
  Outlined(p, kBlue);
  p.drawRoundedRect(QRectF(6, 21, 36, 23), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(kLightBlue);
  // The light strip and the ink line across it form the box's slot.
  p.drawRect(QRectF(7.5, 22.5, 33, 5));
  p.setPen(Ink(2.5));
  p.drawLine(QPointF(14, 25), QPointF(34, 25));
}

void PaintMainDisplay(QPainter& p) {
  // A screen showing a result chart.
  Outlined(p, kInk);
  p.drawRoundedRect(QRectF(4, 7, 40, 28), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(kLightBlue);
  p.drawRect(QRectF(8, 11, 32, 20));
  // Three bars stand on y = 29 with heights 11, 6 and 14. The steel shapes under the screen are
  // its stand and foot.
  p.setBrush(kGreen);
  p.drawRect(QRectF(12, 18, 5, 11));
  p.setBrush(kAmber);
  p.drawRect(QRectF(21.5, 23, 5, 6));
  p.setBrush(kRed);
  p.drawRect(QRectF(31, 15, 5, 14));
  Outlined(p, kSteel, 2.5);
  p.drawRect(QRectF(21, 35, 6, 5));
  p.drawRoundedRect(QRectF(13, 40, 22, 4), 1.5, 1.5);
}

void PaintCentralUnit(QPainter& p) {
  // The rack-mounted central unit: display, status lights and a level knob.
  Outlined(p, kLightSteel);
  p.drawRoundedRect(QRectF(3.5, 13, 41, 22), 3, 3);
  p.setPen(Ink(2));
  p.drawLine(QPointF(7.5, 17), QPointF(7.5, 31));
  p.drawLine(QPointF(40.5, 17), QPointF(40.5, 31));
  Outlined(p, kInk, 2);
  p.drawRoundedRect(QRectF(11, 18, 14, 7), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawRect(QRectF(13, 20.5, 4, 2));
  p.setBrush(kLightGreen);
  p.drawRect(QRectF(18.5, 20.5, 4, 2));
  // The status lights are two green and one amber, 5 units apart along y = 30.
  const QColor lights[3] = {kGreen, kGreen, kAmber};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(lights[i]);
    p.drawEllipse(QPointF(13 + i * 5, 30), 1.8, 1.8);
  }
  Outlined(p, kSteel, 2.2);
  p.drawEllipse(QPointF(32, 24), 5, 5);
  p.setPen(Ink(2));
  // The knob's pointer runs from its centre up and to the right.
  p.drawLine(QPointF(32, 24), QPointF(34.5, 20.5));
}

void PaintDelegateUnit(QPainter& p) {
  // A delegate's microphone post: gooseneck with its lit ring, and the request key on the base.
  QPainterPath neck;
  neck.moveTo(17, 30);
  neck.cubicTo(15, 16, 24, 8, 34, 9);
  p.setBrush(Qt::NoBrush);
  p.setPen(Ink(3.5));
  p.drawPath(neck);
  p.save();
  p.translate(36, 9);
  // The capsule is turned 15° at the neck's end, and the red strip on its inner end is the ring.
  p.rotate(15);
  Outlined(p, kInk, 2);
  p.drawRoundedRect(QRectF(-3, -4, 9, 8), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawRect(QRectF(-3.5, -3, 2, 6));
  p.restore();
  QPainterPath base;
  base.moveTo(4, 43);
  base.lineTo(44, 43);
  base.lineTo(40, 29);
  base.lineTo(8, 29);
  base.closeSubpath();
  // The base is drawn after the neck, so it covers the neck's lower end.
  Outlined(p, kLightSteel);
  p.drawPath(base);
  Outlined(p, kGreen, 2);
  // The green key on the base is the request key.
  p.drawRoundedRect(QRectF(25, 33, 12, 5.5), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(15, 36), 1.5, 1.5);
}

void PaintBattery(QPainter& p) {
  Outlined(p, kPaper);
  p.drawRoundedRect(QRectF(3.5, 14, 37, 20), 3.5, 3.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(41, 19.5, 4.5, 9), 1.5, 1.5);
  p.setBrush(kGreen);
  // Three green cells, 10 units apart, fill the body left of the terminal.
  for (int i = 0; i < 3; ++i)
    p.drawRoundedRect(QRectF(8 + i * 10, 18.5, 7.5, 11), 1.2, 1.2);
}

void PaintSpeakerTimedOut(QPainter& p) {
  // A stopwatch whose time has run out.
  Outlined(p, kInk, 2.5);
  p.drawRoundedRect(QRectF(20, 2.5, 8, 5), 1.5, 1.5);
  p.drawLine(QPointF(24, 7.5), QPointF(24, 10));
  Outlined(p, kPaper);
  const QPointF c(24, 27);
  p.drawEllipse(c, 17, 17);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  // drawPie takes sixteenths of a degree, so a 360° span from the top fills the whole inner dial
  // red. The paper bar and dot drawn over it form an exclamation mark.
  p.drawPie(QRectF(c.x() - 13, c.y() - 13, 26, 26), 90 * 16, 360 * 16);
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(c.x() - 2, c.y() - 9.5, 4, 12.5), 2, 2);
  p.drawEllipse(QPointF(c.x(), c.y() + 7), 2.3, 2.3);
}

void PaintPlatform(QPainter& p) {
  // The rostrum with its microphone.
  QPainterPath neck;
  neck.moveTo(24, 18);
  // The neck rises from the desk top to the microphone head at (35, 7).
  neck.cubicTo(24, 11, 28, 7, 33, 7);
  p.setBrush(Qt::NoBrush);
  p.setPen(Ink(3));
  p.drawPath(neck);
  Outlined(p, kInk, 2);
  p.drawEllipse(QPointF(35, 7), 3.2, 3.2);
  QPainterPath desk;
  desk.moveTo(8, 17);
  desk.lineTo(40, 17);
  desk.lineTo(36, 23);
  desk.lineTo(12, 23);
  desk.closeSubpath();
  // Desk, column and foot are drawn in that order, so each later part's outline covers the edge it
  // shares with the one before. The amber stroke crosses the column.
  Outlined(p, kWood);
  p.drawPath(desk);
  QPainterPath column;
  column.moveTo(14, 23);
  column.lineTo(34, 23);
  column.lineTo(32, 40);
  column.lineTo(16, 40);
  column.closeSubpath();
  p.setBrush(kLightWood);
  p.drawPath(column);
  p.setBrush(kWood);
  p.drawRoundedRect(QRectF(10, 40, 28, 5), 1.5, 1.5);
  p.setPen(Stroke(kAmber, 2.5));
  p.drawLine(QPointF(20, 30), QPointF(28, 30));
}

// A desk microphone: capsule on a short stem and a round foot.
void PaintMicrophone(QPainter& p, const QPointF& top) {
  Outlined(p, kLightSteel);
  // The capsule's corner radius is half its width, so its ends are semicircles. The line across it
  // splits it into grille and body.
  p.drawRoundedRect(QRectF(top.x() - 6, top.y(), 12, 19), 6, 6);
  p.setPen(Ink(2));
  p.drawLine(QPointF(top.x() - 6, top.y() + 9), QPointF(top.x() + 6, top.y() + 9));
  p.setPen(Ink());
  p.setBrush(Qt::NoBrush);
  // The arc is the cradle under the capsule: 200° over a 140° span, the lower half, in sixteenths
  // of a degree. It is followed by the stem and the foot.
  p.drawArc(QRectF(top.x() - 10, top.y() + 5, 20, 20), 200 * 16, 140 * 16);
  p.drawLine(QPointF(top.x(), top.y() + 25), QPointF(top.x(), top.y() + 31));
  p.drawLine(QPointF(top.x() - 7, top.y() + 32), QPointF(top.x() + 7, top.y() + 32));
}

void PaintGoArrow(QPainter& p, const QPointF& at) {
  Outlined(p, kGreen, 2);
  // A green disc carries a paper play triangle.
  p.drawEllipse(at, 8, 8);
  QPainterPath play;
  play.moveTo(at.x() - 2.5, at.y() - 4.5);
  play.lineTo(at.x() + 4.5, at.y());
  play.lineTo(at.x() - 2.5, at.y() + 4.5);
  play.closeSubpath();
  p.setPen(Stroke(kPaper, 1.5));
  p.setBrush(kPaper);
  p.drawPath(play);
}

void PaintTalkFromSeat(QPainter& p) {
  // The microphone takes the upper left part and the go sign the lower right, where they do not
  // overlap.
  PaintMicrophone(p, QPointF(19, 6));
  PaintGoArrow(p, QPointF(36, 36));
}

void PaintTalkFromPlatform(QPainter& p) {
  PaintPlatform(p);
  PaintGoArrow(p, QPointF(38, 36));
}

void PaintInterruptSpeaker(QPainter& p) {
  PaintMicrophone(p, QPointF(24, 5));
  // A wide paper line goes first, then the red one on the same path. The slash is therefore edged
  // in white where it crosses the microphone.
  p.setPen(Stroke(kPaper, 7));
  p.drawLine(QPointF(9, 9), QPointF(39, 39));
  p.setPen(Stroke(kRed, 4));
  p.drawLine(QPointF(9, 9), QPointF(39, 39));
}

// A padlock, open (shackle lifted) or closed.
void PaintPadlock(QPainter& p, bool closed) {
  p.setPen(Ink(4));
  p.setBrush(Qt::NoBrush);
  QPainterPath shackle;
  // Open lifts the whole shackle 6 units. Closed, its right leg runs down to 22, into the body
  // that starts at 21. Open, the leg stops at 10, leaving a gap above the body.
  const qreal lift = closed ? 0 : 6;
  shackle.moveTo(15, 22 - (closed ? 0 : 0));
  shackle.lineTo(15, 14 - lift);
  shackle.cubicTo(15, 2 - lift, 33, 2 - lift, 33, 14 - lift);
  shackle.lineTo(33, closed ? 22 : 16 - lift);
  p.drawPath(shackle);
  // The closed body is amber and the open one light amber, so the states differ in colour as well
  // as shape. The ink dot and bar are the keyhole.
  Outlined(p, closed ? kAmber : kLightAmber);
  p.drawRoundedRect(QRectF(9, 21, 30, 23), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(24, 30), 3, 3);
  p.drawRect(QRectF(22.7, 31, 2.6, 7));
}

void PaintLockOpen(QPainter& p) {
  PaintPadlock(p, false);
}
void PaintLockClosed(QPainter& p) {
  PaintPadlock(p, true);
}

// Arrows that move the selected rows; a bar marks the first or last place.
void PaintMoveArrow(QPainter& p, bool up, bool toEnd) {
  p.save();
  // Downward arrows are the upward drawing mirrored: the move by the grid and the flip of y map a
  // point at y to 48 − y.
  if (!up) {
    p.translate(0, kGrid);
    p.scale(1, -1);
  }
  QPainterPath arrow;
  // The tip sits at 7, or at 14 when moving to the end, to leave room for the bar at y 4 to 8. For
  // Move last, the mirror puts that bar at 40 to 44 below the arrow.
  const qreal tipY = toEnd ? 14 : 7;
  arrow.moveTo(24, tipY);
  arrow.lineTo(39, tipY + 15);
  arrow.lineTo(30, tipY + 15);
  arrow.lineTo(30, 42);
  arrow.lineTo(18, 42);
  arrow.lineTo(18, tipY + 15);
  arrow.lineTo(9, tipY + 15);
  arrow.closeSubpath();
  Outlined(p, kBlue);
  p.drawPath(arrow);
  if (toEnd) {
    Outlined(p, kInk);
    p.drawRoundedRect(QRectF(8, 4, 32, 4), 1.5, 1.5);
  }
  p.restore();
}

void PaintMoveFirst(QPainter& p) {
  PaintMoveArrow(p, true, true);
}
void PaintMoveUp(QPainter& p) {
  PaintMoveArrow(p, true, false);
}
void PaintMoveDown(QPainter& p) {
  PaintMoveArrow(p, false, false);
}
void PaintMoveLast(QPainter& p) {
  PaintMoveArrow(p, false, true);
}

void PaintDeleteSelection(QPainter& p) {
  // A waste bin with its lid.
  Outlined(p, kLightSteel);
  QPainterPath bin;
  bin.moveTo(11, 14);
  bin.lineTo(37, 14);
  bin.lineTo(34, 44);
  bin.lineTo(14, 44);
  bin.closeSubpath();
  p.drawPath(bin);
  p.setPen(Stroke(kSteel, 2.5));
  // Three steel ribs run down the bin.
  for (const qreal x : {19.0, 24.0, 29.0})
    p.drawLine(QPointF(x, 20), QPointF(x, 38));
  Outlined(p, kRed);
  // The red lid goes first, then its handle on top.
  p.drawRoundedRect(QRectF(7, 8, 34, 6), 2, 2);
  p.drawRoundedRect(QRectF(19, 3.5, 10, 4.5), 1.5, 1.5);
}

// Makes the disabled look: grey tones at reduced strength, same shapes.
void FadeToDisabled(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      const int alpha = qAlpha(pixel);
      // Fully transparent pixels stay transparent, so the area around the icon is untouched.
      if (alpha == 0)
        continue;
      // Premultiplied: the grey of the colour is scaled by alpha already.
      const int grey = qGray(pixel);
      // The grey moves a third of the way toward alpha, which is white at that opacity in
      // premultiplied form, then colour and alpha are both scaled to 45%. Grey never exceeds
      // alpha, so value never exceeds fadedAlpha and the pixel stays valid. For example, opaque
      // black gives grey 0, lifted 85, value 38 and alpha 114.
      const int lifted = grey + (alpha - grey) / 3;
      const int fadedAlpha = alpha * 45 / 100;
      const int value = lifted * 45 / 100;
      line[x] = qRgba(value, value, value, fadedAlpha);
    }
  }
}

// The engine paints the stored drawings on every request instead of holding pixmaps, and clone()
// gives Qt a new engine over the same two painters.
class PaintedIconEngine : public QIconEngine {
 public:
  PaintedIconEngine(ToolIcons::Painter off, ToolIcons::Painter on) : off_(off), on_(on) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The pixmap is made in device pixels and tagged with the ratio. On a 2× screen, a 24-pixel
    // rect gets a 48-pixel pixmap drawn at 24 logical pixels. Without a device, the ratio is 1.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap picture = pixmap(rect.size() * dpr, mode, state);
    picture.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect.topLeft(), picture);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // An empty size gives a null pixmap.
    if (size.isEmpty())
      return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The painter lives in its own block, so it has finished with the image before
      // FadeToDisabled and fromImage read it.
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      // The drawing goes into the largest square centred in the size, with the 48 units scaled
      // onto it; for 32×24 that is side 24, offset (4, 0), scale 0.5. The checked painter is used
      // only for the On state, and only when one was given.
      const qreal side = qMin(size.width(), size.height());
      p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
      p.scale(side / kGrid, side / kGrid);
      (state == QIcon::On && on_ ? on_ : off_)(p);
    }
    if (mode == QIcon::Disabled)
      FadeToDisabled(image);
    return QPixmap::fromImage(image);
  }

  // Any size is served at exactly the asked size, since every drawing scales. availableSizes only
  // names common sizes.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
  }

  QIconEngine* clone() const override { return new PaintedIconEngine(off_, on_); }
  QString key() const override { return QStringLiteral("murmex-painted"); }

 private:
  ToolIcons::Painter off_;
  ToolIcons::Painter on_;  // null: the same drawing in both states
};

}  // namespace

// The QIcon takes ownership of the engine. With a null checkedPainter, the same drawing is used in
// both states.
QIcon ToolIcons::FromPainter(Painter painter, Painter checkedPainter) {
  return QIcon(new PaintedIconEngine(painter, checkedPainter));
}

QIcon ToolIcons::Exit() {
  return FromPainter(&PaintExit);
}
QIcon ToolIcons::Settings() {
  return FromPainter(&PaintSettings);
}
QIcon ToolIcons::SeatingList() {
  return FromPainter(&PaintSeatingList);
}
QIcon ToolIcons::DelegateList() {
  return FromPainter(&PaintDelegateList);
}
QIcon ToolIcons::Conference() {
  return FromPainter(&PaintConference);
}
QIcon ToolIcons::RollCall() {
  return FromPainter(&PaintRollCall);
}
QIcon ToolIcons::Vote() {
  return FromPainter(&PaintVote);
}
QIcon ToolIcons::MainDisplay() {
  return FromPainter(&PaintMainDisplay);
}
QIcon ToolIcons::CentralUnit() {
  return FromPainter(&PaintCentralUnit);
}
QIcon ToolIcons::DelegateUnit() {
  return FromPainter(&PaintDelegateUnit);
}
QIcon ToolIcons::Battery() {
  return FromPainter(&PaintBattery);
}
QIcon ToolIcons::SpeakerTimedOut() {
  return FromPainter(&PaintSpeakerTimedOut);
}
QIcon ToolIcons::Platform() {
  return FromPainter(&PaintPlatform);
}
QIcon ToolIcons::InterruptSpeaker() {
  return FromPainter(&PaintInterruptSpeaker);
}
// This is the only icon with two drawings: an open padlock when unchecked and a closed one when
// the action is checked.
QIcon ToolIcons::ListLock() {
  return FromPainter(&PaintLockOpen, &PaintLockClosed);
}
QIcon ToolIcons::TalkFromPlatform() {
  return FromPainter(&PaintTalkFromPlatform);
}
QIcon ToolIcons::TalkFromSeat() {
  return FromPainter(&PaintTalkFromSeat);
}
QIcon ToolIcons::MoveFirst() {
  return FromPainter(&PaintMoveFirst);
}
QIcon ToolIcons::MoveUp() {
  return FromPainter(&PaintMoveUp);
}
QIcon ToolIcons::MoveDown() {
  return FromPainter(&PaintMoveDown);
}
QIcon ToolIcons::MoveLast() {
  return FromPainter(&PaintMoveLast);
}
QIcon ToolIcons::DeleteSelection() {
  return FromPainter(&PaintDeleteSelection);
}

// Returns each of the 22 icons above under a lower-case name, in the order of the factory
// functions. The icons are built anew on every call.
std::vector<ToolIcons::Named> ToolIcons::All() {
  return {
      {QStringLiteral("exit"), Exit()},
      {QStringLiteral("settings"), Settings()},
      {QStringLiteral("seating list"), SeatingList()},
      {QStringLiteral("delegate list"), DelegateList()},
      {QStringLiteral("conference"), Conference()},
      {QStringLiteral("roll call"), RollCall()},
      {QStringLiteral("vote"), Vote()},
      {QStringLiteral("main display"), MainDisplay()},
      {QStringLiteral("central unit"), CentralUnit()},
      {QStringLiteral("delegate unit"), DelegateUnit()},
      {QStringLiteral("battery"), Battery()},
      {QStringLiteral("speaker timed out"), SpeakerTimedOut()},
      {QStringLiteral("platform"), Platform()},
      {QStringLiteral("interrupt speaker"), InterruptSpeaker()},
      {QStringLiteral("list lock"), ListLock()},
      {QStringLiteral("talk from platform"), TalkFromPlatform()},
      {QStringLiteral("talk from seat"), TalkFromSeat()},
      {QStringLiteral("move first"), MoveFirst()},
      {QStringLiteral("move up"), MoveUp()},
      {QStringLiteral("move down"), MoveDown()},
      {QStringLiteral("move last"), MoveLast()},
      {QStringLiteral("delete selection"), DeleteSelection()},
  };
}

}  // namespace murmex
