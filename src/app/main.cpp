#include <QApplication>
#include <QLocale>
#include <QProcess>

#include "app/app_logging.h"
#include "app/main_form.h"
#include "app/os_check.h"
#include "app/plain_message.h"
#include "app/program_entry_checks.h"
#include "app/program_identity.h"
#include "app/qt_translations.h"
#include "app/single_instance_lock.h"
#include "app/splash_form.h"
#include "common/command_line.h"
#include "common/string_table.h"
#include "cusim/embedded_central_unit.h"
#include "link/port_names.h"
#include "settings/console_profile.h"
#include "settings/language_settings.h"
#include "settings/settings_store.h"
#include "windows/config/dialog_prompts.h"

#include <cstdio>
#include <memory>

namespace {

// The console takes no options: its one outside setting is the MURMEX_PROFILE environment
// variable. --help and --version are answered and anything else refused before a window, a lock
// or a settings file is made, in the language of the console's settings. Nothing but -1 means
// the console starts.
int AnswerCommandLine(int argc, char* argv[]) {
  murmex::ApplyProgramLanguage(QLocale::system());
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  const murmex::CommandLine line = murmex::ParseCommandLine(arguments, {});
  switch (line.request) {
    case murmex::CommandLine::Request::Help:
      std::fputs(qPrintable(murmex::CommandLineHelp(QStringLiteral("murmex-control"),
                                                    murmex::Str(23510), {})),
                 stdout);
      return 0;
    case murmex::CommandLine::Request::Version:
      std::fputs(qPrintable(murmex::VersionLine(QStringLiteral("murmex-control"))), stdout);
      return 0;
    case murmex::CommandLine::Request::Refused:
      std::fprintf(stderr, "murmex-control: %s\n", qPrintable(line.error));
      return murmex::kCommandLineRefused;
    case murmex::CommandLine::Request::Run:
      break;
  }
  if (!line.positional.isEmpty()) {
    std::fprintf(stderr, "murmex-control: %s\n",
                 qPrintable(murmex::Str(23507).arg(line.positional.constFirst())));
    return murmex::kCommandLineRefused;
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int answered = AnswerCommandLine(argc, argv);
  if (answered >= 0)
    return answered;
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(murmex::ProgramVersion());

  // A profile folder replaces the user's settings and data root (the demo profile).
  const QString profile = murmex::ConsoleProfileFromEnvironment();
  murmex::SingleInstanceLock instanceLock(murmex::SingleInstanceLock::DefaultLockFilePath());
  murmex::ProgramEntryEnvironment environment;
  environment.osClass = murmex::CurrentOsClass();
  environment.openSettings = [&profile] {
    return profile.isEmpty()
               ? murmex::SettingsStore::OpenDefault()
               : murmex::SettingsStore::OpenFile(murmex::ProfileSettingsFile(profile));
  };
  environment.userLocale = QLocale::system();
  environment.instanceLock = &instanceLock;
  environment.showMessage = &murmex::ShowPlainMessage;
  environment.settingsOpened = [](murmex::SettingsStore& settings) {
    murmex::ApplyLanguageSettings(settings, QLocale::system());
  };
  murmex::ProgramEntryResult entry = murmex::RunProgramEntryChecks(environment);
  if (!entry.proceed)
    return 1;
  // Qt's own dialogs and buttons in the console's language.
  murmex::InstallQtTranslations(app);
  // The title of every message box and of the main window.
  QGuiApplication::setApplicationDisplayName(murmex::ProgramTitle());
  if (!profile.isEmpty())
    qCInfo(murmex::lcAppShell) << "profile" << profile;

  // The port "SIM" is the simulated central unit, started when the console first opens it. It
  // lives longer than the main window, whose shutdown messages still go to it.
  std::unique_ptr<murmex::EmbeddedCentralUnit> simulator;
  murmex::SettingsStore& settings = *entry.settings;
  murmex::SetSimulatedPortProvider([&simulator, &settings] {
    if (!simulator)
      simulator = murmex::StartEmbeddedCentralUnit(murmex::SimulatorConfigFromSettings(settings));
    return simulator ? simulator->SlavePath() : QString();
  });

  auto* splash = new murmex::TSplashForm;
  splash->show();
  murmex::TSplashForm::MarkShowing(splash);

  murmex::DialogPrompts prompts;
  int result = 0;
  bool restart = false;
  {
    murmex::MainFormEnvironment mainEnvironment;
    mainEnvironment.settings = &settings;
    mainEnvironment.prompts = &prompts;
    mainEnvironment.osClass = entry.osClass;
    if (!profile.isEmpty())
      mainEnvironment.applicationDataBase = [profile] { return profile; };
    murmex::TMainForm mainForm(std::move(mainEnvironment));
    mainForm.show();
    murmex::TSplashForm::ClearShowingMark();
    splash->raise();
    result = app.exec();
    restart = mainForm.RestartAsked();
  }
  delete splash;
  murmex::SetSimulatedPortProvider({});
  if (restart) {
    // A new language: the same program starts again, with the same profile, once this one has
    // let go of its lock.
    instanceLock.Release();
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1));
  }
  return result;
}
