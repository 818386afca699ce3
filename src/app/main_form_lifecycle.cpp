// Creation, activation, the configuration command and the shutdown of the main window.
#include "app/api_adapter.h"
#include "app/app_logging.h"
#include "app/camera_adapter.h"
#include "app/conference_dash_adapter.h"
#include "app/configure_adapter.h"
#include "app/data_editors_adapter.h"
#include "app/database_link_watch.h"
#include "app/display_adapter.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "app/queue_operations.h"
#include "app/roll_call_adapter.h"
#include "app/splash_form.h"
#include "app/units_adapter.h"
#include "app/vote_dash_adapter.h"
#include "app/vote_start_check.h"
#include "app/warning_sound.h"
#include "app/web_display_adapter.h"
#include "common/string_table.h"
#include "link/conference_hooks.h"
#include "link/seat_information_directory.h"
#include "rules/display/seat_views.h"
#include "rules/meeting/meeting_recorder.h"
#include "rules/meeting/roll_call.h"
#include "rules/meeting/vote_decision.h"
#include "rules/meeting/vote_session.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/seat_info.h"
#include "web/web_display_server.h"
#include "windows/config/ask_password.h"
#include "windows/config/configure_dialog.h"
#include "windows/config/user_prompts.h"
#include "windows/meeting/archive_form.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/edit_agenda_form.h"
#include "windows/meeting/roll_call_dash_form.h"
#include "windows/reports/report_service.h"
#include "windows/widgets/message_box_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace murmex {

namespace {

// The controller counts its times in ticks of this length.
constexpr int kControllerTickMs = 100;
// How long a camera message stays in the status bar.
constexpr int kCameraMessageMs = 10000;

}  // namespace

