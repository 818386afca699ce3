/*
 * A modal dialog that runs a unit test over the delegate seats. It has two pages: a control page
 * with figures, start, done, print and export buttons and a result grid, and a settings page with
 * the test kind, retry count, timeout and test time. UnitTestRun holds the list and its state and
 * sends each call through host_.SendUnitTestCommand. The form feeds the run its answers and its
 * once-a-second ticks, and refreshes the model and the figures after each. When the run finishes,
 * TestFinished copies the entries into the UnitTestTable and shows a summary. The table is opened
 * on construction and emptied and closed on destruction. Switching page, starting again or closing
 * asks first whenever results exist.
 */
#include "windows/units/delegate_unit_test_form.h"

#include "common/string_table.h"
#include "rules/units/unit_test_host.h"
#include "rules/units/unit_test_table.h"
#include "rules/units/unit_test_table_model.h"
#include "settings/time_text.h"
#include "windows/config/user_prompts.h"
#include "windows/units/unit_window_text.h"
#include "windows/widgets/time_edit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {

namespace {

// The first state text; ShowFigures adds CurrentState, so state 2 shows string 17062.
constexpr int kStateTexts = 17060;
// Defaults put back each time the dialog is shown.
constexpr int kDefaultRetry = 3;
constexpr int kDefaultTimeout = 4;

// A read-only figure that takes no focus, so tabbing moves only through the real controls.
QLineEdit* Figure(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setObjectName(QLatin1String(name));
  field->setMaximumWidth(110);
  return field;
}

// Buttons get ids from 0 in the order of items, so for {17015, 17016} checkedId is 0 or 1. The
// first button starts checked, so items must not be empty.
QButtonGroup* Choice(QGroupBox* box, std::initializer_list<int> items) {
  auto* group = new QButtonGroup(box);
  auto* column = new QVBoxLayout(box);
  int id = 0;
  for (int text : items) {
    auto* button = new QRadioButton(Str(text), box);
    group->addButton(button, id++);
    column->addWidget(button);
  }
  group->button(0)->setChecked(true);
  return group;
}

}  // namespace

TDelegateUnitTestForm::TDelegateUnitTestForm(UnitTestHost& host, UnitTestTable& table,
                                             QWidget* parent)
    : QDialog(parent),
      host_(host),
      table_(table),
      run_([this](std::uint32_t unit) { host_.SendUnitTestCommand(unit); }) {
  run_.SetFinishedHandler([this] { TestFinished(); });
  FormCreate();
  table_.OpenTable();
}

TDelegateUnitTestForm::~TDelegateUnitTestForm() {
  // The results copied in TestFinished last only as long as the dialog.
  table_.Empty();
  table_.CloseTable();
}

QRadioButton* TDelegateUnitTestForm::TestWhatButton(int index) const {
  return qobject_cast<QRadioButton*>(testWhat_->button(index));
}

QRadioButton* TDelegateUnitTestForm::TestHowButton(int index) const {
  return qobject_cast<QRadioButton*>(testHow_->button(index));
}

void TDelegateUnitTestForm::FormCreate() {
  setObjectName(QStringLiteral("DelegateUnitTestForm"));
  setWindowTitle(Str(17000));
  resize(640, 460);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->addTab(CreateControlPage(), Str(17005));
  pages_->addTab(CreateSettingsPage(), Str(17006));
  layout->addWidget(pages_);
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    // previousPage_ holds the last accepted page. If the user declines to leave the results, the
    // page is set back, and switchingPage_ stops the currentChanged signal this causes from asking
    // again. For example, on page 0 with results, choosing page 1 and answering No returns to page
    // 0.
    if (switchingPage_ || page == previousPage_)
      return;
    if (!CanLeaveResults()) {
      switchingPage_ = true;
      pages_->setCurrentIndex(previousPage_);
      switchingPage_ = false;
      return;
    }
    previousPage_ = page;
  });
}

