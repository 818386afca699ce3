#include "storage/database_catalog.h"

#include "common/string_table.h"
#include "settings/settings_store.h"
#include "storage/db_connection.h"
#include "storage/folder_ops.h"
#include "storage/message_sink.h"
#include "storage/pg_client_tools.h"
#include "storage/schema.h"
#include "storage/server_address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcCatalog, "murmex.data")

const QString kSelectedDatabase = QStringLiteral("SelectedDatabase");
const QString kBackupDir = QStringLiteral("Backup");
const QString kBackupMarker = QStringLiteral("BT");
const QString kServerBackupDir = QStringLiteral("ServerBackup");
// The caption of the progress window while a database is copied row by row.
constexpr int kCopyCaption = 14061;

// The last folder name of a stored path, whatever separators it was written with.
QString LastComponent(const QString& path) {
  QStringList parts = path.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
  return parts.isEmpty() ? QString() : parts.last();
}

bool WriteEmptyFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Makes toDir (which must not exist) a copy of the files of fromDir, plus an empty file named
// marker when one is given: everything is copied into a temporary folder first, which takes the
// name toDir in one rename. A temporary folder left by an interrupted copy is cleared first.
bool CreateFolderAsCopy(const QString& fromDir, const QString& toDir, const QString& marker = {}) {
  const QString partial = PartialCopyName(toDir);
  if (QFileInfo::exists(partial) && !QDir(partial).removeRecursively())
    return false;
  if (!CopyFolderFiles(fromDir, partial, true))
    return false;
  if (!marker.isEmpty() && !WriteEmptyFile(QDir(partial).filePath(marker)))
    return false;
  if (!SyncFolder(partial) || !QDir().rename(partial, toDir))
    return false;
  return SyncFolder(QFileInfo(toDir).absolutePath());
}

}  // namespace

DatabaseCatalog::DatabaseCatalog(QString dataRoot) : dataRoot_(std::move(dataRoot)) {}

QStringList DatabaseCatalog::LoadListFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    QStringDecoder cp1251("windows-1251");
    text = cp1251.isValid() ? cp1251.decode(bytes) : QString::fromLatin1(bytes);
  }
  // The decoder drops one byte-order mark; an editor may have written more. A name kept with the
  // rest would lose it on the next save, which writes none.
  while (text.startsWith(QChar::ByteOrderMark))
    text.remove(0, 1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  // The line end after the last line leaves one empty element behind.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

bool DatabaseCatalog::SaveListFile(const QString& path, const QStringList& lines) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += line.toUtf8() + "\r\n";
  file.write(bytes);
  return file.commit();
}

bool DatabaseCatalog::Startup(SettingsStore& settings, MessageSink* progress) {
  lines_.clear();
  created_ = false;
  bool needCreate = true;
  const QDir root(dataRoot_);
  if (root.exists()) {
    const QString oldList = root.filePath(OldListFileName());
    if (QFileInfo(oldList).isFile()) {
      const QStringList old = LoadListFile(oldList);
      for (qsizetype i = 0; i + 1 < old.size(); i += 2)
        lines_ << old.at(i) << u'\\' + LastComponent(old.at(i + 1));
      if (!Save())
        return false;
      QFile::remove(oldList);
      needCreate = false;
    } else if (QFileInfo(root.filePath(ListFileName())).isFile()) {
      needCreate = false;
    }
  }
  if (needCreate) {
    if (!QDir().mkpath(dataRoot_))
      return false;
    lines_ << Str(15000) << QStringLiteral("\\DB_Standard");
    if (!Save())
      return false;
    if (progress != nullptr)
      progress->OpenProgress(15001, 1);
    const bool made = CreateEmptyDatabase(AbsoluteDir(lines_.at(1)));
    if (progress != nullptr) {
      progress->StepProgress();
      progress->CloseProgress();
    }
    if (!made)
      return false;
    selected_ = 0;
    settings.WriteIntSetting(kSelectedDatabase, 0);
    created_ = true;
    return true;
  }
  lines_ = LoadListFile(root.filePath(ListFileName()));
  if (lines_.size() % 2 != 0)
    lines_.removeLast();
  selected_ = settings.ReadIntSetting(kSelectedDatabase, 0);
  return true;
}

QString DatabaseCatalog::Name(int i) const {
  return i >= 0 && i < Count() ? lines_.at(2 * i) : QString();
}

QString DatabaseCatalog::RelativeDir(int i) const {
  return i >= 0 && i < Count() ? lines_.at(2 * i + 1) : QString();
}

QString DatabaseCatalog::AbsoluteDir(const QString& relative) const {
  QString path = relative;
  path.replace(u'\\', u'/');
  const QString root = QDir::cleanPath(QDir(dataRoot_).absolutePath());
  const QString full = QDir::cleanPath(root + u'/' + path);
  // A hand-edited list must not point the folder operations outside the data root.
  if (full == root || !full.startsWith(root + u'/'))
    return {};
  return full;
}

