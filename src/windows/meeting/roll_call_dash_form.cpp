/*
 * Builds the roll-call dashboard and keeps its controls in step with a RollCall object it owns,
 * which holds the rules and the state. Clicks on buttons and the navigator, unit requests and the
 * host's tick all go to RollCall first; ApplyControls then re-reads RollCall's running, busy,
 * count and last-result state and the seating table's position to set every control and refill the
 * seat fields. RollCall reports back through two observers set in the constructor. Wrong answers
 * open or update a non-modal notice, and busy spells lock Start and Cancel under a wait cursor.
 * Every way of closing the dialog passes through done, which refuses while busy and asks before
 * cancelling a running roll call.
 */
#include "windows/meeting/roll_call_dash_form.h"

#include "common/string_table.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "windows/meeting/window_progress_sink.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace murmex {
namespace {

// Creates a button owned by parent. autoDefault is off so that a button with focus does not become
// the dialog's default button for Enter.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setToolTip(hint);
  return button;
}

}  // namespace

// Both observers are installed before any widget exists. The busy observer touches startButton_
// and cancelButton_, which are created further down, so RollCall must not report busy before this
// constructor has finished.
TRollCallDashForm::TRollCallDashForm(DelegateDatabase& dm, MessageSink& messages,
                                     RollCallDashHost& host, QWidget* parent)
    : QDialog(parent), dm_(dm), messages_(messages), host_(host) {
  setObjectName(QStringLiteral("RollCallDashForm"));
  setWindowTitle(Str(12600));
  // The sink is parented to this dialog and must exist before RollCall is built from it. Because
  // progress_ is declared before rollCall_, it is also destroyed after rollCall_.
  progress_ = std::make_unique<WindowProgressSink>(messages, this);
  rollCall_ = std::make_unique<RollCall>(dm, *progress_, host);
  rollCall_->SetWrongAnswersObserver(
      [this](const RollCallWrongAnswers& wrong) { ShowWrongAnswers(wrong); });
  // While every seat is saved, reset or restored: no Start, no Cancel, the wait cursor.
  rollCall_->SetBusyObserver([this](bool busy) {
    if (busy) {
      startButton_->setEnabled(false);
      cancelButton_->setEnabled(false);
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      // Only the cursor is restored here. Start and Cancel come back when ApplyControls runs
      // again, because it enables them from !busy and running && !busy. Every busy(true) must be
      // paired with a busy(false), or the override cursor stack is left unbalanced.
      QGuiApplication::restoreOverrideCursor();
    }
  });

  methodGroup_ = new QGroupBox(Str(12620), this);
  methodGroup_->setObjectName(QStringLiteral("RollCallTypeRadioGroup"));
  methodChoice_ = new QButtonGroup(this);
  auto* methodLayout = new QVBoxLayout(methodGroup_);
  // Each radio button's id is its array index. The texts must therefore follow RollCallMethod's
  // numeric order, because ChosenMethod casts the checked id straight back to the enum.
  const QString methodTexts[] = {Str(12622), Str(12623), Str(12624)};
  for (std::size_t i = 0; i < methodButtons_.size(); ++i) {
    methodButtons_[i] = new QRadioButton(methodTexts[i], methodGroup_);
    methodChoice_->addButton(methodButtons_[i], static_cast<int>(i));
    methodLayout->addWidget(methodButtons_[i]);
  }
  // Free arrival leaves the unit addresses alone: the safe choice to offer first.
  methodButtons_[static_cast<std::size_t>(RollCallMethod::FreeArrival)]->setChecked(true);

  // The current seat, read-only.
  const std::array<std::pair<const char*, QString>, 6> fieldCaptions = {{
      {"SeatNumber", Str(11100)},
      {"DelegateNameLookup", Str(11102)},
      {"DelegateOrganisationLookup", Str(11112)},
      {"DelegateFunctionLookup", Str(11114)},
      {"Present", Str(11104)},
      {"DelegateUnitID", Str(11108)},
  }};
  auto* fieldGrid = new QGridLayout;
  // fieldCaptions and fields_ share one index. Each edit is stored with its seating-table field
  // name, which SeatField and ShowCurrentSeat look up.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const QString field = QString::fromLatin1(fieldCaptions[i].first);
    auto* label = new QLabel(fieldCaptions[i].second, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field);
    edit->setReadOnly(true);
    edit->setAccessibleName(label->text());
    label->setBuddy(edit);
    fields_[i] = {field, edit};
    fieldGrid->addWidget(label, static_cast<int>(i), 0);
    fieldGrid->addWidget(edit, static_cast<int>(i), 1);
  }
  // Indices 0, 4 and 5 are SeatNumber, Present and DelegateUnitID, which are kept narrow. Index 1,
  // the delegate name, is widened instead.
  for (int narrow : {0, 4, 5})
    fields_[static_cast<std::size_t>(narrow)].edit->setMaximumWidth(110);
  fields_[1].edit->setMinimumWidth(280);

  // The record navigator over the seating list.
  const std::array<std::pair<const char*, QStyle::StandardPixmap>, kNavigatorCount> navigation = {{
      {"NavigatorFirst", QStyle::SP_MediaSkipBackward},
      {"NavigatorPrior", QStyle::SP_MediaSeekBackward},
      {"NavigatorNext", QStyle::SP_MediaSeekForward},
      {"NavigatorLast", QStyle::SP_MediaSkipForward},
  }};
  auto* navigatorRow = new QHBoxLayout;
  navigatorRow->setSpacing(0);
  for (std::size_t i = 0; i < navigator_.size(); ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(navigation[i].first));
    button->setIcon(style()->standardIcon(navigation[i].second));
    // The tool tip strings are consecutive numbers starting at 11, one per NavigatorButton in enum
    // order.
    const QString hint = Str(11 + static_cast<int>(i));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    navigator_[i] = button;
    navigatorRow->addWidget(button);
    // i is captured by value and cast back to NavigatorButton. This relies on the navigation array
    // following the enum's order.
    connect(button, &QToolButton::clicked, this,
            [this, i] { NavigatorClick(static_cast<NavigatorButton>(i)); });
  }
  navigatorRow->addStretch(1);

  auto* presentLabel = new QLabel(Str(12630), this);
  numberOfPresentEdit_ = new QLineEdit(this);
  numberOfPresentEdit_->setObjectName(QStringLiteral("NumberOfPresentEdit"));
  numberOfPresentEdit_->setReadOnly(true);
  numberOfPresentEdit_->setMaximumWidth(80);
  numberOfPresentEdit_->setAccessibleName(presentLabel->text());
  presentLabel->setBuddy(numberOfPresentEdit_);
  navigatorRow->addWidget(presentLabel);
  navigatorRow->addWidget(numberOfPresentEdit_);
  quorumShow_ = new QLabel(this);
  quorumShow_->setObjectName(QStringLiteral("QuorumShow"));
  // The accessible name is the caption string with its colons stripped. QString::remove edits the
  // temporary returned by Str and returns it.
  quorumShow_->setAccessibleName(Str(22508).remove(QLatin1Char(':')));
  navigatorRow->addWidget(quorumShow_);

  resultLabel_ = new QLabel(this);
  resultLabel_->setObjectName(QStringLiteral("RollCallResultLabel"));
  QFont resultFont = resultLabel_->font();
  resultFont.setBold(true);
  resultLabel_->setFont(resultFont);
  // The label stays hidden until ApplyControls finds a last result.
  resultLabel_->hide();

  startButton_ = MakeButton(this, "StartButton", Str(12601), Str(12602));
  presentButton_ = MakeButton(this, "PresentButton", Str(12605), Str(12606));
  absentButton_ = MakeButton(this, "AbsentButton", Str(12603), Str(12604));
  cancelButton_ = MakeButton(this, "CancelButton", Str(12607), Str(12608));
  closeButton_ = MakeButton(this, "CloseButton", Str(12611), QString());

  auto* buttonColumn = new QVBoxLayout;
  for (QPushButton* button : {startButton_, presentButton_, absentButton_, cancelButton_})
    buttonColumn->addWidget(button);
  buttonColumn->addStretch(1);
  buttonColumn->addWidget(closeButton_);

  auto* seatColumn = new QVBoxLayout;
  seatColumn->addLayout(fieldGrid);
  seatColumn->addLayout(navigatorRow);
  seatColumn->addWidget(resultLabel_);

  auto* top = new QHBoxLayout;
  top->addWidget(methodGroup_);
  top->addLayout(buttonColumn);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(seatColumn);
  // SetFixedSize pins the dialog to its layout's size hint. Showing or hiding the result label
  // therefore resizes the window, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(startButton_, &QPushButton::clicked, this, &TRollCallDashForm::StartButtonClick);
  connect(presentButton_, &QPushButton::clicked, this, &TRollCallDashForm::PresentButtonClick);
  connect(absentButton_, &QPushButton::clicked, this, &TRollCallDashForm::AbsentButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TRollCallDashForm::CancelButtonClick);
  connect(closeButton_, &QPushButton::clicked, this, &TRollCallDashForm::CloseButtonClick);

  // This sets the initial enabled states and fills the seat fields before the first show.
  // showEvent repeats it.
  ApplyControls();
}

