/*
 * Runs the conference dashboard as a thin dialog over a ConferenceSession, which holds the state.
 * Each button asks the session to act (start and stop after a time prompt, next and prior matter,
 * agenda editing), and ApplyControls then copies the session's control flags, matter and times
 * into the widgets. The matter text reaches the host's display when the session sets a new matter,
 * when another window changes it while the edit lacks focus, or when the operator presses Enter in
 * it. The print and export menu items build attendance or fee reports through the report service,
 * and the session records each export that succeeds. The window's position is saved on hiding and
 * restored from the settings.
 */
#include "windows/meeting/conference_dash_form.h"

#include "common/string_table.h"
#include "reports/report_layouts.h"
#include "reports/report_sources.h"
#include "rules/meeting/meeting_clock.h"
#include "settings/settings_store.h"
#include "storage/delegate_database.h"
#include "windows/meeting/edit_agenda_form.h"
#include "windows/reports/report_service.h"
#include "windows/widgets/window_placement.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Prefix of the settings keys for the window position; "Left" and "Top" are appended.
const QString kPlacement = QStringLiteral("ConferenceDashForm");

// caption and hint are string-table ids for Str.
QPushButton* MakeButton(QWidget* parent, const char* name, int caption, int hint) {
  auto* button = new QPushButton(Str(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(Str(hint));
  return button;
}

// Read-only and without focus, so tabbing skips these fields that only show the session's times.
QLineEdit* MakeTimeEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setMaximumWidth(90);
  return edit;
}

// Empty text while the session has no such time.
QString TimeText(const std::optional<QTime>& time) {
  return time ? ClockText(*time) : QString();
}

}  // namespace

