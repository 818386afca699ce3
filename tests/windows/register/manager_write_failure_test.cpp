// The database manager's writes on local databases against a data root that fails: the folder
// or file an operation must make cannot be made there, or the list of databases cannot be
// written. Each must tell the operator, leave the data root and the list as they were (never a
// database listed that is not there, nor one gone that is still listed), keep the manager usable
// and succeed when tried again.
#include "windows/register/manage_database_form.h"

#include "data_test_support.h"
#include "storage/database_catalog.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace murmex {
namespace {

enum class FolderFault {
  // Where the operation must make its folder or file, a link leads to a place that is gone: the
  // write fails as it does on a vanished or full disk, whoever runs the test.
  PlaceBlocked,
  // The list of databases is in the way: its name is taken by a folder while the operation runs.
  ListUnwritable,
};

// Every file under the data root with its content, and every folder: what the operator's
// databases are on disk.
QStringList DiskState(const QString& root) {
  QStringList state;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    const QString name = QDir(root).relativeFilePath(info.filePath());
    if (info.isSymLink()) {
      state << name + QStringLiteral(" -> link");
    } else if (info.isDir()) {
      state << name + u'/';
    } else {
      QFile file(info.filePath());
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      state << name + u' ' +
                   QString::fromLatin1(
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    }
  }
  state.sort();
  return state;
}

std::string Text(const QStringList& lines) {
  return lines.join(u'\n').toStdString();
}

class Manager {
 public:
  Manager() {
    data.Start();
    EXPECT_TRUE(data.Catalog().AddDatabase(QStringLiteral("Второй")));
    data.Dm().CloseTables();
    form = std::make_unique<TManageDatabaseForm>(data.Catalog(), data.Sink(),
                                                 [this]() -> std::optional<QString> {
                                                   if (names.empty())
                                                     return std::nullopt;
                                                   const QString name = names.front();
                                                   names.pop_front();
                                                   return name;
                                                 });
    form->show();
  }

  DatabaseCatalog& Catalog() { return data.Catalog(); }
  QString Root() const { return data.Root(); }
  QString Folder(int index) { return Catalog().Directory(index); }
  void Select(int row) { form->AvailableDatabasesListBox()->setCurrentRow(row); }
  void Click(const char* button) { form->Button(QString::fromLatin1(button))->click(); }
  QStringList ListFile() {
    return DatabaseCatalog::LoadListFile(QDir(Root()).filePath(DatabaseCatalog::ListFileName()));
  }

  test::DataFixture data;
  std::deque<QString> names;
  std::unique_ptr<TManageDatabaseForm> form;
};

// Puts the fault in place for as long as it lives.
class FaultInPlace {
 public:
  FaultInPlace(FolderFault fault, QString place) : fault_(fault), place_(std::move(place)) {
    if (fault_ == FolderFault::PlaceBlocked) {
      EXPECT_TRUE(QFile::link(QStringLiteral("/nonexistent-murmex-place/gone"), place_))
          << place_.toStdString();
      return;
    }
    QFile list(place_);
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    listBytes_ = list.readAll();
    list.close();
    EXPECT_TRUE(QFile::remove(place_));
    EXPECT_TRUE(QDir().mkdir(place_));
  }
  ~FaultInPlace() {
    if (fault_ == FolderFault::PlaceBlocked) {
      // An operation that clears its own half-written file may have taken the link away.
      if (QFileInfo(place_).isSymLink()) {
        EXPECT_TRUE(QFile::remove(place_));
      }
      return;
    }
    EXPECT_TRUE(QDir(place_).removeRecursively());
    QFile list(place_);
    EXPECT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(listBytes_);
  }
  FaultInPlace(const FaultInPlace&) = delete;
  FaultInPlace& operator=(const FaultInPlace&) = delete;

