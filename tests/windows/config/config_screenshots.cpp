// Writes a picture of each page of the configuration dialog into the folder given on the
// command line (docs/screenshots of the project): murmex_config_screenshots DIR

#include "common/languages.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"
#include "windows/config/configure_dialog.h"

#include "fake_configure_target.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
  // QApplication may remove the Qt options it recognizes from argc and argv, so the count check
  // comes after it is built.
  QApplication app(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: murmex_config_screenshots DIR\n";
    // The exit code is 2 for wrong usage and 1 when the folder cannot be made or a picture cannot
    // be saved.
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // mkpath also makes any missing parent folders.
  if (!out.exists() && !QDir().mkpath(out.path()))
    return 1;
  // MURMEX_SNAPSHOT_LANGUAGE: the pictures in another language than the source.
  const QString language = qEnvironmentVariable("MURMEX_SNAPSHOT_LANGUAGE");
  // Only "en" selects the English report header. Any other value, unset included, keeps the
  // Cyrillic one.
  const bool english = language == QLatin1String("en");
  murmex::SetConsoleLanguage(language);

  // The settings file lives in a temporary folder, so the values written for the pictures never
  // reach real settings. The folder is removed at exit.
  QTemporaryDir scratch;
  auto store = murmex::SettingsStore::OpenFile(scratch.filePath(QStringLiteral("settings.ini")));
  // Two hall systems reading the event API, as the browser display page shows them.
  store->WriteBoolSetting(QStringLiteral("ApiEnabled"), true);
  // The client keys are fixed rather than generated, so each run draws the same pictures.
  store->WriteStringSetting(QStringLiteral("ApiKeyStream"),
                            QStringLiteral("3f9c1e7a5b0d4c2e8a61f0b7d9e2c4a1"));
  store->WriteStringSetting(QStringLiteral("ApiKeyRoom-Control"),
                            QStringLiteral("0b7e2f9a4c1d8e6f5a3b9c0d1e2f4a6b"));
  // A hall with three cameras, as the cameras page shows it.
  store->WriteBoolSetting(QStringLiteral("CameraFollowEnabled"), true);
  store->WriteStringSetting(QStringLiteral("Camera1"),
                            QStringLiteral("visca-ip 192.168.10.21 52381"));
  store->WriteStringSetting(QStringLiteral("Camera2"),
                            QStringLiteral("visca-ip 192.168.10.22 52381"));
  store->WriteStringSetting(QStringLiteral("Camera3"), QStringLiteral("visca-serial /dev/ttyUSB0"));
  store->WriteIntSetting(QStringLiteral("CameraOverview1"), 0);
  store->WriteIntSetting(QStringLiteral("CameraOverview2"), 0);
  // Each row holds a seat, a camera and a preset. The row {5, 2, 7} is written as CameraSeat5 = "2
  // 7", the form the cameras page reads back.
  const int seats[][3] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 1}, {5, 2, 7}, {6, 3, 1}};
  for (const auto& seat : seats)
    store->WriteStringSetting(QStringLiteral("CameraSeat%1").arg(seat[0]),
                              QStringLiteral("%1 %2").arg(seat[1]).arg(seat[2]));
  store->WriteIntSetting(QStringLiteral("CameraHoldTime"), 2000);
  store->WriteBoolSetting(QStringLiteral("CameraChairmanFirst"), true);
  // The dialog shows these program values beside the stored ones. The protection flags fill the
  // password page.
  murmex::ProgramSettings program;
  program.VoteResultDisplayDelayTime = 2;
  program.EmphasizeManualVoteResult = true;
  program.ShutDownMode = 2;
  program.RestoreCentralUnitAtQuit = true;
  program.DelegateUnitPowerOffEnabled = true;
  program.ReportHeader = english ? QStringLiteral("City Council — regular session")
                                 : QStringLiteral("Городской совет — очередная сессия");
  program.ShowNamesAtFreeArrival = true;
  program.OnePasswordIsEnough = true;
  program.ProtectDelegateSettings = program.ProtectCentralSettings = true;
  program.ProtectDelegateDatabase = program.ProtectSeatingTable = true;
  program.ProtectDatabaseManager = true;

  // The fake target supplies the controller values in force, such as the chairman and priority
  // units, the warning sound and the port, without any hardware.
  murmex::FakeConfigureTarget target;
  target.chairmanUnit = 101;
  target.priorityUnit = 102;
  target.replyFunction = 0;
  target.warningSound = QStringLiteral("/usr/share/sounds/gong.wav");
  target.portInForce = QStringLiteral("SIM");
  murmex::FakePrompts prompts;

  // The dialog reads everything from the target, the store and the program settings at
  // construction. The settings must be complete before this line.
  murmex::TConfigure dialog(target, *store, program, prompts);
  dialog.show();
  // Each tab is made current and events are processed before grabbing, so the picture shows the
  // laid-out page. Files are numbered from 1.
  for (int page = 0; page < dialog.Pages()->count(); ++page) {
    dialog.Pages()->setCurrentIndex(page);
    QApplication::processEvents();
    const QString file = out.filePath(QStringLiteral("config-page-%1.png").arg(page + 1));
    // The first failed save ends the run with code 1. Pictures already written stay in place.
    if (!dialog.grab().save(file))
      return 1;
  }
  return 0;
}