// The prompt receives clock before the session below takes it by move. session_ is created last,
// after the widgets exist, because ApplyControls reads the session and writes the widgets.
TConferenceDashForm::TConferenceDashForm(DelegateDatabase& dm, MessageSink& messages,
                                         ConferenceDashHost& host, SettingsStore& settings,
                                         TEditAgendaForm& agenda, QWidget* parent,
                                         ConferenceSession::Clock clock)
    : QDialog(parent), dm_(dm), host_(host), settings_(settings), agenda_(agenda) {
  setObjectName(QStringLiteral("ConferenceDashForm"));
  setWindowTitle(Str(1030));
  timePrompt_ = new TDialogPromptTimeForm(this, clock);

  startButton_ = MakeButton(this, "StartConferenceButton", 1000, 1001);
  stopButton_ = MakeButton(this, "StopConferenceButton", 1008, 1009);
  backButton_ = MakeButton(this, "PriorMatterButton", 22203, 22204);
  nextButton_ = MakeButton(this, "NextMatterButton", 1002, 1003);
  editAgendaButton_ = MakeButton(this, "EditAgendaButton", 1012, 1013);
  closeButton_ = new QPushButton(Str(1040), this);
  closeButton_->setObjectName(QStringLiteral("CloseButton"));
  // Not auto-default, so none of these buttons can become the default button that Enter would
  // press.
  for (QPushButton* button :
       {startButton_, stopButton_, backButton_, nextButton_, editAgendaButton_})
    button->setAutoDefault(false);

  printButton_ = new QToolButton(this);
  printButton_->setObjectName(QStringLiteral("PrintButton"));
  printButton_->setText(Str(1031));
  printButton_->setPopupMode(QToolButton::InstantPopup);
  auto* printMenu = new QMenu(printButton_);
  printAttendanceItem_ = printMenu->addAction(Str(1033));
  printFeeItem_ = printMenu->addAction(Str(1034));
  printButton_->setMenu(printMenu);

  exportButton_ = new QToolButton(this);
  exportButton_->setObjectName(QStringLiteral("ExportButton"));
  exportButton_->setText(Str(1032));
  exportButton_->setPopupMode(QToolButton::InstantPopup);
  auto* exportMenu = new QMenu(exportButton_);
  exportAttendanceRtfItem_ = exportMenu->addAction(Str(1035));
  exportAttendanceExcelItem_ = exportMenu->addAction(Str(1039));
  exportFeeRtfItem_ = exportMenu->addAction(Str(1036));
  exportFeeExcelItem_ = exportMenu->addAction(Str(1038));
  exportButton_->setMenu(exportMenu);
  // Without a report service (tests of the session alone) the report items stay off.
  EnableReportItems();
  // The flags choose fee or attendance report and, for export, Excel or RTF.
  connect(printAttendanceItem_, &QAction::triggered, this, [this] { PrintReport(false); });
  connect(printFeeItem_, &QAction::triggered, this, [this] { PrintReport(true); });
  connect(exportAttendanceRtfItem_, &QAction::triggered, this,
          [this] { ExportReport(false, false); });
  connect(exportAttendanceExcelItem_, &QAction::triggered, this,
          [this] { ExportReport(false, true); });
  connect(exportFeeRtfItem_, &QAction::triggered, this, [this] { ExportReport(true, false); });
  connect(exportFeeExcelItem_, &QAction::triggered, this, [this] { ExportReport(true, true); });

  auto* startTimeLabel = new QLabel(Str(1018), this);
  auto* stopTimeLabel = new QLabel(Str(1019), this);
  startTimeEdit_ = MakeTimeEdit(this, "StartTimeEdit");
  stopTimeEdit_ = MakeTimeEdit(this, "StopTimeEdit");

  matterOrderLabel_ = new QLabel(Str(1015), this);
  matterOrderLabel_->setObjectName(QStringLiteral("MatterOrderLabel"));
  matterOrderEdit_ = new QLineEdit(this);
  matterOrderEdit_->setObjectName(QStringLiteral("MatterOrderEdit"));
  matterOrderEdit_->setReadOnly(true);
  matterOrderEdit_->setToolTip(Str(1016));
  matterOrderEdit_->setMaximumWidth(90);
  matterLabel_ = new QLabel(Str(1010), this);
  matterLabel_->setObjectName(QStringLiteral("MatterLabel"));
  matterEdit_ = new QLineEdit(this);
  matterEdit_->setObjectName(QStringLiteral("MatterEdit"));
  matterEdit_->setToolTip(Str(1011));
  matterEdit_->setMinimumWidth(360);
  // The filter watches key presses in the matter edit; see eventFilter.
  matterEdit_->installEventFilter(this);

  auto* sessionRow = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{startButton_, stopButton_, startTimeLabel,
                                                    startTimeEdit_, stopTimeLabel, stopTimeEdit_})
    sessionRow->addWidget(w);
  sessionRow->addStretch(1);

  auto* matterGrid = new QGridLayout;
  matterGrid->addWidget(matterOrderLabel_, 0, 0);
  matterGrid->addWidget(matterOrderEdit_, 0, 1, Qt::AlignLeft);
  auto* stepRow = new QHBoxLayout;
  stepRow->setSpacing(2);
  stepRow->addWidget(backButton_);
  stepRow->addWidget(nextButton_);
  matterGrid->addLayout(stepRow, 0, 2);
  matterGrid->addWidget(editAgendaButton_, 0, 3);
  matterGrid->addWidget(matterLabel_, 1, 0);
  // The matter edit spans three columns, under the order field, the step buttons and the agenda
  // button.
  matterGrid->addWidget(matterEdit_, 1, 1, 1, 3);
  matterGrid->setColumnStretch(1, 1);

  auto* bottomRow = new QHBoxLayout;
  bottomRow->addWidget(printButton_);
  bottomRow->addWidget(exportButton_);
  bottomRow->addStretch(1);
  bottomRow->addWidget(closeButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sessionRow);
  layout->addLayout(matterGrid);
  layout->addLayout(bottomRow);
  // The window keeps only its position; its size follows its controls.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(startButton_, &QPushButton::clicked, this,
          &TConferenceDashForm::StartConferenceButtonClick);
  connect(stopButton_, &QPushButton::clicked, this,
          &TConferenceDashForm::StopConferenceButtonClick);
  connect(nextButton_, &QPushButton::clicked, this, &TConferenceDashForm::NextMatterButtonClick);
  connect(backButton_, &QPushButton::clicked, this, &TConferenceDashForm::PriorMatterButtonClick);
  connect(editAgendaButton_, &QPushButton::clicked, this,
          &TConferenceDashForm::EditAgendaButtonClick);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
  connect(matterEdit_, &QLineEdit::textChanged, this, &TConferenceDashForm::MatterEditChange);

  // Created after the connections and the event filter, none of which use the session, and before
  // ApplyControls, which does.
  session_ = std::make_unique<ConferenceSession>(dm_, messages, host_, std::move(clock));
  ApplyControls();
  ReadPlacement();
}

