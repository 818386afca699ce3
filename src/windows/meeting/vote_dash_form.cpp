/*
 * Builds the voting dashboard over a VoteSession it owns, which holds the vote's rules and
 * produces the VoteDashView that ShowView copies into the widgets. Commands go to the session and
 * then redraw; the session can also trigger ShowView itself through its changed callback. Edits to
 * the vote time, the yes and no descriptions and the matter are tracked in flags that enable
 * Apply. Pending gathers those edits into a VoteApplyEntry for Apply or Start. On each show, the
 * session is opened and ResetInputs reloads the inputs from the controller and the session and
 * clears the flags. The display pages for during and after the vote are read from settings in the
 * constructor and written back in the destructor, and any page choice the session refuses is
 * undone on the radio buttons.
 */
#include "windows/meeting/vote_dash_form.h"

#include "common/string_table.h"
#include "link/conference_controller.h"
#include "settings/settings_store.h"
#include "settings/time_text.h"
#include "storage/message_sink.h"
#include "windows/meeting/vote_decision_panel.h"
#include "windows/widgets/time_edit.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {

namespace {

// These are the settings keys for the chosen display pages. The constructor clamps what it reads
// to 0..kPages-1, so a missing or out-of-range value still selects a real radio button.
const QString kDuringSetting = QStringLiteral("DisplaySelectedVoteDisplayDuringVote");
const QString kAfterSetting = QStringLiteral("DisplaySelectedVoteDisplayAfterVote");
// This is the maximum length of the yes and no description edits.
constexpr int kDescriptionChars = 32;
// This is the number of radio buttons in each of the during and after groups. Their captions are
// consecutive string numbers from one base.
constexpr int kPages = 5;

// Turns a caption into an accessible name by removing '&' shortcut markers and trimming
// whitespace. For example, "&Start " becomes "Start".
QString Plain(const QString& caption) {
  QString text = caption;
  return text.remove(QLatin1Char('&')).trimmed();
}

// A hint of 0 means the button gets no tool tip.
QPushButton* MakeVoteButton(QWidget* parent, const char* name, int caption, int hint = 0) {
  auto* button = new QPushButton(Str(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  if (hint != 0)
    button->setToolTip(Str(hint));
  return button;
}

// Read-only edits also refuse focus, so Tab skips the display fields.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& accessible, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(accessible);
  edit->setReadOnly(readOnly);
  if (readOnly)
    edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

// Builds a text-only tool button whose menu opens on any click. Each item's action is appended to
// actions in the order of items, and the constructor indexes into that order.
QToolButton* MakeMenuButton(QWidget* parent, const char* name, int caption, int hint,
                            std::initializer_list<int> items, QList<QAction*>& actions) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(Str(caption));
  button->setToolTip(Str(hint));
  button->setAccessibleName(Plain(Str(caption)));
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* menu = new QMenu(button);
  int n = 0;
  for (const int item : items) {
    QAction* action = menu->addAction(Str(item));
    // The last two items switch the automatic report on and off.
    action->setCheckable(n++ >= 2);
    actions << action;
  }
  button->setMenu(menu);
  return button;
}

}  // namespace

// Only controller_, messages_ and settings_ are kept. The other references are handed to
// VoteSession alone.
TVoteDashForm::TVoteDashForm(ConferenceController& controller, VotePolling& votes,
                             SeatInformation& seats, DelegateDatabase& dm, MessageSink& messages,
                             VoteDashHost& host, SettingsStore& settings, QWidget* parent)
    : QDialog(parent), controller_(controller), messages_(messages), settings_(settings) {
  setObjectName(QStringLiteral("VoteDashForm"));
  setWindowTitle(Str(1910));
  session_ = std::make_unique<VoteSession>(controller, votes, seats, dm, messages, host);
  // ShowView uses the widgets without null checks, except for decisionPanel_. The callback must
  // therefore not fire before the widgets below exist; the constructor ends with its own ShowView.
  session_->SetChangedCallback([this] { ShowView(); });

  // Status line.
  auto* statusCaption = new QLabel(Str(1900), this);
  statusCaption->setObjectName(QStringLiteral("VoteInfoCaption"));
  voteInfoEdit_ = MakeEdit(this, "VoteInfoEdit", Plain(Str(1900)), true);
  statusCaption->setBuddy(voteInfoEdit_);

  // Set-up of the vote.
  auto* setup = new QGroupBox(this);
  auto* setupGrid = new QGridLayout(setup);
  auto* timeLabel = new QLabel(Str(1921), setup);
  timeLabel->setObjectName(QStringLiteral("VoteTimeEditLabel"));
  voteTimeEdit_ = new DurationEdit(setup);
  voteTimeEdit_->setObjectName(QStringLiteral("VoteTimeEdit"));
  voteTimeEdit_->setAccessibleName(Str(1922));
  voteTimeEdit_->setToolTip(Str(1922));
  voteTimeEdit_->setMaximumWidth(100);
  // The filter handles Escape and focus loss on the time edit; see eventFilter.
  voteTimeEdit_->installEventFilter(this);
  timeLabel->setBuddy(voteTimeEdit_);
  applyButton_ = MakeVoteButton(setup, "VoteExecuteButton", 1923);
  auto* yesLabel = new QLabel(Str(1927), setup);
  yesEdit_ = MakeEdit(setup, "YesVoteDescriptionEdit", Plain(Str(1927)), false);
  yesEdit_->setMaxLength(kDescriptionChars);
  yesLabel->setBuddy(yesEdit_);
  auto* noLabel = new QLabel(Str(1929), setup);
  noEdit_ = MakeEdit(setup, "NoVoteDescriptionEdit", Plain(Str(1929)), false);
  noEdit_->setMaxLength(kDescriptionChars);
  noLabel->setBuddy(noEdit_);
  voteTypeGroup_ = new QGroupBox(Str(1931), setup);
  voteTypeGroup_->setObjectName(QStringLiteral("VoteType"));
  voteType_ = new QButtonGroup(this);
  auto* typeLayout = new QVBoxLayout(voteTypeGroup_);
  for (int i = 0; i < 2; ++i) {
    voteTypeItems_[i] = new QRadioButton(Str(1932 + i), voteTypeGroup_);
    // Ids 0 and 1 go to SetVoteType unchanged. ResetInputs checks the controller's type against 1
    // to pick the second button.
    voteType_->addButton(voteTypeItems_[i], i);
    typeLayout->addWidget(voteTypeItems_[i]);
  }
  setupGrid->addWidget(timeLabel, 0, 0);
  setupGrid->addWidget(voteTimeEdit_, 0, 1);
  setupGrid->addWidget(applyButton_, 0, 2);
  setupGrid->addWidget(voteTypeGroup_, 0, 3, 3, 1);
  setupGrid->addWidget(yesLabel, 1, 0);
  setupGrid->addWidget(yesEdit_, 1, 1, 1, 2);
  setupGrid->addWidget(noLabel, 2, 0);
  setupGrid->addWidget(noEdit_, 2, 1, 1, 2);

  // Matter.
  auto* matterBox = new QGroupBox(this);
  auto* matterGrid = new QGridLayout(matterBox);
  auto* orderLabel = new QLabel(Str(1015), matterBox);
  orderLabel->setObjectName(QStringLiteral("MatterOrderLabel"));
  matterOrderEdit_ = MakeEdit(matterBox, "MatterOrderEdit", Str(1016), true);
  matterOrderEdit_->setToolTip(Str(1016));
  matterOrderEdit_->setMaximumWidth(90);
  auto* matterLabel = new QLabel(Str(1010), matterBox);
  matterLabel->setObjectName(QStringLiteral("MatterLabel"));
  matterEdit_ = MakeEdit(matterBox, "MatterEdit", Str(1011), false);
  matterEdit_->setToolTip(Str(1011));
  matterEdit_->setMinimumWidth(300);
  // The filter lets any typed character in the matter clear the order number.
  matterEdit_->installEventFilter(this);
  backButton_ = MakeVoteButton(matterBox, "PriorMatterButton", 22203, 22204);
  nextButton_ = MakeVoteButton(matterBox, "NextMatterButton", 1002, 1003);
  editAgendaButton_ = MakeVoteButton(matterBox, "EditAgendaButton", 1012, 1013);
  matterGrid->addWidget(orderLabel, 0, 0);
  matterGrid->addWidget(matterOrderEdit_, 0, 1, Qt::AlignLeft);
  auto* stepRow = new QHBoxLayout;
  stepRow->setSpacing(2);
  stepRow->addWidget(backButton_);
  stepRow->addWidget(nextButton_);
  matterGrid->addLayout(stepRow, 0, 2);
  matterGrid->addWidget(editAgendaButton_, 0, 3);
  matterGrid->addWidget(matterLabel, 1, 0);
  matterGrid->addWidget(matterEdit_, 1, 1, 1, 3);
  matterGrid->setColumnStretch(1, 1);

  // What the public display shows during and after the vote.
  const auto makeSelection = [this](int caption, const char* name, QButtonGroup*& group,
                                    std::array<QRadioButton*, 5>& items) {
    auto* box = new QGroupBox(Str(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    group = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < kPages; ++i) {
      items[static_cast<std::size_t>(i)] = new QRadioButton(Str(1941 + i), box);
      group->addButton(items[static_cast<std::size_t>(i)], i);
      layout->addWidget(items[static_cast<std::size_t>(i)]);
    }
    return box;
  };
  QGroupBox* duringBox =
      makeSelection(1940, "ShowVoteDuringSelectRadioGroup", during_, duringItems_);
  QGroupBox* afterBox = makeSelection(1950, "ShowVoteAfterSelectRadioGroup", after_, afterItems_);

  // The tally.
  auto* tally = new QGroupBox(this);
  auto* tallyGrid = new QGridLayout(tally);
  // Each show is a label and a read-only edit side by side. Column 0 starts the left pair and
  // column 2 starts the right pair.
  votersShow_ = AddShow(tallyGrid, 0, 0, 1951, 1952, "NumberOfVotersShow");
  timeLeftShow_ = AddShow(tallyGrid, 1, 0, 1953, 1954, "VoteTimeLeftShow");
  votesMadeShow_ = AddShow(tallyGrid, 2, 0, 1955, 1956, "NumberOfVotesMadeShow");
  badShow_ = AddShow(tallyGrid, 3, 0, 1957, 1958, "BadVoteReadingsShow");
  finalLeftShow_ = AddShow(tallyGrid, 4, 0, 1965, 1966, "NumberOfFinalVoteReadingsLeftShow");
  yesShow_ = AddShow(tallyGrid, 0, 2, 1959, 1960, "YesVotesShow");
  noShow_ = AddShow(tallyGrid, 1, 2, 1961, 1962, "NoVotesShow");
  abstainShow_ = AddShow(tallyGrid, 2, 2, 1963, 1964, "AbstainVotesShow");
  absentShow_ = AddShow(tallyGrid, 3, 2, 1967, 1968, "AbsentVotesShow");
  handleButton_ = MakeVoteButton(tally, "HandleBadReadingsButton", 1969, 1970);
  tallyGrid->addWidget(handleButton_, 4, 3);

  // Commands.
  startButton_ = MakeVoteButton(this, "StartVoteButton", 1978, 1980);
  doneButton_ = MakeVoteButton(this, "VoteDoneButton", 1997, 1998);
  cancelButton_ = MakeVoteButton(this, "CancelVoteButton", 1995, 1996);
  clearButton_ = MakeVoteButton(this, "ClearVoteSystemButton", 1990, 1992);
  exitButton_ = MakeVoteButton(this, "ExitVoteButton", 1993, 1994);
  printButton_ =
      MakeMenuButton(this, "PrintVoteResultButton", 1982, 1984, {900, 901, 903, 904}, printItems_);
  exportButton_ = MakeMenuButton(this, "ExportVoteResultButton", 1986, 1988, {910, 912, 915, 916},
                                 exportItems_);

  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(statusCaption);
  statusRow->addWidget(voteInfoEdit_, 1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(tally, 1);
  middle->addWidget(duringBox);
  middle->addWidget(afterBox);
  auto* commands = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{startButton_, doneButton_, cancelButton_,
                                                    clearButton_, printButton_, exportButton_})
    commands->addWidget(w);
  commands->addStretch(1);
  commands->addWidget(exitButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(statusRow);
  layout->addWidget(setup);
  layout->addWidget(matterBox);
  decisionPanel_ = new VoteDecisionPanel(*session_, this);
  layout->addWidget(decisionPanel_);
  layout->addLayout(middle);
  layout->addLayout(commands);

  connect(startButton_, &QPushButton::clicked, this, &TVoteDashForm::StartVoteButtonClick);
  connect(doneButton_, &QPushButton::clicked, this, &TVoteDashForm::VoteDoneButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TVoteDashForm::CancelVoteButtonClick);
  connect(clearButton_, &QPushButton::clicked, this, &TVoteDashForm::ClearVoteSystemButtonClick);
  connect(exitButton_, &QPushButton::clicked, this, &TVoteDashForm::ExitVoteButtonClick);
  connect(applyButton_, &QPushButton::clicked, this, &TVoteDashForm::VoteExecuteButtonClick);
  connect(handleButton_, &QPushButton::clicked, this, [this] {
    // With no handler set, the button does nothing.
    if (openBadReadings_)
      openBadReadings_();
  });
  connect(nextButton_, &QPushButton::clicked, this, [this] {
    // After the move, the matter fields are refilled from the agenda. If the matter text differs,
    // textChanged sets matterChanged_, so Apply lights up.
    session_->NextMatter();
    matterOrderEdit_->setText(session_->AgendaMatterOrder());
    matterEdit_->setText(session_->AgendaMatter());
    ShowView();
  });
  connect(backButton_, &QPushButton::clicked, this, [this] {
    session_->PriorMatter();
    matterOrderEdit_->setText(session_->AgendaMatterOrder());
    matterEdit_->setText(session_->AgendaMatter());
    ShowView();
  });
  connect(editAgendaButton_, &QPushButton::clicked, this, [this] {
    session_->EditAgenda();
    matterOrderEdit_->setText(session_->AgendaMatterOrder());
    matterEdit_->setText(session_->AgendaMatter());
    ShowView();
  });
  // An edited time enables Apply at once, so one click applies it.
  connect(voteTimeEdit_, &DurationEdit::Edited, this, [this] {
    // resetting_ suppresses the flag while ResetInputs loads values in code.
    if (resetting_)
      return;
    timeEdited_ = true;
    UpdateApply();
  });
  // Shared by the three text edits. It raises the given pending flag and re-evaluates Apply, and
  // it also respects resetting_.
  const auto markChanged = [this](bool& flag) {
    if (resetting_)
      return;
    flag = true;
    UpdateApply();
  };
  connect(yesEdit_, &QLineEdit::textChanged, this,
          [this, markChanged] { markChanged(yesChanged_); });
  connect(noEdit_, &QLineEdit::textChanged, this, [this, markChanged] { markChanged(noChanged_); });
  connect(matterEdit_, &QLineEdit::textChanged, this,
          [this, markChanged] { markChanged(matterChanged_); });
  // The vote type goes to the session at once, not through Apply.
  connect(voteType_, &QButtonGroup::idClicked, this, [this](int id) { session_->SetVoteType(id); });
  connect(during_, &QButtonGroup::idClicked, this, &TVoteDashForm::ChooseDuring);
  connect(after_, &QButtonGroup::idClicked, this, &TVoteDashForm::ChooseAfter);
  // full false wires item 0 and full true wires item 1, each to the report with that flag.
  for (const bool full : {false, true}) {
    connect(printItems_[full ? 1 : 0], &QAction::triggered, this,
            [this, full] { session_->PrintResult(full); });
    connect(exportItems_[full ? 1 : 0], &QAction::triggered, this,
            [this, full] { session_->ExportResult(full); });
  }
  // The toggles at indexes 2 and 3 of both menus all go to one handler, which resends all four
  // states.
  for (QAction* item : printItems_.mid(2) + exportItems_.mid(2))
    connect(item, &QAction::toggled, this, &TVoteDashForm::AutomaticItemsChanged);

  duringChoice_ = std::clamp(settings_.ReadIntSetting(kDuringSetting), 0, kPages - 1);
  afterChoice_ = std::clamp(settings_.ReadIntSetting(kAfterSetting), 0, kPages - 1);
  duringItems_[static_cast<std::size_t>(duringChoice_)]->setChecked(true);
  afterItems_[static_cast<std::size_t>(afterChoice_)]->setChecked(true);
  ShowView();
}

// Choices are written only here. duringChoice_ and afterChoice_ change only when the session
// accepts a page or ResetInputs copies the session's page, so those are the values saved.
TVoteDashForm::~TVoteDashForm() {
  settings_.WriteIntSetting(kDuringSetting, duringChoice_);
  settings_.WriteIntSetting(kAfterSetting, afterChoice_);
}

// The label and the edit are parented to the grid's widget. The hint serves as both the edit's
// tool tip and its accessible name.
QLineEdit* TVoteDashForm::AddShow(QGridLayout* grid, int row, int column, int caption, int hint,
                                  const char* name) {
  auto* label = new QLabel(Str(caption), grid->parentWidget());
  QLineEdit* show = MakeEdit(grid->parentWidget(), name, Str(hint), true);
  show->setToolTip(Str(hint));
  show->setAlignment(Qt::AlignRight);
  show->setMinimumWidth(130);
  label->setBuddy(show);
  grid->addWidget(label, row, column);
  grid->addWidget(show, row, column + 1);
  return show;
}

QList<QAction*> TVoteDashForm::ResultItems() const {
  return printItems_ + exportItems_;
}

void TVoteDashForm::ShowView() {
  const VoteDashView& v = session_->View();
  voteInfoEdit_->setText(v.status);
  votersShow_->setText(v.voters);
  timeLeftShow_->setText(v.timeLeft);
  votesMadeShow_->setText(v.votesMade);
  badShow_->setText(v.badReadings);
  QPalette palette = badShow_->palette();
  // Red marks the alarm. Otherwise the application palette's text colour is used, so clearing the
  // alarm undoes the red.
  palette.setColor(QPalette::Text, v.badReadingsAlarm
                                       ? QColor(Qt::red)
                                       : QApplication::palette().color(QPalette::Text));
  badShow_->setPalette(palette);
  yesShow_->setText(v.yes);
  noShow_->setText(v.no);
  abstainShow_->setText(v.abstain);
  absentShow_->setText(v.absent);
  finalLeftShow_->setText(v.finalReadingsLeft);
  handleButton_->setEnabled(v.handleBadReadings);
  startButton_->setEnabled(v.buttons.start);
  doneButton_->setEnabled(v.buttons.done);
  cancelButton_->setEnabled(v.buttons.cancel);
  clearButton_->setEnabled(v.buttons.clear);
  for (QWidget* input :
       std::initializer_list<QWidget*>{voteTypeGroup_, voteTimeEdit_, yesEdit_, noEdit_})
    input->setEnabled(v.buttons.inputs);
  // Without the reports their commands stay off.
  printButton_->setEnabled(session_->ReportsAvailable() && session_->PrinterAvailable());
  exportButton_->setEnabled(session_->ReportsAvailable());
  // Only the two command items follow the results flag; the automatic toggles stay usable.
  for (QAction* item : printItems_.mid(0, 2) + exportItems_.mid(0, 2))
    item->setEnabled(v.buttons.results);
  exitButton_->setEnabled(v.exit);
  nextButton_->setEnabled(v.buttons.agenda && session_->NextMatterEnabled());
  backButton_->setEnabled(v.buttons.agenda && session_->PriorMatterEnabled());
  editAgendaButton_->setEnabled(v.buttons.agenda);
  // The null check covers a redraw that happens before the panel is created in the constructor.
  if (decisionPanel_ != nullptr)
    decisionPanel_->ShowView(v);
  UpdateApply();
}

void TVoteDashForm::UpdateApply() {
  // Apply stays on while any edit is pending. That includes a typed time that has not been checked
  // yet (timeEdited_).
  applyButton_->setEnabled(timeChanged_ || timeEdited_ || yesChanged_ || noChanged_ ||
                           matterChanged_);
}

void TVoteDashForm::ResetInputs() {
  resetting_ = true;
  voteTimeEdit_->SetSeconds(controller_.GetDelegateVoteTime());
  yesEdit_->clear();
  noEdit_->clear();
  // Any vote type other than 1 selects the first button.
  voteTypeItems_[controller_.GetVoteType() == 1 ? 1 : 0]->setChecked(true);
  matterOrderEdit_->setText(session_->AgendaMatterOrder());
  matterEdit_->setText(session_->AgendaMatter());
  // The during page is taken from the session, so it can replace the page read from settings.
  duringChoice_ = session_->DuringPage();
  duringItems_[static_cast<std::size_t>(duringChoice_)]->setChecked(true);
  resetting_ = false;
  // These flags are cleared after resetting_ drops, so nothing set by the loads above survives.
  timeChanged_ = yesChanged_ = noChanged_ = timeEdited_ = false;
  // -1 means no new vote time. Pending passes voteSeconds_ only when timeChanged_ is set.
  voteSeconds_ = -1;
  // The agenda's matter is still to be handed on.
  matterChanged_ = true;
}

VoteApplyEntry TVoteDashForm::Pending() const {
  VoteApplyEntry e;
  // Texts are always copied, and the flags tell the session which of them to use. The time is -1
  // unless a checked value is pending.
  e.voteSeconds = timeChanged_ ? voteSeconds_ : -1;
  e.yesChanged = yesChanged_;
  e.yesText = yesEdit_->text();
  e.noChanged = noChanged_;
  e.noText = noEdit_->text();
  e.matterChanged = matterChanged_;
  e.matterOrder = matterOrderEdit_->text();
  e.matter = matterEdit_->text();
  return e;
}

void TVoteDashForm::showEvent(QShowEvent* event) {
  // Each show opens the session with the current page choices and reloads the inputs, so edits
  // left from an earlier showing are dropped.
  exiting_ = false;
  session_->Open(duringChoice_, afterChoice_);
  ResetInputs();
  ShowView();
  QDialog::showEvent(event);
}

void TVoteDashForm::StartVoteButtonClick() {
  // A typed but unchecked time is validated first. An invalid time stops the start and puts focus
  // back on the edit.
  if (timeEdited_ && !VoteTimeEditExit())
    return;
  const VoteApplyEntry pending = Pending();
  // Flags are cleared only when the session starts. If the start fails, the pending edits stay for
  // another try.
  if (session_->Start(pending))
    timeChanged_ = yesChanged_ = noChanged_ = matterChanged_ = false;
  ShowView();
}

void TVoteDashForm::VoteDoneButtonClick() {
  session_->Done();
  ShowView();
}

void TVoteDashForm::CancelVoteButtonClick() {
  session_->Cancel();
  ShowView();
}

void TVoteDashForm::ClearVoteSystemButtonClick() {
  session_->Clear();
  ShowView();
}

void TVoteDashForm::ExitVoteButtonClick() {
  // The wait cursor covers both Exit and Close. If Exit refuses, the dialog stays open and is
  // redrawn.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool leave = session_->Exit();
  if (leave)
    session_->Close();
  QApplication::restoreOverrideCursor();
  if (!leave) {
    ShowView();
    return;
  }
  // exiting_ lets the done call below go straight to QDialog, instead of looping back into Exit.
  exiting_ = true;
  QDialog::done(QDialog::Accepted);
}

void TVoteDashForm::done(int result) {
  // Closing the window (its close box, Escape) is leaving through Exit, with its question, and
  // like Exit it is refused while another action is under way or the result is being stored.
  if (exiting_) {
    QDialog::done(result);
    return;
  }
  ExitVoteButtonClick();
}

void TVoteDashForm::VoteExecuteButtonClick() {
  if (timeEdited_ && !VoteTimeEditExit())
    return;
  // The result of Apply is not checked, so the flags are cleared whatever the session does.
  session_->Apply(Pending());
  timeChanged_ = yesChanged_ = noChanged_ = matterChanged_ = false;
  ShowView();
}

bool TVoteDashForm::VoteTimeEditExit() {
  // The edit's seconds are formatted as text and checked by CheckVoteTimeText. It is given a
  // setter that stores the time on the controller.
  const VoteTimeEntry entry =
      CheckVoteTimeText(FormatTimeText(voteTimeEdit_->Seconds()),
                        [this](int s) { return controller_.SetDelegateVoteTime(s, true); });
  if (entry.check != VoteTimeCheck::Valid) {
    // An unparsable time and any other failure get different messages.
    messages_.ShowMessage(entry.check == VoteTimeCheck::Unparsable ? 67 : 171, {},
                          MessageIcon::Warning);
    // Focus is set once the current event has finished, so the focus change that led to this check
    // does not take it away again.
    QTimer::singleShot(0, voteTimeEdit_, [edit = voteTimeEdit_] { edit->setFocus(); });
    return false;
  }
  // On success, the typed time becomes a pending change: timeEdited_ goes off, and timeChanged_
  // comes on with the checked seconds.
  timeEdited_ = false;
  voteSeconds_ = entry.seconds;
  timeChanged_ = true;
  UpdateApply();
  return true;
}

bool TVoteDashForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == voteTimeEdit_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Escape restores the controller's vote time and drops the edit. Returning true keeps Escape
      // from reaching the dialog, where it would close the window.
      if (key->key() == Qt::Key_Escape) {
        voteTimeEdit_->SetSeconds(controller_.GetDelegateVoteTime());
        timeEdited_ = false;
        UpdateApply();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && timeEdited_) {
      // Leaving the edit checks a typed time. If the check fails, it warns and refocuses the edit.
      VoteTimeEditExit();
    }
  } else if (watched == matterEdit_ && event->type() == QEvent::KeyPress &&
             !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
    // Keys that produce text clear the order number. Keys with empty text, such as arrows, leave
    // it alone.
    matterOrderEdit_->clear();
  }
  // Apart from Escape on the time edit, every event continues to the base filter.
  return QDialog::eventFilter(watched, event);
}

void TVoteDashForm::ChooseDuring(int index) {
  // If the session refuses a page, the previous radio button is checked again, and duringChoice_
  // changes only on acceptance.
  if (!session_->ChooseDuringPage(index)) {
    duringItems_[static_cast<std::size_t>(duringChoice_)]->setChecked(true);
    return;
  }
  duringChoice_ = index;
}

void TVoteDashForm::ChooseAfter(int index) {
  // Same rule as ChooseDuring, for the after-vote page.
  if (!session_->ChooseAfterPage(index)) {
    afterItems_[static_cast<std::size_t>(afterChoice_)]->setChecked(true);
    return;
  }
  afterChoice_ = index;
}

void TVoteDashForm::AutomaticItemsChanged() {
  // Each time, all four toggle states are sent in this order: print item 2, print item 3, export
  // item 2, export item 3.
  session_->SetAutomaticReports(printItems_[2]->isChecked(), printItems_[3]->isChecked(),
                                exportItems_[2]->isChecked(), exportItems_[3]->isChecked());
}

}  // namespace murmex
