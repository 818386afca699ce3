#pragma once

#include <QString>

namespace murmex {

// Copies every file of fromDir (files only, no subfolders) into toDir, creating toDir when it
// is missing. Without overwrite, files already in toDir are kept. False when a copy failed.
bool CopyFolderFiles(const QString& fromDir, const QString& toDir, bool overwrite);

// Deletes every file of dir (files only) and then dir itself when it is empty.
bool DeleteFolderFiles(const QString& dir);

}  // namespace murmex
