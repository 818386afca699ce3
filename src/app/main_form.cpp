/*
 * Builds the main window's widgets: menus, a tool bar, a four-slot channel panel, the speaker and
 * reply list areas and a status bar, and offers accessors over them. Menu items and tool buttons
 * that open windows are bound to commands_, which then decides their enabled state; the few items
 * outside the commands are connected straight to slots. Each list area pairs a table over its
 * mirror from hooks_ with a column of action buttons, which EvaluateButtons re-checks on every
 * selection or current-row change. hooks_ must be set before CreateControls runs, and the
 * accessors need the pointers CreateControls stores.
 */
#include "app/main_form.h"

#include "app/app_logging.h"
#include "app/column_shares.h"
#include "app/configure_adapter.h"
#include "app/display_adapter.h"
#include "app/list_keys.h"
#include "app/list_table_model.h"
#include "app/main_advice_and_help.h"
#include "app/program_identity.h"
#include "app/splash_form.h"
#include "app/tool_icons.h"
#include "app/warning_sound.h"
#include "common/string_table.h"
#include "link/conference_hooks.h"
#include "windows/reports/report_service.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {

namespace {

// Pixel sizes of the tool bar icons, of the channel and list action button icons, and of the
// platform and timed-out images.
constexpr int kToolIconSize = 40;
constexpr int kActionIconSize = 32;
constexpr int kImageSize = 28;

// An auto-raised icon-only button whose tooltip and accessible texts are all the same hint; 12
// pixels of room around the 32-pixel icon give a minimum of 44 by 44.
QToolButton* MakeActionButton(QWidget* parent, const QIcon& icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setIcon(icon);
  button->setIconSize(QSize(kActionIconSize, kActionIconSize));
  button->setToolTip(hint);
  // Screen readers and automation name an icon-only button by its hint.
  button->setAccessibleName(hint);
  button->setAccessibleDescription(hint);
  button->setAutoRaise(true);
  button->setMinimumSize(kActionIconSize + 12, kActionIconSize + 12);
  return button;
}

}  // namespace

void TMainForm::CreateControls() {
  setWindowTitle(ProgramTitle());
  QFont base = font();
  // Raises the window font to at least 11 points and keeps larger system sizes; a point size
  // reported as -1 also ends at 11. Children created later inherit it unless they set their own.
  base.setPointSize(std::max(base.pointSize(), 11));
  setFont(base);

  CreateMenus();
  CreateToolBar();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(8, 8, 8, 4);
  layout->setSpacing(8);
  layout->addWidget(CreateChannelPanel());
  auto* lists = new QHBoxLayout;
  lists->setSpacing(12);
  // Both list areas are always built; SetReplyListVisible only shows or hides the reply area.
  speaker_.area = CreateListArea(ListKind::Speaker);
  reply_.area = CreateListArea(ListKind::Reply);
  // Two equal halves; with the reply list hidden the speaker list takes the whole width.
  lists->addWidget(speaker_.area, 1);
  lists->addWidget(reply_.area, 1);
  // Stretch 1 gives the lists all the height the channel panel leaves.
  layout->addLayout(lists, 1);
  setCentralWidget(central);
  CreateStatusBar();
}

