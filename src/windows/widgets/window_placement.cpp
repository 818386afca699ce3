/*
 * Chooses where windows go on the screens' available areas and stores their geometry in settings.
 * PlacedTopLeft and HallWindowTopLeft keep a stored position as long as enough of its title strip
 * lies on one screen; otherwise they work out a new one. SideBySideTopLefts packs frames in rows
 * from the right edge of an area. PlaceWindow gathers the live screens and the owner's frame for
 * PlacedTopLeft. The read and write helpers keep left, top, width and height under one key prefix,
 * and reading falls back to the designed geometry.
 */
#include "windows/widgets/window_placement.h"

#include "settings/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace murmex {

namespace {

// The strip of a window that must be on a screen for the operator to take hold of it.
constexpr int kTitleBarHeight = 24;
constexpr int kGrabWidth = 100;

bool TitleBarOnAScreen(QPoint topLeft, QSize size, const QList<QRect>& screens) {
  const QRect titleBar(topLeft, QSize(size.width(), kTitleBarHeight));
  // A narrow window needs only its own width on a screen: 60 for a 60-pixel window, 100 for a
  // 400-pixel one.
  const int needed = std::min(kGrabWidth, size.width());
  return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
    const QRect shared = screen.intersected(titleBar);
    // One screen must hold the whole needed strip; parts on two screens are not added together.
    return shared.width() >= needed && shared.height() >= kTitleBarHeight;
  });
}

}  // namespace

QPoint PlacedTopLeft(std::optional<QPoint> stored, QSize size, const QRect& owner,
                     const QList<QRect>& screens) {
  if (stored && TitleBarOnAScreen(*stored, size, screens))
    return *stored;
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(owner.center());
  // The owner's screen (the first one holding its centre) keeps the whole window when it can.
  const auto screen = std::find_if(screens.begin(), screens.end(),
                                   [&](const QRect& s) { return s.contains(owner.center()); });
  // When no screen holds the owner's centre, the centred position is returned as it is.
  if (screen != screens.end()) {
    // The max keeps a window wider than the screen at its left edge. On a screen from 0 to 1919, a
    // 400-wide window at 1700 moves to 1520.
    placed.moveLeft(std::clamp(placed.left(), screen->left(),
                               std::max(screen->left(), screen->right() - size.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), screen->top(),
                              std::max(screen->top(), screen->bottom() - size.height() + 1)));
  }
  return placed.topLeft();
}

QPoint HallWindowTopLeft(std::optional<QPoint> stored, QSize size, const QRect& console,
                         const QList<QRect>& screens) {
  if (stored && TitleBarOnAScreen(*stored, size, screens))
    return *stored;
  // With no screens known, the stored position, or else the origin, is used unchecked.
  if (screens.isEmpty())
    return stored.value_or(QPoint(0, 0));
  const auto consoles = std::find_if(screens.begin(), screens.end(),
                                     [&](const QRect& s) { return s.contains(console.center()); });
  const auto other = std::find_if(screens.begin(), screens.end(),
                                  [&](const QRect& s) { return !s.contains(console.center()); });
  // With a second screen, the window goes to the centre of the first screen that does not hold the
  // console's centre, pushed right and down so its top-left stays on that screen.
  if (other != screens.end()) {
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(other->center());
    placed.moveTopLeft(
        QPoint(std::max(placed.left(), other->left()), std::max(placed.top(), other->top())));
    return placed.topLeft();
  }
  // On a single screen the window goes to the bottom-right corner of the console's screen, or of
  // the first screen.
  const QRect& screen = consoles != screens.end() ? *consoles : screens.front();
  return QPoint(std::max(screen.left(), screen.right() - size.width() + 1),
                std::max(screen.top(), screen.bottom() - size.height() + 1));
}

QList<QPoint> SideBySideTopLefts(const QList<QSize>& frames, const QRect& area) {
  QList<QPoint> places;
  int right = area.right() + 1;
  int top = area.top();
  int rowHeight = 0;
  for (const QSize& frame : frames) {
    // A frame that does not fit starts a new row below the tallest frame so far, unless the row is
    // still empty. For an area from 0 to 999, frames 600 and 500 wide go to x 400 in the first row
    // and x 500 in the second.
    if (right - frame.width() < area.left() && rowHeight > 0) {
      top += rowHeight;
      right = area.right() + 1;
      rowHeight = 0;
    }
    // A frame wider than the area is placed at the area's left edge.
    places << QPoint(std::max(area.left(), right - frame.width()), top);
    right -= frame.width();
    rowHeight = std::max(rowHeight, frame.height());
  }
  return places;
}

void PlaceWindow(QWidget& window, bool stored) {
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens << screen->availableGeometry();
  const QWidget* owner =
      window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
  QRect ownerFrame;
  if (owner != nullptr)
    ownerFrame = owner->frameGeometry();
  else if (const QScreen* primary = QGuiApplication::primaryScreen())
    ownerFrame = primary->availableGeometry();
  // With stored set, the window's current position counts as the stored one and is kept if its
  // title strip is on a screen.
  const QPoint topLeft = PlacedTopLeft(stored ? std::optional<QPoint>(window.pos()) : std::nullopt,
                                       window.frameGeometry().size(), ownerFrame, screens);
  if (topLeft != window.pos())
    window.move(topLeft);
}

void ReadWindowPlacement(SettingsStore& settings, const QString& prefix, QWidget& window) {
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