void DatabaseCatalog::UseList(const QStringList& lines, int selected) {
  lines_ = lines;
  if (lines_.size() % 2 != 0)
    lines_.removeLast();
  selected_ = selected;
  created_ = false;
}

QString DatabaseCatalog::Directory(int i) const {
  if (i < 0 || i >= Count())
    return {};
  const QString stored = RelativeDir(i);
  if (IsServerAddress(stored))
    return ServerAddress::Parse(stored) ? stored : QString();
  return AbsoluteDir(stored);
}

bool DatabaseCatalog::IsServerDatabase(int i) const {
  return IsServerAddress(RelativeDir(i));
}

bool DatabaseCatalog::AddServerDatabase(const QString& name, const ServerAddress& address) {
  const QString location = address.ToString();
  return CreateEmptyDatabase(location) && ListDatabase(name, location);
}

bool DatabaseCatalog::ContainsName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Name(i) == name)
      return true;
  return false;
}

QString DatabaseCatalog::CurrentDatabaseDir() const {
  return Directory(selected_ >= 0 && selected_ < Count() ? selected_ : 0);
}

bool DatabaseCatalog::Save() const {
  return SaveListFile(QDir(dataRoot_).filePath(ListFileName()), lines_);
}

QString DatabaseCatalog::NextFreeDirectory() const {
  for (int n = 1;; ++n) {
    const QString relative = QStringLiteral("\\DB_%1").arg(n);
    if (!QFileInfo::exists(AbsoluteDir(relative)))
      return relative;
  }
}

bool DatabaseCatalog::ListDatabase(const QString& name, const QString& location) {
  lines_ << name << location;
  if (Save())
    return true;
  // The manager shows the list in memory: it must not name a database the file does not.
  lines_.resize(lines_.size() - 2);
  return false;
}

bool DatabaseCatalog::SaveOrRestore(const QStringList& before, int selectedBefore) {
  if (Save())
    return true;
  lines_ = before;
  selected_ = selectedBefore;
  return false;
}

bool DatabaseCatalog::AddDatabase(const QString& name) {
  // The new database is made whole under a temporary folder name and takes its own name when
  // complete; only then does the list name it, so that nothing is listed that is not there.
  const QString relative = NextFreeDirectory();
  const QString dir = AbsoluteDir(relative);
  const QString partial = PartialCopyName(dir);
  if (QFileInfo::exists(partial) && !QDir(partial).removeRecursively())
    return false;
  if (!CreateEmptyDatabase(partial) || !SyncFolder(partial) || !QDir().rename(partial, dir) ||
      !SyncFolder(QFileInfo(dir).absolutePath())) {
    QDir(partial).removeRecursively();
    return false;
  }
  if (ListDatabase(name, relative))
    return true;
  QDir(dir).removeRecursively();
  return false;
}

bool DatabaseCatalog::CopyDatabase(int from, const QString& name, MessageSink* progress) {
  if (IsServerDatabase(from))
    return CopyToLocal(from, name, progress) == CopyOutcome::Copied;
  const QString source = Directory(from);
  if (source.isEmpty())
    return false;
  // The copy is made under a temporary folder name and takes its own name when complete; only
  // then does the list name it, so that an interrupted copy is never offered as a database.
  const QString relative = NextFreeDirectory();
  const QString dir = AbsoluteDir(relative);
  if (!CreateFolderAsCopy(source, dir))
    return false;
  if (ListDatabase(name, relative))
    return true;
  QDir(dir).removeRecursively();
  return false;
}

CopyOutcome DatabaseCatalog::CopyToLocal(int from, const QString& name, MessageSink* progress) {
  const QString source = Directory(from);
  if (source.isEmpty())
    return CopyOutcome::SourceUnavailable;
  // As with a folder copy, the new database is complete before it takes its folder's name.
  const QString relative = NextFreeDirectory();
  const QString dir = AbsoluteDir(relative);
  const QString partial = PartialCopyName(dir);
  if (QFileInfo::exists(partial) && !QDir(partial).removeRecursively())
    return CopyOutcome::TargetUnavailable;
  const CopyOutcome outcome = DatabaseCopy(progress, kCopyCaption).Run(source, partial);
  if (outcome != CopyOutcome::Copied) {
    QDir(partial).removeRecursively();
    return outcome;
  }
  if (!SyncFolder(partial) || !QDir().rename(partial, dir) ||
      !SyncFolder(QFileInfo(dir).absolutePath()))
    return CopyOutcome::Failed;
  if (ListDatabase(name, relative))
    return CopyOutcome::Copied;
  QDir(dir).removeRecursively();
  return CopyOutcome::Failed;
}

CopyOutcome DatabaseCatalog::PublishDatabase(int from, const QString& name,
                                             const ServerAddress& address, MessageSink* progress) {
  const QString source = Directory(from);
  if (source.isEmpty())
    return CopyOutcome::SourceUnavailable;
  const QString location = address.ToString();
  const CopyOutcome outcome = DatabaseCopy(progress, kCopyCaption).Run(source, location);
  if (outcome != CopyOutcome::Copied)
    return outcome;
  return ListDatabase(name, location) ? CopyOutcome::Copied : CopyOutcome::Failed;
}

