#pragma once

#include <QIcon>
#include <QString>

#include <vector>

class QPainter;

namespace murmex {

// The console's tool-bar and channel-panel pictures, drawn in code on a 48 x 48 grid so they stay
// sharp at every size (32 and 48 pixels on the tool bar) and on high-density screens. The
// disabled look (grey, faded) is produced for every icon.
class ToolIcons {
 public:
  using Painter = void (*)(QPainter&);

  // Tool bar of the main window.
  static QIcon Exit();
  static QIcon Settings();
  static QIcon SeatingList();
  static QIcon DelegateList();
  static QIcon Conference();
  static QIcon RollCall();
  static QIcon Vote();
  static QIcon MainDisplay();
  static QIcon CentralUnit();
  static QIcon DelegateUnit();
  static QIcon Battery();
  // Channel panel.
  static QIcon SpeakerTimedOut();
  static QIcon Platform();

  struct Named {
    QString name;
    QIcon icon;
  };
  // Every icon with a short English name, in tool-bar order (contact sheets and tests).
  static std::vector<Named> All();

  // An icon drawn by a painter that works on the 48 x 48 grid.
  static QIcon FromPainter(Painter painter);
};

}  // namespace murmex
