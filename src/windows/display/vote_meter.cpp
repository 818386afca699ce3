/*
 * Draws a vertical bar for a percentage held between 0 and 100: the unfilled colour fills the
 * whole box, the filled colour rises from the bottom, and a frame in the palette's Dark colour
 * surrounds it.
 */
#include "windows/display/vote_meter.h"

#include <QPainter>

#include <algorithm>

namespace murmex {

VoteMeter::VoteMeter(QWidget* parent) : QWidget(parent) {}

void VoteMeter::SetPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  // The clamped number is also exposed as the accessible description.
  setAccessibleDescription(QString::number(percent_));
  update();
}

void VoteMeter::SetColors(const QColor& filled, const QColor& unfilled) {
  filled_ = filled;
  unfilled_ = unfilled;
  update();
}

void VoteMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect box = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(box, unfilled_);
  // Integer division rounds down. For a widget 100 px tall the box height is 99, so 50% gives 49
  // px. The fill starts at bottom minus 49 plus 1, so its last row is the box's bottom row.
  const int filledHeight = box.height() * percent_ / 100;
  painter.fillRect(QRect(box.left(), box.bottom() - filledHeight + 1, box.width(), filledHeight),
                   filled_);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(box);
}

}  // namespace murmex