void TMainForm::CreateMenus() {
  // Each top menu is kept in menus_ so that AllMenuActions can list it with its items.
  auto addMenu = [this](int titleId) {
    QMenu* menu = menuBar()->addMenu(Str(titleId));
    menus_ << menu;
    return menu;
  };
  // Every item gets an object name so it can be looked up with findChild.
  auto item = [](QMenu* menu, int id, const char* name) {
    QAction* action = menu->addAction(Str(id));
    action->setObjectName(QLatin1String(name));
    return action;
  };

  QMenu* file = addMenu(200);
  configureMenu_ = item(file, 204, "ConfigureMenu");
  connect(configureMenu_, &QAction::triggered, this, &TMainForm::ConfigureMenuClick);
  // Bind gives each action its command's current enabled state at once and keeps it in step
  // afterwards. Binding sets only the enabled state, so the bound items here that have no connect
  // get no triggered handler in this file.
  commands_.Bind(MainCommand::DisplayConfiguration, item(file, 205, "ConfigureMainDisplayMenu"));
  commands_.Bind(MainCommand::SeatingViewEditor, item(file, 22400, "SeatingViewEditorMenu"));
  commands_.Bind(MainCommand::TestDelegateUnits, item(file, 208, "TestDelegateUnitsMenu"));
  commands_.Bind(MainCommand::ManageDatabase, item(file, 207, "ManageDatabaseMenu"));
  commands_.Bind(MainCommand::DelegateList, item(file, 215, "EditDelegateListMenu"));
  commands_.Bind(MainCommand::SeatingList, item(file, 230, "EditSeatingListMenu"));
  commands_.Bind(MainCommand::MeetingArchive, item(file, 22756, "MeetingArchiveMenu"));
  printerSettingsMenu_ = item(file, 206, "PrinterSettingsMenu");
  commands_.Bind(MainCommand::PrinterSettings, printerSettingsMenu_);
  // available_ starts all false, so every bound command stays disabled until SetAvailable is
  // called for it. In this file that happens only for PrinterSettings.
  commands_.SetAvailable(MainCommand::PrinterSettings, true);
  connect(printerSettingsMenu_, &QAction::triggered, this, [this] {
    // ChoosePrinter receives the report service's print settings and a callback. The callback runs
    // the system print dialog on a QPrinter and returns true only when the user accepts it.
    ChoosePrinter(reports_->Printer(), [this](QPrinter& printer) {
      QPrintDialog dialog(&printer, this);
      return dialog.exec() == QDialog::Accepted;
    });
  });
  file->addSeparator();
  exitMenu_ = item(file, 220, "ExitMenu");
  // Alt+F4 is shown on the item and closes the window, as the tool bar's exit button does.
  exitMenu_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  connect(exitMenu_, &QAction::triggered, this, &QWidget::close);

  QMenu* view = addMenu(300);
  displayMenu_ = item(view, 305, "UserInformationMenu");
  displayMenu_->setCheckable(true);
  commands_.Bind(MainCommand::MainDisplay, displayMenu_);
  commands_.Bind(MainCommand::SystemStatus, item(view, 310, "SoftwareStatusMenu"));
  commands_.Bind(MainCommand::CentralUnitAudio, item(view, 315, "CentralUnitSettingsMenu"));
  commands_.Bind(MainCommand::DelegateUnitAudio, item(view, 320, "DelegateUnitSettingsMenu"));
  commands_.Bind(MainCommand::BatteryStatus, item(view, 325, "DelegateBattStatusMenu"));

  QMenu* control = addMenu(350);
  commands_.Bind(MainCommand::Conference, item(control, 351, "ControlConferenceMenu"));
  commands_.Bind(MainCommand::RollCall, item(control, 352, "ControlRollCallMenu"));
  QAction* vote = item(control, 353, "ControlVoteMenu");
  commands_.Bind(MainCommand::Vote, vote);
  // The menu item and the tool button both lead to VoteMenuClick, besides sharing the Vote
  // command's enabled state.
  connect(vote, &QAction::triggered, this, &TMainForm::VoteMenuClick);

  QMenu* help = addMenu(500);
  connect(item(help, 505, "HintsMenu"), &QAction::triggered, this, [this] {
    // The dialog lives on the stack and is destroyed when the slot returns.
    TMainAdviceAndHelp advice(this);
    advice.exec();
  });
  connect(item(help, 510, "AboutMenu"), &QAction::triggered, this,
          [this] { TSplashForm::ShowAbout(this); });
}

