#pragma once

#include "app/channel_texts.h"
#include "app/console_link.h"
#include "app/list_buttons.h"
#include "app/main_commands.h"
#include "app/os_check.h"
#include "app/printer_choice.h"
#include "app/speaker_operations.h"
#include "app/speaking_clocks.h"
#include "link/controller_events.h"
#include "link/list_mirror.h"
#include "link/serial_port_backend.h"
#include "settings/program_settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class QWidget;

namespace murmex {

class ConferenceDashAdapter;
class DataEditorsAdapter;
class DatabaseLinkWatch;
class MessageSink;
class ConfigureAdapter;
class DatabaseCatalog;
class DisplayAdapter;
class ConferenceHooks;
class PromptMessageSink;
class QueueOperations;
class RollCallAdapter;
class MeetingRecorder;
class TArchiveForm;
struct SpeakerIdentity;
class SeatInformationDirectory;
class SeatInformation;
struct SeatViews;
class DelegateDatabase;
class ListTableModel;
class SettingsStore;
class ApiAdapter;
class CameraAdapter;
class ReportService;
class StandardReportDialogs;
class TConferenceDashForm;
class TConfigure;
class TRollCallDashForm;
class TEditAgendaForm;
class TMessageBoxForm;
class UnitsAdapter;
class UserPrompts;
class VoteDashAdapter;
class WarningSound;

// What the main window takes from the program entry.
struct MainFormEnvironment {
  SettingsStore* settings = nullptr;
  UserPrompts* prompts = nullptr;  // every message and question of the window
  OsClass osClass = OsClass::WindowsNt5OrLater;
  // The per-user application data folder; the standard one when empty.
  std::function<QString()> applicationDataBase;
  SerialPortBackendFactory portFactory = &MakeQtSerialPortBackend;
  // Replace the controller's list and channel operations and its speaker and vote work (tests);
  // the console's own when null.
  SpeakerOperations* speakerOperations = nullptr;
  ControllerHooks* controllerHooks = nullptr;
};

// The operator's main window: the three channels and the platform, the speaker and reply lists
// with their action panels, the status bar, the menus and the tool bar. It owns the link threads
// and the program-wide settings and is the target of the controller's events.
class TMainForm : public QMainWindow, public ControllerEvents {
  Q_OBJECT
 public:
  // The window's designed placement (the default of MainFormLeft … MainFormHeight).
  static constexpr int kDesignLeft = 40;
  static constexpr int kDesignTop = 30;
  static constexpr int kDesignWidth = 1180;
  static constexpr int kDesignHeight = 760;

  // Runs the whole creation: controls and texts, sound, printers, call queue, link threads,
  // settings, port, connection to the central unit.
  explicit TMainForm(MainFormEnvironment environment, QWidget* parent = nullptr);
  // Stops the controller, sends the shutdown messages and stops the transport last.
  ~TMainForm() override;

  // ---- handlers of the start-up and shutdown ----
  void FormActivate();
  void ConfigureMenuClick();
  // The vote command: checks the seat information before the vote dashboard may open; false
  // (with the reason shown) when a vote cannot start.
  bool VoteMenuClick();
  // The conference command: the conference dashboard, modally.
  void ControlConferenceMenuClick();

  // ---- controller events ----
  void SpeakerListAdded(int count) override;
  void SpeakerListChanged(int count) override;
  void ReplyListAdded(int count) override;
  void ReplyListChanged(int count) override;
  void ChannelChanged(int channel, std::uint32_t unit) override;
  void SpeakerTimeExpired(int channel) override;
  void NoFreeChannelForSpeaker() override;
  void NoFreeChannelForReply() override;
  void BatteryEntryChanged(int index, int count) override;
  void RequestReceived(std::uint32_t unit, int batteryLevel) override;
  void VoteRefresh() override;
  void VoteTimeChanged() override;
  void VoteFinished() override;
  void BadReadingFound(int voterIndex, int badReadings) override;
  void VoteResultChanged() override;
  void BadReadingCountChanged(int badReadings) override;
  void FinalSweepStarted() override;
  void VotePrepareProgress(int position) override;
  void VotePrepareFailed() override;

  // The 500 ms tick of the call queue.
  void TickHandler();
  // The speaker time warning through the media player (the system beep without sound output).
  void PlayWarningSound();

  // ---- main window reactions to the configuration dialog ----
  void SpeakerListControlChanged();
  void SetReplyListVisible(bool visible);

  // ---- list buttons ----
  void TalkButtonClick(ListKind list, int platform);
  void RangeButtonClick(ListKind list, RangeOperation operation);
  void LockButtonClick(ListKind list, bool down);
  // channel 1 to 3, 4 = platform.
  void FreeButtonClick(int channel);

