// Saves pictures of the main window against the simulated central unit:
//   main_window_snapshots OUTPUT_FOLDER
// main-window-idle.png: just started on the demo profile; main-window-speakers.png: speakers on
// the channels with their times and waiting in the speaker and reply lists; main-window-1024.png
// and main-window-minimum.png: the same at 1024 pixels and at the window's minimum size.
#include "app/demo_profile.h"
#include "app/list_table_model.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "cusim/embedded_central_unit.h"
#include "settings/config/user_prompts.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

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
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: main_window_snapshots OUTPUT_FOLDER\n");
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
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);

  bool ok = true;
  {
    murmex::MainFormEnvironment environment;
    environment.settings = settings.get();
    environment.prompts = &prompts;
    environment.applicationDataBase = [profile] { return profile; };
    murmex::TMainForm form(std::move(environment));
    form.resize(murmex::TMainForm::kDesignWidth, murmex::TMainForm::kDesignHeight);
    form.show();
    QApplication::processEvents();
    ok &= Save(form, out.filePath(QStringLiteral("main-window-idle.png")));

    // A running conference: delegates press their request and reply keys; the controller
    // fills the lists and gives the first speakers the channels.
    form.SetConferenceState(1);
    for (int unit : {103, 117, 125, 111, 129, 104, 136, 120, 132, 109})
      simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    for (int unit : {122, 114})
      simulator->PostScriptLine(QStringLiteral("reply %1").arg(unit));
    ok &= murmex::testing::WaitUntil([&form] {
      return form.ListModel(murmex::ListKind::Speaker)->Count() == 7 &&
             form.ListModel(murmex::ListKind::Reply)->Count() == 2 &&
             form.FreeButton(3)->isEnabled();
    });
    // The speakers' running times and the time left: a few ticks of the call queue.
    const QString before = form.SpeakingTime(1)->text();
    ok &= murmex::testing::WaitUntil([&form, &before] {
      return !form.SpeakingTime(1)->text().isEmpty() && form.SpeakingTime(1)->text() != before;
    });
    ok &= Save(form, out.filePath(QStringLiteral("main-window-speakers.png")));
    // A 1024-pixel screen, then the smallest size the window allows.
    form.resize(1024, 700);
    QApplication::processEvents();
    ok &= Save(form, out.filePath(QStringLiteral("main-window-1024.png")));
    form.resize(form.minimumSize());
    QApplication::processEvents();
    ok &= Save(form, out.filePath(QStringLiteral("main-window-minimum.png")));
  }
  return ok ? 0 : 1;
}
