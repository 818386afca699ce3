// Saves pictures of the audio, status and battery windows against the simulated central unit:
//   units_snapshots OUTPUT_FOLDER
#include "app/main_form.h"
#include "app/units_adapter.h"
#include "rules/units/battery_table_model.h"
#include "snapshot_console.h"
#include "wait_until.h"
#include "windows/units/batt_stat_form.h"
#include "windows/units/delegate_setting_form.h"
#include "windows/units/delegate_unit_test_form.h"
#include "windows/units/sound_control_form.h"
#include "windows/units/status_box.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>

using namespace murmex;
using namespace murmex::testing;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Returns nothing when no output folder is given, and the tool then exits with 2.
  const std::optional<QDir> folder = SnapshotFolder(argc, argv, "units_snapshots");
  if (!folder)
    return 2;
  const QDir& out = *folder;
  // Prompts answer without an operator, using the two results given, so no question stops the
  // capture.
  QuietPrompts prompts(UserPrompts::kResultYes, UserPrompts::kResultOk);
  SnapshotConsole console(prompts);
  if (!console.Start())
    return 1;
  SettingsStore* settings = &console.Settings();
  EmbeddedCentralUnit* simulator = &console.Simulator();
  // Channel 3 is blocked, and the four window flags are set before the main form is built, so
  // those windows open at start-up.
  settings->WriteBoolSetting(QStringLiteral("BlockChannel_3"), true);
  for (const char* name :
       {"StatusFormShown", "CentralUnitFormShown", "DelegateUnitFormShown", "BattStatFormShown"})
    settings->WriteBoolSetting(QLatin1String(name), true);

  bool ok = true;
  {
    murmex::TMainForm form(console.Environment());
    form.show();
    murmex::UnitsAdapter& units = form.Units();

    // Delegates report their batteries with their requests; two are running low.
    form.SetConferenceState(1);
    // Unit and battery-level pairs. In each pair the battery report is followed by a speak request
    // for that unit, since the battery table fills from those requests.
    const std::pair<int, int> reports[] = {{103, 210}, {117, 150}, {125, 240},
                                           {111, 186}, {129, 199}, {104, 230}};
    for (const auto& [unit, level] : reports) {
      simulator->PostScriptLine(QStringLiteral("battery %1 %2").arg(unit).arg(level));
      simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    }
    // Waits until all six battery rows are present and the status window shows channel 1's state.
    ok &= murmex::testing::WaitUntil([&units] {
      return units.BatteryStatus()->Model()->rowCount() == 6 &&
             units.StatusBox()->ChannelStatusField(1)->text() != QString();
    });
    // The condition is never true, so this is a fixed pause of 1.2 s for further refreshes. Its
    // result is not added to ok.
    murmex::testing::WaitUntil([] { return false; }, std::chrono::milliseconds(1200));
    ok &= SaveSnapshot(*units.SoundControl(),
                       out.filePath(QStringLiteral("units-central-unit-audio.png")));
    ok &= SaveSnapshot(*units.DelegateSetting(),
                       out.filePath(QStringLiteral("units-delegate-unit-audio.png")));
    ok &= SaveSnapshot(*units.StatusBox(), out.filePath(QStringLiteral("units-system-status.png")));
    ok &= SaveSnapshot(*units.BatteryStatus(),
                       out.filePath(QStringLiteral("units-battery-status.png")));
    // The conference is ended before the unit test is opened; the window tests show the test
    // command is disabled during a conference.
    form.SetConferenceState(0);

    // A contact test that the operator ends after the first pass; one unit does not answer.
    simulator->PostScriptLine(QStringLiteral("silent 107"));
    const auto test = units.MakeUnitTestWindow();
    test->resize(700, 520);
    test->show();
    // One retry and a 2 s timeout keep the run short even with unit 107 silent.
    test->RetryCountUpDown()->setValue(1);
    test->TimeoutUpDown()->setValue(2);
    test->StartButtonClick();
    // Waits up to 60 s until every entry has either answered or failed. Done then ends the test,
    // and the second wait covers its finish.
    ok &= murmex::testing::WaitUntil(
        [&test] {
          const std::vector<murmex::testunit>& entries = test->Run().Entries();
          return std::all_of(entries.begin(), entries.end(), [](const murmex::testunit& entry) {
            return entry.goodCount > 0 || entry.failedCount > 0;
          });
        },
        std::chrono::seconds(60));
    test->DoneButtonClick();
    ok &= murmex::testing::WaitUntil(
        [&test] { return test->Run().CurrentState() == murmex::UnitTestRun::kFinished; },
        std::chrono::seconds(60));
    ok &= SaveSnapshot(*test, out.filePath(QStringLiteral("units-delegate-unit-test.png")));
  }
  return ok ? 0 : 1;
}
