#include <QApplication>
#include <QLocale>
#include <QMainWindow>

#include "app/os_check.h"
#include "app/plain_message.h"
#include "app/program_entry_checks.h"
#include "app/program_identity.h"
#include "app/single_instance_lock.h"
#include "app/splash_form.h"
#include "settings/settings_store.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(murmex::ProgramVersion());

  murmex::SingleInstanceLock instanceLock(murmex::SingleInstanceLock::DefaultLockFilePath());
  murmex::ProgramEntryEnvironment environment;
  environment.osClass = murmex::CurrentOsClass();
  environment.openSettings = [] { return murmex::SettingsStore::OpenDefault(); };
  environment.userLocale = QLocale::system();
  environment.instanceLock = &instanceLock;
  environment.showMessage = &murmex::ShowPlainMessage;
  const murmex::ProgramEntryResult entry = murmex::RunProgramEntryChecks(environment);
  if (!entry.proceed)
    return 1;

  auto* splash = new murmex::TSplashForm;
  splash->show();
  murmex::TSplashForm::MarkShowing(splash);

  // Stands in for the main window until it exists.
  QMainWindow window;
  window.setWindowTitle(murmex::ApplicationTitle());
  window.resize(1024, 700);
  murmex::TSplashForm::AdvanceStartupProgress();
  window.show();
  murmex::TSplashForm::ClearShowingMark();
  splash->raise();

  const int result = app.exec();
  delete splash;
  return result;
}
