/*
 * Drives the database manager form over the fixture's catalog, with the tables closed first. Name
 * prompts are answered from the names_ queue, one name per prompt, and the prompt is cancelled
 * once the queue is empty, so a single Add click can retry through several rejected names. Tests
 * click buttons by object name, select list rows, and check catalog state and the ids of the
 * sink's messages. Answers queued in the sink stand for confirmations, and the open database's
 * line carries " (*)".
 */
#include "windows/register/manage_database_form.h"

#include "common/string_table.h"
#include "data_test_support.h"
#include "wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace murmex {
namespace {

class ManageDatabaseFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Start();
    data_.Dm().CloseTables();
    form_ = std::make_unique<TManageDatabaseForm>(data_.Catalog(), data_.Sink(),
                                                  [this]() -> std::optional<QString> {
                                                    // An empty queue answers nullopt, which acts as
                                                    // Cancel.
                                                    if (names_.empty())
                                                      return std::nullopt;
                                                    const QString name = names_.front();
                                                    names_.pop_front();
                                                    return name;
                                                  });
  }

  DatabaseCatalog& Catalog() { return data_.Catalog(); }
  QStringList Lines() {
    QStringList lines;
    for (int i = 0; i < form_->AvailableDatabasesListBox()->count(); ++i)
      lines << form_->AvailableDatabasesListBox()->item(i)->text();
    return lines;
  }
  void Click(const char* button) { form_->Button(QString::fromLatin1(button))->click(); }
  void Select(int row) { form_->AvailableDatabasesListBox()->setCurrentRow(row); }

  test::DataFixture data_;
  std::deque<QString> names_;
  std::unique_ptr<TManageDatabaseForm> form_;
};

