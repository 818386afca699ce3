/*
 * Paints tick strokes over a vertical QSlider after the base paint, placing each one with the
 * groove and handle geometry the style reports.
 */
#include "windows/widgets/ticked_slider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace murmex {

TickedSlider::TickedSlider(QWidget* parent) : QSlider(Qt::Vertical, parent) {
  setMinimumWidth(30);
}

void TickedSlider::SetTickSpacing(int spacing) {
  spacing_ = spacing;
  update();
}

void TickedSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  // A spacing of zero or below, or an empty range, draws nothing.
  if (spacing_ <= 0 || maximum() <= minimum())
    return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // The handle's centre travels the groove height less the handle height.
  const int span = groove.height() - handle.height();
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  for (int value = minimum(); value <= maximum(); ++value) {
    // Multiples count from 0, not from the minimum: a range of 3 to 12 with spacing 5 gets ticks
    // at 5 and 10.
    if (value % spacing_ != 0)
      continue;
    // The maximum sits at the top.
    const int y = groove.top() + handle.height() / 2 +
                  QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, true);
    painter.drawLine(4, y, 10, y);
    painter.drawLine(width() - 11, y, width() - 5, y);
  }
}

}  // namespace murmex
