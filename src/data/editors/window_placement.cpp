/*
 * Restores and saves a window's geometry as four integer settings named prefix plus Left, Top,
 * Width and Height, so prefix "Editor" gives "EditorLeft" and so on.
 */
#include "data/editors/window_placement.h"

#include "settings/settings_store.h"

#include <QWidget>

namespace murmex {

void ReadWindowPlacement(SettingsStore& settings, const QString& prefix, QWidget& window) {
  // Each key falls back to the current geometry, so call this once the window has its designed
  // size; a missing Width alone keeps the designed width while the other three are restored.
  const QRect designed = window.geometry();
  const int left = settings.ReadIntSetting(prefix + QStringLiteral("Left"), designed.x());
  const int top = settings.ReadIntSetting(prefix + QStringLiteral("Top"), designed.y());
  const int width = settings.ReadIntSetting(prefix + QStringLiteral("Width"), designed.width());
  const int height = settings.ReadIntSetting(prefix + QStringLiteral("Height"), designed.height());
  window.setGeometry(left, top, width, height);
}

void WriteWindowPlacement(SettingsStore& settings, const QString& prefix, const QWidget& window) {
  const QRect placed = window.geometry();
  settings.WriteIntSetting(prefix + QStringLiteral("Left"), placed.x());
  settings.WriteIntSetting(prefix + QStringLiteral("Top"), placed.y());
  settings.WriteIntSetting(prefix + QStringLiteral("Width"), placed.width());
  settings.WriteIntSetting(prefix + QStringLiteral("Height"), placed.height());
}

}  // namespace murmex
