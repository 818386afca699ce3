/*
 * Copies the plain and hidden files of one folder into another, and empties and removes a folder,
 * without descending into subfolders. Both keep going after a failed file, log it under the
 * murmex.data category and report failure only through the returned flag.
 */
#include "data/folder_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcFolders, "murmex.data")

}  // namespace

bool CopyFolderFiles(const QString& fromDir, const QString& toDir, bool overwrite) {
  if (!QDir().mkpath(toDir))
    return false;
  bool ok = true;
  const QFileInfoList files = QDir(fromDir).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& file : files) {
    const QString target = QDir(toDir).filePath(file.fileName());
    if (QFileInfo::exists(target)) {
      if (!overwrite)
        continue;
      // QFile::copy does not replace an existing file, so with overwrite the target is removed
      // first.
      QFile::remove(target);
    }
    if (!QFile::copy(file.filePath(), target)) {
      qCWarning(lcFolders) << "copy failed:" << file.filePath();
      ok = false;
    }
  }
  return ok;
}

bool DeleteFolderFiles(const QString& dir) {
  QDir folder(dir);
  // A folder that is not there counts as deleted.
  if (!folder.exists())
    return true;
  bool ok = true;
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden))
    if (!QFile::remove(file.filePath())) {
      qCWarning(lcFolders) << "delete failed:" << file.filePath();
      ok = false;
    }
  // rmdir is tried even after a failed delete; it fails while any file or subfolder remains, and
  // either failure gives false.
  return QDir().rmdir(dir) && ok;
}

}  // namespace murmex
