#pragma once

#include "rules/display/seating_view_editor_model.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace murmex {

// The questions the seating view editor asks, behind one interface so that the editor's
// commands can be driven without modal windows.
class VrsEditorDialogs {
 public:
  virtual ~VrsEditorDialogs() = default;
  // The message box: icon code and button set as ShowMessageBox; answers its result code.
  virtual int Message(const QString& text, int iconCode, int defaultButton, int buttonSet) = 0;
  // A text question with an empty initial text; nothing on Cancel. At most maxLength
  // characters can be typed (0: any); with maxNumber above 0 only a whole number up to it.
  virtual std::optional<QString> Ask(const QString& prompt, int maxLength, int maxNumber) = 0;
  virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
  // A picture file; empty on Cancel.
  virtual QString ChoosePicture(const QString& initialDir) = 0;
  // The copy-to-all dialog; false on Cancel. choice keeps the boxes between calls.
  virtual bool ChooseCopyToAll(VrsCopyChoice& choice) = 0;
};

// The program's own message box, text question, colour and file dialogs, and TEditVRSAllForm.
class StandardVrsEditorDialogs : public VrsEditorDialogs {
 public:
  explicit StandardVrsEditorDialogs(QWidget* owner) : owner_(owner) {}
  int Message(const QString& text, int iconCode, int defaultButton, int buttonSet) override;
  std::optional<QString> Ask(const QString& prompt, int maxLength, int maxNumber) override;
  std::optional<QColor> ChooseColor(const QColor& initial) override;
  QString ChoosePicture(const QString& initialDir) override;
  bool ChooseCopyToAll(VrsCopyChoice& choice) override;

 private:
  QWidget* owner_;
};

}  // namespace murmex