void TMainForm::CreateToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("MainToolBar"));
  bar->setMovable(false);
  bar->setIconSize(QSize(kToolIconSize, kToolIconSize));
  addToolBar(Qt::TopToolBarArea, bar);
  // Tool bar actions carry only an icon; the hint goes to the tooltip and, on the button Qt makes
  // for the action, to the accessible texts. Each button also gets this window as its event
  // filter, so eventFilter sees its mouse presses.
  auto add = [this, bar](const QIcon& icon, int hintId, const char* name) {
    QAction* action = bar->addAction(icon, QString());
    action->setObjectName(QLatin1String(name));
    action->setToolTip(Str(hintId));
    // widgetForAction finds the button only after addAction; a widget that is not a tool button is
    // left as it is.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
      button->setObjectName(QLatin1String(name));
      button->setAccessibleName(Str(hintId));
      button->setAccessibleDescription(Str(hintId));
      button->installEventFilter(this);
    }
    return action;
  };
  // Exit and settings are not commands, so they stay enabled in every state.
  connect(add(ToolIcons::Exit(), 800, "RzToolbarButton1"), &QAction::triggered, this,
          &QWidget::close);
  connect(add(ToolIcons::Settings(), 802, "RzToolbarButton5"), &QAction::triggered, this,
          &TMainForm::ConfigureMenuClick);
  bar->addSeparator();
  // Each command is bound to both its menu item and its tool button, so one Apply in commands_
  // changes them together.
  commands_.Bind(MainCommand::SeatingList,
                 add(ToolIcons::SeatingList(), 804, "EditSeatingListButton"));
  commands_.Bind(MainCommand::DelegateList,
                 add(ToolIcons::DelegateList(), 806, "EditDelegateListButton"));
  bar->addSeparator();
  commands_.Bind(MainCommand::Conference,
                 add(ToolIcons::Conference(), 820, "ShowConferenceControllerButton"));
  commands_.Bind(MainCommand::RollCall, add(ToolIcons::RollCall(), 822, "ShowRollCallButton"));
  QAction* voteButton = add(ToolIcons::Vote(), 824, "ShowVoteControllerButton");
  commands_.Bind(MainCommand::Vote, voteButton);
  connect(voteButton, &QAction::triggered, this, &TMainForm::VoteMenuClick);
  bar->addSeparator();
  commands_.Bind(MainCommand::MainDisplay,
                 add(ToolIcons::MainDisplay(), 808, "ShowUserInformationToolbarButton"));
  commands_.Bind(MainCommand::CentralUnitAudio,
                 add(ToolIcons::CentralUnit(), 812, "ShowCentralUnitSettingsToolbarButton"));
  commands_.Bind(MainCommand::DelegateUnitAudio,
                 add(ToolIcons::DelegateUnit(), 814, "ShowDelUnitSettToolbarButton"));
  commands_.Bind(MainCommand::BatteryStatus,
                 add(ToolIcons::Battery(), 818, "ShowDelegateBattStatus"));

  // The tool bar's right-click menu has one item, which moves the remembered window to position
  // 0,0.
  comeToViewMenu_ = new QMenu(this);
  comeToViewMenu_->setObjectName(QStringLiteral("ComeToViewPopupMenu"));
  comeToViewAction_ = comeToViewMenu_->addAction(Str(400));
  connect(comeToViewAction_, &QAction::triggered, this, [this] {
    // Nothing happens when no window is remembered.
    if (rememberedWindow_)
      rememberedWindow_->move(0, 0);
  });
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& at) {
    // The item's enabled state is refreshed every time the menu opens.
    comeToViewAction_->setEnabled(!rememberedWindow_.isNull());
    comeToViewMenu_->popup(bar->mapToGlobal(at));
  });
}

