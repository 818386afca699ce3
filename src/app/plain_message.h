#pragma once

#include <QString>

namespace murmex {

// The platform's plain message dialog with an OK button, for the checks that run before the
// console's own message box exists.
void ShowPlainMessage(const QString& text);

}  // namespace murmex
