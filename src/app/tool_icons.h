#pragma once

#include <QIcon>
#include <QString>

#include <vector>

class QPainter;

namespace murmex {

// The pictures of the main window's tool bar, channel panel and list action panels, drawn in code
// on a 48 x 48 grid so they stay sharp at every size (32 and 48 pixels on the tool bar) and on
// high-density screens. The disabled look (grey, faded) is produced for every icon.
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
  static QIcon InterruptSpeaker();  // the free buttons
  // Action panels of the speaker and reply lists. ListLock is for a toggle button: an open
  // padlock when up, a closed one when down (checked).
  static QIcon ListLock();
  static QIcon TalkFromPlatform();
  static QIcon TalkFromSeat();
  static QIcon MoveFirst();
  static QIcon MoveUp();
  static QIcon MoveDown();
  static QIcon MoveLast();
  static QIcon DeleteSelection();

  struct Named {
    QString name;
    QIcon icon;
  };
  // Every icon with a short English name, in screen order (contact sheets and tests).
  static std::vector<Named> All();

  // An icon drawn by a painter that works on the 48 x 48 grid; a second painter, when given,
  // draws the checked state.
  static QIcon FromPainter(Painter painter, Painter checkedPainter = nullptr);
};

}  // namespace murmex