TConferenceDashForm::~TConferenceDashForm() = default;

QList<QAction*> TConferenceDashForm::ReportItems() const {
  return {printAttendanceItem_,       printFeeItem_,     exportAttendanceRtfItem_,
          exportAttendanceExcelItem_, exportFeeRtfItem_, exportFeeExcelItem_};
}

void TConferenceDashForm::SetReportService(ReportService* reports) {
  reports_ = reports;
  EnableReportItems();
}

void TConferenceDashForm::EnableReportItems() {
  for (QAction* item : ReportItems())
    item->setEnabled(reports_ != nullptr);
}

// reports_ must not be null; both callers check this. The session's duration feeds
// ReadAttendanceRows and the times text, while the start and stop texts are taken from the edits
// as shown.
ReportDocument TConferenceDashForm::ConferenceReport(bool fees) const {
  const ReportSettings settings = reports_->Settings();
  const int minutes = session_->DurationMinutes();
  const ConferenceTimesText times{startTimeEdit_->text(), stopTimeEdit_->text(), minutes};
  const QList<AttendanceRow> rows = ReadAttendanceRows(dm_, settings.feeMethod, minutes);
  const QDateTime now = QDateTime::currentDateTime();
  if (fees)
    return FeeReport(settings.reportHeader, now, times, rows, settings.feeMethod);
  return AttendanceReport(settings.reportHeader, now, times, rows);
}

void TConferenceDashForm::PrintReport(bool fees) {
  if (reports_ == nullptr)
    return;
  // The service tells the operator when the printer refused; a print is no export and changes
  // nothing the dashboard keeps.
  [[maybe_unused]] const bool printed =
      reports_->Print(this, [this, fees] { return ConferenceReport(fees); });
}

void TConferenceDashForm::ExportReport(bool fees, bool excel) {
  if (reports_ == nullptr)
    return;
  // Only the format chosen by the menu item is offered; the title is a string-table id.
  const std::optional<QString> written = reports_->Export(
      this, Str(fees ? 12706 : 12506), {excel ? ReportFormat::Xlsx : ReportFormat::Rtf},
      [this, fees] { return ConferenceReport(fees); });
  // A cancelled or failed export returns no path and leaves the session's exported flags as they
  // were.
  if (!written)
    return;
  if (fees)
    session_->SetFeesExported();
  else
    session_->SetAttendanceExported();
}

void TConferenceDashForm::ReadPlacement() {
  // Without a stored placement the dashboard opens centred on the main window (at its first
  // showing, when the main window stands where the operator put it).
  const std::optional<int> left = settings_.ReadIntIfPresent(kPlacement + QStringLiteral("Left"));
  const std::optional<int> top = settings_.ReadIntIfPresent(kPlacement + QStringLiteral("Top"));
  // Both keys must exist; one alone counts as no stored position.
  placementKnown_ = left && top;
  // The stored values are those of the window's geometry (inside its frame).
  if (placementKnown_)
    setGeometry(QRect(QPoint(*left, *top), size()));
}

void TConferenceDashForm::ApplyControls() {
  // Called after every session change. It mirrors the session and keeps no state of its own beyond
  // the matter bookkeeping below.
  const ConferenceDashControls& c = session_->Controls();
  startButton_->setEnabled(c.start);
  stopButton_->setEnabled(c.stop);
  nextButton_->setEnabled(c.next);
  backButton_->setEnabled(c.back);
  editAgendaButton_->setEnabled(c.editAgenda);
  printButton_->setEnabled(c.print);
  exportButton_->setEnabled(c.exportReports);
  matterEdit_->setEnabled(c.matterEdit);
  matterOrderEdit_->setEnabled(c.matterOrderEdit);

  // The matter fields keep what the operator typed until the session sets another matter.
  if (c.matterChanges != matterChangesShown_) {
    // matterChanges is a count kept by the session. Only a new count overwrites the fields, so
    // text the operator is typing survives refreshes that bring no new matter.
    matterChangesShown_ = c.matterChanges;
    // applying_ tells MatterEditChange that this setText comes from the session, not from another
    // window.
    applying_ = true;
    matterOrderEdit_->setText(c.matterOrder);
    matterEdit_->setText(c.matter);
    applying_ = false;
    // With focus the operator may be typing, and the display waits for Enter.
    if (!matterEdit_->hasFocus())
      ShowMatterOnDisplay();
  }

  // The times are rewritten on every call, since Start and Stop change them without a new matter.
  startTimeEdit_->setText(TimeText(session_->StartTime()));
  stopTimeEdit_->setText(TimeText(session_->StopTime()));
}

