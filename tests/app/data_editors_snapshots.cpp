// Saves pictures of the data editors on the demo database:
//   data_editors_snapshots OUTPUT_FOLDER
// seating-editor.png, register-editor.png, register-editor-data.png, database-manager.png,
// database-manager-server.png, server-database-form.png, import-preview.png.
#include "app/data_editors_adapter.h"
#include "app/main_form.h"
#include "snapshot_console.h"
#include "storage/database_catalog.h"
#include "storage/register_import.h"
#include "storage/schema.h"
#include "windows/register/edit_delegate_form.h"
#include "windows/register/edit_seating_form.h"
#include "windows/register/import_register_form.h"
#include "windows/register/manage_database_form.h"
#include "windows/register/server_database_form.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>

#include <cstdio>

using namespace murmex;
using namespace murmex::testing;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Exits with 2 when no output folder is obtained, apart from 1, which stands for a console that
  // fails to start or any picture that fails to save.
  const std::optional<QDir> folder = SnapshotFolder(argc, argv, "data_editors_snapshots");
  if (!folder)
    return 2;
  const QDir& out = *folder;
  QuietPrompts prompts;
  SnapshotConsole console(prompts);
  if (!console.Start())
    return 1;

  // Results are combined with &=, so every later picture is still attempted after one fails, and
  // main returns 1 if any of them failed.
  bool ok = true;
  {
    // The form lives in the inner block, so it and everything it holds are destroyed before main
    // returns, while app still exists.
    murmex::TMainForm form(console.Environment());
    murmex::DataEditorsAdapter& editors = *form.Editors();

    murmex::TEditSeatingForm& seating = editors.Seating();
    // Both commands are triggered before the editor is shown, so the first picture already shows
    // their effect.
    seating.Command(QStringLiteral("ShowOrdinaryMenu"))->trigger();
    seating.Command(QStringLiteral("ShowUnitIDMenu"))->trigger();
    // A fixed size keeps the pictures the same from one run to the next, whatever the window's own
    // placement would be.
    seating.resize(1100, 520);
    seating.show();
    ok &= SaveSnapshot(seating, out.filePath(QStringLiteral("seating-editor.png")));
    seating.hide();

    murmex::TEditDelegateForm& reg = editors.Register();
    reg.resize(1180, 560);
    reg.show();
    ok &= SaveSnapshot(reg, out.filePath(QStringLiteral("register-editor.png")));
    // The same window stays shown and only its page changes, giving a second picture of the
    // register with its second tab in front.
    reg.Pages()->setCurrentIndex(1);
    ok &= SaveSnapshot(reg, out.filePath(QStringLiteral("register-editor-data.png")));
    reg.hide();

    murmex::TManageDatabaseForm& manager = editors.DatabaseManager();
    manager.show();
    ok &= SaveSnapshot(manager, out.filePath(QStringLiteral("database-manager.png")));
    manager.hide();

    // A hall's list with the secretariat's register on the server; the list is only shown, the
    // server is never asked.
    const QString secretariat = QStringLiteral(
        "postgresql://murmex_hall@db.secretariat:5432/murmex_register?sslmode=verify-full");
    murmex::DatabaseCatalog& catalog = form.Catalog();
    // The catalog's own list is extended by one name and connection pair. The manager is then
    // hidden and shown again, so that it lists the changed catalog before row 1 is selected for
    // the picture.
    catalog.UseList(
        catalog.DatabaseList() + QStringList{QStringLiteral("Реестр секретариата"), secretariat},
        0);
    manager.show();
    manager.AvailableDatabasesListBox()->setCurrentRow(1);
    ok &= SaveSnapshot(manager, out.filePath(QStringLiteral("database-manager-server.png")));
    manager.hide();

    murmex::TServerDatabaseForm server;
    server.SetEntry(
        {QStringLiteral("Реестр секретариата"), *murmex::ServerAddress::Parse(secretariat)});
    server.show();
    ok &= SaveSnapshot(server, out.filePath(QStringLiteral("server-database-form.png")));
    server.hide();

    // A spreadsheet's list as the operator receives it, with two rows that cannot be taken.
    const QByteArray list = QStringLiteral(
                                "Фамилия;Имя;Организация;Должность;Тип оплаты;Телефон\r\n"
                                "Орлова;Наталья;Городская дума;Депутат;Почасовая;555-01\r\n"
                                "Зайцев;Роман;Областной совет;Секретарь;;555-02\r\n"
                                ";Павел;Общественная палата;Эксперт;;555-03\r\n"
                                "Белова;Ольга;Союз промышленников;Депутат;Суточная;555-04\r\n"
                                "Гусев;Денис;Ассоциация учителей;Член комиссии;;555-05\r\n")
                                .toUtf8();
    const murmex::RegisterImportPlan plan =
        murmex::PlanRegisterImport(list, murmex::DelegateTableDef(), {{"Почасовая", 1}});
    // The preview is built from the plan alone and is not hidden afterwards, because it is
    // destroyed at the end of the block.
    murmex::TImportRegisterForm preview(plan);
    preview.show();
    ok &= SaveSnapshot(preview, out.filePath(QStringLiteral("import-preview.png")));
  }
  // 0 only when every picture was saved.
  return ok ? 0 : 1;
}
