/*
 * Shows text modally under the program title, with only an OK button.
 */
#include "app/plain_message.h"

#include <QMessageBox>

#include "app/program_identity.h"

namespace murmex {

void ShowPlainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), text, QMessageBox::Ok);
  box.exec();
}

}  // namespace murmex
