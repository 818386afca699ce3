// Saves a picture of the roll-call dashboard during a free-arrival roll call, the delegate units
// answering through the simulated central unit:
//   roll_call_snapshots OUTPUT_FOLDER
#include "app/demo_profile.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "cusim/embedded_central_unit.h"
#include "meeting/roll_call_dash_form.h"
#include "settings/config/user_prompts.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: roll_call_snapshots OUTPUT_FOLDER\n");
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

  murmex::MainFormEnvironment environment;
  environment.settings = settings.get();
  environment.prompts = &prompts;
  environment.applicationDataBase = [profile] { return profile; };
  murmex::TMainForm form(std::move(environment));
  murmex::TRollCallDashForm& dash = *form.RollCallDashboard();
  dash.show();
  dash.MethodButton(murmex::RollCallMethod::FreeArrival)->setChecked(true);
  dash.StartButton()->click();
  for (int i = 0; i < 4; ++i)
    dash.Navigator(murmex::TRollCallDashForm::kNext)->click();
  for (int unit : {103, 117, 105})
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  // The second arrival's name is on the public display.
  const bool arrived = murmex::testing::WaitUntil(
      [&dash] { return dash.NumberOfPresentEdit()->text() == QLatin1String("2"); });
  std::printf("display: %s\n", qPrintable(dash.Core().WelcomeText()));
  const QString path = out.filePath(QStringLiteral("roll-call-free-arrival.png"));
  const bool saved = arrived && dash.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved ? 0 : 1;
}