QWidget* TDelegateUnitTestForm::CreateControlPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  auto* figures = new QFormLayout;
  testCount_ = Figure(page, "ShowTestCountRzEdit");
  failCount_ = Figure(page, "ShowFailCountRzEdit");
  state_ = Figure(page, "ShowStateRzEdit");
  runningTime_ = Figure(page, "ShowRunningTimeRzEdit");
  const std::pair<QLineEdit*, int> rows[] = {
      {testCount_, 17051}, {failCount_, 17052}, {state_, 17053}, {runningTime_, 17054}};
  for (const auto& [field, caption] : rows) {
    field->setAccessibleName(Str(caption));
    figures->addRow(Str(caption), field);
  }
  top->addLayout(figures);
  top->addStretch();
  auto* buttons = new QVBoxLayout;
  startButton_ = new QPushButton(Str(17030), page);
  startButton_->setObjectName(QStringLiteral("StartButton"));
  doneButton_ = new QPushButton(Str(17031), page);
  doneButton_->setObjectName(QStringLiteral("DoneButton"));
  doneButton_->setEnabled(false);
  printButton_ = new QPushButton(Str(17032), page);
  printButton_->setObjectName(QStringLiteral("PrintButton"));
  exportButton_ = new QToolButton(page);
  exportButton_->setObjectName(QStringLiteral("ExportRzMenuButton"));
  exportButton_->setText(Str(17033));
  // The accessible name drops the & mnemonic marker.
  exportButton_->setAccessibleName(Str(17033).remove(u'&'));
  exportButton_->setPopupMode(QToolButton::InstantPopup);
  auto* exportMenu = new QMenu(exportButton_);
  QAction* asRtf = exportMenu->addAction(Str(17034));
  asRtf->setObjectName(QStringLiteral("AsRTFMenu"));
  QAction* asExcel = exportMenu->addAction(Str(17035));
  asExcel->setObjectName(QStringLiteral("AsExcelMenu"));
  exportButton_->setMenu(exportMenu);
  // Keeps the export button at least as wide as the start button, so the button column lines up.
  exportButton_->setMinimumWidth(startButton_->sizeHint().width());
  for (QWidget* button :
       {static_cast<QWidget*>(startButton_), static_cast<QWidget*>(doneButton_),
        static_cast<QWidget*>(printButton_), static_cast<QWidget*>(exportButton_)})
    buttons->addWidget(button);
  top->addLayout(buttons);
  layout->addLayout(top);
  connect(startButton_, &QPushButton::clicked, this, &TDelegateUnitTestForm::StartButtonClick);
  connect(doneButton_, &QPushButton::clicked, this, &TDelegateUnitTestForm::DoneButtonClick);
  connect(printButton_, &QPushButton::clicked, this, [this] { host_.PrintUnitTestReport(); });
  connect(asRtf, &QAction::triggered, this, [this] { host_.ExportUnitTestReportAsRtf(); });
  connect(asExcel, &QAction::triggered, this, [this] { host_.ExportUnitTestReportAsExcel(); });

  // The model reads run_ directly, so every change to the run needs a Refresh to show.
  model_ = new UnitTestTableModel(run_, this);
  grid_ = new QTableView(page);
  grid_->setObjectName(QStringLiteral("TestResultGrid"));
  grid_->setAccessibleName(Str(17000));
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  // Row height is the font height plus 6 pixels.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  // The viewport's resize events reach eventFilter, which sizes the columns.
  grid_->viewport()->installEventFilter(this);
  layout->addWidget(grid_, 1);
  return page;
}

QWidget* TDelegateUnitTestForm::CreateSettingsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* what = new QGroupBox(Str(17010), page);
  what->setObjectName(QStringLiteral("TestWhatRadioGroup"));
  testWhat_ = Choice(what, {17015, 17016});
  auto* how = new QGroupBox(Str(17020), page);
  how->setObjectName(QStringLiteral("TestHowRadioGroup"));
  testHow_ = Choice(how, {17025, 17026});
  auto* choices = new QVBoxLayout;
  choices->addWidget(what);
  choices->addWidget(how);
  choices->addStretch();
  layout->addLayout(choices);

  auto* fields = new QFormLayout;
  retry_ = new QSpinBox(page);
  retry_->setObjectName(QStringLiteral("RetryCountUpDown"));
  // The retry count runs from 1 to 10 and the timeout from 2 to 10.
  retry_->setRange(1, 10);
  retry_->setAccessibleName(Str(17050).remove(u'&'));
  timeout_ = new QSpinBox(page);
  timeout_->setObjectName(QStringLiteral("ShowTryTimeoutRzEditUpDown"));
  timeout_->setRange(2, 10);
  timeout_->setAccessibleName(Str(17056));
  testTime_ = new TimeEdit(page);
  testTime_->setObjectName(QStringLiteral("TestTimeEdit"));
  testTime_->setAccessibleName(Str(17055));
  testTime_->SetValueInForce([this] { return run_.TestTime(); });
  auto* retryLabel = new QLabel(Str(17050), page);
  retryLabel->setBuddy(retry_);
  fields->addRow(retryLabel, retry_);
  fields->addRow(Str(17056), timeout_);
  fields->addRow(Str(17055), testTime_);
  layout->addLayout(fields);
  layout->addStretch();

  // Changing what is tested rebuilds the list. Changing the test kind or the retry count
  // recomputes the time; the timeout is not part of that computation.
  connect(testWhat_, &QButtonGroup::idClicked, this, [this] { BuildUnitList(); });
  connect(testHow_, &QButtonGroup::idClicked, this, [this] { ComputeTestTime(); });
  connect(retry_, &QSpinBox::valueChanged, this, [this] { ComputeTestTime(); });
  connect(testTime_, &TimeEdit::Left, this, &TDelegateUnitTestForm::TestTimeEditExit);
  return page;
}

void TDelegateUnitTestForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous())
    return;
  // The settings start anew each time.
  testWhat_->button(0)->setChecked(true);
  testHow_->button(0)->setChecked(true);
  // Blocking retry_ stops setValue from running ComputeTestTime early; BuildUnitList computes it
  // once itself. setChecked does not emit idClicked.
  const QSignalBlocker blocker(retry_);
  retry_->setValue(kDefaultRetry);
  timeout_->setValue(kDefaultTimeout);
  BuildUnitList();
}

void TDelegateUnitTestForm::BuildUnitList() {
  // The second choice, id 1, is passed as true to UnitTestSeats.
  run_.BuildList(host_.UnitTestSeats(testWhat_->checkedId() == 1));
  model_->Refresh();
  ComputeTestTime();
  ShowFigures();
  // Start needs at least one unit. Print and export stay off because a fresh list has no results.
  startButton_->setEnabled(run_.TestCount() > 0);
  printButton_->setEnabled(false);
  exportButton_->setEnabled(false);
}

void TDelegateUnitTestForm::ComputeTestTime() {
  run_.SetTestTime(
      UnitTestRun::TestTimeFor(testHow_->checkedId() == 1, retry_->value(), run_.TestCount()));
  testTime_->setText(FormatTimeText(run_.TestTime()));
  ShowFigures();
}