TMainForm::TMainForm(MainFormEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      env_(std::move(environment)),
      settings_(*env_.settings),
      prompts_(*env_.prompts) {
  setObjectName(QStringLiteral("MainForm"));
  // 1. The program's message box; every later message of the console uses it.
  messageBox_ = std::make_unique<TMessageBoxForm>(this);
  // The link threads live from here on; the controller and its speaker work (with the list
  // mirrors the tables read) exist before the controls, the threads start suspended.
  link_ = std::make_unique<ConsoleLink>(*this, env_.portFactory);
  seats_ = std::make_unique<SeatInformation>();
  seatDirectory_ = std::make_unique<SeatInformationDirectory>(*seats_);
  hooks_ = std::make_unique<ConferenceHooks>(link_->controller());
  hooks_->Queues().SetSeats(seatDirectory_.get());
  hooks_->Votes().SetSeats(seatDirectory_.get());
  // The controller thread asks; the media player plays on the user-interface thread.
  hooks_->Queues().SetWarningPlayer([this] {
    QMetaObject::invokeMethod(this, &TMainForm::PlayWarningSound, Qt::QueuedConnection);
  });
  link_->controller().SetHooks(env_.controllerHooks ? env_.controllerHooks : hooks_.get());
  queueOperations_ = std::make_unique<QueueOperations>(hooks_->Queues());
  operations_ = env_.speakerOperations ? env_.speakerOperations : queueOperations_.get();
  // 2 and 3. State, caption, controls and their texts.
  CreateControls();
  // 4. Wave output devices; the media player starts ready.
  sound_ = new WarningSound(this);
  // 5. Printers.
  CountPrinters();
  // 6 and 7. Call queue (resumed); the transport and controller threads wait suspended.
  link_->controller().SetStatusTextCallback(
      [this](int panel, const QString& text) { SetStatusPanel(panel, text); });
  link_->StartQueue([this] { TickHandler(); });
  // 8. Settings.
  LoadSettings();
  // 9. Port.
  portFailed_ = !link_->OpenPort(comPort_);
  // 10. Connection, then the central-unit windows.
  configureTarget_ = std::make_unique<ConfigureAdapter>(*link_, *sound_, *this);
  ConnectAndEnable();
  // 11. The controller thread runs (paused or running as decided above).
  link_->StartController();
  controllerTick_.setInterval(kControllerTickMs);
  connect(&controllerTick_, &QTimer::timeout, this, [this] { link_->controller().Tick(); });
  controllerTick_.start();
  // 12. Both lists empty.
  SpeakerListChanged(0);
  ReplyListChanged(0);
  // 13. The database folder and list; the selected database's name in panel 3.
  // Progress windows belong to the window that runs the walk: the open dialog or the active
  // window, else this one.
  dataMessages_ = std::make_unique<PromptMessageSink>(prompts_, [this]() -> QWidget* {
    if (QWidget* modal = QApplication::activeModalWidget())
      return modal;
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : this;
  });
  catalog_ = std::make_unique<DatabaseCatalog>(dataRoot_);
  if (!catalog_->Startup(settings_, dataMessages_.get()))
    qCWarning(lcAppShell) << "data root" << dataRoot_ << "not usable";
  program_.SelectedDatabase = catalog_->Selected();
  SetStatusPanel(3, catalog_->Name(catalog_->Selected()));
  // The seating views, shared by every database, with the selected one current.
  seatViews_ = std::make_unique<SeatViews>();
  if (!seatViews_->Startup(dataRoot_, program_.SelectedViewID))
    qCWarning(lcAppShell) << "seating views in" << dataRoot_ << "not usable";
  // 14.
  TSplashForm::AdvanceStartupProgress();
  // The windows that follow the main window: the delegate database's data module, the
  // configuration dialog.
  OpenDatabase();
  TSplashForm::AdvanceStartupProgress();
  configure_ = new TConfigure(*configureTarget_, settings_, program_, prompts_, this);
  TSplashForm::AdvanceStartupProgress();
  display_ = std::make_unique<DisplayAdapter>(*this, settings_, prompts_);
  StartCameras();
  CreateConferenceDashboard();
  rollCall_ = std::make_unique<RollCallAdapter>(*this, *dataMessages_);
  units_ = std::make_unique<UnitsAdapter>(*this);
  units_->ReopenShownWindows();
  CreateVoteDashboard();
  editors_ = std::make_unique<DataEditorsAdapter>(*this);
  CreateMeetingArchive();
}

void TMainForm::StartCameras() {
  // The old follower's socket is closed before the new one binds.
  cameras_.reset();
  cameras_ = std::make_unique<CameraAdapter>(
      settings_, [this](std::uint32_t unit) { return SeatNumber(unit); },
      [this](const QString& text) { statusBar()->showMessage(text, kCameraMessageMs); });
}

void TMainForm::CreateMeetingArchive() {
  recorder_ = std::make_unique<MeetingRecorder>(*dm1_, *dataMessages_);
  recorder_->SetContextSource([this] {
    const QString hallSetting = QStringLiteral("HallName");
    return MeetingRecorder::Context{
        catalog_->Name(catalog_->Selected()),
        settings_.Contains(hallSetting) ? settings_.ReadStringSetting(hallSetting, {}) : QString(),
        program_.FeeMethod};
  });
  dash_->Session().SetRecorder(recorder_.get());
  rollCall_->Dashboard().Core().SetRecorder(recorder_.get());
  voteHost_->Session().SetRecorder(recorder_.get());
  api_ = std::make_unique<ApiAdapter>(*this, display_->Web().Server().Api(), *recorder_,
                                      voteHost_->Session());
  archive_ = std::make_unique<TArchiveForm>(dm1_->Connection(), *dataMessages_, this);
  archive_->SetReportService(reports_.get());
  for (QAction* command : commands_.Actions(MainCommand::MeetingArchive))
    connect(command, &QAction::triggered, this, [this] { archive_->exec(); });
  commands_.SetAvailable(MainCommand::MeetingArchive, true);
}

void TMainForm::CreateConferenceDashboard() {
  reportDialogs_ = std::make_unique<StandardReportDialogs>();
  reports_ = std::make_unique<ReportService>(*reportDialogs_, settings_, *dataMessages_);
  reports_->SetSettingsSource([this] {
    return ReportSettings{program_.ReportHeader, program_.FeeMethod,
                          program_.NonVotingVotersAreAbsent};
  });
  dashHost_ = std::make_unique<ConferenceDashAdapter>(*this);
  agenda_ = std::make_unique<TEditAgendaForm>(
      *dm1_, *dataMessages_, settings_, [this] { return conferenceState_ == 1; }, this);
  TSplashForm::AdvanceStartupProgress();
  dash_ = std::make_unique<TConferenceDashForm>(*dm1_, *dataMessages_, *dashHost_, settings_,
                                                *agenda_, this);
  agenda_->SetReportService(reports_.get());
  dash_->SetReportService(reports_.get());
  TSplashForm::AdvanceStartupProgress();
  for (QAction* command : commands_.Actions(MainCommand::Conference))
    connect(command, &QAction::triggered, this, &TMainForm::ControlConferenceMenuClick);
  commands_.SetAvailable(MainCommand::Conference, true);
}

TRollCallDashForm* TMainForm::RollCallDashboard() const {
  return rollCall_ ? &rollCall_->Dashboard() : nullptr;
}

void TMainForm::ControlConferenceMenuClick() {
  dash_->exec();
}

void TMainForm::OpenDatabase() {
  dm1_ = std::make_unique<DelegateDatabase>(*catalog_, *dataMessages_);
  databaseLink_ =
      std::make_unique<DatabaseLinkWatch>(dm1_->Connection(), prompts_, [this](bool lost) {
        const QString name = catalog_->Name(catalog_->Selected());
        SetStatusPanel(3, lost ? Str(21501).arg(name) : name);
      });
  RebuildSeatInformation();
}

MessageSink& TMainForm::DataMessages() {
  return *dataMessages_;
}

void TMainForm::RebuildSeatInformation() {
  if (dm1_->TablesOpen())
    seats_->Rebuild(dm1_->SeatingTable(), dm1_->YesText());
  commands_.SetSeatCount(seats_->Read()->SeatTotal);
  ShowQuorum();
}

void TMainForm::ShowQuorum() {
  if (quorumPanel_ != nullptr) {
    quorumPanel_->setText(QuorumOfHall(program_.QuorumRule, VoterFiguresOf(*seats_->Read())).text);
    // Without a quorum rule the council has no quorum to watch; the panel takes no room then.
    quorumPanel_->setVisible(!program_.QuorumRule.trimmed().isEmpty());
  }
}

QString TMainForm::QuorumStatusText() const {
  return quorumPanel_ != nullptr ? quorumPanel_->text() : QString();
}

SpeakerIdentity TMainForm::SpeakerAt(std::uint32_t unit) const {
  if (!seats_)
    return {};
  const SeatInformation::Reader snapshot = seats_->Read();
  const std::optional<int> seat =
      SeatInformation::FindSeatByUnit(*snapshot, static_cast<std::int32_t>(unit));
  if (!seat)
    return {};
  const SeatInfo& info = snapshot->seats[static_cast<std::size_t>(*seat)];
  return {info.DelegateID, info.DelegateName.ToString(), info.SeatNumber};
}

std::optional<QString> TMainForm::SeatName(std::uint32_t unit) const {
  if (!seats_)
    return std::nullopt;
  const SeatInformation::Reader snapshot = seats_->Read();
  const std::optional<int> seat =
      SeatInformation::FindSeatByUnit(*snapshot, static_cast<std::int32_t>(unit));
  if (!seat)
    return std::nullopt;
  const QString name = snapshot->seats[static_cast<std::size_t>(*seat)].DelegateName.ToString();
  return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

std::optional<int> TMainForm::SeatNumber(std::uint32_t unit) const {
  if (!seats_)
    return std::nullopt;
  const SeatInformation::Reader snapshot = seats_->Read();
  const std::optional<int> seat =
      SeatInformation::FindSeatByUnit(*snapshot, static_cast<std::int32_t>(unit));
  if (!seat)
    return std::nullopt;
  return snapshot->seats[static_cast<std::size_t>(*seat)].SeatNumber;
}

void TMainForm::LoadSettings() {
  StartupEnvironment environment;
  environment.waveOutputAvailable = sound_->WaveOutputCount() > 0;
  environment.openWarningSound = [this](const QString& path) { return sound_->Open(path); };
  environment.mainFormDesign = {kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight};
  environment.applicationDataBase = env_.applicationDataBase;
  const StartupSettings loaded = LoadStartupSettings(settings_, environment);
  program_ = loaded.program;
  dataRoot_ = loaded.dataRoot;
  link_->ApplyConferenceSettings(loaded.conference, ReadBlockedChannels(settings_));
  hooks_->Votes().SetEmphasizeManualVoteResult(program_.EmphasizeManualVoteResult);
  SetReplyListVisible(loaded.conference.ReplyFunction != 1);
  SpeakerListControlChanged();
  displayMenu_->setChecked(program_.DisplayFormShown);
  setGeometry(loaded.mainForm.left, loaded.mainForm.top, loaded.mainForm.width,
              loaded.mainForm.height);
  comPort_ = loaded.conference.ComPort;
}

void TMainForm::SetCentralUnitWindowsEnabled(bool enabled) {
  commands_.SetConnected(enabled);
  // At start-up the maintenance windows are made later and ask the link themselves.
  if (units_)
    units_->ConnectionChanged(enabled);
  if (enabled)
    link_->controller().Resume();
  else
    link_->controller().Pause();
}

void TMainForm::ConnectAndEnable() {
  const int state = link_->Connect(settings_, program_.DelegateUnitPowerOffEnabled);
  QString message = ConferenceController::ConnectResultMessage(state);
  // A port that did not open is the reason, not the central unit's silence.
  if (portFailed_)
    message = Str(22303).arg(link_->PortInForce());
  if (!message.isEmpty())
    qCWarning(lcAppShell) << "no central unit:" << message;
  // At start-up there is no window yet for a box to stand on: the status bar tells it once the
  // window shows, as it tells the link's other troubles. After the configuration dialog the
  // operator waits for the answer.
  if (!message.isEmpty() && inConfigure_)
    prompts_.ShowMessage(message, UserPrompts::kIconStop, -1, UserPrompts::kButtonsOk);
  linkProblemPanel_->setText(message.simplified());
  linkProblemPanel_->setVisible(!message.isEmpty());
  SetCentralUnitWindowsEnabled(state == ConsoleLink::kConnected);
}

bool TMainForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && portFailed_ && !activationPending_ &&
      !inConfigure_) {
    // Run after the activation has been handled, outside the window system's event.
    activationPending_ = true;
    QTimer::singleShot(0, this, [this] {
      activationPending_ = false;
      FormActivate();
    });
  }
  return QMainWindow::event(event);
}