  // ---- state ----
  int ConferenceState() const { return conferenceState_; }
  void SetConferenceState(int state);
  void SetConferenceStatusText(const QString& text);
  bool PrinterAvailable() const { return printerCount_ > 0; }
  // The printer, copies and orientation chosen in the printer settings, for every print.
  // The operator's printer choice, kept with the reports that print with it.
  const PrintSettings& PrinterChoice() const;
  TConferenceDashForm* ConferenceDashboard() const { return dash_.get(); }
  TRollCallDashForm* RollCallDashboard() const;
  UserPrompts& Prompts() { return prompts_; }
  ReportService& Reports() { return *reports_; }
  // The vote dashboard and its bad-readings window; null until created.
  VoteDashAdapter* VoteHost() const { return voteHost_.get(); }
  bool PortFailed() const { return portFailed_; }
  // What keeps the console from the central unit, as the status bar shows it (empty: nothing).
  QString LinkProblemText() const;
  bool Closing() const { return closing_; }
  // Closes the window as Exit does and, when it closes, asks the program to start again.
  void RestartWhenClosed();
  bool RestartAsked() const { return restartAsked_; }
  int ShutDownModeForExit() const { return exitShutDownMode_; }
  ProgramSettings& Program() { return program_; }
  SettingsStore& Settings() { return settings_; }
  // The audio, status and battery windows.
  UnitsAdapter& Units() { return *units_; }
  const QString& DataRoot() const { return dataRoot_; }
  ConsoleLink& Link() { return *link_; }
  ConferenceHooks& Hooks() { return *hooks_; }
  ListMirror& Mirror(ListKind list);
  WarningSound& Sound() { return *sound_; }
  TConfigure* ConfigureDialog() const { return configure_; }
  DisplayAdapter& Display() { return *display_; }
  // Reads the camera set-up and lets the cameras follow the speakers as it says (again).
  void StartCameras();
  // The event and state API's view of the console; null before the windows exist.
  ApiAdapter* Api() const { return api_.get(); }
  DatabaseCatalog& Catalog() { return *catalog_; }
  DelegateDatabase& DataModule() { return *dm1_; }
  SeatViews& Views() { return *seatViews_; }
  SeatInformation& Seats() { return *seats_; }
  // Builds the seat information again from the seating list.
  void RebuildSeatInformation();
  MessageSink& DataMessages();
  DataEditorsAdapter* Editors() const { return editors_.get(); }
  TEditAgendaForm* AgendaEditor() const { return agenda_.get(); }
  // Status bar panel 3: the name of the open database.
  void SetDatabaseStatusText(const QString& text) { SetStatusPanel(3, text); }

  // ---- controls, for tests and screenshots ----
  QString StatusPanelText(int panel) const;
  // The hall's quorum as the status bar shows it ("Кворум есть: 31 из 40").
  QString QuorumStatusText() const;
  QTableView* ListTable(ListKind list) const;
  ListTableModel* ListModel(ListKind list) const;
  QToolButton* ActionButton(ListKind list, int index) const;  // ActionIndex
  QLineEdit* ChannelText(int channel) const { return channelText_[Slot(channel)]; }
  QToolButton* FreeButton(int channel) const { return freeButton_[Slot(channel)]; }
  QLabel* TimedOutImage(int channel) const { return timedOutImage_[Slot(channel)]; }
  QLabel* SpeakingTime(int channel) const { return speakingTime_[Slot(channel)]; }
  QString CurrentSpeakersText() const { return channels_.CurrentSpeakers(); }
  QAction* ConfigureMenu() const { return configureMenu_; }
  QAction* ExitMenu() const { return exitMenu_; }
  QList<QAction*> AllMenuActions() const;
  MainCommands& Commands() { return commands_; }
  QWidget* ReplyListArea() const { return reply_.area; }
  QWidget* SpeakerListArea() const { return speaker_.area; }

  // Indices of the action panel buttons.
  enum ActionIndex {
    kLock = 0,
    kPlatformTalk,
    kTalk,
    kFirst,
    kUp,
    kDown,
    kLast,
    kDelete,
    kActionCount
  };

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ListControls {
    QWidget* area = nullptr;
    QLabel* caption = nullptr;
    QTableView* table = nullptr;
    ListTableModel* model = nullptr;
    std::array<QToolButton*, kActionCount> buttons{};
    ListButtonState state;
    bool awaitingList = false;  // a range operation was performed, its list event is due
  };

  static std::size_t Slot(int channel) {
    return static_cast<std::size_t>(channel >= 1 && channel <= 4 ? channel - 1 : 0);
  }