QWidget* TMainForm::CreateChannelPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("AudioChannelStatusAreaPanel"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  grid->setHorizontalSpacing(10);
  // Slots 0 to 2 are the numbered channels and slot 3 the platform; these arrays give each slot
  // its text hint and its time hint.
  static constexpr int kHints[4] = {550, 552, 554, 555};
  static constexpr int kTimeHints[4] = {20000, 20001, 20002, 20003};
  for (int i = 0; i < 4; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    auto* cell = new QHBoxLayout;
    auto* head = new QLabel(panel);
    // Slots 0 to 2 get a large bold number 1 to 3 as their head; slot 3 gets the platform image
    // instead.
    if (i < 3) {
      head->setText(QString::number(i + 1));
      QFont big = head->font();
      big.setPointSize(big.pointSize() + 6);
      big.setBold(true);
      head->setFont(big);
      head->setMinimumWidth(22);
      head->setAlignment(Qt::AlignCenter);
    } else {
      head->setPixmap(ToolIcons::Platform().pixmap(kImageSize, kImageSize));
      head->setObjectName(QStringLiteral("ChannelPlatformImage"));
    }
    // The field shows string 142 at first, and channels_.texts is set to the same text below, so
    // the stored and the shown text start out equal.
    auto* text = new QLineEdit(Str(142), panel);
    text->setReadOnly(true);
    text->setToolTip(Str(kHints[i]));
    text->setAccessibleName(Str(kHints[i]));
    text->setMinimumWidth(120);
    QFont textFont = text->font();
    textFont.setPointSize(textFont.pointSize() + 1);
    text->setFont(textFont);
    auto* free = MakeActionButton(panel, ToolIcons::InterruptSpeaker(), Str(556));
    // Disabled at first. FreeButtonClick gets the 1-based channel: the button of slot 3 passes 4.
    free->setEnabled(false);
    connect(free, &QToolButton::clicked, this, [this, i] { FreeButtonClick(i + 1); });
    auto* timedOut = new QLabel(panel);
    timedOut->setPixmap(ToolIcons::SpeakerTimedOut().pixmap(kImageSize, kImageSize));
    timedOut->setToolTip(Str(557));
    timedOut->setAccessibleName(Str(557));
    timedOut->setFixedSize(kImageSize, kImageSize);
    cell->addWidget(head);
    cell->addWidget(text, 1);
    cell->addWidget(free);
    cell->addWidget(timedOut);
    // Keeps the row's height when the image is hidden.
    QSizePolicy keep = timedOut->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    timedOut->setSizePolicy(keep);
    timedOut->hide();
    // The speaking time under the name, aligned with it.
    auto* time = new QLabel(panel);
    time->setToolTip(Str(kTimeHints[i]));
    time->setAccessibleName(Str(kTimeHints[i]));
    // The left margin is the head's width plus the cell's spacing plus 2 pixels.
    time->setContentsMargins(head->minimumSizeHint().width() + cell->spacing() + 2, 0, 0, 0);
    // Grid row 0 holds the cells and row 1 the times, one column per slot, all with equal stretch.
    grid->addWidget(time, 1, i);
    speakingTime_[slot] = time;
    channelText_[slot] = text;
    freeButton_[slot] = free;
    timedOutImage_[slot] = timedOut;
    channels_.texts[slot] = Str(142);
    grid->addLayout(cell, 0, i);
    grid->setColumnStretch(i, 1);
  }
  return panel;
}