TRollCallDashForm::~TRollCallDashForm() = default;

// Performs a linear search of the six fields by seating-table name. A name that is not one of them
// gives nullptr.
QLineEdit* TRollCallDashForm::SeatField(const QString& field) const {
  for (const DataField& f : fields_)
    if (f.field == field)
      return f.edit;
  return nullptr;
}

RollCallMethod TRollCallDashForm::ChosenMethod() const {
  // checkedId is -1 when no radio button is checked, and that case falls back to FreeArrival.
  const int chosen = methodChoice_->checkedId();
  return chosen < 0 ? RollCallMethod::FreeArrival : static_cast<RollCallMethod>(chosen);
}

void TRollCallDashForm::RequestReceived(std::uint32_t unit) {
  // ApplyControls is not called here. TickHandler calls it on each tick while the roll call runs.
  rollCall_->RequestReceived(unit);
}

void TRollCallDashForm::TickHandler() {
  // Returns early when no roll call is running, so an idle dashboard is not redrawn on every tick.
  if (!rollCall_->Running())
    return;
  rollCall_->Tick();
  ApplyControls();
}

void TRollCallDashForm::ApplyControls() {
  const bool running = rollCall_->Running();
  const bool busy = rollCall_->Busy();
  const Table& seats = dm_.SeatingTable();
  // seat means a seat can be acted on: the roll call is running, not busy, and the table has rows.
  // Present, Absent and the navigator all depend on it.
  const bool seat = running && !busy && !seats.IsEmpty();
  startButton_->setEnabled(!busy);
  startButton_->setText(running ? Str(12609) : Str(12601));
  startButton_->setToolTip(running ? Str(12610) : Str(12602));
  cancelButton_->setEnabled(running && !busy);
  // Present stays disabled under ConnectUnitIdentity, even when a seat is available.
  presentButton_->setEnabled(seat && rollCall_->Method() != RollCallMethod::ConnectUnitIdentity);
  absentButton_->setEnabled(seat);
  const int position = seats.Position();
  // Example: with 10 records, last is 9. At position 0, First and Prior are off; at 9, Next and
  // Last are off. With a single record, all four are off. With an empty table, last is -1, but
  // seat is already false.
  const int last = seats.RecordCount() - 1;
  navigator_[kFirst]->setEnabled(seat && position > 0);
  navigator_[kPrior]->setEnabled(seat && position > 0);
  navigator_[kNext]->setEnabled(seat && position < last);
  navigator_[kLast]->setEnabled(seat && position < last);
  for (const DataField& f : fields_)
    f.edit->setEnabled(running);
  // The method can change only between roll calls, because Start reads it through ChosenMethod.
  methodGroup_->setEnabled(!running && !busy);
  numberOfPresentEdit_->setText(QString::number(rollCall_->NumberPresent()));
  // Without a quorum source, the label keeps whatever text it last had.
  if (quorumSource_)
    quorumShow_->setText(quorumSource_(rollCall_->NumberPresent(), running));
  const std::optional<RollCallResult>& result = rollCall_->LastResult();
  const QString resultText = result ? RollCallResultText(*result) : QString();
  resultLabel_->setText(resultText);
  resultLabel_->setAccessibleName(resultText);
  // The result label is shown exactly while LastResult holds a value.
  resultLabel_->setVisible(result.has_value());
  ShowCurrentSeat();
}

