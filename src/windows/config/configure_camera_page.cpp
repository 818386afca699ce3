// The cameras page of the configuration dialog: the cameras with their address, port, protocol
// and overview preset, which camera and preset show each seat, the hold time and whether the
// chairman comes first.

#include "common/string_table.h"
#include "windows/config/configure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace murmex {
namespace {

// These give the column order of the seat table. ShowCameras, ReadCameras and the add button all
// index cells through them, so they must match the header labels set in BuildCamerasPage.
constexpr int kSeatColumn = 0;
constexpr int kCameraColumn = 1;
constexpr int kPresetColumn = 2;

// Accepts at most count digits and nothing else; for count 5, 12345 passes and 123456 is refused.
// The empty string passes too, so a field can be cleared.
QValidator* Digits(int count, QObject* parent) {
  return new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(count)), parent);
}

// Makes a right-aligned, digits-only field. The validator is parented to the edit, so it is
// deleted with it. Only the digit count is limited here: five digits allow up to 99999, beyond the
// highest port.
QLineEdit* NumberEdit(int digits, int width) {
  auto* edit = new QLineEdit;
  edit->setValidator(Digits(digits, edit));
  edit->setAlignment(Qt::AlignRight);
  edit->setMaximumWidth(width);
  return edit;
}

// Returns the cell's text without surrounding spaces. A cell that has no item gives an empty
// string.
QString CellText(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* item = table.item(row, column);
  return item != nullptr ? item->text().trimmed() : QString();
}

}  // namespace

