// Saves pictures of the audio, status and battery windows against the simulated central unit:
//   units_snapshots OUTPUT_FOLDER
#include "app/demo_profile.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "app/units_adapter.h"
#include "cusim/embedded_central_unit.h"
#include "settings/config/user_prompts.h"
#include "settings/settings_store.h"
#include "units/batt_stat_form.h"
#include "units/battery_table_model.h"
#include "units/delegate_setting_form.h"
#include "units/delegate_unit_test_form.h"
#include "units/sound_control_form.h"
#include "units/status_box.h"
#include "wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Answers every yes/no question with yes and any other with OK at once, and gives no text when
// asked for some, so no window waits on a person; messages go to stderr, leaving stdout to the
// saved lines.
class QuietPrompts : public murmex::UserPrompts {
 public:
  int ShowMessage(const QString& text, int, int, int buttons) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return buttons == kButtonsYesNo ? kResultYes : kResultOk;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }
};

// Grabs the widget as it is painted at this moment, without running pending events first; main
// runs events for a while before the grabs.
bool Save(QWidget& widget, const QString& path) {
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // QApplication takes the arguments it recognises out of argc and argv, so only what is left is
  // checked: exactly one output folder, else 2 as the usage error code.
  if (argc != 2) {
    std::fprintf(stderr, "usage: units_snapshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Makes the folder and any missing parents; a failure here is not checked and shows up later as
  // NOT saved lines.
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
  // All these settings are in the file before TMainForm is created with it below.
  settings->WriteBoolSetting(QStringLiteral("BlockChannel_3"), true);
  for (const char* name :
       {"StatusFormShown", "CentralUnitFormShown", "DelegateUnitFormShown", "BattStatFormShown"})
    settings->WriteBoolSetting(QLatin1String(name), true);

  // Each step is folded into ok with &=, so every picture is still attempted after one fails, and
  // the exit code reports any failure.
  bool ok = true;
  {
    murmex::MainFormEnvironment environment;
    environment.settings = settings.get();
    environment.prompts = &prompts;
    environment.applicationDataBase = [profile] { return profile; };
    // The form lives in this inner block, so it is destroyed before the settings, the simulator
    // and the temporary folder it uses.
    murmex::TMainForm form(std::move(environment));
    form.show();
    murmex::UnitsAdapter& units = form.Units();

    // Delegates report their batteries with their requests; two are running low.
    form.SetConferenceState(1);
    const std::pair<int, int> reports[] = {{103, 210}, {117, 150}, {125, 240},
                                           {111, 186}, {129, 199}, {104, 230}};
    // Each unit's battery line is posted before its speak line, so every request arrives with its
    // level already set.
    for (const auto& [unit, level] : reports) {
      simulator->PostScriptLine(QStringLiteral("battery %1 %2").arg(unit).arg(level));
      simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    }
    // Six rows match the six reports above; the status check waits until channel 1's field shows
    // something.
    ok &= murmex::testing::WaitUntil([&units] {
      return units.BatteryStatus()->Model()->rowCount() == 6 &&
             units.StatusBox()->ChannelStatusField(1)->text() != QString();
    });
    // The predicate is never true, so this only runs events for 1.2 s to let the windows settle
    // before the grabs; its false result is ignored.
    murmex::testing::WaitUntil([] { return false; }, std::chrono::milliseconds(1200));
    ok &= Save(*units.SoundControl(), out.filePath(QStringLiteral("units-central-unit-audio.png")));
    ok &= Save(*units.DelegateSetting(),
               out.filePath(QStringLiteral("units-delegate-unit-audio.png")));
    ok &= Save(*units.StatusBox(), out.filePath(QStringLiteral("units-system-status.png")));
    ok &= Save(*units.BatteryStatus(), out.filePath(QStringLiteral("units-battery-status.png")));
    form.SetConferenceState(0);

    // A contact test that the operator ends at once: the running pass completes; one unit
    // does not answer.
    simulator->PostScriptLine(QStringLiteral("silent 107"));
    const auto test = units.MakeUnitTestWindow();
    test->resize(700, 520);
    test->show();
    // One retry and a time-out of 2 keep the run short; the wait below still allows up to 60 s for
    // the pass to finish.
    test->RetryCountUpDown()->setValue(1);
    test->TimeoutUpDown()->setValue(2);
    test->StartButtonClick();
    test->DoneButtonClick();
    ok &= murmex::testing::WaitUntil(
        [&test] { return test->Run().CurrentState() == murmex::UnitTestRun::kFinished; },
        std::chrono::seconds(60));
    ok &= Save(*test, out.filePath(QStringLiteral("units-delegate-unit-test.png")));
  }
  // 0 only when every wait and every save succeeded; setup failures above return 1 and a wrong
  // argument count 2.
  return ok ? 0 : 1;
}
