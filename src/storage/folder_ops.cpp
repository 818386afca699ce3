/*
 * Copies and deletes the plain files of a folder so that a target file is never seen half-written
 * under its final name. CopyFolderFiles sends each file through ReplaceFileWithCopy, which writes
 * to a sibling with the partial suffix, flushes and fsyncs it, renames it over the target, then
 * syncs the folder entry. Folder copies skip leftover partial files.
 */
#include "storage/folder_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcFolders, "murmex.data")

const QString kPartialSuffix = QStringLiteral(".part");
// 1 << 20 bytes are read per step, so a 3 MiB file takes three reads.
constexpr qint64 kCopyChunk = 1 << 20;

bool CopyBytes(QFile& source, QFile& target) {
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kCopyChunk);
    // An empty read before atEnd is a read error, and a short write means part of the chunk was
    // refused; either one ends the copy with false.
    if (chunk.isEmpty() || target.write(chunk) != chunk.size())
      return false;
  }
  // flush hands Qt's buffer to the descriptor, and fsync forces it to the disk before the rename
  // can expose it.
  return target.flush() && ::fsync(target.handle()) == 0;
}

}  // namespace

QString PartialCopyName(const QString& path) {
  return path + kPartialSuffix;
}

bool SyncFolder(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool ReplaceFileWithCopy(const QString& from, const QString& to) {
  const QString partial = PartialCopyName(to);
  QFile source(from);
  QFile target(partial);
  bool ok = source.open(QIODevice::ReadOnly) &&
            target.open(QIODevice::WriteOnly | QIODevice::Truncate) && CopyBytes(source, target);
  target.close();
  // rename() replaces an existing file in one step, which QFile::rename does not.
  ok = ok &&
       std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) == 0;
  if (!ok) {
    QFile::remove(partial);
    qCWarning(lcFolders) << "copy failed:" << from << "to" << to;
    return false;
  }
  return SyncFolder(QFileInfo(to).absolutePath());
}

bool CopyFolderFiles(const QString& fromDir, const QString& toDir, bool overwrite) {
  if (!QDir().mkpath(toDir))
    return false;
  bool ok = true;
  const QFileInfoList files = QDir(fromDir).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& file : files) {
    if (file.fileName().endsWith(kPartialSuffix))
      continue;
    const QString target = QDir(toDir).filePath(file.fileName());
    if (!overwrite && QFileInfo::exists(target))
      continue;
    // The copy runs before the && so that one failed file still lets the remaining files be
    // copied.
    ok = ReplaceFileWithCopy(file.filePath(), target) && ok;
  }
  return ok;
}

bool DeleteFolderFiles(const QString& dir) {
  QDir folder(dir);
  if (!folder.exists())
    return true;
  bool ok = true;
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden))
    if (!QFile::remove(file.filePath())) {
      qCWarning(lcFolders) << "delete failed:" << file.filePath();
      ok = false;
    }
  return QDir().rmdir(dir) && ok;
}

}  // namespace murmex