bool DatabaseCatalog::SetServerAddress(int index, const ServerAddress& address) {
  const QString location = address.ToString();
  if (!IsServerDatabase(index) || !ServerAddress::Parse(location))
    return false;
  if (location == RelativeDir(index))
    return true;
  if (!CreateEmptyDatabase(location))
    return false;
  const QStringList before = lines_;
  lines_[2 * index + 1] = location;
  return SaveOrRestore(before, selected_);
}

bool DatabaseCatalog::DeleteDatabase(int index) {
  const QString dir = Directory(index);
  if (dir.isEmpty() || Count() < 2)
    return false;
  const bool server = IsServerDatabase(index);
  const QStringList before = lines_;
  const int selectedBefore = selected_;
  lines_.remove(2 * index, 2);
  if (selected_ >= Count())
    selected_ = 0;
  // The list forgets the database first: files that then stay behind are left-overs no list
  // offers, never a listed database with its files gone.
  if (!SaveOrRestore(before, selectedBefore))
    return false;
  // A folder that keeps a backup folder stays behind without its files. A server database
  // belongs to the server's administrator: the console only forgets it.
  if (!server && !DeleteFolderFiles(dir))
    qCWarning(lcCatalog) << "files of the deleted database stay in" << dir;
  return true;
}

bool DatabaseCatalog::RenameDatabase(int index, const QString& name) {
  if (index < 0 || index >= Count())
    return false;
  const QStringList before = lines_;
  lines_[2 * index] = name;
  return SaveOrRestore(before, selected_);
}

QString DatabaseCatalog::ServerBackupFile(int index) const {
  const std::optional<ServerAddress> address =
      IsServerDatabase(index) ? ServerAddress::Parse(RelativeDir(index)) : std::nullopt;
  if (!address)
    return {};
  // One dump per server database: the address as the operator reads it, made a file name.
  QString name = address->DisplayText();
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9@._-]")), QStringLiteral("_"));
  return QDir(dataRoot_).filePath(kServerBackupDir + u'/' + name + QStringLiteral(".dump"));
}

bool DatabaseCatalog::HasBackup(int index) const {
  if (IsServerDatabase(index))
    return QFileInfo(ServerBackupFile(index)).isFile();
  const QString dir = Directory(index);
  return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(kBackupDir)).isDir();
}

QDateTime DatabaseCatalog::BackupTime(int index) const {
  if (IsServerDatabase(index))
    return QFileInfo(ServerBackupFile(index)).lastModified();
  const QString dir = Directory(index);
  if (dir.isEmpty())
    return {};
  return QFileInfo(QDir(dir).filePath(kBackupDir + u'/' + kBackupMarker)).lastModified();
}

bool DatabaseCatalog::BackupDatabase(int index) {
  if (IsServerDatabase(index)) {
    const QString file = ServerBackupFile(index);
    return !file.isEmpty() && QDir().mkpath(QFileInfo(file).absolutePath()) &&
           pg_client::DumpDatabase(*ServerAddress::Parse(RelativeDir(index)), file);
  }
  const QString dir = Directory(index);
  if (dir.isEmpty())
    return false;
  const QString backup = QDir(dir).filePath(kBackupDir);
  // The backup folder counts as a backup once it exists, so the first one is completed, marker
  // included, under a temporary name. A later one replaces each file as a whole; its marker is
  // renewed last.
  if (!QFileInfo(backup).isDir())
    return CreateFolderAsCopy(dir, backup, kBackupMarker);
  return CopyFolderFiles(dir, backup, true) && WriteEmptyFile(QDir(backup).filePath(kBackupMarker));
}

bool DatabaseCatalog::RestoreDatabase(int index) {
  const QString dir = Directory(index);
  if (dir.isEmpty() || !HasBackup(index))
    return false;
  if (IsServerDatabase(index)) {
    // Holding the database keeps every other console out until the restore is done.
    DbConnection hold;
    return hold.Open(dir, false) &&
           pg_client::RestoreDatabase(*ServerAddress::Parse(dir), ServerBackupFile(index));
  }
  const bool ok = CopyFolderFiles(QDir(dir).filePath(kBackupDir), dir, true);
  QFile::remove(QDir(dir).filePath(kBackupMarker));
  return ok;
}

bool DatabaseCatalog::CreateEmptyDatabase(const QString& dir) {
  if (dir.isEmpty() || (!IsServerAddress(dir) && !QDir().mkpath(dir)))
    return false;
  DbConnection db;
  if (!db.Open(dir, true))
    return false;
  if (ReadSchemaVersion(db) >= 0)
    return true;
  const bool ok = CreateSchema(db);
  if (!ok)
    qCWarning(lcCatalog) << "cannot create the tables in" << dir;
  return ok;
}

}  // namespace murmex