// Builds the page and stores the widget pointers that ShowCameras and ReadCameras use, so it must
// run before either of them. Every control on the page marks the single Cameras field, which
// ApplyCameras tests as one flag for the whole page.
QWidget* TConfigure::BuildCamerasPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  cameraFollowCheck_ = new QCheckBox(Str(23101));
  cameraFollowCheck_->setAccessibleName(Str(23101));
  cameraFollowCheck_->setToolTip(Str(23102));
  layout->addWidget(cameraFollowCheck_);

  // One row per camera; each control is named by its camera and its column.
  auto* grid = new QGridLayout;
  // Caption i heads grid column i, and these captions fill row 0.
  const int captions[] = {23103, 23104, 23105, 23106, 23107};
  for (int column = 0; column < 5; ++column)
    grid->addWidget(new QLabel(Str(captions[column])), 0, column);
  // Row 0 holds the captions, so camera i (counted from 0) sits in grid row i + 1 and is labelled
  // i + 1. For example, the first camera is in row 1 with the label 1.
  for (std::size_t i = 0; i < ConfigureForm::kCameras; ++i) {
    const int row = static_cast<int>(i) + 1;
    const QString camera = QString::number(row);
    // Each accessible name joins the camera number and the column caption through one format
    // string, so a screen reader can tell the same field of different cameras apart.
    const auto name = [&camera](int caption) { return Str(23110).arg(camera, Str(caption)); };
    auto* number = new QLabel(camera);
    number->setAlignment(Qt::AlignCenter);
    grid->addWidget(number, row, 0);

    // Index 0 is the protocol that has a port. The port enabling, ShowCameras and ReadCameras all
    // rely on that order.
    cameraProtocol_[i] = new QComboBox;
    cameraProtocol_[i]->addItems({Str(23108), Str(23109)});
    cameraProtocol_[i]->setAccessibleName(name(23104));
    grid->addWidget(cameraProtocol_[i], row, 1);

    cameraAddress_[i] = new QLineEdit;
    cameraAddress_[i]->setMaxLength(255);
    cameraAddress_[i]->setMinimumWidth(200);
    cameraAddress_[i]->setAccessibleName(name(23105));
    cameraAddress_[i]->setToolTip(Str(23123));
    grid->addWidget(cameraAddress_[i], row, 2);

    // The port takes up to five digits; the overview preset takes up to three.
    cameraPort_[i] = NumberEdit(5, 80);
    cameraPort_[i]->setAccessibleName(name(23106));
    grid->addWidget(cameraPort_[i], row, 3);

    cameraOverview_[i] = NumberEdit(3, 80);
    cameraOverview_[i]->setAccessibleName(name(23107));
    grid->addWidget(cameraOverview_[i], row, 4);

    // A serial camera has no port.
    connect(cameraProtocol_[i], &QComboBox::currentIndexChanged, this,
            [this, i](int protocol) { cameraPort_[i]->setEnabled(protocol == 0); });
    // A line edit marks the page only on textEdited, which is typing, so setText in ShowCameras
    // never marks it. The combo fires on any index change, which MarkChanged ignores while
    // loading_ is set.
    for (QLineEdit* edit : {cameraAddress_[i], cameraPort_[i], cameraOverview_[i]})
      Track(edit, ConfigureField::Cameras);
    Track(cameraProtocol_[i], ConfigureField::Cameras);
  }
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);

  auto* seatsCaption = new QLabel(Str(23111));
  seatsCaption->setToolTip(Str(23116));
  layout->addWidget(seatsCaption);
  auto* seatsRow = new QHBoxLayout;
  // The three columns follow the column constants. Rows come only from the add button and from
  // ShowCameras.
  cameraSeats_ = new QTableWidget(0, 3);
  cameraSeats_->setHorizontalHeaderLabels({Str(23112), Str(23103), Str(23113)});
  cameraSeats_->verticalHeader()->hide();
  cameraSeats_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  cameraSeats_->setSelectionBehavior(QAbstractItemView::SelectRows);
  cameraSeats_->setMinimumHeight(140);
  seatsCaption->setBuddy(cameraSeats_);
  cameraSeats_->setAccessibleName(Str(23111));
  cameraSeats_->setToolTip(Str(23116));
  // cellChanged also fires when ShowCameras fills the cells; MarkChanged ignores it then because
  // loading_ is set.
  connect(cameraSeats_, &QTableWidget::cellChanged, this,
          [this] { MarkChanged(ConfigureField::Cameras); });
  seatsRow->addWidget(cameraSeats_, 1);
  auto* seatButtons = new QVBoxLayout;
  addCameraSeat_ = new QPushButton(Str(23114));
  addCameraSeat_->setAccessibleName(Str(23114));
  addCameraSeat_->setAutoDefault(false);
  removeCameraSeat_ = new QPushButton(Str(23115));
  removeCameraSeat_->setAccessibleName(Str(23115));
  removeCameraSeat_->setAutoDefault(false);
  // Appends a row with an item in every cell, so CellText and cellChanged find items, and then
  // opens the seat cell for typing. A row left wholly empty is skipped when the page is applied.
  connect(addCameraSeat_, &QPushButton::clicked, this, [this] {
    const int row = cameraSeats_->rowCount();
    cameraSeats_->insertRow(row);
    for (int column : {kSeatColumn, kCameraColumn, kPresetColumn})
      cameraSeats_->setItem(row, column, new QTableWidgetItem);
    cameraSeats_->setCurrentCell(row, kSeatColumn);
    cameraSeats_->editItem(cameraSeats_->item(row, kSeatColumn));
    MarkChanged(ConfigureField::Cameras);
  });
  // Removes the current row. With no current row (-1), nothing is removed and nothing is marked.
  connect(removeCameraSeat_, &QPushButton::clicked, this, [this] {
    const int row = cameraSeats_->currentRow();
    if (row < 0)
      return;
    cameraSeats_->removeRow(row);
    MarkChanged(ConfigureField::Cameras);
  });
  seatButtons->addWidget(addCameraSeat_);
  seatButtons->addWidget(removeCameraSeat_);
  seatButtons->addStretch(1);
  seatsRow->addLayout(seatButtons);
  layout->addLayout(seatsRow, 1);

  auto* form = new QFormLayout;
  // Fields keep their size hint, so the narrow hold field is not stretched across the page.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  cameraHoldEdit_ = NumberEdit(5, 110);
  auto* holdCaption = new QLabel(Str(23117));
  holdCaption->setBuddy(cameraHoldEdit_);
  cameraHoldEdit_->setAccessibleName(Str(23117));
  holdCaption->setToolTip(Str(23118));
  cameraHoldEdit_->setToolTip(Str(23118));
  form->addRow(holdCaption, cameraHoldEdit_);
  cameraChairmanCheck_ = new QCheckBox(Str(23119));
  cameraChairmanCheck_->setAccessibleName(Str(23119));
  cameraChairmanCheck_->setToolTip(Str(23120));
  form->addRow(cameraChairmanCheck_);
  layout->addLayout(form);

  // These three controls are tracked here rather than in the camera loop; they still count as the
  // same Cameras field.
  Track(cameraFollowCheck_, ConfigureField::Cameras);
  Track(cameraHoldEdit_, ConfigureField::Cameras);
  Track(cameraChairmanCheck_, ConfigureField::Cameras);
  return page;
}

