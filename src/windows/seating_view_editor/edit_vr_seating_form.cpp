/*
 * The seating view editor window. A canvas paints the view and the seat numbers from the shared
 * VrsEditorModel, and a separate toolbar form holds the editing commands. The canvas forwards a
 * left click on a seat to the toolbar's SelectSeat, a double click to ShowTools, and resizes to
 * DrawingAreaResized, which recentres the seats. The window restores and stores its top-left
 * corner and custom colours in settings. Closing first asks the toolbar whether to save the view,
 * and a cancel there keeps the window open.
 */
#include "windows/seating_view_editor/edit_vr_seating_form.h"

#include "common/string_table.h"
#include "settings/settings_store.h"
#include "windows/display/custom_colors.h"
#include "windows/seating_view_editor/edit_vr_seating_toolbar_form.h"
#include "windows/widgets/window_placement.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Both keys must exist before a stored place is restored.
const QString kLeftSetting = QStringLiteral("EditVRSeatingFormLeft");
const QString kTopSetting = QStringLiteral("EditVRSeatingFormTop");

// The seat numbers over the seats, and a dashed frame around the selected seat.
void DrawSeatMarks(QPainter& painter, const VrsSeatMap& seats, quint32 shownSeat,
                   quint32 selected) {
  // A shownSeat of zero marks every seat; otherwise only that seat is marked. Each label is the
  // text width plus 2 pixels on each side, centred on the seat over a translucent white box.
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  for (const auto& [number, seat] : seats) {
    if (shownSeat != 0 && number != shownSeat)
      continue;
    const QRect bounds = VrsSeatBounds(*seat);
    // A seat with empty bounds gets no number and no frame.
    if (bounds.isEmpty())
      continue;
    const QString text = QString::number(number);
    const QRect label = painter.fontMetrics().boundingRect(text).adjusted(-2, 0, 2, 0);
    QRect box(QPoint(0, 0), label.size());
    box.moveCenter(bounds.center());
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
    if (number == selected) {
      QPen frame(QColor(40, 170, 255), 2, Qt::DashLine);
      painter.setPen(frame);
      painter.setBrush(Qt::NoBrush);
      // The frame sits 3 pixels outside the seat bounds.
      painter.drawRect(bounds.adjusted(-3, -3, 3, 3));
    }
  }
}

}  // namespace

VrsEditorCanvas::VrsEditorCanvas(VrsEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setToolTip(Str(6003));
  setAccessibleName(Str(6003).simplified());
}

void VrsEditorCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawVrsView(painter, size(), background, model_.Seats(), blinkPhase, shownSeat);
  DrawSeatMarks(painter, model_.Seats(), shownSeat, model_.CurrentSeatNumber());
}

void VrsEditorCanvas::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  const quint32 number = model_.SeatAt(event->position().toPoint());
  // SeatAt answers 0 where no seat is hit, so clicks on empty background emit nothing.
  if (number != 0)
    emit SeatClicked(number);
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
  // The toolbar is created after the canvas, which is why DrawingAreaResized checks tools_ before
  // using it.
  tools_ = std::make_unique<TEditVRSeatingToolbarForm>(*this, dm, views, selectedViewId, dialogs);
  connect(canvas_, &VrsEditorCanvas::DoubleClicked, this, &TEditVRSeatingForm::ShowTools);
  connect(canvas_, &VrsEditorCanvas::Resized, this, &TEditVRSeatingForm::DrawingAreaResized);
  connect(canvas_, &VrsEditorCanvas::SeatClicked, tools_.get(),
          &TEditVRSeatingToolbarForm::SelectSeat);
  if (settings_ != nullptr) {
    // placeStored_ tells PlaceWindow whether a restored place exists, at the first show.
    if (settings_->Contains(kLeftSetting) && settings_->Contains(kTopSetting)) {
      move(settings_->ReadIntSetting(kLeftSetting, x()),
           settings_->ReadIntSetting(kTopSetting, y()));
      placeStored_ = true;
    }
    LoadCustomColors(*settings_);
  }
}

// Without a settings store, neither the place nor the custom colours are saved.
TEditVRSeatingForm::~TEditVRSeatingForm() {
  if (settings_ == nullptr)
    return;
  StorePlace();
  SaveCustomColors(*settings_);
}

void TEditVRSeatingForm::StorePlace() {
  // Nothing is stored before the first show has placed the window.
  if (settings_ == nullptr || !placed_)
    return;
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens << screen->availableGeometry();
  // A place whose title bar is on no screen would open the editor out of reach next time.
  if (PlacedTopLeft(pos(), frameGeometry().size(), QRect(), screens) != pos())
    return;
  settings_->WriteIntSetting(kLeftSetting, x());
  settings_->WriteIntSetting(kTopSetting, y());
}

void TEditVRSeatingForm::done(int result) {
  // Every close path that goes through done asks first; a Cancel answer leaves the dialog open and
  // the toolbar shown.
  if (tools_->SaveViewPrompt(true) == VrsSaveAnswer::Cancel)
    return;
  tools_->hide();
  StorePlace();
  QDialog::done(result);
}

void TEditVRSeatingForm::showEvent(QShowEvent* event) {
  // Placement runs once, at the first show, and the resulting place is stored at once.
  if (!placed_) {
    placed_ = true;
    PlaceWindow(*this, placeStored_);
    StorePlace();
  }
  QDialog::showEvent(event);
  if (!toolsShown_)
    ShowTools();
}

void TEditVRSeatingForm::ShowTools() {
  // The view list is refilled only when the toolbar was hidden, so a double click while it is
  // visible just raises it.
  const bool reload = !tools_->isVisible();
  toolsShown_ = true;
  tools_->show();
  tools_->raise();
  if (reload)
    tools_->FillViewList();
}

void TEditVRSeatingForm::DrawingAreaResized() {
  CenterSeats();
  if (tools_)
    tools_->DrawingAreaResized(canvas_->size());
}

void TEditVRSeatingForm::BlinkTick() {
  // When Tick answers false, the canvas is not repainted.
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
  // For example, a requested 300x200 with a minimum of 400x150 gives 400x200. The window then
  // grows by its own size minus the canvas size, so the canvas receives that area.
  const QSize area = size.expandedTo(canvas_->minimumSize());
  resize(area + (this->size() - canvas_->size()));
}

}  // namespace murmex
