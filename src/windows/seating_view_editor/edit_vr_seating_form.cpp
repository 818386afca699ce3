#include "windows/seating_view_editor/edit_vr_seating_form.h"

#include "common/string_table.h"
#include "settings/settings_store.h"
#include "windows/display/custom_colors.h"
#include "windows/seating_view_editor/edit_vr_seating_toolbar_form.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace murmex {

VrsEditorCanvas::VrsEditorCanvas(VrsEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setToolTip(Str(6003));
  setAccessibleName(Str(6003).simplified());
}

void VrsEditorCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawVrsView(painter, size(), background, model_.Seats(), blinkPhase, shownSeat);
}

void VrsEditorCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}

void VrsEditorCanvas::mouseDoubleClickEvent(QMouseEvent*) {
  emit DoubleClicked();
}

TEditVRSeatingForm::TEditVRSeatingForm(SeatingViewTables& dm, std::vector<SeatingViewEntry>& views,
                                       int selectedViewId, VrsEditorDialogs& dialogs,
                                       SettingsStore* settings, QWidget* owner)
    : QDialog(owner), settings_(settings) {
  setWindowTitle(Str(6000));
  setMinimumSize(0, 0);
  canvas_ = new VrsEditorCanvas(model_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_);
  resize(640, 480);
  tools_ = std::make_unique<TEditVRSeatingToolbarForm>(*this, dm, views, selectedViewId, dialogs);
  connect(canvas_, &VrsEditorCanvas::DoubleClicked, this, &TEditVRSeatingForm::ShowTools);
  connect(canvas_, &VrsEditorCanvas::Resized, this, &TEditVRSeatingForm::DrawingAreaResized);
  if (settings_ != nullptr) {
    move(settings_->ReadIntSetting(QStringLiteral("EditVRSeatingFormLeft"), x()),
         settings_->ReadIntSetting(QStringLiteral("EditVRSeatingFormTop"), y()));
    LoadCustomColors(*settings_);
  }
}

TEditVRSeatingForm::~TEditVRSeatingForm() {
  if (settings_ == nullptr)
    return;
  settings_->WriteIntSetting(QStringLiteral("EditVRSeatingFormLeft"), x());
  settings_->WriteIntSetting(QStringLiteral("EditVRSeatingFormTop"), y());
  SaveCustomColors(*settings_);
}

void TEditVRSeatingForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!toolsShown_)
    ShowTools();
}

void TEditVRSeatingForm::ShowTools() {
  const bool reload = !tools_->isVisible();
  toolsShown_ = true;
  tools_->show();
  tools_->raise();
  if (reload)
    tools_->FillViewList();
}

void TEditVRSeatingForm::closeEvent(QCloseEvent* event) {
  if (tools_->SaveViewPrompt(true) == VrsSaveAnswer::Cancel) {
    event->ignore();
    return;
  }
  tools_->hide();
  QDialog::closeEvent(event);
}

void TEditVRSeatingForm::DrawingAreaResized() {
  CenterSeats();
  if (tools_)
    tools_->DrawingAreaResized(canvas_->size());
}

void TEditVRSeatingForm::BlinkTick() {
  if (!blink_.Tick())
    return;
  canvas_->blinkPhase = blink_.Phase();
  canvas_->update();
}

void TEditVRSeatingForm::CenterSeats() {
  CenterVrsSeats(model_.Seats(), canvas_->width(), canvas_->height());
  canvas_->update();
}

void TEditVRSeatingForm::UpdateSizeRule() {
  const QSize least = model_.SizeRule(QSize(1, 1), canvas_->background.picture.size());
  canvas_->setMinimumSize(least);
}

void TEditVRSeatingForm::SetDrawingAreaSize(const QSize& size) {
  UpdateSizeRule();
  const QSize area = size.expandedTo(canvas_->minimumSize());
  resize(area + (this->size() - canvas_->size()));
}

}  // namespace murmex