QWidget* TMainForm::CreateListArea(ListKind list) {
  // Controls gives the speaker_ or the reply_ set of widgets, which this function fills.
  ListControls& c = Controls(list);
  const bool speakerList = list == ListKind::Speaker;
  auto* area = new QWidget(this);
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout;
  c.caption = new QLabel(Str(speakerList ? 576 : 577), area);
  QFont captionFont = c.caption->font();
  captionFont.setBold(true);
  c.caption->setFont(captionFont);
  c.table = new QTableView(area);
  c.table->setObjectName(speakerList ? QStringLiteral("SpeakerListTable")
                                     : QStringLiteral("ReplyListTable"));
  c.table->setAccessibleName(c.caption->text());
  // The model is a child of the table, reads the list's mirror by reference and shows no rows
  // until SetCount.
  c.model = new ListTableModel(Mirror(list), c.table);
  c.table->setModel(c.model);
  c.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c.table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Contiguous selection: a pick is always one unbroken block of rows.
  c.table->setSelectionMode(QAbstractItemView::ContiguousSelection);
  c.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  c.table->verticalHeader()->setMinimumWidth(30);
  c.table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Name, organisation and function share the width; the name gets the biggest share, so a full
  // name stays readable on a 1024-pixel screen.
  ColumnShares::Install(c.table, {45, 30, 25});
  c.table->setAlternatingRowColors(true);
  c.table->setMinimumWidth(280);
  column->addWidget(c.caption);
  column->addWidget(c.table, 1);
  row->addLayout(column, 1);

  auto* panel = new QVBoxLayout;
  panel->setSpacing(4);
  // icons[i] and kHints[i] must follow the same order as the button indices from kLock to kDelete.
  static constexpr int kHints[kActionCount] = {579, 578, 570, 571, 572, 573, 574, 575};
  const std::array<QIcon, kActionCount> icons = {
      ToolIcons::ListLock(),  ToolIcons::TalkFromPlatform(), ToolIcons::TalkFromSeat(),
      ToolIcons::MoveFirst(), ToolIcons::MoveUp(),           ToolIcons::MoveDown(),
      ToolIcons::MoveLast(),  ToolIcons::DeleteSelection()};
  for (int i = 0; i < kActionCount; ++i) {
    auto* button = MakeActionButton(area, icons[static_cast<std::size_t>(i)], Str(kHints[i]));
    c.buttons[static_cast<std::size_t>(i)] = button;
    panel->addWidget(button);
    // Gaps after the lock button and after the kTalk button split the column into groups.
    if (i == kLock || i == kTalk)
      panel->addSpacing(10);
  }
  panel->addStretch(1);
  row->addLayout(panel);

  QToolButton* lock = c.buttons[kLock];
  // The lock is a toggle. toggled also fires when the checked state is set from code, so
  // LockButtonClick runs then too.
  lock->setCheckable(true);
  connect(lock, &QToolButton::toggled, this,
          [this, list](bool down) { LockButtonClick(list, down); });
  connect(c.buttons[kTalk], &QToolButton::clicked, this,
          [this, list] { TalkButtonClick(list, 0); });
  connect(c.buttons[kPlatformTalk], &QToolButton::clicked, this,
          [this, list] { TalkButtonClick(list, 1); });
  // kRanges is indexed from kFirst, so the buttons from kFirst to kDelete must be consecutive and
  // in this order: kFirst+2, for example, maps to Down.
  static constexpr RangeOperation kRanges[] = {RangeOperation::First, RangeOperation::Up,
                                               RangeOperation::Down, RangeOperation::Last,
                                               RangeOperation::Delete};
  for (int i = kFirst; i <= kDelete; ++i) {
    const RangeOperation operation = kRanges[i - kFirst];
    connect(c.buttons[static_cast<std::size_t>(i)], &QToolButton::clicked, this,
            [this, list, operation] { RangeButtonClick(list, operation); });
  }
  ListTableKeys::Install(c.table, {c.buttons[kTalk], c.buttons[kDelete], c.buttons[kUp],
                                   c.buttons[kDown], c.buttons[kFirst], c.buttons[kLast]});
  // Both selection and current-row changes re-check the buttons; the call after the connects sets
  // them before any selection exists.
  connect(c.table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this, list] { EvaluateButtons(list); });
  connect(c.table->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, list] { EvaluateButtons(list); });
  EvaluateButtons(list);
  return area;
}

void TMainForm::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("ConferenceStatusBar"));
  bar->setSizeGripEnabled(true);
  // The status texts keep the system's size; the window's larger font is for names.
  bar->setFont(QApplication::font());
  // Proportional parts: the count and the database name get the most room.
  static constexpr int kStretch[5] = {2, 2, 3, 3, 2};
  // Each panel is at least as wide as the longest text it shows.
  const QStringList widest[5] = {{Str(1800), Str(1801)},
                                 {Str(1820), Str(1821), Str(1822)},
                                 {Str(1853) + Str(1852), QStringLiteral("999") + Str(1852)},
                                 {QStringLiteral("Standard")},
                                 {Str(1021), Str(1023)}};
  // A panel's width is its widest text plus 16 pixels, never less than 120: a text measuring 150
  // pixels gives 166.
  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(bar);
    panel->setFrameShape(QFrame::StyledPanel);
    int width = 120;
    for (const QString& text : widest[i])
      width = std::max(width, panel->fontMetrics().horizontalAdvance(text) + 16);
    panel->setMinimumWidth(width);
    bar->addWidget(panel, kStretch[i]);
    statusPanels_[static_cast<std::size_t>(i)] = panel;
  }
  quorumPanel_ = new QLabel(bar);
  quorumPanel_->setObjectName(QStringLiteral("QuorumStatusPanel"));
  quorumPanel_->setFrameShape(QFrame::StyledPanel);
  // The accessible name is string 22508 with every colon removed.
  quorumPanel_->setAccessibleName(Str(22508).remove(QLatin1Char(':')));
  // Permanent widgets sit at the right end and are not covered by temporary status messages.
  bar->addPermanentWidget(quorumPanel_);
  // A problem of the link stays on view here until it is over; the log has it too.
  linkProblemPanel_ = new QLabel(bar);
  linkProblemPanel_->setObjectName(QStringLiteral("LinkProblemPanel"));
  linkProblemPanel_->hide();
  bar->addPermanentWidget(linkProblemPanel_);
  // The window may not become narrower than the panels with their gaps and the size grip (the
  // grip appears only once the window is shown).
  bar->setMinimumWidth(bar->minimumSizeHint().width() +
                       bar->style()->pixelMetric(QStyle::PM_SizeGripSize) + 8);
}

