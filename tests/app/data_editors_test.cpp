/*
 * Tests the data editors reached through the main form's commands. The seating editor and the
 * register open and close with their menu actions, which follow the editors' visibility and honour
 * the password flags. The database manager is answered from inside its own modal loop by a
 * zero-delay timer scheduled before the command runs; it closes the tables, switches the open
 * database, and reports a database locked by another SQLite connection. The editors' exports go
 * through scripted save dialogs, and the written RTF or xlsx files are read back as text.
 */
#include "app/data_editors_adapter.h"
#include "app/demo_profile.h"
#include "app/prompt_message_sink.h"
#include "common/string_table.h"
#include "main_form_fixture.h"
#include "readback.h"
#include "scripted_dialogs.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/sqlite_store.h"
#include "windows/register/edit_delegate_form.h"
#include "windows/register/edit_seating_form.h"
#include "windows/register/manage_database_form.h"
#include "windows/reports/report_service.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace murmex::testing {
namespace {

// Takes the first action bound to the command, so the command must have at least one.
QAction* Menu(TMainForm& form, MainCommand command) {
  return form.Commands().Actions(command).front();
}

TEST_F(MainFormTest, SeatingCommandShowsAndHidesTheEditorBehindItsPassword) {
  CreateForm();
  QAction* seating = Menu(*form, MainCommand::SeatingList);
  ASSERT_TRUE(seating->isEnabled());
  TEditSeatingForm& editor = form->Editors()->Seating();
  seating->trigger();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(seating->isChecked());
  seating->trigger();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(seating->isChecked());

  // With both flags set, the seating command asks for a password first. A cancelled prompt must
  // leave the editor hidden and the checkable action unchecked.
  form->Program().PasswordRequired = true;
  form->Program().ProtectSeatingTable = true;
  seating->trigger();  // the password prompt is cancelled
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(seating->isChecked());

  // In vote mode the seating command is disabled outright, not just refused when triggered.
  form->Commands().SetVoteMode(true);
  EXPECT_FALSE(seating->isEnabled());
}

TEST_F(MainFormTest, RegisterCommandShowsTheRegisterBehindItsPassword) {
  CreateForm();
  QAction* reg = Menu(*form, MainCommand::DelegateList);
  ASSERT_TRUE(reg->isEnabled());
  TEditDelegateForm& editor = form->Editors()->Register();
  form->Program().PasswordRequired = true;
  form->Program().ProtectDelegateDatabase = true;
  reg->trigger();
  EXPECT_FALSE(editor.isVisible());
  // PasswordRequired stays true here, so this shows that the register's guard depends on its own
  // flag.
  form->Program().ProtectDelegateDatabase = false;
  reg->trigger();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(reg->isChecked());
  // Closing the window directly also unchecks the action, so the check mark follows the editor's
  // visibility and not only the action's own triggers.
  editor.close();
  EXPECT_FALSE(reg->isChecked());
}

TEST_F(MainFormTest, DatabaseManagerClosesTheTablesAndOpensTheChosenDatabase) {
  CreateForm();
  // A second database is added so that row 1 exists for the manager to choose.
  ASSERT_TRUE(form->Catalog().AddDatabase(QStringLiteral("Второй")));
  QAction* manage = Menu(*form, MainCommand::ManageDatabase);
  ASSERT_TRUE(manage->isEnabled());
  TEditDelegateForm& reg = form->Editors()->Register();
  Menu(*form, MainCommand::DelegateList)->trigger();
  ASSERT_TRUE(reg.isVisible());
  TManageDatabaseForm& manager = form->Editors()->DatabaseManager();
  bool hiddenAndClosed = false;
  // manage->trigger() runs the manager modally, so this zero-delay callback fires inside that
  // loop. It records the state while the dialog is open: register hidden, tables closed, and row 0
  // marked with " (*)" as the open database. It then picks row 1 and accepts, which ends the loop.
  QTimer::singleShot(0, [&] {
    hiddenAndClosed = !reg.isVisible() && !form->DataModule().TablesOpen();
    EXPECT_EQ(manager.AvailableDatabasesListBox()->item(0)->text(),
              form->Catalog().Name(0) + " (*)");
    manager.AvailableDatabasesListBox()->setCurrentRow(1);
    manager.accept();
  });
  manage->trigger();
  EXPECT_TRUE(hiddenAndClosed);
  // After the manager closes, the register that was open before is shown again and the tables are
  // reopened on the chosen directory.
  EXPECT_TRUE(reg.isVisible());
  EXPECT_TRUE(form->DataModule().TablesOpen());
  EXPECT_EQ(form->DataModule().DatabaseDirectory(), form->Catalog().Directory(1));
  // Status panel 3 shows the name of the database now open.
  EXPECT_EQ(form->StatusPanelText(3), "Второй");

  // While the conference state is 1 the manager's command is disabled; the state is put back to 0
  // afterwards.
  form->SetConferenceState(1);
  EXPECT_FALSE(manage->isEnabled());
  form->SetConferenceState(0);
}

TEST_F(MainFormTest, DatabaseManagerTellsWhenTheChosenDatabaseIsHeldAndOpensItOnceItIsFree) {
  CreateForm();
  ASSERT_TRUE(form->Catalog().AddDatabase(QStringLiteral("Второй")));
  QAction* manage = Menu(*form, MainCommand::ManageDatabase);
  TManageDatabaseForm& manager = form->Editors()->DatabaseManager();
  // The choice is scheduled before each trigger, so the lambda can be reused for both attempts
  // below.
  const auto chooseSecond = [&] {
    QTimer::singleShot(0, [&] {
      manager.AvailableDatabasesListBox()->setCurrentRow(1);
      manager.accept();
    });
    manage->trigger();
  };
  const QString holder = QStringLiteral("another program");
  {
    // Another program holds the chosen database in a write transaction: reopening gives up at
    // once instead of waiting for it.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
    // A separate named connection to the same database file holds an exclusive lock, which the
    // form's reopen cannot get.
    other.setDatabaseName(sqlite_store::DatabaseFilePath(form->Catalog().Directory(1)));
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    // Earlier messages are cleared, so the count of one covers this choice only.
    prompts.messages.clear();
    chooseSecond();
    EXPECT_FALSE(form->DataModule().TablesOpen());
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join(u'|').toStdString();
    // Only the first line of the string (up to '\r') is compared, so the check holds whatever the
    // message adds after it.
    EXPECT_TRUE(prompts.messages.first().contains(Str(22125).section(u'\r', 0, 0)));
    EXPECT_TRUE(manage->isEnabled()) << "the operator can choose again";
    // The lock is released and the connection closed inside the block. removeDatabase is called
    // only after `other` goes out of scope, since Qt expects no QSqlDatabase object to still use a
    // connection when it is removed.
    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase(holder);

  prompts.messages.clear();
  // With the lock gone, the same choice opens the second database without any message.
  chooseSecond();
  EXPECT_TRUE(form->DataModule().TablesOpen());
  EXPECT_EQ(form->DataModule().DatabaseDirectory(), form->Catalog().Directory(1));
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
}

// The editors on the demo database, with the report dialogs answered for the operator.
class EditorReportsTest : public MainFormTest {
 protected:
  // The demo profile is created at dataBase before CreateForm, so the form opens the demo data.
  // The first delegate's last name is kept as text that every export must contain.
  void SetUp() override {
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    CreateForm();
    form->Reports().UseDialogs(dialogs);
    Table& delegates = form->DataModule().DelegateTable();
    delegates.First();
    lastName = delegates.Value(QStringLiteral("LastName")).toString();
    ASSERT_FALSE(lastName.isEmpty());
  }
  // Exports through the named item of the editor into a file of the given name.
  QString Export(QWidget& editor, const char* item, const QString& fileName) {
    // The scripted dialog answers with this path; the path is returned whether or not anything was
    // written there.
    dialogs.saveAs = dir.filePath(fileName);
    editor.findChild<QAction*>(QLatin1String(item))->trigger();
    return dialogs.saveAs;
  }
  // Returns empty text for a file that cannot be opened. xlsx files become rows of tab-joined
  // cells separated by newlines; any other file is read as RTF.
  static QString FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return {};
    if (path.endsWith(QLatin1String(".xlsx"))) {
      QStringList lines;
      for (const QStringList& row : test::XlsxRows(path))
        lines << row.join(u'\t');
      return lines.join(u'\n');
    }
    return test::RtfText(file.readAll());
  }

  test::ScriptedDialogs dialogs;
  QString lastName;
};

TEST_F(EditorReportsTest, SeatingEditorExportsBothListsAsRichTextThatReadsBack) {
  TEditSeatingForm& editor = form->Editors()->Seating();
  editor.show();
  // The print item is enabled exactly when the form reports a printer.
  EXPECT_EQ(editor.findChild<QAction*>(QStringLiteral("PrintParticipantsBySeatMenu"))->isEnabled(),
            form->PrinterAvailable());
  const struct {
    const char* item;
    const char* file;
  } cases[] = {{"ExportParticipantsBySeatMenu", "by-seat.rtf"},
               {"ExportParticipantsByNameMenu", "by-name.rtf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(editor.findChild<QAction*>(QLatin1String(c.item))->isEnabled());
    const QString text = FileText(Export(editor, c.item, QLatin1String(c.file)));
    EXPECT_TRUE(text.contains(Str(12004))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(Str(12001)));
    // The save dialog offers RTF as its first format for these lists.
    EXPECT_EQ(dialogs.offered.front(), ReportFormat::Rtf);
  }
  // The dialog titles come from the menu strings with their accelerator '&' removed.
  EXPECT_EQ(dialogs.titles, QStringList({Str(11162).remove(u'&'), Str(11163).remove(u'&')}));
  // The chosen folder becomes the next dialog's starting folder.
  EXPECT_EQ(dialogs.directories.last(), dir.path());
}

TEST_F(EditorReportsTest, RegisterExportsTheDelegateListAsRichTextAndSpreadsheet) {
  TEditDelegateForm& editor = form->Editors()->Register();
  editor.show();
  EXPECT_EQ(editor.Command(QStringLiteral("PrintDelegatesMenu"))->isEnabled(),
            form->PrinterAvailable());
  const QString rtf =
      FileText(Export(editor, "ExportDelegatesToRTFMenu", QStringLiteral("delegates.rtf")));
  EXPECT_TRUE(rtf.contains(Str(12105))) << rtf.left(300).toStdString();
  EXPECT_TRUE(rtf.contains(lastName));
  const QString xlsx =
      FileText(Export(editor, "ExportDelegatesToExcelMenu", QStringLiteral("delegates.xlsx")));
  EXPECT_TRUE(xlsx.contains(lastName)) << xlsx.left(300).toStdString();
  // For the spreadsheet export, xlsx is the first format offered.
  EXPECT_EQ(dialogs.offered.front(), ReportFormat::Xlsx);

  // With the filter in use the operator is asked first: No exports nothing, Yes exports.
  editor.UseFilterCheckBox()->setChecked(true);
  const QString filtered = dir.filePath(QStringLiteral("filtered.rtf"));
  // Exactly one answer is queued, for the first export only. The second export runs with no queued
  // answer and still writes the file.
  prompts.answers.push_back(UserPrompts::kResultNo);
  Export(editor, "ExportDelegatesToRTFMenu", QStringLiteral("filtered.rtf"));
  ASSERT_FALSE(prompts.messages.isEmpty());
  EXPECT_TRUE(prompts.messages.last().contains(Str(10316).trimmed()));
  EXPECT_FALSE(QFile::exists(filtered));
  Export(editor, "ExportDelegatesToRTFMenu", QStringLiteral("filtered.rtf"));
  EXPECT_TRUE(QFile::exists(filtered));
}

}  // namespace
}  // namespace murmex::testing