void TRollCallDashForm::ShowWrongAnswers(const RollCallWrongAnswers& wrong) {
  // The notice is built once and kept. Closing it does not reset the pointer, so later answers
  // reuse the same dialog.
  if (wrongAnswersNotice_ == nullptr) {
    // Not modal: the roll call and the operator's clicks go on while it is open, and the answers
    // that come meanwhile are added to it.
    wrongAnswersNotice_ = new QDialog(this, Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    wrongAnswersNotice_->setObjectName(QStringLiteral("WrongAnswersNotice"));
    wrongAnswersNotice_->setWindowTitle(Str(12600));
    wrongAnswersNotice_->setModal(false);
    auto* image = new QLabel(wrongAnswersNotice_);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
    wrongAnswersLabel_ = new QLabel(wrongAnswersNotice_);
    wrongAnswersLabel_->setObjectName(QStringLiteral("WrongAnswersLabel"));
    // Plain text keeps the answers from being read as rich-text markup.
    wrongAnswersLabel_->setTextFormat(Qt::PlainText);
    auto* ok = new QPushButton(Str(17500), wrongAnswersNotice_);
    ok->setObjectName(QStringLiteral("WrongAnswersOkButton"));
    ok->setAccessibleName(ok->text());
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(image, 0, Qt::AlignTop);
    textRow->addWidget(wrongAnswersLabel_, 1);
    auto* layout = new QVBoxLayout(wrongAnswersNotice_);
    layout->addLayout(textRow);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, wrongAnswersNotice_, &QDialog::accept);
    // However it is closed, the next wrong answer opens a new notice.
    connect(wrongAnswersNotice_, &QDialog::finished, this,
            [this] { rollCall_->AcknowledgeWrongAnswers(); });
  }
  const QString text = WrongAnswersText(wrong);
  // The label is overwritten, not appended to, so the notice shows only what the latest wrong
  // carries.
  wrongAnswersLabel_->setText(text);
  wrongAnswersLabel_->setAccessibleName(text);
  // The notice is positioned only when it is first shown. If the operator has moved an open
  // notice, it stays where it is while new answers arrive.
  if (!wrongAnswersNotice_->isVisible()) {
    wrongAnswersNotice_->show();
    wrongAnswersNotice_->adjustSize();
    // adjustSize runs first so that rect has the notice's final size. Subtracting its own centre
    // from this dialog's frame centre gives the top-left corner that centres it on the dashboard.
    wrongAnswersNotice_->move(frameGeometry().center() - wrongAnswersNotice_->rect().center());
  }
}

