#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace murmex::crash {

// What a console starting on the data root would find: the list, and for each listed database
// its tables and its backup. Reading a database rolls back what a killed writer left unfinished,
// as the console's own open does.
struct RootState {
  // Digest of the list file and of the tables of every listed database and its backup.
  QByteArray digest;
  // Databases that fail PRAGMA integrity_check or cannot be read.
  QStringList faults;
  // Folder of each listed database -> digest of its tables.
  std::map<QString, QByteArray> databases;
  // Folder of a listed database -> digest of the copy its fee conversion kept.
  std::map<QString, QByteArray> feeCopies;
};
RootState ReadRootState(const QString& root);

}  // namespace murmex::crash