// Fills the page from the form. It is called from ShowForm with loading_ set, so none of these
// setters mark the page changed.
void TConfigure::ShowCameras(const ConfigureForm& form) {
  cameraFollowCheck_->setChecked(form.cameraFollowEnabled);
  cameraChairmanCheck_->setChecked(form.cameraChairmanFirst);
  cameraHoldEdit_->setText(form.cameraHoldTime);
  for (std::size_t i = 0; i < ConfigureForm::kCameras; ++i) {
    const ConfigureForm::CameraRow& row = form.cameras[i];
    cameraProtocol_[i]->setCurrentIndex(row.protocol);
    // The port's enabled state is set directly, because setCurrentIndex emits no change signal
    // when the index is already the one shown.
    cameraPort_[i]->setEnabled(row.protocol == 0);
    cameraAddress_[i]->setText(row.address);
    cameraPort_[i]->setText(row.port);
    cameraOverview_[i]->setText(row.overview);
  }
  // Clearing first stops rows from an earlier load from doubling up when the dialog is shown
  // again.
  cameraSeats_->setRowCount(0);
  for (const ConfigureForm::CameraSeatRow& seat : form.cameraSeats) {
    const int row = cameraSeats_->rowCount();
    cameraSeats_->insertRow(row);
    cameraSeats_->setItem(row, kSeatColumn, new QTableWidgetItem(seat.seat));
    cameraSeats_->setItem(row, kCameraColumn, new QTableWidgetItem(seat.camera));
    cameraSeats_->setItem(row, kPresetColumn, new QTableWidgetItem(seat.preset));
  }
}

// Reads the page back into the form: addresses are trimmed, and the other fields are taken as
// typed.
void TConfigure::ReadCameras(ConfigureForm& form) const {
  form.cameraFollowEnabled = cameraFollowCheck_->isChecked();
  form.cameraChairmanFirst = cameraChairmanCheck_->isChecked();
  form.cameraHoldTime = cameraHoldEdit_->text();
  for (std::size_t i = 0; i < ConfigureForm::kCameras; ++i) {
    ConfigureForm::CameraRow& row = form.cameras[i];
    row.protocol = cameraProtocol_[i]->currentIndex();
    row.address = cameraAddress_[i]->text().trimmed();
    // A serial camera's port is dropped, whatever the disabled field still holds.
    row.port = row.protocol == 0 ? cameraPort_[i]->text() : QString();
    row.overview = cameraOverview_[i]->text();
  }
  // Seat rows go in table order, empty ones included. Empty rows, bad seat numbers and duplicate
  // seats are dealt with when the page is applied.
  form.cameraSeats.clear();
  for (int row = 0; row < cameraSeats_->rowCount(); ++row)
    form.cameraSeats.push_back({CellText(*cameraSeats_, row, kSeatColumn),
                                CellText(*cameraSeats_, row, kCameraColumn),
                                CellText(*cameraSeats_, row, kPresetColumn)});
}

}  // namespace murmex