TEST_F(ManageDatabaseFormTest, NewDatabasesTakeTheSmallestFreeFolderAndUniqueNames) {
  // DB_1 and DB_3 already exist, so the new database must take DB_2, the smallest free number.
  for (const char* taken : {"/DB_1", "/DB_3"})
    ASSERT_TRUE(QDir().mkpath(data_.Root() + taken));
  form_->show();
  EXPECT_EQ(form_->windowTitle(), Str(14000));
  const QString first = Catalog().Name(0);
  EXPECT_EQ(Lines(), QStringList({first + " (*)"}));
  // Within one Add click, the existing name is refused once and "Совет" is then accepted.
  names_ = {first, "Совет"};
  Click("AddButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14041});
  EXPECT_EQ(Lines(), QStringList({first + " (*)", "Совет"}));
  // Relative folders are stored with a backslash separator.
  EXPECT_EQ(Catalog().RelativeDir(1), "\\DB_2");
  EXPECT_TRUE(QFileInfo::exists(Catalog().Directory(1)));

  // Renaming keeps the folder; cancelling the name changes nothing.
  Select(1);
  names_ = {"Дума"};
  Click("RenameButton");
  EXPECT_EQ(Lines(), QStringList({first + " (*)", "Дума"}));
  EXPECT_EQ(Catalog().RelativeDir(1), "\\DB_2");
  // The queue is empty here, so any name prompt Copy raises is cancelled and the catalog stays at
  // two.
  Click("CopyButton");
  EXPECT_EQ(Catalog().Count(), 2);
}

TEST_F(ManageDatabaseFormTest, NamesAreRequiredAndLimited) {
  form_->show();
  const QString limit(TManageDatabaseForm::kNameLength, u'Ш');
  // The empty, blanks-only and 200-character names are each refused with the same message, and the
  // name of exactly kNameLength characters is accepted, all within one click.
  names_ = {"", "   ", QString(200, u'Ш'), limit};
  Click("AddButton");
  EXPECT_EQ(data_.Sink().Ids(), (std::vector<int>{22404, 22404, 22404}));
  ASSERT_EQ(Catalog().Count(), 2);
  EXPECT_EQ(Catalog().Name(1), limit);
  names_ = {"  Совет  "};
  Select(1);
  Click("RenameButton");
  EXPECT_EQ(Catalog().Name(1), "Совет") << "names are stored without surrounding blanks";
}

TEST_F(ManageDatabaseFormTest, SwitchingToAnotherDatabaseIsAVisibleCommandThatAsksFirst) {
  names_ = {"Второй"};
  form_->show();
  Click("AddButton");
  QAbstractButton* switchTo = form_->Button("SwitchButton");
  ASSERT_NE(switchTo, nullptr);
  EXPECT_EQ(switchTo->text(), Str(22402));
  Select(0);
  EXPECT_FALSE(switchTo->isEnabled()) << "the open database";
  Select(1);
  EXPECT_TRUE(switchTo->isEnabled());
  data_.Sink().Clear();
  // Two No answers: one for the button and one for the double click, each of which asks the same
  // question.
  data_.Sink().answers = {kResultNo, kResultNo};
  switchTo->click();
  emit form_->AvailableDatabasesListBox()->itemDoubleClicked(
      form_->AvailableDatabasesListBox()->item(1));
  EXPECT_EQ(data_.Sink().Ids(), (std::vector<int>{22403, 22403}));
  EXPECT_TRUE(form_->isVisible()) << "No stays in the manager";
  // Yes closes the manager as accepted and makes the selected database current.
  data_.Sink().answers = {kResultYes};
  switchTo->click();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_EQ(Catalog().CurrentDatabaseDir(), Catalog().Directory(1));
}

TEST_F(ManageDatabaseFormTest, DeletingTheOpenDatabaseRemovesTheMarkAndOpensItsSuccessor) {
  form_->show();
  // With a single database, deleting is refused with one message.
  Click("DeleteButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14044});
  names_ = {"Второй", "Третий"};
  Click("AddButton");
  Click("AddButton");
  Select(0);
  // The first delete is declined and the second removes row 0, the open database.
  data_.Sink().answers = {kResultNo, kResultYes};
  Click("DeleteButton");
  EXPECT_EQ(Catalog().Count(), 3);
  Click("DeleteButton");
  EXPECT_EQ(Lines(), QStringList({"Второй", "Третий"}));
  // No database is marked as open once the marked one is deleted.
  EXPECT_EQ(form_->MarkedIndex(), -1);
  // Accepting opens the successor, which is now at index 0, and its tables open.
  form_->accept();
  EXPECT_EQ(Catalog().Selected(), 0);
  EXPECT_EQ(Catalog().CurrentDatabaseDir(), Catalog().Directory(0));
  EXPECT_TRUE(data_.Dm().OpenTables());
}

TEST_F(ManageDatabaseFormTest, RestoreOnlyAfterABackupAndWithoutTheMarkerFile) {
  form_->show();
  QAbstractButton* restore = form_->Button("RestoreButton");
  EXPECT_FALSE(restore->isEnabled());
  // Without a backup, Restore is disabled and the folder line gives the reason.
  EXPECT_EQ(form_->DatabaseDirectoryEdit()->text(), Str(14046) + Str(22405))
      << "the line says why there is nothing to restore";
  Click("BackupButton");
  EXPECT_TRUE(restore->isEnabled());
  // After a backup, the line starts with the backup text and has more after it.
  EXPECT_TRUE(form_->DatabaseDirectoryEdit()->text().startsWith(Str(14047)));
  EXPECT_GT(form_->DatabaseDirectoryEdit()->text().size(), Str(14047).size());
  data_.Sink().answers = {kResultYes};
  Click("RestoreButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14049});
  const QDir dir(Catalog().Directory(0));
  // Restoring leaves no BT file in the database folder, while the copy under Backup remains.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("BT")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("Backup/BT")));
  EXPECT_TRUE(data_.Dm().OpenTables());
}

TEST_F(ManageDatabaseFormTest, TheKeyboardReachesEveryCommandAndEscapeCloses) {
  names_ = {"Второй"};
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == form_.get(); }));
  form_->AvailableDatabasesListBox()->setFocus();
  QStringList reached;
  // Once around the focus chain, back to the list.
  for (int i = 0; i < 20 && !reached.contains(form_->AvailableDatabasesListBox()->objectName());
       ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached << QApplication::focusWidget()->objectName();
  }
  for (const char* button : {"AddButton", "AddServerButton", "CopyButton", "PublishButton",
                             "DeleteButton", "BackupButton", "RestoreButton", "RenameButton",
                             "ServerSettingsButton", "SwitchButton", "CloseButton"})
    EXPECT_TRUE(reached.contains(QString::fromLatin1(button)) ||
                !form_->Button(button)->isEnabled())
        << button;
  form_->Button("AddButton")->setFocus();
  // Space activates the focused Add button, which takes "Второй" from the queue.
  QTest::keyClick(form_->Button("AddButton"), Qt::Key_Space);
  EXPECT_EQ(Catalog().Count(), 2);
  QTest::keyClick(form_->AvailableDatabasesListBox(), Qt::Key_Down);
  // Down moves the list to row 1, and Escape closes the form with that row kept as the catalog's
  // selection.
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Catalog().Selected(), 1);
}

}  // namespace
}  // namespace murmex
