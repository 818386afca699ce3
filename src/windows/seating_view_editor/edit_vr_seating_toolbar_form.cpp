/*
 * Runs the seating view editor's tool window, whose controls edit the seats held by the drawing
 * window's VrsEditorModel and the view records in SeatingViewTables. Every edit follows one path:
 * a control's signal reaches a handler, the handler changes the model or a seat, and
 * MarkViewChanged enables Save, recomputes the drawing area's size rule and repaints the canvas.
 * The updating_ flag is raised whenever code sets a control itself, so that the control's change
 * signal is not taken as a user edit. Switching, creating or deleting a view first goes through
 * SaveViewPrompt, then points the tables at a view and reloads seats, background and size in
 * SelectEditedView. Message boxes, colour and picture choosers and text prompts all go through
 * VrsEditorDialogs.
 */
#include "windows/seating_view_editor/edit_vr_seating_toolbar_form.h"

#include "common/string_table.h"
#include "rules/display/seating_view_renderer.h"
#include "rules/display/win_color.h"
#include "storage/delegate_database.h"
#include "windows/seating_view_editor/edit_vr_seating_form.h"
#include "windows/seating_view_editor/seating_view_editor_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace murmex {
namespace {

// Message box icons and button sets (see ShowMessageBox).
constexpr int kIconQuestion = 4;
constexpr int kIconStop = 5;
constexpr int kButtonsOk = 0;
constexpr int kButtonsYesNo = 2;
constexpr int kButtonsYesNoCancel = 3;
// Answer codes returned by dialogs_.Message; SaveViewPrompt treats any answer other than these two
// as Cancel.
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
// Passed to ColorFromWin to paint disabled colour buttons in the plain button face colour instead
// of a seat colour.
constexpr quint32 kButtonFace = 0x8000000Fu;
// Inclusive bounds for ScaleCommand: 20 shrinks every seat to a fifth, 200 doubles it, and
// anything outside is refused.
constexpr int kLowestScalePercent = 20;
constexpr int kHighestScalePercent = 200;

// Gives the text for accessible names: the '&' mnemonic markers are dropped and runs of whitespace
// collapsed, so "&Save" becomes "Save".
QString Plain(int id) {
  return Str(id).remove(u'&').simplified();
}

// Icon-only button: since it shows no text, the hint text doubles as tooltip and accessible name.
QPushButton* HintButton(int hintId, QStyle::StandardPixmap icon, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(Str(hintId));
  button->setAccessibleName(Str(hintId));
  return button;
}

// Narrow "..." button with a fixed width of 32 px; the name it opens a chooser for becomes its
// tooltip and accessible name.
QPushButton* DotsButton(const QString& name, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setToolTip(name);
  button->setAccessibleName(name);
  button->setFixedWidth(32);
  return button;
}

// The text id is 20701 plus the enum value, so the four directions built by stepRow (values 0 to
// 3) use ids 20701 to 20704.
QString DirectionName(VrsDirection d) {
  return Str(20701 + static_cast<int>(d));
}

// Gives the arrow icon for a direction; the return after the switch only covers values outside the
// four enumerators.
QStyle::StandardPixmap DirectionIcon(VrsDirection d) {
  switch (d) {
    case VrsDirection::Down:
      return QStyle::SP_ArrowDown;
    case VrsDirection::Left:
      return QStyle::SP_ArrowLeft;
    case VrsDirection::Up:
      return QStyle::SP_ArrowUp;
    case VrsDirection::Right:
      return QStyle::SP_ArrowRight;
  }
  return QStyle::SP_ArrowDown;
}

// Read when a step button is clicked, so holding Shift while clicking gives the fast step, just as
// the key field's own modifiers do.
bool ShiftHeld() {
  return (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

}  // namespace

// Fixed 48 by 20 px box that shows an outline's thickness as a bar in the outline colour with the
// number on top.
VrsOutlineBox::VrsOutlineBox(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFixedSize(48, 20);
}

// Keeps thickness and colour for paintEvent; the thickness also goes into the accessible
// description because the number is only painted, not held by a child widget.
void VrsOutlineBox::Show(int thickness, const QColor& color) {
  thickness_ = thickness;
  color_ = color;
  setAccessibleDescription(QString::number(thickness));
  update();
}

// The bar is as thick as the outline, capped at the box height, and centred vertically; the number
// is drawn white when the bar covers more than half the height so it stays readable.
void VrsOutlineBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  // Example: height 20 and thickness 12 give a bar from y=4 to y=16, and since 24 > 20 the text
  // turns white; thickness 0 draws no bar and uses the palette's text colour.
  const int line = std::min(thickness_, height());
  if (line > 0)
    painter.fillRect(QRect(0, (height() - line) / 2, width(), line), color_);
  painter.setPen(line * 2 > height() ? QColor(Qt::white) : palette().color(QPalette::Text));
  painter.drawText(rect(), Qt::AlignCenter, QString::number(thickness_));
}

// Small keyboard target for moving and sizing objects; StrongFocus lets it take focus by Tab or
// click, which it needs to receive keyPressEvent.
VrsKeyField::VrsKeyField(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFixedSize(25, 25);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(Str(20706));
  setAccessibleName(Str(20706));
}

// VrsKeyActionFor turns the key and the Shift, Ctrl and Alt states into an action; keys that map
// to no action are passed on to QFrame's handler, the others are consumed and emitted as
// KeyCommand.
void VrsKeyField::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers m = event->modifiers();
  const VrsKeyAction action =
      VrsKeyActionFor(event->key(), (m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                      (m & Qt::AltModifier) != 0);
  if (action.kind == VrsKeyAction::Kind::None) {
    QFrame::keyPressEvent(event);
    return;
  }
  emit KeyCommand(action);
}

// Draws an up-arrow icon inset 4 px on each side, greyed while the field is disabled.
void VrsKeyField::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QIcon icon = style()->standardIcon(QStyle::SP_ArrowUp);
  icon.paint(&painter, rect().adjusted(4, 4, -4, -4), Qt::AlignCenter,
             isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

// Child tool window of the drawing form, sharing the form's model. Controls are built in two
// columns, connected, and then given their starting states from the form's canvas and the model.
TEditVRSeatingToolbarForm::TEditVRSeatingToolbarForm(TEditVRSeatingForm& form,
                                                     SeatingViewTables& dm,
                                                     std::vector<SeatingViewEntry>& views,
                                                     int selectedViewId, VrsEditorDialogs& dialogs)
    : QDialog(&form, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(form),
      model_(form.Model()),
      dm_(dm),
      views_(views),
      selectedViewId_(selectedViewId),
      dialogs_(dialogs) {
  setWindowTitle(Str(6001));
  auto* left = new QVBoxLayout;
  left->addWidget(BuildBackgroundGroup());
  left->addWidget(BuildViewGroup());
  left->addWidget(BuildSeatGroup());
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(BuildObjectGroup());
  right->addWidget(BuildPropertyGroup());
  saveButton_ = new QPushButton(Str(6075), this);
  saveButton_->setAccessibleName(Plain(6075));
  closeButton_ = new QPushButton(Str(6077), this);
  closeButton_->setAccessibleName(Plain(6077));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(saveButton_);
  buttons->addWidget(closeButton_);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right);
  // SetFixedSize makes the window always take its layout's size hint, so the user cannot resize
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A failed save keeps the changes pending: the button stays for another try.
  connect(saveButton_, &QPushButton::clicked, this, [this] { SaveViewPrompt(false); });
  // Close rejects the drawing form instead of this window, so leaving goes through
  // TEditVRSeatingForm::done and its offer to save.
  connect(closeButton_, &QPushButton::clicked, &form_, &QDialog::reject);

  // Save stays disabled until the first edit reaches MarkViewChanged.
  saveButton_->setEnabled(false);
  ShowColorButton(selectBackgroundColorButton_, ColorFromWin(backgroundColor_));
  ShowViewSize(form_.Canvas()->width(), form_.Canvas()->height());
  // From here on, control change signals count as user edits.
  updating_ = false;
  // Sets every seat-dependent control's enabled state before any view has been loaded.
  ShowCurrentSeat();
}

// The picture's folder is kept only in backgroundImagePath_; the read-only line shows just the
// file name. The remove button starts disabled until a picture is loaded.
QWidget* TEditVRSeatingToolbarForm::BuildBackgroundGroup() {
  auto* group = new QGroupBox(Str(6103), this);
  selectBackgroundImageEdit_ = new QLineEdit(group);
  selectBackgroundImageEdit_->setReadOnly(true);
  selectBackgroundImageEdit_->setAccessibleName(Plain(6103));
  selectBackgroundImageButton_ = DotsButton(Plain(6103), group);
  noBackgroundImageButton_ = HintButton(20705, QStyle::SP_DialogDiscardButton, group);
  noBackgroundImageButton_->setEnabled(false);
  selectBackgroundColorButton_ = DotsButton(Str(6002), group);
  auto* row = new QHBoxLayout(group);
  row->addWidget(selectBackgroundImageEdit_, 1);
  row->addWidget(selectBackgroundImageButton_);
  row->addWidget(noBackgroundImageButton_);
  row->addWidget(selectBackgroundColorButton_);
  connect(selectBackgroundImageButton_, &QPushButton::clicked, this,
          &TEditVRSeatingToolbarForm::ChoosePicture);
  connect(noBackgroundImageButton_, &QPushButton::clicked, this,
          &TEditVRSeatingToolbarForm::RemovePicture);
  connect(selectBackgroundColorButton_, &QPushButton::clicked, this,
          &TEditVRSeatingToolbarForm::ChooseBackgroundColor);
  return group;
}

// Each combo item carries its ViewID as item data, which is how SelectEditedView, DeleteView and
// the other handlers find a view.
QWidget* TEditVRSeatingToolbarForm::BuildViewGroup() {
  auto* group = new QGroupBox(Str(6102), this);
  selectViewComboBox_ = new QComboBox(group);
  selectViewComboBox_->setAccessibleName(Plain(6102));
  auto* newView = HintButton(6105, QStyle::SP_FileIcon, group);
  auto* copyView = HintButton(6106, QStyle::SP_FileDialogNewFolder, group);
  auto* deleteView = HintButton(6107, QStyle::SP_TrashIcon, group);
  auto* renameView = HintButton(6108, QStyle::SP_FileDialogDetailedView, group);
  auto* centerView = HintButton(6131, QStyle::SP_TitleBarNormalButton, group);
  auto* stretchView = HintButton(6132, QStyle::SP_TitleBarMaxButton, group);
  showPaintBoxSize_ = new QLabel(group);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {newView, copyView, deleteView, renameView, centerView, stretchView})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(selectViewComboBox_);
  layout->addLayout(buttons);
  layout->addWidget(showPaintBoxSize_);
  // activated is emitted only for a user's choice, not for setCurrentIndex calls, so FillViewCombo
  // can change the selection without loading a view.
  connect(selectViewComboBox_, &QComboBox::activated, this,
          &TEditVRSeatingToolbarForm::SelectEditedView);
  connect(newView, &QPushButton::clicked, this, [this] { NewView(false); });
  connect(copyView, &QPushButton::clicked, this, [this] { NewView(true); });
  connect(deleteView, &QPushButton::clicked, this, &TEditVRSeatingToolbarForm::DeleteView);
  connect(renameView, &QPushButton::clicked, this, &TEditVRSeatingToolbarForm::RenameView);
  // Centring moves every seat, so it counts as a change to the view.
  connect(centerView, &QPushButton::clicked, this, [this] {
    form_.CenterSeats();
    MarkViewChanged();
  });
  connect(stretchView, &QPushButton::clicked, this, &TEditVRSeatingToolbarForm::ScaleCommand);
  return group;
}

// Builds the seat number spin box, the seat command buttons, the default-seat check box and two
// radio groups. The state group chooses how the current seat's objects are drawn, and the show
// group chooses whether only that seat is drawn.
QWidget* TEditVRSeatingToolbarForm::BuildSeatGroup() {
  auto* group = new QGroupBox(Str(6104), this);
  auto* label = new QLabel(Str(6101), group);
  selectSeatRzSpinEdit_ = new QSpinBox(group);
  selectSeatRzSpinEdit_->setRange(-1000, 1000);
  selectSeatRzSpinEdit_->setAccessibleName(Plain(6101));
  label->setBuddy(selectSeatRzSpinEdit_);
  addSeatBitBtn_ = HintButton(6120, QStyle::SP_FileDialogNewFolder, group);
  copySeatBitBtn_ = HintButton(6121, QStyle::SP_FileLinkIcon, group);
  removeSeatBitBtn_ = HintButton(6122, QStyle::SP_TrashIcon, group);
  setAllSeatsBitBtn_ = HintButton(6123, QStyle::SP_BrowserReload, group);
  verifySeatsBitBtn_ = HintButton(6124, QStyle::SP_DialogApplyButton, group);
  defaultObjectCheckBox_ = new QCheckBox(Str(6041), group);
  defaultObjectCheckBox_->setAccessibleName(Plain(6041));

  seatStateRadioGroup_ = new QGroupBox(Str(6115), group);
  auto* stateLayout = new QVBoxLayout(seatStateRadioGroup_);
  // Three state buttons: ApplySeatState makes all objects blink for the third, switches them on
  // for the second and off for the first, which starts checked.
  for (int k = 0; k < 3; ++k) {
    seatStateButtons_[static_cast<std::size_t>(k)] =
        new QRadioButton(Str(6116 + k), seatStateRadioGroup_);
    seatStateButtons_[static_cast<std::size_t>(k)]->setAccessibleName(Plain(6116 + k));
    stateLayout->addWidget(seatStateButtons_[static_cast<std::size_t>(k)]);
    connect(seatStateButtons_[static_cast<std::size_t>(k)], &QRadioButton::clicked, this,
            &TEditVRSeatingToolbarForm::ApplySeatState);
  }
  seatStateButtons_[0]->setChecked(true);
  showSeatRadioGroup_ = new QGroupBox(Str(6110), group);
  showSelectedButton_ = new QRadioButton(Str(6112), showSeatRadioGroup_);
  showSelectedButton_->setAccessibleName(Plain(6112));
  showAllButton_ = new QRadioButton(Str(6111), showSeatRadioGroup_);
  showAllButton_->setAccessibleName(Plain(6111));
  showAllButton_->setChecked(true);
  auto* showLayout = new QVBoxLayout(showSeatRadioGroup_);
  showLayout->addWidget(showSelectedButton_);
  showLayout->addWidget(showAllButton_);
  connect(showSelectedButton_, &QRadioButton::clicked, this,
          &TEditVRSeatingToolbarForm::ApplyShownSeat);
  connect(showAllButton_, &QRadioButton::clicked, this, &TEditVRSeatingToolbarForm::ApplyShownSeat);

  auto* grid = new QGridLayout(group);
  grid->addWidget(label, 0, 0);
  grid->addWidget(selectSeatRzSpinEdit_, 0, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b :
       {addSeatBitBtn_, copySeatBitBtn_, removeSeatBitBtn_, setAllSeatsBitBtn_, verifySeatsBitBtn_})
    buttons->addWidget(b);
  grid->addLayout(buttons, 1, 0, 1, 2);
  grid->addWidget(defaultObjectCheckBox_, 2, 0, 1, 2);
  grid->addWidget(seatStateRadioGroup_, 3, 0);
  grid->addWidget(showSeatRadioGroup_, 3, 1);

  // valueChanged also fires when code sets the value, which is why SeatSpinChanged returns early
  // while updating_ is raised.
  connect(selectSeatRzSpinEdit_, &QSpinBox::valueChanged, this,
          &TEditVRSeatingToolbarForm::SeatSpinChanged);
  connect(addSeatBitBtn_, &QPushButton::clicked, this, [this] { AddSeatCommand(false); });
  connect(copySeatBitBtn_, &QPushButton::clicked, this, [this] { AddSeatCommand(true); });
  connect(removeSeatBitBtn_, &QPushButton::clicked, this,
          &TEditVRSeatingToolbarForm::RemoveSeatCommand);
  connect(setAllSeatsBitBtn_, &QPushButton::clicked, this,
          &TEditVRSeatingToolbarForm::CopyToAllCommand);
  connect(verifySeatsBitBtn_, &QPushButton::clicked, this,
          &TEditVRSeatingToolbarForm::VerifySeatsCommand);
  connect(defaultObjectCheckBox_, &QCheckBox::clicked, this,
          &TEditVRSeatingToolbarForm::DefaultClicked);
  return group;
}

// One radio button per seat object; the object index i is captured so a click makes that object
// current and refreshes the property controls for it.
QWidget* TEditVRSeatingToolbarForm::BuildObjectGroup() {
  auto* group = new QGroupBox(Str(6050), this);
  auto* layout = new QHBoxLayout(group);
  for (int i = 0; i < kVrsObjectCount; ++i) {
    auto* button = new QRadioButton(Str(6051 + i), group);
    button->setAccessibleName(Plain(6051 + i));
    objectButtons_[static_cast<std::size_t>(i)] = button;
    layout->addWidget(button);
    connect(button, &QRadioButton::clicked, this, [this, i] {
      model_.SetCurrentObject(i);
      ShowCurrentObject();
    });
  }
  objectButtons_[0]->setChecked(true);
  return group;
}

// Builds the property grid. row is captured by reference and advanced by the callers after each
// row, so label() always places its text in column 0 of the row being filled.
QWidget* TEditVRSeatingToolbarForm::BuildPropertyGroup() {
  auto* group = new QGroupBox(Str(6030), this);
  auto* grid = new QGridLayout(group);
  int row = 0;
  const auto label = [&](int id, QWidget* buddy) {
    auto* l = new QLabel(Str(id), group);
    l->setBuddy(buddy);
    grid->addWidget(l, row, 0);
  };
  shapeComboBox_ = new QComboBox(group);
  // Shape items are added in shape-number order, so the combo index is the shape value that
  // ShapeChosen passes to SetShape.
  for (int id = 6010; id <= 6013; ++id)
    shapeComboBox_->addItem(Str(id));
  shapeComboBox_->setAccessibleName(Plain(6036));
  asYesCheckBox_ = new QCheckBox(Str(6042), group);
  asYesCheckBox_->setAccessibleName(Plain(6042));
  label(6036, shapeComboBox_);
  grid->addWidget(shapeComboBox_, row, 1, 1, 2);
  grid->addWidget(asYesCheckBox_, row++, 3);

  const QString choose = Str(6002);
  selectOnColorButton_ = DotsButton(Plain(6031) + u' ' + choose, group);
  selectOffColorButton_ = DotsButton(Plain(6032) + u' ' + choose, group);
  label(6031, selectOnColorButton_);
  grid->addWidget(selectOnColorButton_, row++, 1);
  label(6032, selectOffColorButton_);
  grid->addWidget(selectOffColorButton_, row++, 1);

  // Builds one outline row: thickness box, up and down buttons that repeat while held and step the
  // thickness by +1 or -1, and a colour button; on selects the on or off outline.
  const auto outlineRow = [&](int id, VrsOutlineBox*& box, std::array<QToolButton*, 2>& upDown,
                              QPushButton*& colorButton, bool on) {
    box = new VrsOutlineBox(group);
    box->setAccessibleName(Plain(id));
    for (int k = 0; k < 2; ++k) {
      auto* b = new QToolButton(group);
      b->setArrowType(k == 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setAutoRepeat(true);
      b->setAccessibleName(Plain(id) + u' ' + Str(k == 0 ? 20707 : 20708));
      upDown[static_cast<std::size_t>(k)] = b;
      connect(b, &QToolButton::clicked, this, [this, on, k] { StepOutline(on, k == 0 ? 1 : -1); });
    }
    colorButton = DotsButton(Plain(id) + u' ' + choose, group);
    label(id, box);
    auto* cells = new QHBoxLayout;
    cells->addWidget(box);
    cells->addWidget(upDown[0]);
    cells->addWidget(upDown[1]);
    cells->addWidget(colorButton);
    grid->addLayout(cells, row++, 1, 1, 3);
  };
  outlineRow(6034, showOnOutlineListBox_, onOutlineSizeUpDown_, onOutlineColorButton_, true);
  outlineRow(6035, showOffOutlineListBox_, offOutlineSizeUpDown_, offOutlineColorButton_, false);

  // Wide range so that key steps and typing are accepted; AngleChanged writes back the model's
  // normalised angle.
  angleRzSpinEdit_ = new QSpinBox(group);
  angleRzSpinEdit_->setRange(-1000000, 1000000);
  angleRzSpinEdit_->setAccessibleName(Plain(6033));
  label(6033, angleRzSpinEdit_);
  grid->addWidget(angleRzSpinEdit_, row++, 1);

  // Four repeating buttons in VrsDirection order 0 to 3; size chooses between resizing and moving
  // the current object, and Shift at click time gives the fast step.
  const auto stepRow = [&](int id, std::array<QToolButton*, 4>& buttons, bool size) {
    auto* cells = new QHBoxLayout;
    for (int d = 0; d < 4; ++d) {
      const auto direction = static_cast<VrsDirection>(d);
      auto* b = new QToolButton(group);
      b->setIcon(style()->standardIcon(DirectionIcon(direction)));
      b->setAutoRepeat(true);
      b->setAccessibleName(Plain(id) + u' ' + DirectionName(direction));
      b->setToolTip(DirectionName(direction));
      buttons[static_cast<std::size_t>(d)] = b;
      cells->addWidget(b);
      connect(b, &QToolButton::clicked, this,
              [this, size, direction] { StepButton(size, direction, ShiftHeld()); });
    }
    auto* l = new QLabel(Str(id), group);
    grid->addWidget(l, row, 0);
    grid->addLayout(cells, row++, 1, 1, 2);
  };
  stepRow(6037, positionButtons_, false);
  stepRow(6038, sizeButtons_, true);
  showObjectSizeLabel_ = new QLabel(group);
  showObjectSizeLabel_->setAccessibleName(Plain(6038));
  // row - 1 is the size row just added by stepRow, so the X/Y size readout sits beside the size
  // buttons.
  grid->addWidget(showObjectSizeLabel_, row - 1, 3);

  // The two move radios share the property group box and so exclude each other; StepButton moves
  // the whole group when the second one is checked.
  moveObjectRadioButton_ = new QRadioButton(Str(6039), group);
  moveObjectRadioButton_->setAccessibleName(Plain(6039));
  moveObjectRadioButton_->setChecked(true);
  moveGroupRadioButton_ = new QRadioButton(Str(6040), group);
  moveGroupRadioButton_->setAccessibleName(Plain(6040));
  speedEditListBox_ = new VrsKeyField(group);
  grid->addWidget(moveObjectRadioButton_, row, 0, 1, 2);
  grid->addWidget(speedEditListBox_, row++, 3);
  grid->addWidget(moveGroupRadioButton_, row++, 0, 1, 2);

  // Colour buttons pass 0 to 3 in the order on, off, on outline, off outline, matching the array
  // in ChooseObjectColor.
  connect(shapeComboBox_, &QComboBox::activated, this, &TEditVRSeatingToolbarForm::ShapeChosen);
  connect(asYesCheckBox_, &QCheckBox::clicked, this, &TEditVRSeatingToolbarForm::AsYesClicked);
  connect(selectOnColorButton_, &QPushButton::clicked, this, [this] { ChooseObjectColor(0); });
  connect(selectOffColorButton_, &QPushButton::clicked, this, [this] { ChooseObjectColor(1); });
  connect(onOutlineColorButton_, &QPushButton::clicked, this, [this] { ChooseObjectColor(2); });
  connect(offOutlineColorButton_, &QPushButton::clicked, this, [this] { ChooseObjectColor(3); });
  connect(angleRzSpinEdit_, &QSpinBox::valueChanged, this,
          &TEditVRSeatingToolbarForm::AngleChanged);
  connect(speedEditListBox_, &VrsKeyField::KeyCommand, this,
          &TEditVRSeatingToolbarForm::KeyCommand);
  return group;
}

// Rebuilds the combo from views_ with updating_ raised, then puts the previous flag back so nested
// calls keep their state. The item whose ViewID equals selectId is selected, otherwise the first;
// an empty list selects -1. Example: ids {3, 7} with selectId 9 select index 0.
void TEditVRSeatingToolbarForm::FillViewCombo(int selectId) {
  const bool was = updating_;
  updating_ = true;
  selectViewComboBox_->clear();
  int selected = views_.empty() ? -1 : 0;
  for (std::size_t k = 0; k < views_.size(); ++k) {
    selectViewComboBox_->addItem(views_[k].ViewName, views_[k].ViewID);
    if (views_[k].ViewID == selectId)
      selected = static_cast<int>(k);
  }
  selectViewComboBox_->setCurrentIndex(selected);
  updating_ = was;
}

// Fills the combo with the view chosen at start-up and loads it into the editor.
void TEditVRSeatingToolbarForm::FillViewList() {
  FillViewCombo(selectedViewId_);
  SelectEditedView();
}

// Returns Yes at once when nothing changed. With ask set, the user can decline (No, changes left
// as they are) or cancel; without it the save happens directly. Cancel is also returned when the
// save fails, which callers take as "stay where you are".
VrsSaveAnswer TEditVRSeatingToolbarForm::SaveViewPrompt(bool ask) {
  if (!model_.Changed())
    return VrsSaveAnswer::Yes;
  if (ask) {
    const int answer = dialogs_.Message(Str(6221), kIconQuestion, 0, kButtonsYesNoCancel);
    if (answer == kAnswerNo)
      return VrsSaveAnswer::No;
    if (answer != kAnswerYes)
      return VrsSaveAnswer::Cancel;
  }
  // The seats belong to the view being edited, whatever view the tables point at now.
  SeatingViewRecord record;
  // The record takes the canvas size as the view size together with the current background picture
  // path and colour.
  record.width = form_.Canvas()->width();
  record.height = form_.Canvas()->height();
  record.backgroundImage = backgroundImagePath_;
  record.backgroundColor = backgroundColor_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString saveText = saveButton_->text();
  saveButton_->setText(Str(6076));
  // repaint paints at once; update would wait for the event loop, which does not run until the
  // save returns.
  saveButton_->repaint();
  // The save runs only when the edited view can be made current again and its id is not 0; because
  // of short-circuiting, SaveCurrentView is never called for a wrong view.
  const bool saved = dm_.SelectView(editedViewId_) == editedViewId_ && editedViewId_ != 0 &&
                     dm_.SaveCurrentView(record, model_.Seats());
  saveButton_->setText(saveText);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    dialogs_.Message(Str(20710), kIconStop, 0, kButtonsOk);
    return VrsSaveAnswer::Cancel;
  }
  model_.MarkSaved();
  saveButton_->setEnabled(false);
  return VrsSaveAnswer::Yes;
}

// Loads the view chosen in the combo. If the user cancels the save offer, the combo is set back to
// the edited view and nothing is loaded. Otherwise the id that SelectView made current becomes
// editedViewId_, and its background, seats and size replace the current ones.
void TEditVRSeatingToolbarForm::SelectEditedView() {
  if (SaveViewPrompt(true) == VrsSaveAnswer::Cancel) {
    FillViewCombo(editedViewId_);
    return;
  }
  const int index = selectViewComboBox_->currentIndex();
  if (index < 0)
    return;
  const int id = selectViewComboBox_->itemData(index).toInt();
  editedViewId_ = dm_.SelectView(id);
  const std::optional<SeatingViewRecord> record = dm_.CurrentView();
  if (!record)
    return;
  backgroundColor_ = record->backgroundColor;
  form_.Canvas()->background.color = backgroundColor_;
  ShowColorButton(selectBackgroundColorButton_, ColorFromWin(backgroundColor_));
  if (record->backgroundImage.isEmpty()) {
    form_.Canvas()->background.picture = QImage();
    backgroundImagePath_.clear();
    selectBackgroundImageEdit_->clear();
    noBackgroundImageButton_->setEnabled(false);
  } else {
    LoadBackgroundPicture(record->backgroundImage);
    noBackgroundImageButton_->setEnabled(true);
  }
  // The default seat is cleared before the seat set is reloaded, so it never refers to a seat from
  // the previous view.
  DefaultClicked(false);
  dm_.LoadSeats(model_.Seats(), true);
  model_.Reset();
  // A stored width of 0 means the view has no saved size, so only the minimum size is recomputed
  // and the window keeps its current size.
  if (record->width != 0)
    form_.SetDrawingAreaSize(QSize(record->width, record->height));
  else
    form_.UpdateSizeRule();
  ShowCurrentSeat();
  saveButton_->setEnabled(false);
  // Centring only redraws here; unlike the centre button it does not mark the view changed, so a
  // freshly loaded view has nothing pending.
  form_.CenterSeats();
}

// Makes the given seat current; when the model refuses the number, the controls and canvas stay as
// they are.
void TEditVRSeatingToolbarForm::SelectSeat(quint32 number) {
  if (!model_.SelectSeat(number))
    return;
  ShowCurrentSeat();
  form_.Canvas()->update();
}

// Escape in the tool window closes the drawing form, which then offers to save like every other
// way out.
void TEditVRSeatingToolbarForm::reject() {
  form_.reject();
}

// Runs after every edit: it flags the model, enables Save, recomputes the smallest drawing area
// (seats or the picture may have grown) and repaints the canvas.
void TEditVRSeatingToolbarForm::MarkViewChanged() {
  model_.MarkViewChanged();
  saveButton_->setEnabled(true);
  form_.UpdateSizeRule();
  form_.Canvas()->update();
}

// Refreshes every seat control from the model. With no current seat, the spin box shows the
// previous seat number, the default is cleared, all seats are shown, the as-Yes box is reset and
// UpdateObjectControls disables the object controls.
void TEditVRSeatingToolbarForm::ShowCurrentSeat() {
  const bool any = model_.HasCurrentSeat();
  const bool was = updating_;
  updating_ = true;
  selectSeatRzSpinEdit_->setValue(any ? static_cast<int>(model_.CurrentSeatNumber())
                                      : model_.PreviousSeatNumber());
  updating_ = was;
  seatStateRadioGroup_->setEnabled(any);
  showSeatRadioGroup_->setEnabled(any);
  for (QPushButton* b : {copySeatBitBtn_, removeSeatBitBtn_, setAllSeatsBitBtn_})
    b->setEnabled(any);
  verifySeatsBitBtn_->setEnabled(any && dm1_ != nullptr);
  for (QRadioButton* b : objectButtons_)
    b->setEnabled(any);
  defaultObjectCheckBox_->setEnabled(any);
  if (any) {
    // Re-applies the show and state radio choices to the newly current seat, since both act on a
    // single seat.
    ApplyShownSeat();
    ApplySeatState();
    defaultObjectCheckBox_->setChecked(model_.DefaultSeat() == model_.CurrentSeat());
    shapeComboBox_->setEnabled(true);
    ShowCurrentObject();
    return;
  }
  DefaultClicked(false);
  form_.Canvas()->shownSeat = 0;
  asYesCheckBox_->setChecked(false);
  asYesCheckBox_->setEnabled(false);
  shapeComboBox_->setCurrentIndex(0);
  UpdateObjectControls();
}

// A negative shape marks a No or Abstain object drawn as Yes; then the combo shows the Yes
// object's shape, and only those two objects may use the as-Yes box.
void TEditVRSeatingToolbarForm::ShowCurrentObject() {
  const GEVrsSeat* seat = model_.CurrentSeat();
  if (seat == nullptr)
    return;
  const int i = model_.CurrentObject();
  const int shape = seat->Object(i).shape;
  const bool voteObject = i == kVrsNo || i == kVrsAbstain;
  asYesCheckBox_->setEnabled(voteObject);
  asYesCheckBox_->setChecked(voteObject && shape < 0);
  shapeComboBox_->setCurrentIndex(shape < 0 ? seat->Object(kVrsYes).shape : shape);
  UpdateObjectControls();
}

// VrsObjectControlsFor decides from the shown shape, the as-Yes box and whether a seat exists
// which control sets apply. Controls that do not apply are disabled and show neutral values: face
// colour, thickness 0 in black, angle 0.
void TEditVRSeatingToolbarForm::UpdateObjectControls() {
  const GEVrsSeat* seat = model_.CurrentSeat();
  const int shapeShown = seat == nullptr ? 0 : std::max(0, shapeComboBox_->currentIndex());
  const bool asYes = asYesCheckBox_->isChecked();
  const VrsObjectControls c = VrsObjectControlsFor(shapeShown, asYes, seat == nullptr);
  const VrsObject none;
  const VrsObject& o = seat != nullptr ? seat->Object(model_.CurrentObject()) : none;
  const QColor face = ColorFromWin(kButtonFace);

  selectOnColorButton_->setEnabled(c.onLook);
  ShowColorButton(selectOnColorButton_, c.onLook ? ColorFromWin(o.onColor) : face);
  onOutlineColorButton_->setEnabled(c.onLook);
  ShowColorButton(onOutlineColorButton_, c.onLook ? ColorFromWin(o.onOutlineColor) : face);
  showOnOutlineListBox_->setEnabled(c.onLook);
  showOnOutlineListBox_->Show(c.onLook ? o.onOutlineThickness : 0,
                              c.onLook ? ColorFromWin(o.onOutlineColor) : QColor(Qt::black));
  for (QToolButton* b : onOutlineSizeUpDown_)
    b->setEnabled(c.onLook);

  selectOffColorButton_->setEnabled(c.offLook);
  ShowColorButton(selectOffColorButton_, c.offLook ? ColorFromWin(o.offColor) : face);
  offOutlineColorButton_->setEnabled(c.offLook);
  ShowColorButton(offOutlineColorButton_, c.offLook ? ColorFromWin(o.offOutlineColor) : face);
  showOffOutlineListBox_->setEnabled(c.offLook);
  showOffOutlineListBox_->Show(c.offLook ? o.offOutlineThickness : 0,
                               c.offLook ? ColorFromWin(o.offOutlineColor) : QColor(Qt::black));
  for (QToolButton* b : offOutlineSizeUpDown_)
    b->setEnabled(c.offLook);

  const bool was = updating_;
  updating_ = true;
  angleRzSpinEdit_->setEnabled(c.angle);
  // The angle is written under updating_ so that AngleChanged does not take it as a user turn.
  angleRzSpinEdit_->setValue(c.angle ? o.angle : 0);
  updating_ = was;

  moveObjectRadioButton_->setEnabled(c.geometry);
  moveGroupRadioButton_->setEnabled(c.geometry);
  speedEditListBox_->setEnabled(c.geometry);
  for (QToolButton* b : positionButtons_)
    b->setEnabled(c.geometry);
  for (QToolButton* b : sizeButtons_)
    b->setEnabled(c.geometry);
  shapeComboBox_->setEnabled(c.shapeList);
  // Must come after speedEditListBox_'s enabled state is set above, because ShowSizeLabel reads
  // it.
  ShowSizeLabel();
}

// The size readout is blank when there is no seat or when the geometry controls, judged by the key
// field's enabled state, do not apply.
void TEditVRSeatingToolbarForm::ShowSizeLabel() {
  const GEVrsSeat* seat = model_.CurrentSeat();
  if (seat == nullptr || !speedEditListBox_->isEnabled()) {
    showObjectSizeLabel_->clear();
    return;
  }
  const VrsObject& o = seat->Object(model_.CurrentObject());
  showObjectSizeLabel_->setText(QStringLiteral("X=%1, Y=%2").arg(o.xSize).arg(o.ySize));
}

// Colours are shown through a style sheet background, since a plain push button has no colour
// property of its own.
void TEditVRSeatingToolbarForm::ShowColorButton(QPushButton* button, const QColor& color) {
  button->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

// Example: a 640 by 480 canvas shows the prefix text followed by "X=640 Y=480".
void TEditVRSeatingToolbarForm::ShowViewSize(int width, int height) {
  showPaintBoxSize_->setText(Str(6130) + QStringLiteral("X=%1 Y=%2").arg(width).arg(height));
}

// Called when the canvas changes size; the object controls are refreshed only while no code-driven
// update is running.
void TEditVRSeatingToolbarForm::DrawingAreaResized(const QSize& size) {
  ShowViewSize(size.width(), size.height());
  if (!updating_)
    UpdateObjectControls();
}

// The model turns the spin value into a seat choice; then the controls and canvas follow the new
// current seat.
void TEditVRSeatingToolbarForm::SeatSpinChanged(int value) {
  if (updating_)
    return;
  model_.StepSeatSpin(value);
  ShowCurrentSeat();
  form_.Canvas()->update();
}

// Sets the display state of every object of the current seat and only redraws; it does not mark
// the view changed.
void TEditVRSeatingToolbarForm::ApplySeatState() {
  GEVrsSeat* seat = model_.CurrentSeat();
  if (seat == nullptr)
    return;
  for (int i = 0; i < kVrsObjectCount; ++i) {
    if (seatStateButtons_[2]->isChecked())
      seat->SetObjectBlink(i, true);
    else
      seat->SetObjectState(i, seatStateButtons_[1]->isChecked());
  }
  form_.Canvas()->update();
}

// A shownSeat of 0 stands for all seats; otherwise only the current seat's number is drawn.
void TEditVRSeatingToolbarForm::ApplyShownSeat() {
  form_.Canvas()->shownSeat = showSelectedButton_->isChecked() ? model_.CurrentSeatNumber() : 0;
  form_.Canvas()->update();
}

// Checked with a current seat: that seat becomes the template for new seats and its number is
// added to the label, e.g. "(12)". In every other case, including calls with false from other
// handlers, the default is cleared and the label reset.
void TEditVRSeatingToolbarForm::DefaultClicked(bool checked) {
  if (checked && model_.HasCurrentSeat()) {
    model_.SetDefaultSeat(model_.CurrentSeat());
    defaultObjectCheckBox_->setText(
        QStringLiteral("%1 (%2)").arg(Str(6041)).arg(model_.CurrentSeatNumber()));
    return;
  }
  model_.SetDefaultSeat(nullptr);
  defaultObjectCheckBox_->setChecked(false);
  defaultObjectCheckBox_->setText(Str(6041));
}

// Ignored during code updates and while the object is drawn as Yes, since it then uses the Yes
// object's shape; the view is marked changed only when SetShape reports a change.
void TEditVRSeatingToolbarForm::ShapeChosen(int index) {
  GEVrsSeat* seat = model_.CurrentSeat();
  if (updating_ || seat == nullptr || asYesCheckBox_->isChecked())
    return;
  if (seat->SetShape(model_.CurrentObject(), index)) {
    UpdateObjectControls();
    MarkViewChanged();
  }
}

void TEditVRSeatingToolbarForm::AsYesClicked() {
  GEVrsSeat* seat = model_.CurrentSeat();
  if (seat == nullptr)
    return;
  const int i = model_.CurrentObject();
  // The bitwise complement flips between a shape and its as-Yes form while keeping it recoverable:
  // shape 2 becomes -3, and -3 becomes 2 again.
  seat->SetShape(i, ~seat->Object(i).shape);
  ShowCurrentObject();
  MarkViewChanged();
}

// which picks the colour in the order on, off, on outline, off outline; the dialog starts from the
// current colour, and closing it without a choice changes nothing.
void TEditVRSeatingToolbarForm::ChooseObjectColor(int which) {
  GEVrsSeat* seat = model_.CurrentSeat();
  if (seat == nullptr)
    return;
  const int i = model_.CurrentObject();
  const VrsObject& o = seat->Object(i);
  const std::array<quint32, 4> current{o.onColor, o.offColor, o.onOutlineColor, o.offOutlineColor};
  const std::optional<QColor> chosen =
      dialogs_.ChooseColor(ColorFromWin(current[static_cast<std::size_t>(which)]));
  if (!chosen)
    return;
  const quint32 value = WinFromColor(*chosen);
  switch (which) {
    case 0:
      seat->SetONColor(i, value);
      break;
    case 1:
      seat->SetOFFColor(i, value);
      break;
    case 2:
      seat->SetONOutlineColor(i, value);
      break;
    default:
      seat->SetOFFOutlineColor(i, value);
      break;
  }
  UpdateObjectControls();
  MarkViewChanged();
}

// Steps the on or off outline thickness by delta; it never steps below 0, and nothing is refreshed
// when the setter reports no change.
void TEditVRSeatingToolbarForm::StepOutline(bool on, int delta) {
  GEVrsSeat* seat = model_.CurrentSeat();
  if (seat == nullptr)
    return;
  const int i = model_.CurrentObject();
  const int thickness =
      on ? seat->Object(i).onOutlineThickness : seat->Object(i).offOutlineThickness;
  if (delta < 0 && thickness <= 0)
    return;
  const bool changed = on ? seat->SetONOutlineThickness(i, thickness + delta)
                          : seat->SetOFFOutlineThickness(i, thickness + delta);
  if (!changed)
    return;
  UpdateObjectControls();
  MarkViewChanged();
}

// The model normalises the angle; when that differs from what was typed, the spin box is corrected
// under updating_ so this handler is not re-entered, and the view is marked changed only if the
// turn changed something.
void TEditVRSeatingToolbarForm::AngleChanged(int value) {
  if (updating_)
    return;
  const int angle = VrsEditorModel::NormalisedAngle(value);
  if (angle != value) {
    updating_ = true;
    angleRzSpinEdit_->setValue(angle);
    updating_ = false;
  }
  if (model_.Turn(angle))
    MarkViewChanged();
}

// Shared by the step buttons and the key field; fast comes from Shift, and a move applies to the
// whole group when the group radio is checked.
void TEditVRSeatingToolbarForm::StepButton(bool size, VrsDirection direction, bool fast) {
  const bool changed = size ? model_.Resize(direction, fast)
                            : model_.Move(direction, fast, moveGroupRadioButton_->isChecked());
  if (!changed)
    return;
  ShowSizeLabel();
  MarkViewChanged();
}

// Turn and seat-step actions go through their spin boxes, so normalising, seat choice and
// redrawing follow the same path as typing. A turn is skipped while the angle is disabled, and an
// object is chosen by clicking its radio only when that radio is enabled.
void TEditVRSeatingToolbarForm::KeyCommand(const VrsKeyAction& action) {
  switch (action.kind) {
    case VrsKeyAction::Kind::Move:
      StepButton(false, action.direction, action.fast);
      break;
    case VrsKeyAction::Kind::Resize:
      StepButton(true, action.direction, action.fast);
      break;
    case VrsKeyAction::Kind::Turn:
      if (angleRzSpinEdit_->isEnabled())
        angleRzSpinEdit_->setValue(angleRzSpinEdit_->value() + action.amount);
      break;
    case VrsKeyAction::Kind::StepSeat:
      selectSeatRzSpinEdit_->setValue(selectSeatRzSpinEdit_->value() + action.amount);
      break;
    case VrsKeyAction::Kind::ChooseObject:
      if (objectButtons_[static_cast<std::size_t>(action.object)]->isEnabled())
        objectButtons_[static_cast<std::size_t>(action.object)]->click();
      break;
    case VrsKeyAction::Kind::None:
      break;
  }
}

// New seats copy the current seat for copy and otherwise the default seat, which may be null. The
// prompt repeats after an out-of-range number or one the model refuses, until a seat is added or
// the prompt is cancelled.
void TEditVRSeatingToolbarForm::AddSeatCommand(bool copy) {
  GEVrsSeat* templateSeat = copy ? model_.CurrentSeat() : model_.DefaultSeat();
  for (;;) {
    // LeadingNumber takes the number at the start of the answer; the limits come from
    // VrsEditorModel's lowest and highest seat numbers.
    const std::optional<QString> answer = dialogs_.Ask(Str(6222), 0, VrsEditorModel::kHighestSeat);
    if (!answer)
      return;
    const long long number = VrsEditorModel::LeadingNumber(*answer);
    if (number < VrsEditorModel::kLowestSeat || number > VrsEditorModel::kHighestSeat) {
      dialogs_.Message(Str(6224), kIconStop, 0, kButtonsOk);
      continue;
    }
    if (!model_.AddSeat(static_cast<quint32>(number), templateSeat)) {
      dialogs_.Message(Str(6223), kIconStop, 0, kButtonsOk);
      continue;
    }
    ShowCurrentSeat();
    MarkViewChanged();
    return;
  }
}

// Asks with the seat number put in place of "%d"; the default is cleared first if the current seat
// is the default, so it never refers to a removed seat.
void TEditVRSeatingToolbarForm::RemoveSeatCommand() {
  if (!model_.HasCurrentSeat())
    return;
  const QString question =
      Str(6225).replace(QStringLiteral("%d"), QString::number(model_.CurrentSeatNumber()));
  if (dialogs_.Message(question, kIconQuestion, 0, kButtonsYesNo) != kAnswerYes)
    return;
  // The default seat is cleared while the seat still exists, before RemoveSeat runs.
  if (model_.CurrentSeat() == model_.DefaultSeat())
    DefaultClicked(false);
  model_.RemoveSeat(0);
  ShowCurrentSeat();
  MarkViewChanged();
}

// copyChoice_ keeps the user's choice between calls. The callback is asked per seat number and
// answers true only for Yes, so the user can skip single seats.
void TEditVRSeatingToolbarForm::CopyToAllCommand() {
  if (!model_.HasCurrentSeat() || !dialogs_.ChooseCopyToAll(copyChoice_))
    return;
  model_.CopyToAll(copyChoice_, [this](quint32 number) {
    const QString question = Str(6502).replace(QStringLiteral("%d"), QString::number(number));
    return dialogs_.Message(question, kIconQuestion, 0, kButtonsYesNo) == kAnswerYes;
  });
  MarkViewChanged();
}

// A null database disables the verify button; it stays enabled only with both a current seat and a
// database.
void TEditVRSeatingToolbarForm::SetDelegateData(DelegateDatabase* dm1) {
  dm1_ = dm1;
  verifySeatsBitBtn_->setEnabled(model_.HasCurrentSeat() && dm1_ != nullptr);
}

// Passes every seat number to the delegate database's check, which reports seats to create or
// delete through the local adapter.
void TEditVRSeatingToolbarForm::VerifySeatsCommand() {
  // The seating list check adds and removes seats through the editor's own rules.
  class Editor : public SeatingViewEditor {
   public:
    explicit Editor(TEditVRSeatingToolbarForm& tools) : tools_(tools) {}
    void CreateSeatObject(int seatNumber) override {
      // Only positive numbers become seats, each made from the default seat as template.
      if (seatNumber > 0)
        tools_.model_.AddSeat(static_cast<quint32>(seatNumber), tools_.model_.DefaultSeat());
    }
    void DeleteSeatObject(int seatNumber) override {
      const auto it = tools_.model_.Seats().find(static_cast<quint32>(seatNumber));
      // If the seat to delete is the default, the default is cleared first so it does not point at
      // a removed seat.
      if (it != tools_.model_.Seats().end() && it->second.get() == tools_.model_.DefaultSeat())
        tools_.DefaultClicked(false);
      tools_.model_.RemoveSeat(static_cast<quint32>(seatNumber));
    }
    void RefreshView() override {
      tools_.ShowCurrentSeat();
      tools_.MarkViewChanged();
    }

   private:
    TEditVRSeatingToolbarForm& tools_;
  };
  if (dm1_ == nullptr)
    return;
  std::vector<int> numbers;
  for (const auto& [number, seat] : model_.Seats())
    numbers.push_back(static_cast<int>(number));
  Editor editor(*this);
  dm1_->VerifySeatingView(true, numbers, editor);
}

void TEditVRSeatingToolbarForm::ScaleCommand() {
  for (;;) {
    const std::optional<QString> answer = dialogs_.Ask(Str(6235), 0, kHighestScalePercent);
    if (!answer)
      return;
    const long long percent = VrsEditorModel::LeadingNumber(*answer);
    if (percent < kLowestScalePercent || percent > kHighestScalePercent) {
      dialogs_.Message(Str(6236), kIconStop, 0, kButtonsOk);
      continue;
    }
    // Example: an answer of 150 scales every seat by 1.5; the seats are then centred again.
    for (auto& [number, seat] : model_.Seats())
      seat->Scale(static_cast<float>(percent) * 0.01f);
    form_.CenterSeats();
    UpdateObjectControls();
    MarkViewChanged();
    return;
  }
}

// Linear search of the combo texts that skips the item at except; -1 means no other view has the
// name. Rename passes its own index so keeping a name is allowed.
int TEditVRSeatingToolbarForm::NameIndex(const QString& name, int except) const {
  for (int k = 0; k < selectViewComboBox_->count(); ++k)
    if (k != except && selectViewComboBox_->itemText(k) == name)
      return k;
  return -1;
}

// Asks for a name of at most kViewNameLength characters until it is unique and the view is
// created, or the prompt is cancelled. copy is passed on to CreateView.
void TEditVRSeatingToolbarForm::NewView(bool copy) {
  // Pending changes are offered for the view they belong to before another view is made
  // current, so they can never land under the new one.
  if (SaveViewPrompt(true) == VrsSaveAnswer::Cancel)
    return;
  for (;;) {
    const std::optional<QString> answer =
        dialogs_.Ask(Str(6226), SeatingViewTables::kViewNameLength, 0);
    if (!answer)
      return;
    const QString& name = *answer;
    if (NameIndex(name, -1) >= 0) {
      dialogs_.Message(Str(6227), kIconStop, 0, kButtonsOk);
      continue;
    }
    // The tables are pointed at the edited view before CreateView runs.
    dm_.SelectView(editedViewId_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int id = dm_.CreateView(name, copy);
    QApplication::restoreOverrideCursor();
    // An id of 0 means creation failed; the user is told and asked for a name again.
    if (id == 0) {
      dialogs_.Message(Str(20709), kIconStop, 0, kButtonsOk);
      continue;
    }
    // Any pending changes were saved or declined by the prompt above, so nothing remains to carry
    // over; the list is read again and the new view is loaded.
    model_.MarkSaved();
    saveButton_->setEnabled(false);
    dm_.ReadViewList(views_, id);
    FillViewCombo(id);
    SelectEditedView();
    return;
  }
}

// A view whose name equals the text for id 6220 cannot be deleted. After confirmation the view
// before it becomes next, or the second view when the first is deleted; with only one view, next
// is 0.
void TEditVRSeatingToolbarForm::DeleteView() {
  const int index = selectViewComboBox_->currentIndex();
  if (index < 0)
    return;
  const QString name = selectViewComboBox_->itemText(index);
  if (name == Str(6220)) {
    dialogs_.Message(Str(6228), kIconStop, 0, kButtonsOk);
    return;
  }
  const QString question = Str(6229).replace(QStringLiteral("%s"), name);
  if (dialogs_.Message(question, kIconQuestion, 1, kButtonsYesNo) != kAnswerYes)
    return;
  // Example: deleting B from [A, B, C] moves to A; deleting A moves to B.
  int next = 0;
  if (index > 0)
    next = selectViewComboBox_->itemData(index - 1).toInt();
  else if (selectViewComboBox_->count() > 1)
    next = selectViewComboBox_->itemData(1).toInt();
  // Only the view being edited may go: when it cannot be made current (gone meanwhile) or the
  // delete fails, every view and the pending changes stay as they are.
  if (dm_.SelectView(editedViewId_) != editedViewId_ || !dm_.DeleteCurrentView()) {
    // The failure message puts the view name in its first placeholder through QString::arg.
    dialogs_.Message(Str(22401).arg(name), kIconStop, 0, kButtonsOk);
    return;
  }
  // The deleted view's pending changes have nowhere to go.
  model_.MarkSaved();
  saveButton_->setEnabled(false);
  dm_.ReadViewList(views_, next);
  FillViewCombo(next);
  SelectEditedView();
}

// The same protected name cannot be renamed. The new name must differ from every other view's
// name, and only the combo text is updated after the tables accept it.
void TEditVRSeatingToolbarForm::RenameView() {
  const int index = selectViewComboBox_->currentIndex();
  if (index < 0)
    return;
  if (selectViewComboBox_->itemText(index) == Str(6220)) {
    dialogs_.Message(Str(6230), kIconStop, 0, kButtonsOk);
    return;
  }
  for (;;) {
    const std::optional<QString> answer =
        dialogs_.Ask(Str(6226), SeatingViewTables::kViewNameLength, 0);
    if (!answer)
      return;
    const QString& name = *answer;
    // The own index is skipped, so entering the same name again is not a clash.
    if (NameIndex(name, index) >= 0) {
      dialogs_.Message(Str(6227), kIconStop, 0, kButtonsOk);
      continue;
    }
    // Renaming acts on the tables' current view, so the edited view is made current first.
    dm_.SelectView(editedViewId_);
    if (!dm_.RenameCurrentView(name)) {
      dialogs_.Message(Str(20709), kIconStop, 0, kButtonsOk);
      continue;
    }
    selectViewComboBox_->setItemText(index, name);
    return;
  }
}

// The chooser opens in the last picture folder, or at the file system root the first time; an
// empty path means it was cancelled.
void TEditVRSeatingToolbarForm::ChoosePicture() {
  const QString path =
      dialogs_.ChoosePicture(lastPictureDir_.isEmpty() ? QDir::rootPath() : lastPictureDir_);
  if (path.isEmpty())
    return;
  LoadBackgroundPicture(path);
  noBackgroundImageButton_->setEnabled(true);
  MarkViewChanged();
}

// The folder is remembered even if loading fails. A picture that does not load leaves the path
// empty, so it is neither shown by name nor saved.
void TEditVRSeatingToolbarForm::LoadBackgroundPicture(const QString& path) {
  lastPictureDir_ = QFileInfo(path).absolutePath();
  const QImage picture = LoadVrsBackgroundPicture(path);
  form_.Canvas()->background.picture = picture;
  // With an empty path the line edit shows an empty file name.
  backgroundImagePath_ = picture.isNull() ? QString() : path;
  selectBackgroundImageEdit_->setText(QFileInfo(backgroundImagePath_).fileName());
  form_.UpdateSizeRule();
}

// Drops the picture from canvas, record and line edit; the view then keeps only its background
// colour.
void TEditVRSeatingToolbarForm::RemovePicture() {
  form_.Canvas()->background.picture = QImage();
  backgroundImagePath_.clear();
  selectBackgroundImageEdit_->clear();
  noBackgroundImageButton_->setEnabled(false);
  MarkViewChanged();
}

// The chosen colour is stored in the Win colour format used by the records and also shown on the
// canvas and the button.
void TEditVRSeatingToolbarForm::ChooseBackgroundColor() {
  const std::optional<QColor> chosen = dialogs_.ChooseColor(ColorFromWin(backgroundColor_));
  if (!chosen)
    return;
  backgroundColor_ = WinFromColor(*chosen);
  form_.Canvas()->background.color = backgroundColor_;
  ShowColorButton(selectBackgroundColorButton_, *chosen);
  MarkViewChanged();
}

}  // namespace murmex
