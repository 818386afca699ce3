#pragma once

#include "rules/display/seating_view_editor_model.h"
#include "rules/display/seating_view_tables.h"

#include <QDialog>
#include <QFrame>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace murmex {

class DelegateDatabase;
class TEditVRSeatingForm;
class VrsEditorDialogs;

enum class VrsSaveAnswer { Yes, No, Cancel };

// An outline thickness shown as a line of that thickness in the outline colour with the number
// on it.
class VrsOutlineBox : public QFrame {
  Q_OBJECT

 public:
  explicit VrsOutlineBox(QWidget* parent);
  void Show(int thickness, const QColor& color);
  int Thickness() const { return thickness_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int thickness_ = 0;
  QColor color_;
};

// The field that takes the editor's keyboard commands while it has the focus.
class VrsKeyField : public QFrame {
  Q_OBJECT

 public:
  explicit VrsKeyField(QWidget* parent);

 signals:
  void KeyCommand(const VrsKeyAction& action);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// The editor's tool window: every editing control of the view, the seat and the current
// object, next to the drawing window that it works on.
class TEditVRSeatingToolbarForm : public QDialog {
  Q_OBJECT

 public:
  TEditVRSeatingToolbarForm(TEditVRSeatingForm& form, SeatingViewTables& dm,
                            std::vector<SeatingViewEntry>& views, int selectedViewId,
                            VrsEditorDialogs& dialogs);

  // Fills the view list from the main window's list and loads the selected view.
  void FillViewList();
  // Offers to store unsaved changes under the view being edited (asking when ask is set).
  VrsSaveAnswer SaveViewPrompt(bool ask);
  void SelectEditedView();
  void MarkViewChanged();
  void ShowCurrentSeat();
  void ShowCurrentObject();
  void UpdateObjectControls();
  void LoadBackgroundPicture(const QString& path);
  void ShowViewSize(int width, int height);
  void DrawingAreaResized(const QSize& size);

  int EditedViewId() const { return editedViewId_; }
  const QString& BackgroundImagePath() const { return backgroundImagePath_; }
  quint32 BackgroundColor() const { return backgroundColor_; }

  // The delegate database whose seating list the view is checked against; the check is offered
  // only with one.
  void SetDelegateData(DelegateDatabase* dm1);

  // The commands, as their buttons run them.
  void NewView(bool copy);
  void DeleteView();
  void RenameView();
  void AddSeatCommand(bool copy);
  void RemoveSeatCommand();
  void CopyToAllCommand();
  void VerifySeatsCommand();
  void ScaleCommand();
  void ChoosePicture();
  void RemovePicture();
  void StepButton(bool size, VrsDirection direction, bool fast);
  void KeyCommand(const VrsKeyAction& action);
  // A seat clicked in the drawing window becomes the selected seat.
  void SelectSeat(quint32 number);

  // Escape in the tool window leaves the editor as every other way out does.
  void reject() override;

  QComboBox* SelectViewComboBox() const { return selectViewComboBox_; }
  QSpinBox* SelectSeatRzSpinEdit() const { return selectSeatRzSpinEdit_; }
  QSpinBox* AngleRzSpinEdit() const { return angleRzSpinEdit_; }
  QPushButton* SaveButton() const { return saveButton_; }
  QComboBox* ShapeComboBox() const { return shapeComboBox_; }
  QCheckBox* AsYesCheckBox() const { return asYesCheckBox_; }
  QRadioButton* ObjectButton(int i) const { return objectButtons_[static_cast<std::size_t>(i)]; }
  QLabel* ShowPaintBoxSize() const { return showPaintBoxSize_; }
  QLabel* ShowObjectSizeLabel() const { return showObjectSizeLabel_; }

 private:
  QWidget* BuildBackgroundGroup();
  QWidget* BuildViewGroup();
  QWidget* BuildSeatGroup();
  QWidget* BuildObjectGroup();
  QWidget* BuildPropertyGroup();
  void FillViewCombo(int selectId);
  void SeatSpinChanged(int value);
  void ApplySeatState();
  void ApplyShownSeat();
  void DefaultClicked(bool checked);
  void ShapeChosen(int index);
  void AsYesClicked();
  void ChooseObjectColor(int which);
  void StepOutline(bool on, int delta);
  void AngleChanged(int value);
  void ChooseBackgroundColor();
  void ShowColorButton(QPushButton* button, const QColor& color);
  void ShowSizeLabel();
  int NameIndex(const QString& name, int except) const;

  TEditVRSeatingForm& form_;
  VrsEditorModel& model_;
  SeatingViewTables& dm_;
  std::vector<SeatingViewEntry>& views_;
  int selectedViewId_;
  VrsEditorDialogs& dialogs_;
  DelegateDatabase* dm1_ = nullptr;
  VrsCopyChoice copyChoice_;
  int editedViewId_ = 0;
  quint32 backgroundColor_ = 255;
  QString backgroundImagePath_;
  QString lastPictureDir_;
  bool updating_ = true;

  QLineEdit* selectBackgroundImageEdit_ = nullptr;
  QPushButton* selectBackgroundImageButton_ = nullptr;
  QPushButton* noBackgroundImageButton_ = nullptr;
  QPushButton* selectBackgroundColorButton_ = nullptr;
  QComboBox* selectViewComboBox_ = nullptr;
  QLabel* showPaintBoxSize_ = nullptr;
  QSpinBox* selectSeatRzSpinEdit_ = nullptr;
  QPushButton* addSeatBitBtn_ = nullptr;
  QPushButton* copySeatBitBtn_ = nullptr;
  QPushButton* removeSeatBitBtn_ = nullptr;
  QPushButton* setAllSeatsBitBtn_ = nullptr;
  QPushButton* verifySeatsBitBtn_ = nullptr;
  QCheckBox* defaultObjectCheckBox_ = nullptr;
  QGroupBox* seatStateRadioGroup_ = nullptr;
  std::array<QRadioButton*, 3> seatStateButtons_{};  // off, on, blinking
  QGroupBox* showSeatRadioGroup_ = nullptr;
  QRadioButton* showSelectedButton_ = nullptr;
  QRadioButton* showAllButton_ = nullptr;
  std::array<QRadioButton*, kVrsObjectCount> objectButtons_{};
  QComboBox* shapeComboBox_ = nullptr;
  QCheckBox* asYesCheckBox_ = nullptr;
  QPushButton* selectOnColorButton_ = nullptr;
  QPushButton* selectOffColorButton_ = nullptr;
  VrsOutlineBox* showOnOutlineListBox_ = nullptr;
  VrsOutlineBox* showOffOutlineListBox_ = nullptr;
  std::array<QToolButton*, 2> onOutlineSizeUpDown_{};
  std::array<QToolButton*, 2> offOutlineSizeUpDown_{};
  QPushButton* onOutlineColorButton_ = nullptr;
  QPushButton* offOutlineColorButton_ = nullptr;
  QSpinBox* angleRzSpinEdit_ = nullptr;
  std::array<QToolButton*, 4> positionButtons_{};
  std::array<QToolButton*, 4> sizeButtons_{};
  QLabel* showObjectSizeLabel_ = nullptr;
  QRadioButton* moveObjectRadioButton_ = nullptr;
  QRadioButton* moveGroupRadioButton_ = nullptr;
  VrsKeyField* speedEditListBox_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

}  // namespace murmex
