#pragma once

#include <QString>

namespace murmex {

// Copies the file from over to so that to is at every moment either its old content or the
// complete copy: the bytes go to a temporary file beside to ("<to>.part"), reach the disk, and
// the temporary takes the name of to in one rename. False when a step failed; to is then as it
// was.
bool ReplaceFileWithCopy(const QString& from, const QString& to);

// Flushes the entries of folder dir (creations and renames in it) to the disk.
bool SyncFolder(const QString& dir);

// The temporary name under which a copy of path is made ("<path>.part"); the folder copies
// here skip files of such names.
QString PartialCopyName(const QString& path);

// Copies every file of fromDir (files only, no subfolders) into toDir, creating toDir when it
// is missing. Without overwrite, files already in toDir are kept. Each file is replaced as a
// whole (ReplaceFileWithCopy). False when a copy failed.
bool CopyFolderFiles(const QString& fromDir, const QString& toDir, bool overwrite);

// Deletes every file of dir (files only) and then dir itself when it is empty.
bool DeleteFolderFiles(const QString& dir);

}  // namespace murmex