void TMainForm::FormActivate() {
  if (!portFailed_ || inConfigure_ || closing_)
    return;
  prompts_.ShowMessage(Str(155), UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
  ConfigureMenuClick();
}

void TMainForm::ConfigureMenuClick() {
  if (inConfigure_)
    return;
  if (!AskPassword(program_, prompts_, &settings_))
    return;
  if (conferenceState_ != 0 && !askedConferenceChange_) {
    askedConferenceChange_ = true;
    if (prompts_.ShowMessage(Str(135), UserPrompts::kIconWarning, 1, UserPrompts::kButtonsYesNo) !=
        UserPrompts::kResultYes)
      return;
  }
  inConfigure_ = true;
  SetCentralUnitWindowsEnabled(false);
  if (link_->IsConnected())
    link_->Disconnect(program_.RestoreCentralUnitAtQuit);
  configure_->exec();
  // The quorum rule may have changed.
  ShowQuorum();
  // The dialog may have replaced the port; an open port ends the question at activation.
  portFailed_ = !link_->PortOpen();
  ConnectAndEnable();
  inConfigure_ = false;
}

bool TMainForm::VoteMenuClick() {
  QString reason;
  {
    const SeatInformation::Reader snapshot = seats_->Read();
    reason = VoteStartCheck(*snapshot);
  }
  if (!reason.isEmpty()) {
    prompts_.ShowMessage(reason, UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
    return false;
  }
  voteHost_->OpenDashboard();
  return true;
}

void TMainForm::RestartWhenClosed() {
  // After the configuration dialog has closed, as if the operator chose Exit.
  QTimer::singleShot(0, this, [this] { restartAsked_ = close(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (closing_ || !FormCloseQuery()) {
    event->setAccepted(closing_);
    return;
  }
  FormClose();
  event->accept();
}

bool TMainForm::FormCloseQuery() {
  if (conferenceState_ != 0) {
    prompts_.ShowMessage(Str(157), UserPrompts::kIconInformation, 0, UserPrompts::kButtonsOk);
    return false;
  }
  if (const int waiting = dm1_->Connection().PendingPostCount(); waiting > 0)
    return prompts_.ShowMessage(Str(21506).arg(waiting), UserPrompts::kIconWarning, 1,
                                UserPrompts::kButtonsYesNo) == UserPrompts::kResultYes;
  return prompts_.ShowMessage(Str(156), UserPrompts::kIconQuestion, 1,
                              UserPrompts::kButtonsYesNo) == UserPrompts::kResultYes;
}

void TMainForm::FormClose() {
  exitShutDownMode_ = program_.ShutDownMode;
  if (link_->IsConnected() && program_.ShutDownMode == ConsoleLink::kShutDownAsk) {
    exitShutDownMode_ = prompts_.ShowMessage(Str(150), UserPrompts::kIconWarning, 1,
                                             UserPrompts::kButtonsYesNo) == UserPrompts::kResultYes
                            ? ConsoleLink::kShutDownAlways
                            : ConsoleLink::kShutDownNever;
  }
  closing_ = true;
  // The operator agreed to leave the waiting posts behind; no message about them follows.
  databaseLink_.reset();
  // Journal events that still wait are written before the database closes; a failure has been
  // told by the recorder.
  if (recorder_)
    static_cast<void>(recorder_->Flush());
  dm1_->CloseTables();
  program_.SelectedDatabase = catalog_->Selected();
  const QRect placement = geometry();
  settings_.WriteIntSetting(QStringLiteral("MainFormLeft"), placement.left());
  settings_.WriteIntSetting(QStringLiteral("MainFormTop"), placement.top());
  settings_.WriteIntSetting(QStringLiteral("MainFormWidth"), placement.width());
  settings_.WriteIntSetting(QStringLiteral("MainFormHeight"), placement.height());
  settings_.WriteBoolSetting(QStringLiteral("DisplayFormShown"), program_.DisplayFormShown);
  settings_.WriteBoolSetting(QStringLiteral("StatusFormShown"), program_.StatusFormShown);
  settings_.WriteBoolSetting(QStringLiteral("CentralUnitFormShown"), program_.CentralUnitFormShown);
  settings_.WriteBoolSetting(QStringLiteral("DelegateUnitFormShown"),
                             program_.DelegateUnitFormShown);
  settings_.WriteBoolSetting(QStringLiteral("BattStatFormShown"), program_.BattStatFormShown);
  settings_.WriteIntSetting(QStringLiteral("SelectedDatabase"), program_.SelectedDatabase);
  settings_.Sync();
  controllerTick_.stop();
  link_->StopQueue();
}

TMainForm::~TMainForm() {
  controllerTick_.stop();
  // The dashboards and the agenda editor work on the data module and the controller.
  if (dash_)
    dash_->Session().SetRecorder(nullptr);
  archive_.reset();
  api_.reset();
  rollCall_.reset();
  units_.reset();
  voteHost_.reset();
  editors_.reset();
  dash_.reset();
  agenda_.reset();
  dashHost_.reset();
  display_.reset();
  // A window destroyed without closing (tests, a failed start) leaves the units as they are.
  link_->Shutdown(closing_ ? exitShutDownMode_ : ConsoleLink::kShutDownNever,
                  program_.RestoreCentralUnitAtQuit);
  // The dialog and the adapter refer to the link: they go first.
  delete configure_;
  configureTarget_.reset();
  queueOperations_.reset();
  hooks_.reset();
  link_.reset();
  databaseLink_.reset();
  recorder_.reset();
  dm1_.reset();
}

}  // namespace murmex