void TConferenceDashForm::ShowMatterOnDisplay() {
  // Whether the order number appears is the host's choice.
  host_.SetDisplayMatterText(
      DisplayMatterText(matterOrderEdit_->text(), matterEdit_->text(), host_.ShowMatterOrder()));
}

void TConferenceDashForm::MatterEditChange() {
  // Changes made from elsewhere (the vote dashboard) reach the display; typing waits for Enter.
  if (!applying_ && !matterEdit_->hasFocus())
    ShowMatterOnDisplay();
}

// Each key press in the matter edit clears the order field, since typed text no longer matches an
// agenda entry, and sets matterTyped_ for hideEvent. Return or Enter sends the text to the display
// and is consumed, so the dialog never sees it as an accept.
bool TConferenceDashForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == matterEdit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    matterOrderEdit_->clear();
    matterTyped_ = true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      host_.SetDisplayMatterText(matterEdit_->text());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TConferenceDashForm::StartConferenceButtonClick() {
  // A cancelled prompt leaves the session untouched.
  const std::optional<QTime> answer = timePrompt_->Ask(Str(1017));
  if (!answer)
    return;
  session_->Start(*answer);
  ApplyControls();
}

void TConferenceDashForm::StopConferenceButtonClick() {
  const std::optional<QTime> answer = timePrompt_->Ask(Str(1014));
  if (!answer)
    return;
  session_->Stop(*answer);
  ApplyControls();
}

void TConferenceDashForm::NextMatterButtonClick() {
  session_->NextMatter();
  ApplyControls();
}

void TConferenceDashForm::PriorMatterButtonClick() {
  session_->PriorMatter();
  ApplyControls();
}

void TConferenceDashForm::EditAgendaButtonClick() {
  // The session is told before the modal agenda window opens, and ApplyControls runs, so the
  // dashboard shows the session's state while that window is open; the agenda dialog's result goes
  // back to the session afterwards.
  session_->BeforeAgendaEdit();
  ApplyControls();
  const int result = agenda_.exec();
  session_->AfterAgendaEdit(result);
  ApplyControls();
}

void TConferenceDashForm::done(int result) {
  // accept, reject and close all end here; a session that refuses to close keeps the dialog open.
  if (!session_->Close())
    return;
  ApplyControls();
  QDialog::done(result);
}

void TConferenceDashForm::showEvent(QShowEvent* event) {
  // Only the first showing without a stored position lets PlaceWindow choose; afterwards the flag
  // is true and the window keeps where it was.
  PlaceWindow(*this, placementKnown_);
  placementKnown_ = true;
  // Typing is tracked per showing.
  matterTyped_ = false;
  EnableReportItems();
  QDialog::showEvent(event);
}

void TConferenceDashForm::hideEvent(QHideEvent* event) {
  // The window's own geometry, the same that ReadPlacement restores.
  settings_.WriteIntSetting(kPlacement + QStringLiteral("Left"), geometry().x());
  settings_.WriteIntSetting(kPlacement + QStringLiteral("Top"), geometry().y());
  // The three tables are reread when the dashboard hides.
  dm_.DelegateTable().Refresh();
  dm_.DelegateLogTable().Refresh();
  dm_.SeatingTable().Refresh();
  // Text typed during this showing reaches the display when the window hides, even if Enter was
  // never pressed.
  if (matterTyped_)
    host_.SetDisplayMatterText(matterEdit_->text());
  QDialog::hideEvent(event);
}

}  // namespace murmex
