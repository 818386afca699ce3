/*
 * Implements the editor's questions with the program's message box and text prompt, Qt's colour
 * and file dialogs, and the copy-to-all form, each opened over owner_.
 */
#include "windows/seating_view_editor/seating_view_editor_dialogs.h"

#include "common/string_table.h"
#include "windows/seating_view_editor/edit_vrs_all_form.h"
#include "windows/widgets/input_string_form.h"
#include "windows/widgets/message_box_form.h"

#include <QColorDialog>
#include <QFileDialog>

namespace murmex {

int StandardVrsEditorDialogs::Message(const QString& text, int iconCode, int defaultButton,
                                      int buttonSet) {
  return ShowMessageBox(text, iconCode, ApplicationTitle(), defaultButton, buttonSet);
}

std::optional<QString> StandardVrsEditorDialogs::Ask(const QString& prompt, int maxLength,
                                                     int maxNumber) {
  AskStringRequest request;
  request.prompt = prompt;
  request.maxLength = maxLength;
  request.maxNumber = maxNumber;
  return AskString(request, owner_);
}

std::optional<QColor> StandardVrsEditorDialogs::ChooseColor(const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, owner_);
  // getColor answers an invalid colour on Cancel; turning that into nullopt lets callers tell
  // Cancel from a chosen colour.
  if (!chosen.isValid())
    return std::nullopt;
  return chosen;
}

QString StandardVrsEditorDialogs::ChoosePicture(const QString& initialDir) {
  // getOpenFileName answers an empty string on Cancel, as the interface promises; the first filter
  // offers every listed picture type at once.
  return QFileDialog::getOpenFileName(
      owner_, QString(), initialDir,
      QStringLiteral("All (*.bmp *.png *.jpg *.jpeg *.emf *.wmf);;Bitmaps (*.bmp);;PNG (*.png);;"
                     "JPEG (*.jpg *.jpeg);;Metafiles (*.emf *.wmf)"));
}

bool StandardVrsEditorDialogs::ChooseCopyToAll(VrsCopyChoice& choice) {
  TEditVRSAllForm form(owner_);
  form.ShowChoice(choice);
  // On Cancel choice is left untouched, so the boxes keep their earlier state for the next call.
  if (form.exec() != QDialog::Accepted)
    return false;
  choice = form.Choice();
  return true;
}

}  // namespace murmex
