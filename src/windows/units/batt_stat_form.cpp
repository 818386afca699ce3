/*
 * Shows battery entries in a read-only table whose model fetches each entry from the host through
 * a callback. BatteryEntryChanged and ResetTable update the model, refit the columns and pass the
 * model's low-battery count to the host. The window's geometry is read from settings on creation
 * and written back on every hide that the program causes rather than the window system.
 * Program-caused shows and hides are reported to the host, hides only while the main window is not
 * closing.
 */
#include "windows/units/batt_stat_form.h"

#include "common/string_table.h"
#include "rules/units/battery_table_model.h"
#include "rules/units/units_host.h"
#include "settings/settings_store.h"
#include "windows/units/unit_window_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murmex {

namespace {

// Column 0 keeps this fixed width; SizeColumns shares out only the space that remains among
// columns 1 to 4.
constexpr int kColumn0Width = 32;

}  // namespace

TBattStatForm::TBattStatForm(UnitsHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  FormCreate();
}

void TBattStatForm::FormCreate() {
  setObjectName(QStringLiteral("BattStatForm"));
  MakeToolWindow(this);
  setWindowTitle(Str(1750));
  setMinimumSize(kMinWidth, kMinHeight);
  SettingsStore& settings = host_.Settings();
  setGeometry(settings.ReadIntSetting(QStringLiteral("BattStatFormLeft"), kDesignLeft),
              settings.ReadIntSetting(QStringLiteral("BattStatFormTop"), kDesignTop),
              settings.ReadIntSetting(QStringLiteral("BattStatFormWidth"), kDesignWidth),
              settings.ReadIntSetting(QStringLiteral("BattStatFormHeight"), kDesignHeight));

  auto* layout = new QVBoxLayout(this);
  // The model asks host_ for entry index on demand; it is a child of the form, so the host must
  // outlive the form.
  model_ = new BatteryTableModel(
      [this](int index, batteryentry& entry) { return host_.BatteryEntry(index, entry); }, this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("DelegateBatteryStatusTable"));
  table_->setAccessibleName(Str(1750));
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  // Row height is the font's line height plus 6 pixels of padding.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->setColumnWidth(0, kColumn0Width);
  layout->addWidget(table_, 1);
  auto* buttons = new QHBoxLayout;
  exitButton_ = new QPushButton(Str(1755), this);
  exitButton_->setObjectName(QStringLiteral("ExitButton"));
  buttons->addStretch();
  buttons->addWidget(exitButton_);
  layout->addLayout(buttons);
  // Exit only hides the window, so the table and its model persist; hideEvent stores the geometry.
  connect(exitButton_, &QPushButton::clicked, this, &QWidget::hide);
  // A first fit at creation; resizeEvent refits once the viewport has its real width.
  SizeColumns();
}

void TBattStatForm::BatteryEntryChanged(int index, int count) {
  model_->EntryChanged(index, count);
  SizeColumns();
  CountLowBatteries();
}

void TBattStatForm::ResetTable() {
  model_->Clear();
  SizeColumns();
  CountLowBatteries();
}

void TBattStatForm::CountLowBatteries() {
  host_.ShowLowBatteryCount(model_->LowCount());
}

// Each column is first sized to its contents to measure it; BatteryColumnWidths then shares the
// room among columns 1 to 4. For example, a 400-pixel viewport leaves 400 - 32 = 368 pixels of
// room.
void TBattStatForm::SizeColumns() {
  std::array<int, 4> content{};
  for (int column = 1; column <= 4; ++column) {
    // The width of the heading and of the widest text the column holds now.
    table_->resizeColumnToContents(column);
    content[static_cast<std::size_t>(column - 1)] = table_->columnWidth(column);
  }
  const int room = table_->viewport()->width() - table_->columnWidth(0);
  const std::array<int, 4> widths = BatteryColumnWidths(room, content);
  for (int column = 1; column <= 4; ++column)
    table_->setColumnWidth(column, widths[static_cast<std::size_t>(column - 1)]);
}

// Refitting on every resize keeps columns 1 to 4 filling the viewport.
void TBattStatForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SizeColumns();
}

void TBattStatForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous shows come from the window system, not from show(), so only shows the program
  // causes are reported and repainted.
  if (event->spontaneous())
    return;
  host_.NoteWindowShown(UnitWindow::BatteryStatus, true);
  table_->viewport()->update();
}

void TBattStatForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous())
    return;
  SettingsStore& settings = host_.Settings();
  settings.WriteIntSetting(QStringLiteral("BattStatFormLeft"), x());
  settings.WriteIntSetting(QStringLiteral("BattStatFormTop"), y());
  settings.WriteIntSetting(QStringLiteral("BattStatFormWidth"), width());
  settings.WriteIntSetting(QStringLiteral("BattStatFormHeight"), height());
  // While the main window is closing, the hide is not reported, so the host's shown flag for this
  // window stays as it was.
  if (!host_.MainWindowClosing())
    host_.NoteWindowShown(UnitWindow::BatteryStatus, false);
}

}  // namespace murmex
