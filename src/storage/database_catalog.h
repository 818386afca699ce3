#pragma once

#include "storage/database_copy.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace murmex {

class MessageSink;
class SettingsStore;
struct ServerAddress;

// The databases under the data root: the list file "mxdbconf2" (pairs of lines: display name,
// then the folder relative to the data root written as "\DB_..."), the selected database, and
// the folder operations of the database manager. Owned by the main window.
class DatabaseCatalog {
 public:
  explicit DatabaseCatalog(QString dataRoot);

  // Start-up: converts an old "mxdbconf", creates the data root with the database "Standard"
  // on a first run (SelectedDatabase := 0, written at once), otherwise loads the list and reads
  // SelectedDatabase. False when the data root or the first database cannot be made.
  bool Startup(SettingsStore& settings, MessageSink* progress);
  bool CreatedOnStartup() const { return created_; }

  const QString& DataRoot() const { return dataRoot_; }
  // The list as it is kept in the file: name and relative folder per database.
  const QStringList& DatabaseList() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size() / 2); }
  QString Name(int i) const;
  QString RelativeDir(int i) const;
  // The absolute folder of database i; empty when i is outside the list or the stored folder
  // would lead outside the data root.
  QString Directory(int i) const;
  bool ContainsName(const QString& name) const;
  // Whether database i lives on a PostgreSQL server; Directory answers its address then.
  bool IsServerDatabase(int i) const;

  int Selected() const { return selected_; }
  void SetSelected(int index) { selected_ = index; }
  // The folder of the selected database; the first database when the selection is outside
  // the list.
  QString CurrentDatabaseDir() const;

  [[nodiscard]] bool Save() const;

  // Takes a list as read elsewhere (pairs of name and relative folder) without touching the data
  // root: for programs that only read a database, such as the report program.
  void UseList(const QStringList& lines, int selected);

  // Database manager operations. The tables must be closed while they run.
  QString NextFreeDirectory() const;  // "\DB_" + the smallest free positive number
  [[nodiscard]] bool AddDatabase(const QString& name);
  // Adds the server database at address under name; an empty server database gets every table
  // first. False when the server cannot be reached or another console holds the database.
  [[nodiscard]] bool AddServerDatabase(const QString& name, const ServerAddress& address);
  // A new local database as a copy of database from; a server database is copied row by row
  // (see DatabaseCopy), progress (may be null) showing the tables.
  [[nodiscard]] bool CopyDatabase(int from, const QString& name, MessageSink* progress = nullptr);
  CopyOutcome CopyToLocal(int from, const QString& name, MessageSink* progress = nullptr);
  // Copies database from into the empty server database at address and adds it under name.
  CopyOutcome PublishDatabase(int from, const QString& name, const ServerAddress& address,
                              MessageSink* progress = nullptr);
  // Changes the address of server database index, checked as AddServerDatabase checks a new
  // one; false for a local entry or when the new address cannot be used.
  [[nodiscard]] bool SetServerAddress(int index, const ServerAddress& address);
  [[nodiscard]] bool DeleteDatabase(int index);
  [[nodiscard]] bool RenameDatabase(int index, const QString& name);
  bool HasBackup(int index) const;
  // A local database keeps its backup in its folder (the marker "BT" tells the time); a server
  // database is saved by the server's own dump program into one file per address under the
  // data root, and restored from it while the console holds the database, so that no other
  // console works on it meanwhile.
  QDateTime BackupTime(int index) const;
  [[nodiscard]] bool BackupDatabase(int index);
  [[nodiscard]] bool RestoreDatabase(int index);
  QString ServerBackupFile(int index) const;

  // Makes folder dir (with parents) and an empty database with every table in it; for a server
  // address, the tables in the server database when it has none yet.
  static bool CreateEmptyDatabase(const QString& dir);

  // Reading and writing of the list files: CR LF after every line; UTF-8, and an older file
  // that is not valid UTF-8 is read as Windows-1251.
  static QStringList LoadListFile(const QString& path);
  static bool SaveListFile(const QString& path, const QStringList& lines);

  static QString ListFileName() { return QStringLiteral("mxdbconf2"); }
  static QString OldListFileName() { return QStringLiteral("mxdbconf"); }

 private:
  QString AbsoluteDir(const QString& relative) const;
  // Adds name at location to the list and writes it; false, with the list as before, when the
  // file cannot be written.
  bool ListDatabase(const QString& name, const QString& location);
  // Writes the list; when the file cannot be written, the list and the selection go back to
  // before (what the file still holds).
  bool SaveOrRestore(const QStringList& before, int selectedBefore);

  QString dataRoot_;
  QStringList lines_;
  int selected_ = 0;
  bool created_ = false;
};

}  // namespace murmex