void TRollCallDashForm::ShowCurrentSeat() {
  const Table& seats = dm_.SeatingTable();
  const bool empty = seats.IsEmpty();
  // With an empty table every field is cleared, and DisplayText is not called.
  for (const DataField& f : fields_)
    f.edit->setText(empty ? QString() : seats.DisplayText(f.field));
}

void TRollCallDashForm::StartButtonClick() {
  // One button both starts and finishes. ApplyControls swaps its caption and tool tip to match
  // running.
  if (rollCall_->Running()) {
    rollCall_->Finish();
    ApplyControls();
    return;
  }
  // A new roll call gathers its own wrong answers.
  if (rollCall_->Start(ChosenMethod()) && wrongAnswersNotice_ != nullptr)
    wrongAnswersNotice_->reject();
  ApplyControls();
}

void TRollCallDashForm::PresentButtonClick() {
  rollCall_->MarkPresent();
  ApplyControls();
}

void TRollCallDashForm::AbsentButtonClick() {
  rollCall_->MarkAbsent();
  ApplyControls();
}

void TRollCallDashForm::CancelButtonClick() {
  rollCall_->Cancel();
  ApplyControls();
}

void TRollCallDashForm::CloseButtonClick() {
  // Cancel is enabled only while running and not busy, so a running roll call is cancelled first.
  // close then reaches done through QDialog's reject.
  if (cancelButton_->isEnabled())
    CancelButtonClick();
  close();
}

// Moves the seating table's cursor, tells RollCall that the current seat changed, and then
// redraws.
void TRollCallDashForm::NavigatorClick(NavigatorButton button) {
  Table& seats = dm_.SeatingTable();
  switch (button) {
    case kFirst:
      seats.First();
      break;
    case kPrior:
      seats.Prior();
      break;
    case kNext:
      seats.Next();
      break;
    case kLast:
      seats.Last();
      break;
    case kNavigatorCount:
      // kNavigatorCount is not a real button. Returning here skips the seat-change notice and the
      // redraw.
      return;
  }
  rollCall_->CurrentSeatChanged();
  ApplyControls();
}

// Every way of closing ends here. While busy, the close is refused without a word. While running,
// the operator must answer yes, and the roll call is cancelled before the dialog closes.
void TRollCallDashForm::done(int result) {
  if (rollCall_->Busy())
    return;
  if (rollCall_->Running()) {
    if (messages_.Ask(12635, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
      return;
    CancelButtonClick();
  }
  QDialog::done(result);
}

void TRollCallDashForm::showEvent(QShowEvent* event) {
  // Controls are refreshed before the first paint, so state that changed while the dialog was
  // hidden is shown correctly.
  ApplyControls();
  QDialog::showEvent(event);
}

void TRollCallDashForm::hideEvent(QHideEvent* event) {
  // The notice speaks for this window and goes with it.
  if (wrongAnswersNotice_ != nullptr)
    wrongAnswersNotice_->reject();
  // The controller and the vote dashboard read the seat information, not the table.
  host_.RebuildSeatInfo();
  // The seating table is reloaded after the host has rebuilt the seat information.
  dm_.SeatingTable().Refresh();
  QDialog::hideEvent(event);
}

}  // namespace murmex