  // Creation.
  void CreateControls();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateChannelPanel();
  QWidget* CreateListArea(ListKind list);
  void CreateStatusBar();
  void LoadSettings();
  void CountPrinters();
  void OpenDatabase();
  void CreateConferenceDashboard();
  void CreateVoteDashboard();
  std::optional<QString> SeatName(std::uint32_t unit) const;
  std::optional<int> SeatNumber(std::uint32_t unit) const;
  SpeakerIdentity SpeakerAt(std::uint32_t unit) const;
  void CreateMeetingArchive();

  // Start-up and shutdown.
  bool FormCloseQuery();
  void FormClose();
  void SetCentralUnitWindowsEnabled(bool enabled);
  // Connects to the central unit, reports a failure and enables or disables the windows.
  void ConnectAndEnable();

  // Lists.
  ListControls& Controls(ListKind list) { return list == ListKind::Speaker ? speaker_ : reply_; }
  const ListControls& Controls(ListKind list) const {
    return list == ListKind::Speaker ? speaker_ : reply_;
  }
  void ListEvent(ListKind list, int count, bool changed);
  void EvaluateButtons(ListKind list);
  void SetStatusPanel(int panel, const QString& text);
  void ShowQuorum();
  // The running time and the time left of channel k's speaker.
  void ShowSpeakingTime(int channel);

  MainFormEnvironment env_;
  SettingsStore& settings_;
  UserPrompts& prompts_;
  ProgramSettings program_;
  std::unique_ptr<TMessageBoxForm> messageBox_;
  std::unique_ptr<PromptMessageSink> dataMessages_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  std::unique_ptr<DelegateDatabase> dm1_;
  std::unique_ptr<DatabaseLinkWatch> databaseLink_;
  std::unique_ptr<SeatViews> seatViews_;
  std::unique_ptr<SeatInformation> seats_;
  QString dataRoot_;
  std::unique_ptr<ConsoleLink> link_;
  std::unique_ptr<SeatInformationDirectory> seatDirectory_;
  std::unique_ptr<ConferenceHooks> hooks_;
  std::unique_ptr<QueueOperations> queueOperations_;
  SpeakerOperations* operations_ = nullptr;
  std::unique_ptr<ConfigureAdapter> configureTarget_;
  WarningSound* sound_ = nullptr;
  TConfigure* configure_ = nullptr;
  // Printing and export of every report; the windows below use it, so it is made before them.
  std::unique_ptr<StandardReportDialogs> reportDialogs_;
  std::unique_ptr<ReportService> reports_;
  std::unique_ptr<DisplayAdapter> display_;
  std::unique_ptr<CameraAdapter> cameras_;
  std::unique_ptr<ApiAdapter> api_;
  std::unique_ptr<ConferenceDashAdapter> dashHost_;
  std::unique_ptr<TEditAgendaForm> agenda_;
  std::unique_ptr<TConferenceDashForm> dash_;
  std::unique_ptr<RollCallAdapter> rollCall_;
  // Journals the meeting; the dashboards and the channel events report to it.
  std::unique_ptr<MeetingRecorder> recorder_;
  std::unique_ptr<TArchiveForm> archive_;
  std::unique_ptr<UnitsAdapter> units_;
  std::unique_ptr<VoteDashAdapter> voteHost_;
  std::unique_ptr<DataEditorsAdapter> editors_;
  int printerCount_ = 0;
  QTimer controllerTick_;

  ListControls speaker_;
  ListControls reply_;
  ChannelDisplay channels_;
  std::array<QLineEdit*, 4> channelText_{};
  std::array<QToolButton*, 4> freeButton_{};
  std::array<QLabel*, 4> timedOutImage_{};
  std::array<QLabel*, 4> speakingTime_{};
  SpeakingClocks clocks_;
  std::array<QLabel*, 5> statusPanels_{};
  QLabel* quorumPanel_ = nullptr;
  QLabel* linkProblemPanel_ = nullptr;

  QAction* configureMenu_ = nullptr;
  QAction* printerSettingsMenu_ = nullptr;
  QAction* displayMenu_ = nullptr;
  QAction* exitMenu_ = nullptr;
  QMenu* comeToViewMenu_ = nullptr;
  QAction* comeToViewAction_ = nullptr;
  QPointer<QWidget> rememberedWindow_;
  // Which window commands (menu items and tool buttons) are enabled.
  MainCommands commands_;
  QList<QMenu*> menus_;

  QString comPort_;
  int conferenceState_ = 0;  // 0 not started, 1 running, 3 stopped
  bool portFailed_ = false;
  bool closing_ = false;
  bool restartAsked_ = false;
  bool askedConferenceChange_ = false;
  bool inConfigure_ = false;
  bool activationPending_ = false;
  int exitShutDownMode_ = ConsoleLink::kShutDownAsk;
};

}  // namespace murmex
