// Saves pictures of the data editors on the demo database:
//   data_editors_snapshots OUTPUT_FOLDER
// seating-editor.png, register-editor.png, register-editor-data.png, database-manager.png,
// import-preview.png.
#include "app/data_editors_adapter.h"
#include "app/demo_profile.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "cusim/embedded_central_unit.h"
#include "data/editors/edit_delegate_form.h"
#include "data/editors/edit_seating_form.h"
#include "data/editors/import_register_form.h"
#include "data/editors/manage_database_form.h"
#include "data/register_import.h"
#include "data/schema.h"
#include "settings/config/user_prompts.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class QuietPrompts : public murmex::UserPrompts {
 public:
  int ShowMessage(const QString& text, int, int, int) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return kResultNo;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }
};

bool Save(QWidget& widget, const QString& path) {
  QApplication::processEvents();
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: data_editors_snapshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  QTemporaryDir dir;
  QuietPrompts prompts;
  murmex::PromptMessageSink sink(prompts);
  const QString profile = dir.filePath(QStringLiteral("profile"));
  if (!murmex::CreateDemoProfile(profile, sink).ok)
    return 1;

  murmex::SimulatorConfig config;
  config.model.units = *murmex::ParseUnitList("101-140");
  config.wire.pacing = false;
  const auto simulator = murmex::StartEmbeddedCentralUnit(config);
  if (!simulator)
    return 1;
  auto settings = murmex::SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  settings->WriteStringSetting(QStringLiteral("ComPort"), simulator->SlavePath());

  bool ok = true;
  {
    murmex::MainFormEnvironment environment;
    environment.settings = settings.get();
    environment.prompts = &prompts;
    environment.applicationDataBase = [profile] { return profile; };
    murmex::TMainForm form(std::move(environment));
    murmex::DataEditorsAdapter& editors = *form.Editors();

    murmex::TEditSeatingForm& seating = editors.Seating();
    seating.Command(QStringLiteral("ShowOrdinaryMenu"))->trigger();
    seating.Command(QStringLiteral("ShowUnitIDMenu"))->trigger();
    seating.resize(1100, 520);
    seating.show();
    ok &= Save(seating, out.filePath(QStringLiteral("seating-editor.png")));
    seating.hide();

    murmex::TEditDelegateForm& reg = editors.Register();
    reg.resize(1180, 560);
    reg.show();
    ok &= Save(reg, out.filePath(QStringLiteral("register-editor.png")));
    reg.Pages()->setCurrentIndex(1);
    ok &= Save(reg, out.filePath(QStringLiteral("register-editor-data.png")));
    reg.hide();

    murmex::TManageDatabaseForm& manager = editors.DatabaseManager();
    manager.show();
    ok &= Save(manager, out.filePath(QStringLiteral("database-manager.png")));
    manager.hide();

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
    murmex::TImportRegisterForm preview(plan);
    preview.show();
    ok &= Save(preview, out.filePath(QStringLiteral("import-preview.png")));
  }
  return ok ? 0 : 1;
}
