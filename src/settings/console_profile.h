#pragma once

#include <QString>

namespace murmex {

// A console profile is a folder that holds the settings file and the data root of one console
// set-up (the demo profile). The run script names it in the environment variable
// MURMEX_PROFILE; without it the console uses the user's own settings and data.
QString ConsoleProfileFromEnvironment();

// The settings file of a profile folder.
QString ProfileSettingsFile(const QString& profileDir);

}  // namespace murmex