void TMainForm::SetStatusPanel(int panel, const QString& text) {
  // Indices outside 0 to 4 are ignored; panel 4 holds the conference status.
  if (panel >= 0 && panel < 5)
    statusPanels_[static_cast<std::size_t>(panel)]->setText(text);
}

QString TMainForm::LinkProblemText() const {
  // Empty while the panel is hidden, even if the label still holds an earlier problem.
  return linkProblemPanel_->isHidden() ? QString() : linkProblemPanel_->text();
}

QString TMainForm::StatusPanelText(int panel) const {
  // An index outside 0 to 4 gives an empty text.
  return panel >= 0 && panel < 5 ? statusPanels_[static_cast<std::size_t>(panel)]->text()
                                 : QString();
}

QTableView* TMainForm::ListTable(ListKind list) const {
  return Controls(list).table;
}

ListTableModel* TMainForm::ListModel(ListKind list) const {
  return Controls(list).model;
}

QToolButton* TMainForm::ActionButton(ListKind list, int index) const {
  // nullptr for an index outside the action buttons.
  return index >= 0 && index < kActionCount
             ? Controls(list).buttons[static_cast<std::size_t>(index)]
             : nullptr;
}

QList<QAction*> TMainForm::AllMenuActions() const {
  QList<QAction*> actions;
  // Each menu's own action, its title in the bar, comes before its items; separators are among the
  // items.
  for (QMenu* menu : menus_)
    actions << menu->menuAction() << menu->actions();
  return actions;
}

ListMirror& TMainForm::Mirror(ListKind list) {
  // The mirrors belong to the queues of hooks_. The table models keep references to them, so
  // hooks_ must outlive the tables.
  return list == ListKind::Speaker ? hooks_->Queues().SpeakerMirror()
                                   : hooks_->Queues().ReplyMirror();
}

// Keeps three copies of the conference state in step: the form's, the command rules' and the
// queues'.
void TMainForm::SetConferenceState(int state) {
  conferenceState_ = state;
  commands_.SetConferenceState(state);
  hooks_->Queues().SetConferenceState(state);
}

void TMainForm::SetConferenceStatusText(const QString& text) {
  SetStatusPanel(4, text);
}

void TMainForm::SetReplyListVisible(bool visible) {
  reply_.area->setVisible(visible);
  // display_ may be unset; then only the area's visibility changes.
  if (display_)
    display_->SetReplyFunction(visible);
}

void TMainForm::CountPrinters() {
  // Every system class lists the printers the platform reports (local and connected ones).
  printerCount_ = static_cast<int>(QPrinterInfo::availablePrinterNames().size());
  // Zero printers disable the printer settings command through commands_.
  commands_.SetPrinterCount(printerCount_);
  qCInfo(lcAppShell) << "printers:" << printerCount_;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A mouse press on a window's tool button remembers that window for the pop-up; the windows
  // behind the tool buttons belong to later parts of the console and none is open yet.
  if (event->type() == QEvent::MouseButtonPress && qobject_cast<QToolButton*>(watched))
    rememberedWindow_.clear();
  // The event is never consumed here; it always goes on to the base class filter.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace murmex

namespace murmex {

const PrintSettings& TMainForm::PrinterChoice() const {
  // A reference into the report service, valid only while reports_ lives.
  return reports_->Printer();
}

}  // namespace murmex
