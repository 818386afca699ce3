/*
 * Helpers for unit windows: string-table captions with carriage returns removed, one text set as
 * both tool tip and accessible name, and tool-window flags.
 */
#include "windows/units/unit_window_text.h"

#include "common/string_table.h"

#include <QWidget>

namespace murmex {

QString CaptionText(int id) {
  QString text = Str(id);
  text.remove(u'\r');
  return text;
}

void SetHint(QWidget* widget, int id) {
  const QString hint = CaptionText(id);
  widget->setToolTip(hint);
  widget->setAccessibleName(hint);
}

void MakeToolWindow(QWidget* window) {
  window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
}

}  // namespace murmex
