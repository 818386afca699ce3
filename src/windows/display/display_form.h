#pragma once

#include "rules/display/display_state.h"
#include "windows/display/display_appearance.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QScreen;
class QStackedWidget;
class QTableView;

namespace murmex {

class DisplayRowModel;
class SeatingPaintBox;
class SettingsStore;
class VoteMeter;

// The public display: a second top-level window for the hall's screen or projector. It only
// renders the display state (pages, texts, rows, figures) in the look of the five appearance
// records; it takes no input but resizing, dragging grid column borders and closing.
//
// Every size of the design (bands, fonts, rows) grows with the window by Scale(), so a
// full-screen display on a large screen stays legible from the back of a hall.
class TDisplayForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 550;
  static constexpr int kDesignHeight = 359;
  static constexpr int kMinimumHeight = 350;

  TDisplayForm(DisplayState& state, SettingsStore& settings, QWidget* parent = nullptr);
  ~TDisplayForm() override;

  DisplayState& State() { return state_; }

  void SelectVoteResultPage(int index) { state_.SelectVoteResultPage(index); }
  // The welcome (true) or goodbye picture, or the built-in greeting when none is set.
  void LoadGreetingsImage(bool welcome) { state_.LoadGreetingsImage(welcome); }
  // Runs every layout rule of the pages.
  void ResizeAllPanels();
  // Centres the seats of the graphic view in its paint box.
  void CenterSeatingView();
  // The graphic vote page's paint box, which holds the seating view of a running vote.
  SeatingPaintBox& SeatingBox() const { return *seatingPaintBox_; }

  // The screen the display goes full-screen on when shown; null: a window at its stored
  // placement.
  void PlaceOnScreen(QScreen* screen);
  // Shows the window as placed: full-screen on the chosen screen, else as a window at its stored
  // place, or (none, or on no screen now) at its designed place clear of the console.
  void ShowDisplay();
  // Shows every fixed text again in the hall's language now in force.
  void ShowHallLanguage();
  // The console's main window, which the display keeps clear of when it has no place of its own.
  void SetConsoleWindow(const QWidget* console) { console_ = console; }
  // A screen was unplugged: the display leaves it and goes, as a window, to a screen that exists.
  void ScreenRemoved(QScreen* removed);
  // The usable areas of the screens (the system's unless set).
  using ScreenAreas = std::function<QList<QRect>(QScreen* left)>;
  void SetScreenAreas(ScreenAreas areas) { screenAreas_ = std::move(areas); }
  QScreen* ChosenScreen() const { return screen_; }
  // The factor of every designed size at the window's present size (at least 1).
  double Scale() const { return scale_; }

  // ---- appearance records: read from the settings, apply (and store unless noSave), read back
  // ----
  speakerlistproperty LoadSpeakerListProperty();
  void SetSpeakerListProperty(bool noSave, const speakerlistproperty& record);
  speakerlistproperty GetSpeakerListProperty() const { return speakerList_; }
  voteheaderproperty LoadVoteHeaderProperty();
  void SetVoteHeaderProperty(bool noSave, const voteheaderproperty& record);
  voteheaderproperty GetVoteHeaderProperty() const { return voteHeader_; }
  votetimeproperty LoadVoteTimeProperty();
  void SetVoteTimeProperty(bool noSave, const votetimeproperty& record);
  votetimeproperty GetVoteTimeProperty() const { return voteTime_; }
  welcomeproperty LoadWelcomeProperty();
  void SetWelcomeProperty(bool noSave, const welcomeproperty& record);
  welcomeproperty GetWelcomeProperty() const { return welcome_; }
  votesummaryproperty LoadVoteSummaryProperty();
  void SetVoteSummaryProperty(bool noSave, const votesummaryproperty& record);
  votesummaryproperty GetVoteSummaryProperty() const { return voteSummary_; }

  // The greeting file in use and whether its background is see-through.
  QString GreetingPath() const { return greetingPath_; }
  // The greeting picture as the welcome page shows it (null until one is loaded).
  QPixmap Greeting() const { return greeting_; }
  bool GreetingTransparent() const { return greetingTransparent_; }