void TDelegateUnitTestForm::TestTimeEditExit() {
  const int seconds = ParseTimeText(testTime_->text());
  // A negative result means the text could not be read; the old time stays in the run.
  if (seconds < 0) {
    host_.Prompts().ShowMessage(Str(67), UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
    QTimer::singleShot(0, testTime_, [edit = testTime_] { edit->setFocus(); });
    return;
  }
  run_.SetTestTime(seconds);
  testTime_->setText(FormatTimeText(seconds));
  ShowFigures();
}

void TDelegateUnitTestForm::ShowFigures() {
  testCount_->setText(QString::number(run_.TestCount()));
  failCount_->setText(QString::number(run_.DeadCount()));
  state_->setText(Str(kStateTexts + run_.CurrentState()));
  runningTime_->setText(FormatTimeText(run_.RemainingSeconds()));
}

void TDelegateUnitTestForm::SetSettingsEnabled(bool enabled) {
  for (QAbstractButton* button : testWhat_->buttons())
    button->setEnabled(enabled);
  for (QAbstractButton* button : testHow_->buttons())
    button->setEnabled(enabled);
  retry_->setEnabled(enabled);
  timeout_->setEnabled(enabled);
}

void TDelegateUnitTestForm::StartButtonClick() {
  // With results on view, answering Yes rebuilds the list so the new run starts clean; No leaves
  // everything as it was.
  if (run_.HasResults()) {
    if (host_.Prompts().ShowMessage(Str(17001), UserPrompts::kIconQuestion, 1,
                                    UserPrompts::kButtonsYesNo) != UserPrompts::kResultYes)
      return;
    BuildUnitList();
  }
  if (run_.TestCount() == 0)
    return;
  startButton_->setEnabled(false);
  printButton_->setEnabled(false);
  exportButton_->setEnabled(false);
  // The settings stay locked for the whole run. They are copied into the run just before Start,
  // which takes the host's current time.
  SetSettingsEnabled(false);
  doneButton_->setEnabled(true);
  run_.SetRetryCount(retry_->value());
  run_.SetTimeout(timeout_->value());
  run_.SetDuration(testHow_->checkedId() == 1);
  run_.Start(host_.NowMs());
  model_->Refresh();
  ShowFigures();
}

void TDelegateUnitTestForm::DoneButtonClick() {
  // Asks first; only a Yes disables Done and ends the run at the current time.
  if (host_.Prompts().ShowMessage(Str(17003), UserPrompts::kIconQuestion, 1,
                                  UserPrompts::kButtonsYesNo) != UserPrompts::kResultYes)
    return;
  doneButton_->setEnabled(false);
  run_.Done(host_.NowMs());
  ShowFigures();
}

void TDelegateUnitTestForm::RequestReceived(std::uint32_t unit, int reading) {
  // The model and the figures refresh only when Answer reports a change.
  if (run_.Answer(unit, reading, host_.NowMs())) {
    model_->Refresh();
    ShowFigures();
  }
}

void TDelegateUnitTestForm::TickSecond() {
  // Ticks outside a run do nothing.
  if (!run_.Running())
    return;
  run_.Tick(host_.NowMs());
  model_->Refresh();
  ShowFigures();
}

void TDelegateUnitTestForm::TestFinished() {
  doneButton_->setEnabled(false);
  table_.Empty();
  for (const testunit& entry : run_.Entries()) {
    // Each run entry becomes one table row; toInt gives 0 for a seat text that is not a number.
    table_.Insert({entry.seatText.toInt(), entry.unit, entry.statusText, entry.timeText,
                   entry.batteryText, entry.goodCount, entry.failedCount});
  }
  startButton_->setEnabled(true);
  SetSettingsEnabled(true);
  // Printing is offered only when the host has a printer.
  printButton_->setEnabled(host_.PrinterAvailable());
  exportButton_->setEnabled(true);
  model_->Refresh();
  ShowFigures();
  QString message = run_.Summary();
  if (run_.BatteriesLow())
    message += QStringLiteral("\r\n\r\n") + Str(17096);
  host_.Prompts().ShowMessage(message, UserPrompts::kIconInformation, 0, UserPrompts::kButtonsOk);
}

bool TDelegateUnitTestForm::CanLeaveResults() {
  // Without results this returns true without asking.
  return !run_.HasResults() ||
         host_.Prompts().ShowMessage(Str(17001), UserPrompts::kIconQuestion, 1,
                                     UserPrompts::kButtonsYesNo) == UserPrompts::kResultYes;
}

bool TDelegateUnitTestForm::FormCloseQuery() {
  // A close during a run never closes the dialog; it only offers to end the run through
  // DoneButtonClick's own question.
  if (run_.Running()) {
    if (run_.DoneEnabled())
      DoneButtonClick();
    // Results the close has just made stay on view; the next close asks before leaving them.
    return false;
  }
  return CanLeaveResults();
}

void TDelegateUnitTestForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TDelegateUnitTestForm::reject() {
  // Escape goes through the same query, so it cannot close the dialog in ways the close box
  // cannot.
  if (FormCloseQuery())
    QDialog::reject();
}

void TDelegateUnitTestForm::SizeColumns() {
  // The designed widths, widened where the window's font needs more for a heading or a value.
  static constexpr int kWidths[7] = {40, 80, 0, 60, 60, 80, 80};
  static const char* const kSamples[7] = {"0000",  "  00000000", "",    "00:00:00",
                                          "0.0 В", "0000",       "0000"};
  const QFontMetrics metrics = grid_->fontMetrics();
  const QFontMetrics headings = grid_->horizontalHeader()->fontMetrics();
  int fixed = 0;
  for (int column = 0; column < 7; ++column) {
    if (kWidths[column] == 0)
      continue;
    // Width needed is the wider of the sample value and the heading 17040 + column, plus 16. A
    // heading 90 pixels wide in column 1 gives 106 instead of 80.
    const int needed = std::max(metrics.horizontalAdvance(QString::fromUtf8(kSamples[column])),
                                headings.horizontalAdvance(Str(17040 + column))) +
                       16;
    const int width = std::max(kWidths[column], needed);
    grid_->setColumnWidth(column, width);
    fixed += width;
  }
  // The status column takes what is left, but at least 100 pixels.
  grid_->setColumnWidth(2, std::max(100, grid_->viewport()->width() - fixed));
}

bool TDelegateUnitTestForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize)
    SizeColumns();
  // The event is still passed on, so the viewport handles its own resize as usual.
  return QDialog::eventFilter(watched, event);
}

}  // namespace murmex
