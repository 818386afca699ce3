#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QPushButton;

namespace murmex {

// The program's message box: every message and question is shown through it, with button
// texts from the string table.
//
// Icon codes: 0 and 1 warning, 2 and 3 information, 4 question, 5 to 7 stop; any other code
// leaves the image of the previous message. Button sets: 0 OK; 1 OK, Cancel; 2 Yes, No;
// 3 Yes, No, Cancel. Escape answers Cancel only where the set has a Cancel button. The default
// button (0 to 2) gets the focus; when the set has no such button, no button has the focus.
class TMessageBoxForm : public QDialog {
  Q_OBJECT

 public:
  enum Result { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };
  enum class Image { None, Warning, Information, Question, Stop };

  // The first form created is the program-wide one that ShowMessageBox uses until it is
  // destroyed; the main window creates it at start-up.
  explicit TMessageBoxForm(QWidget* owner = nullptr);
  ~TMessageBoxForm() override;

  static TMessageBoxForm* Shared();

  // Sets caption, text, image, buttons and default button and lays the box out, without
  // showing it.
  void Prepare(const QString& text, int iconCode, const QString& caption, int defaultButton,
               int buttonSet);
  // Shows the prepared box modally, centred on its owner; returns the result code.
  int Execute();

  Image VisibleImage() const;
  QLabel* MessageLabel() const { return messageLabel_; }
  // Button1 to Button3 as index 0 to 2.
  QPushButton* Button(int index) const { return buttons_[index]; }

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowImage(int iconCode);
  void SetButtons(int buttonSet);
  void LayOut();
  void CentreOnOwner();

  QLabel* messageLabel_;
  std::array<QLabel*, 4> images_{};  // warning, information, question, stop
  std::array<QPushButton*, 3> buttons_{};
  std::array<int, 3> results_{};
  int visibleButtons_ = 0;
  bool hasCancel_ = false;
};

// The caption every caller passes: the application's title.
QString ApplicationTitle();

// Shows a message on the program-wide box (or on a box made for this one call before the main
// window exists or while the program-wide box is open) and returns ResultOk, ResultCancel,
// ResultYes or ResultNo. A button set outside 0 to 3 shows OK alone.
int ShowMessageBox(const QString& text, int iconCode, const QString& caption, int defaultButton,
                   int buttonSet);

}  // namespace murmex
