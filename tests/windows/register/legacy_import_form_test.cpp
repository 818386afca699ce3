/*
 * Runs the legacy import end to end from the database manager. An older installation is written to
 * a temporary folder, and the manager's import command is clicked with a callback that drives the
 * import form. The callback replaces the form's folder chooser, message and server prompts with
 * lambdas, checks the preview tree and refusal text, sets and then cancels a server target for the
 * first database, and imports. Once the click returns, the test checks the single summary message
 * and both imported names in the manager's list.
 */
#include "windows/register/legacy_import_form.h"
#include "windows/register/manage_database_form.h"

#include "common/string_table.h"
#include "data_test_support.h"
#include "older_root.h"
#include "rules/display/seating_view_tables.h"
#include "storage/server_address.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The manager's command opens the import form; the operator chooses the folder, reads the
// preview and imports. The manager's list then shows the new databases.
TEST(LegacyImportFormTest, ManagerImportsAnOlderInstallationAfterThePreview) {
  test::DataFixture data;
  data.Start();
  data.Dm().CloseTables();
  SeatingViewTables views;
  std::vector<SeatingViewEntry> list;
  // Seating views must start on the fixture's root, because the manager is given them for the
  // import.
  ASSERT_TRUE(views.Startup(data.Root(), QStringLiteral("Стандарт"), list, 0));
  QTemporaryDir source;
  test::WriteOlderRoot(source.path());

  TManageDatabaseForm manager(data.Catalog(), data.Sink(),
                              []() -> std::optional<QString> { return std::nullopt; });
  manager.SetSeatingViews(&views);
  QStringList told;
  bool previewChecked = false;
  // The callback runs inside the click below, so previewChecked shows that the whole preview was
  // checked before importing.
  manager.SetRunLegacyImport([&](TLegacyImportForm& form) {
    form.SetTell([&](const QString& text, bool) { told << text; });
    form.SetChooseFolder([&](const QString&) { return source.path(); });
    // Import stays disabled until a folder has been chosen and checked.
    EXPECT_FALSE(form.ImportButton()->isEnabled()) << "nothing to import before a check";
    form.findChild<QPushButton*>(QStringLiteral("ChooseButton"))->click();
    EXPECT_EQ(form.FolderEdit()->text(), source.path());
    QTreeWidget* tree = form.PreviewTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).contains(QStringLiteral("Совет")));
    EXPECT_EQ(tree->topLevelItem(1)->text(2), QStringLiteral("2"));
    QTreeWidgetItem* delegates = tree->topLevelItem(1)->child(0);
    EXPECT_EQ(delegates->text(0), QStringLiteral("Delegate"));
    EXPECT_EQ(delegates->text(1), QStringLiteral("500"));
    EXPECT_EQ(delegates->text(2), QStringLiteral("1"));
    // The failure message streams the whole refusal text, so a mismatch shows what was actually
    // refused.
    EXPECT_TRUE(form.RefusalText()->toPlainText().contains(QStringLiteral("Seating · 121")))
        << form.RefusalText()->toPlainText().toStdString();
    EXPECT_TRUE(form.ImportButton()->isEnabled());
    // A database can be sent to a server database instead; cancelling the settings keeps it
    // local.
    EXPECT_FALSE(form.ServerButton()->isEnabled()) << "no database chosen yet";
    // Selecting a row under the first top-level item picks that database and enables the server
    // button.
    tree->setCurrentItem(tree->topLevelItem(0)->child(3));
    ASSERT_TRUE(form.ServerButton()->isEnabled());
    form.SetAskServer([](const QString&, const ServerEntry& initial) -> std::optional<ServerEntry> {
      EXPECT_EQ(initial.name, QStringLiteral("Совет"));
      ServerEntry entry{
          QStringLiteral("Совет-сервер"),
          *ServerAddress::Parse(QStringLiteral("postgresql://hall@db.example/council"))};
      return entry;
    });
    form.ServerButton()->click();
    EXPECT_EQ(form.Plan().databases[0].serverLocation,
              QStringLiteral("postgresql://hall@db.example/council"));
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).contains(QStringLiteral("Совет-сервер")));
    form.SetAskServer([](const QString&, const ServerEntry&) -> std::optional<ServerEntry> {
      return std::nullopt;
    });
    form.ServerButton()->click();
    // Cancelling the server prompt clears the location again, so the database is imported locally.
    EXPECT_TRUE(form.Plan().databases[0].serverLocation.isEmpty());
    // A screenshot of the preview is saved only when the snapshot folder variable is set.
    if (const QByteArray dir = qgetenv("MURMEX_SNAPSHOT_DIR"); !dir.isEmpty()) {
      form.show();
      tree->collapseItem(tree->topLevelItem(1));
      form.grab().save(
          QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("legacy-import-preview.png")));
    }
    previewChecked = true;
    form.ImportButton()->click();
  });
  manager.show();
  manager.Button(QStringLiteral("LegacyImportButton"))->click();
  ASSERT_TRUE(previewChecked);
  ASSERT_EQ(told.size(), 1);
  // Exactly one message is told after the import, formatted with three counts of 2.
  EXPECT_EQ(told[0], Str(23224).arg(2).arg(2).arg(2));
  QStringList names;
  for (int i = 0; i < manager.AvailableDatabasesListBox()->count(); ++i)
    names << manager.AvailableDatabasesListBox()->item(i)->text();
  EXPECT_TRUE(names.contains(QStringLiteral("Совет")));
  EXPECT_TRUE(names.contains(QStringLiteral("Ассамблея")));
  EXPECT_EQ(manager.Button(QStringLiteral("LegacyImportButton"))->accessibleName(), Str(23200));
}

}  // namespace
}  // namespace murmex