 private:
  FolderFault fault_;
  QString place_;
  QByteArray listBytes_;
};

struct ManagerWrite {
  const char* name;
  FolderFault fault;
  // Brings the manager to the operation (outside the fault).
  std::function<void(Manager&)> before;
  // Where the fault goes; the list file for ListUnwritable.
  std::function<QString(Manager&)> place;
  // The operator's click, with the names and answers it needs.
  std::function<void(Manager&)> run;
  int failureText;
};

QString ListPlace(Manager& m) {
  return QDir(m.Root()).filePath(DatabaseCatalog::ListFileName());
}

std::vector<ManagerWrite> ManagerWrites() {
  const auto add = [](Manager& m) {
    m.names = {QStringLiteral("Третий")};
    m.Click("AddButton");
  };
  const auto copy = [](Manager& m) {
    m.Select(1);
    m.names = {QStringLiteral("Копия")};
    m.Click("CopyButton");
  };
  const auto erase = [](Manager& m) {
    m.Select(1);
    m.data.Sink().answers = {kResultYes};
    m.Click("DeleteButton");
  };
  const auto rename = [](Manager& m) {
    m.Select(1);
    m.names = {QStringLiteral("Дума")};
    m.Click("RenameButton");
  };
  const auto backup = [](Manager& m) {
    m.Select(1);
    m.Click("BackupButton");
  };
  // Database index gets a delegate, so that a backup or a restore has something to change.
  const auto changed = [](Manager& m, int index) {
    m.Select(index);
    ASSERT_TRUE(m.data.Dm().OpenTables());
    m.data.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    m.data.Dm().CloseTables();
  };
  const auto backedUpAndChanged = [changed](Manager& m) {
    ASSERT_TRUE(m.Catalog().BackupDatabase(0));
    changed(m, 0);
  };
  const auto restore = [](Manager& m) {
    // The manager looks for the backup when the operator moves to the database.
    m.Select(1);
    m.Select(0);
    m.data.Sink().answers = {kResultYes};
    m.Click("RestoreButton");
  };
  const auto nothing = [](Manager&) {};
  return {
      {"add where the new folder cannot be made", FolderFault::PlaceBlocked, nothing,
       [](Manager& m) { return QDir(m.Root()).filePath(QStringLiteral("DB_2")); }, add, 22120},
      {"add with the list unwritable", FolderFault::ListUnwritable, nothing, ListPlace, add, 22120},
      {"copy where the copy cannot be made", FolderFault::PlaceBlocked, nothing,
       [](Manager& m) { return QDir(m.Root()).filePath(QStringLiteral("DB_2.part")); }, copy,
       22121},
      {"copy with the list unwritable", FolderFault::ListUnwritable, nothing, ListPlace, copy,
       22121},
      {"delete with the list unwritable", FolderFault::ListUnwritable, nothing, ListPlace, erase,
       22122},
      {"rename with the list unwritable", FolderFault::ListUnwritable, nothing, ListPlace, rename,
       22126},
      {"first backup", FolderFault::PlaceBlocked, nothing,
       [](Manager& m) { return QDir(m.Folder(1)).filePath(QStringLiteral("Backup.part")); }, backup,
       22123},
      {"backup over an earlier one", FolderFault::PlaceBlocked,
       [changed](Manager& m) {
         ASSERT_TRUE(m.Catalog().BackupDatabase(1));
         changed(m, 1);
       },
       [](Manager& m) {
         return QDir(m.Folder(1)).filePath(QStringLiteral("Backup/murmex.db.part"));
       },
       backup, 22123},
      {"restore", FolderFault::PlaceBlocked, backedUpAndChanged,
       [](Manager& m) { return QDir(m.Folder(0)).filePath(QStringLiteral("murmex.db.part")); },
       restore, 22124},
  };
}

void PrintTo(const ManagerWrite& write, std::ostream* out) {
  *out << write.name;
}

class ManagerWriteFailureTest : public testing::TestWithParam<ManagerWrite> {};

TEST_P(ManagerWriteFailureTest, TellsKeepsTheDataRootAndTheListAndCanBeRepeated) {
  const ManagerWrite& write = GetParam();
  Manager m;
  write.before(m);
  if (HasFatalFailure())
    return;
  m.data.Sink().Clear();
  const QStringList disk = DiskState(m.Root());
  const QStringList list = m.Catalog().DatabaseList();
  {
    FaultInPlace fault(write.fault, write.place(m));
    write.run(m);
  }
  std::vector<int> told;
  for (const test::RecordedMessage& message : m.data.Sink().messages)
    if (!message.question)
      told.push_back(message.id);
  EXPECT_EQ(told, std::vector<int>{write.failureText}) << "told once, what failed";
  EXPECT_EQ(Text(DiskState(m.Root())), Text(disk)) << "the data root holds the state before";
  EXPECT_EQ(Text(m.Catalog().DatabaseList()), Text(list)) << "the list shows what is stored";
  EXPECT_EQ(Text(m.ListFile()), Text(list));
  EXPECT_EQ(m.form->AvailableDatabasesListBox()->count(), m.Catalog().Count());
  EXPECT_TRUE(m.form->isVisible());

  // The manager goes on: without the fault the same command is done and stored.
  m.data.Sink().Clear();
  write.run(m);
  for (const test::RecordedMessage& message : m.data.Sink().messages)
    EXPECT_TRUE(message.question) << message.id;
  EXPECT_NE(DiskState(m.Root()) == disk && m.Catalog().DatabaseList() == list, true)
      << "the operation is stored";
  EXPECT_EQ(Text(m.ListFile()), Text(m.Catalog().DatabaseList()));
  EXPECT_EQ(m.form->AvailableDatabasesListBox()->count(), m.Catalog().Count());
  m.form->accept();
  EXPECT_TRUE(m.data.Dm().OpenTables()) << "the selected database opens";
}

INSTANTIATE_TEST_SUITE_P(Writes, ManagerWriteFailureTest, testing::ValuesIn(ManagerWrites()),
                         [](const testing::TestParamInfo<ManagerWrite>& info) {
                           // "copy with the list unwritable": CopyWithTheListUnwritable.
                           std::string name;
                           bool upper = true;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             const auto letter = static_cast<unsigned char>(*c);
                             if (std::isalnum(letter) == 0) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(letter)) : *c;
                             upper = false;
                           }
                           return name;
                         });

}  // namespace
}  // namespace murmex
