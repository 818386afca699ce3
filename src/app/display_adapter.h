#pragma once

#include "app/speaker_operations.h"
#include "rules/display/display_state.h"
#include "rules/display/display_visibility.h"
#include "windows/display/display_configuration_host.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QScreen;
class QWidget;

namespace murmex {

class SeatingPaintBox;
class SettingsStore;
class TDisplayForm;
class TMainForm;
class UserPrompts;
class WebDisplayAdapter;

// The public display next to the main window: owns the display state and the display window,
// feeds them the main window's lists and channels, and decides when the window is on screen
// (the display menu item, OnlyShowMainDisplayDuringVote, the vote dashboard) and on which
// screen it goes full-screen. It opens the display configuration from the main window's menu.
class DisplayAdapter : public QObject, public DisplayConfigurationHost {
  Q_OBJECT
 public:
  DisplayAdapter(TMainForm& mainForm, SettingsStore& settings, UserPrompts& prompts);
  ~DisplayAdapter() override;

  DisplayState& State() { return *state_; }
  TDisplayForm& Form() { return *form_; }
  // The same display for web browsers.
  WebDisplayAdapter& Web() { return *web_; }
  const DisplayVisibility& Visibility() const { return visibility_; }

  // ---- the main window's events ----
  // The list's mirror was made current with count entries.
  void ListChanged(ListKind list, int count);
  void SetCurrentSpeakers(const QString& text);
  // The speaker and speaking time of a channel (1 … 3, 4 the platform), empty when free.
  void SetChannel(int channel, const QString& speaker, const QString& time);
  void SetReplyFunction(bool on);
  void SetShowReplyList(bool show);
  void SetOnlyShowDuringVote(bool on);
  // The hall's language changed: the display window and the browser display show their texts
  // in it.
  void HallLanguageChanged();

  // ---- the conference dashboard ----
  void SetMatterText(const QString& text);
  void ShowSpeakerListPage();
  // The goodbye picture on the welcome page, or (not farewell) the welcome picture, page kept.
  void ShowWelcomePage(bool farewell);

  // ---- the vote dashboard ----
  // While the vote dashboard is open the display shows even with OnlyShowMainDisplayDuringVote.
  void SetVoteOpen(bool open);

  // ---- the graphic seating view of a vote ----
  // Opens the selected seating view on the display's graphic vote page for the voters' seat
  // numbers in list order; false when none is selected or it cannot be read.
  bool OpenSeatingView(const std::vector<quint32>& seatNumbersByPosition);
  void CloseSeatingView();
  SeatingPaintBox& SeatingView();

  // ---- screen ----
  // Full-screen on the screen (kept in the settings by its name); null: as a window.
  void ChooseScreen(QScreen* screen);
  QMenu* ScreenMenu() const { return screenMenu_; }

  // ---- the display configuration ----
  // Creates the configuration window, shows it modally and frees it.
  void ConfigureMainDisplay();
  std::vector<std::pair<int, QString>> SeatingViews() override;
  int SelectedViewID() const override;
  void StoreSelectedViewID(int id) override;
  void EditSeatingViews(QWidget* owner, int id) override;
  void SetConfiguring(bool configuring) override;
  // Runs with the configuration window before it is shown (tests answer it without a loop).
  void SetConfigurationObserver(std::function<void(QDialog&)> observer) {
    configurationObserver_ = std::move(observer);
  }

 private:
  void MenuToggled(bool checked);
  void ApplyVisibility();
  void FillScreenMenu();

  TMainForm& mainForm_;
  SettingsStore& settings_;
  UserPrompts& prompts_;
  std::function<void(QDialog&)> configurationObserver_;
  std::unique_ptr<DisplayState> state_;
  std::unique_ptr<TDisplayForm> form_;
  std::unique_ptr<WebDisplayAdapter> web_;
  DisplayVisibility visibility_;
  QAction* menuItem_ = nullptr;  // the checkable display item of the View menu
  QMenu* screenMenu_ = nullptr;
  QSet<QString> toldBackgrounds_;  // background files already named to the operator
};

}  // namespace murmex
