#pragma once

#include <QString>

namespace murmex {

// The application title: the caption of the main window and the title of the plain start-up
// messages.
QString ProgramTitle();

// The program's version as the build declares it (major.minor.patch).
QString ProgramVersion();

}  // namespace murmex
