// The database list file of the data root: the input is a "mxdbconf2" (and, second, an old
// "mxdbconf" to be converted) in a scratch data root, read at start-up as the console does.
//
// Checked: what is read is written back byte for byte in the file's own form (UTF-8, CR LF after
// every line) and reads back equal; start-up keeps every whole name/folder pair; no database
// folder leads outside the data root; a catalog saved and started again holds the same list; an
// old list is converted to pairs whose folder is one name under the data root.

#include "settings/settings_store.h"
#include "storage/database_catalog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using murmex::DatabaseCatalog;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "catalog list fuzzer: %s\n", what);
    std::abort();
  }
}

// Every save of the list is flushed to disk; in memory (/dev/shm) that costs nothing, so the
// target runs hundreds of times faster there than on a disk.
QString ScratchTemplate() {
  const QString memory = QStringLiteral("/dev/shm");
  const QString base = QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
  return base + QStringLiteral("/murmex-catalog-fuzz-XXXXXX");
}

struct Scratch {
  QTemporaryDir dir{ScratchTemplate()};
  QString root;
  QString copy;
  std::unique_ptr<murmex::SettingsStore> settings;

  Scratch()
      : root(dir.filePath(QStringLiteral("data"))),
        copy(dir.filePath(QStringLiteral("copy"))),
        settings(murmex::SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")))) {
    Require(dir.isValid() && QDir().mkpath(root), "no scratch folder");
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  Require(
      file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
      "cannot write the scratch file");
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  Require(file.open(QIODevice::ReadOnly), "cannot read the scratch file");
  return file.readAll();
}

QStringList WholePairs(QStringList lines) {
  if (lines.size() % 2 != 0)
    lines.removeLast();
  return lines;
}

void CheckFoldersInsideRoot(const DatabaseCatalog& catalog, const QString& root) {
  const QString inside = QDir::cleanPath(QDir(root).absolutePath()) + u'/';
  for (int i = 0; i < catalog.Count(); ++i) {
    const QString dir = catalog.Directory(i);
    if (dir.isEmpty())
      continue;
    Require(dir.startsWith(inside) && dir.size() > inside.size(), "folder outside the data root");
    Require(QDir::cleanPath(dir) == dir, "folder path not clean");
    Require(!dir.split(u'/').contains(QStringLiteral("..")), "folder climbs out of the data root");
  }
}

// A list read from a file writes back as UTF-8 lines ended by CR LF and reads back equal.
void CheckWriteBack(const QStringList& lines, const QString& path) {
  Require(DatabaseCatalog::SaveListFile(path, lines), "list not written");
  QByteArray form;
  for (const QString& line : lines) {
    Require(!line.contains(u'\n'), "a read line holds a line end");
    form += line.toUtf8() + "\r\n";
  }
  Require(ReadFile(path) == form, "written list is not UTF-8 lines ended by CR LF");
  Require(DatabaseCatalog::LoadListFile(path) == lines, "written list reads back differently");
}

void CheckCurrentList(const QByteArray& bytes, Scratch& s) {
  const QString listPath = QDir(s.root).filePath(DatabaseCatalog::ListFileName());
  WriteFile(listPath, bytes);
  const QStringList lines = DatabaseCatalog::LoadListFile(listPath);
  CheckWriteBack(lines, s.copy);

  DatabaseCatalog catalog(s.root);
  Require(catalog.Startup(*s.settings, nullptr), "start-up on an existing list failed");
  Require(!catalog.CreatedOnStartup(), "start-up made a new database over an existing list");
  Require(catalog.DatabaseList() == WholePairs(lines), "start-up list differs from the file");
  Require(catalog.Count() * 2 == catalog.DatabaseList().size(), "list is not whole pairs");
  CheckFoldersInsideRoot(catalog, s.root);

  Require(catalog.Save(), "catalog not saved");
  DatabaseCatalog again(s.root);
  Require(again.Startup(*s.settings, nullptr), "start-up on a saved list failed");
  Require(again.DatabaseList() == catalog.DatabaseList(), "saved catalog reads back differently");
}

void CheckOldList(const QByteArray& bytes, Scratch& s) {
  const QDir root(s.root);
  const QString oldPath = root.filePath(DatabaseCatalog::OldListFileName());
  QFile::remove(root.filePath(DatabaseCatalog::ListFileName()));
  WriteFile(oldPath, bytes);
  const QStringList old = DatabaseCatalog::LoadListFile(oldPath);

  DatabaseCatalog catalog(s.root);
  Require(catalog.Startup(*s.settings, nullptr), "start-up on an old list failed");
  Require(!QFile::exists(oldPath), "old list left behind");
  Require(catalog.Count() == old.size() / 2, "old list lost or gained databases");
  for (int i = 0; i < catalog.Count(); ++i) {
    Require(catalog.Name(i) == old.at(2 * i), "old list name changed");
    const QString folder = catalog.RelativeDir(i);
    Require(
        folder.startsWith(u'\\') && !folder.mid(1).contains(u'\\') && !folder.mid(1).contains(u'/'),
        "converted folder is not one name under the data root");
  }
  CheckFoldersInsideRoot(catalog, s.root);
  DatabaseCatalog again(s.root);
  Require(again.Startup(*s.settings, nullptr), "start-up on a converted list failed");
  Require(again.DatabaseList() == catalog.DatabaseList(), "converted list reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Scratch& scratch = TheScratch();
  CheckCurrentList(bytes, scratch);
  CheckOldList(bytes, scratch);
  return 0;
}
