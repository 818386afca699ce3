/*
 * Shows an open seating page in a Qt widget and keeps its picture current. Open hands the view and
 * seat numbers to the page at the widget's present size. It starts a half-second blink timer when
 * the page is shown and stops it otherwise. Close stops the timer before closing the page. A
 * resize or Recenter lays the page out again for the new size, and each timer tick repaints only
 * when the page reports a change.
 */
#include "display/seating_paint_box.h"

#include <QPainter>

namespace murmex {

namespace {

constexpr int kBlinkMilliseconds = 500;

}  // namespace

SeatingPaintBox::SeatingPaintBox(QWidget* parent) : QWidget(parent) {
  blink_.setInterval(kBlinkMilliseconds);
  connect(&blink_, &QTimer::timeout, this, &SeatingPaintBox::BlinkTick);
}

bool SeatingPaintBox::Open(TDM2& dm, int viewId,
                           const std::vector<quint32>& seatNumbersByPosition) {
  const bool shown = page_.Open(dm, viewId, seatNumbersByPosition, size());
  if (shown)
    blink_.start();
  else
    blink_.stop();
  update();
  return shown;
}

void SeatingPaintBox::Close() {
  blink_.stop();
  page_.Close();
  update();
}

void SeatingPaintBox::ResetVotes() {
  page_.ResetVotes();
  update();
}

void SeatingPaintBox::Recenter() {
  if (page_.IsOpen())
    page_.Recenter(size());
  update();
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
  if (page_.BlinkTick())
    update();
}

}  // namespace murmex
