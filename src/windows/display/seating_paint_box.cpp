/*
 * Hosts a seating view page inside a widget. Open and Close pass the page the box's size and start
 * or stop the blink timer. Each change that alters the drawing calls Repaint, which schedules a
 * paint and emits Changed so that listeners can fetch a fresh Picture. The screen and the image
 * are both drawn by the page's Paint at the box's size.
 */
#include "windows/display/seating_paint_box.h"

#include <QPainter>

namespace murmex {

namespace {

constexpr int kBlinkMilliseconds = 500;

}  // namespace

SeatingPaintBox::SeatingPaintBox(QWidget* parent) : QWidget(parent) {
  blink_.setInterval(kBlinkMilliseconds);
  connect(&blink_, &QTimer::timeout, this, &SeatingPaintBox::BlinkTick);
}

bool SeatingPaintBox::Open(SeatingViewTables& dm, int viewId,
                           const std::vector<quint32>& seatNumbersByPosition) {
  // The blink timer runs only while a view is shown; a failed open stops it.
  const bool shown = page_.Open(dm, viewId, seatNumbersByPosition, size());
  if (shown)
    blink_.start();
  else
    blink_.stop();
  Repaint();
  return shown;
}

void SeatingPaintBox::Close() {
  blink_.stop();
  page_.Close();
  Repaint();
}

void SeatingPaintBox::ResetVotes() {
  page_.ResetVotes();
  Repaint();
}

void SeatingPaintBox::Recenter() {
  if (page_.IsOpen())
    page_.Recenter(size());
  Repaint();
}

void SeatingPaintBox::paintEvent(QPaintEvent*) {
  if (!page_.IsOpen())
    return;
  QPainter painter(this);
  page_.Paint(painter, size());
}

void SeatingPaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Recenter();
}

void SeatingPaintBox::BlinkTick() {
  // A tick repaints only when the page reports that some seat's look changed.
  if (page_.BlinkTick())
    Repaint();
}

void SeatingPaintBox::Repaint() {
  update();
  emit Changed();
}

QImage SeatingPaintBox::Picture() const {
  if (!page_.IsOpen() || size().isEmpty())
    return {};
  // The image uses the same Paint call and size as paintEvent, so it matches what is on screen.
  QImage picture(size(), QImage::Format_RGB32);
  QPainter painter(&picture);
  page_.Paint(painter, size());
  return picture;
}

}  // namespace murmex