  // ---- controls, for tests and screenshots ----
  QTableView* Grid(DisplayList list) const;
  QLabel* Label(const char* name) const;
  VoteMeter* Meter(int index) const { return meters_[static_cast<std::size_t>(index)]; }
  int PageIndex() const;
  int VotePageIndex() const;

 signals:
  // The operator closed the window with its close box.
  void ClosedByUser();
  // A greeting picture was asked for that cannot be loaded; the one shown before stays.
  void GreetingUnreadable(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreatePages();
  QWidget* CreateSpeakerQueuePage();
  QWidget* CreateVoteResultPage();
  QWidget* CreateVoteTimePage();
  QWidget* CreateWelcomePage();
  QWidget* CreateSummaryPage();
  QTableView* CreateGrid(QWidget* parent, DisplayList list, const char* name);
  QLabel* AddLabel(QWidget* parent, const char* name, const QString& text = {});
  // A label whose text is the hall's text textId, shown again when the hall's language changes.
  QLabel* AddCaption(QWidget* parent, const char* name, int textId);
  void ApplyHallTexts();

  void StateChanged(DisplayState::Aspect aspect);
  void ShowPages();
  void ShowTexts();
  void ShowFigures();
  void ShowGreeting();
  void ApplyFonts();
  void ApplyGridLook(QTableView* grid, StoredColor background, StoredColor text,
                     const QString& face, bool bold, StoredColor fixedBackground,
                     StoredColor fixedText, const QString& fixedFace, bool fixedBold);
  QFont Font(const QString& face, bool bold, int designPixels) const;
  int Scaled(int designPixels) const;

  void PlacePanels();
  void LayoutSpeakerQueue();
  void LayoutVoteBands();
  void LayoutBarGraph();
  void LayoutVoteTime();
  void LayoutWelcome();
  void LayoutSummary();
  void ShowDecision();
  void LayoutDecision();
  int DecisionBandHeight() const;
  void WindowResizeRule();
  void SetColumnWidths(QTableView* grid, const QString& settingPrefix);
  void ColumnResized(QTableView* grid, const QString& settingPrefix);
  void WritePlacement();
  QList<QRect> Screens(QScreen* left) const;

  DisplayState& state_;
  SettingsStore& settings_;
  speakerlistproperty speakerList_;
  voteheaderproperty voteHeader_;
  votetimeproperty voteTime_;
  welcomeproperty welcome_;
  votesummaryproperty voteSummary_;

  double scale_ = 1.0;
  QScreen* screen_ = nullptr;
  QScreen* fullScreenOn_ = nullptr;    // the screen the window fills now
  QRect windowed_;                     // its place as a window meanwhile
  std::optional<QPoint> storedPlace_;  // the place the settings kept, until the first showing
  bool placed_ = false;                // shown as a window: its position is the operator's
  QPointer<const QWidget> console_;
  ScreenAreas screenAreas_;
  bool settingWidths_ = false;
  QString greetingPath_;
  bool greetingTransparent_ = true;
  QPixmap greeting_;

  QStackedWidget* displayNotebook_ = nullptr;
  QStackedWidget* voteNotebook_ = nullptr;
  QFrame* headerPanel_ = nullptr;
  QFrame* footerPanel_ = nullptr;
  QFrame* voteBand1_ = nullptr;
  QFrame* voteBand2_ = nullptr;
  QFrame* barGraphPanel_ = nullptr;
  QFrame* seatingPanel_ = nullptr;
  SeatingPaintBox* seatingPaintBox_ = nullptr;
  QFrame* voteTimePanel_ = nullptr;
  QFrame* welcomePanel_ = nullptr;
  QFrame* summaryPanel_ = nullptr;
  QLabel* greetingsImage_ = nullptr;
  std::array<QTableView*, 3> grids_{};
  std::array<DisplayRowModel*, 3> models_{};
  std::array<VoteMeter*, 3> meters_{};
  std::vector<std::pair<QLabel*, int>> captions_;
};

}  // namespace murmex
