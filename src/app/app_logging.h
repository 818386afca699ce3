#pragma once

#include <QLoggingCategory>

namespace murmex {

// Start-up, shutdown and the windows of the application shell.
Q_DECLARE_LOGGING_CATEGORY(lcAppShell)

}  // namespace murmex
