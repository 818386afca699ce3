#pragma once

#include <QString>

namespace murmex {

// The folder under which the delegate databases and their list file live: the per-user
// application data folder followed by "Murmex/MXDB".
QString DataRootFromBase(const QString& base);

// The per-user application data folder: on Windows the "AppData" entry of the current user's
// shell folders (the Windows drive when it is missing), elsewhere the user's data directory.
QString ApplicationDataBase();

// DataRootFromBase(ApplicationDataBase()).
QString LookUpDataRoot();

}  // namespace murmex
