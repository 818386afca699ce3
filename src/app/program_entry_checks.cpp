/*
 * Runs the start-up checks in a fixed order and hands the opened settings store to the caller only
 * when every refusing check passes.
 */
#include "app/program_entry_checks.h"

#include "app/app_logging.h"
#include "app/language_check.h"
#include "app/single_instance_lock.h"
#include "common/string_table.h"
#include "settings/settings_store.h"

namespace murmex {

QString SettingsKeyErrorText() {
  return QStringLiteral("Registry error, terminating!");
}

ProgramEntryResult RunProgramEntryChecks(const ProgramEntryEnvironment& environment) {
  ProgramEntryResult result;

  if (!environment.osClass) {
    environment.showMessage(InvalidOsVersionText());
    return result;
  }
  result.osClass = *environment.osClass;

  std::unique_ptr<SettingsStore> settings = environment.openSettings();
  // A null store and a read-only one are refused alike; settingsOpened runs only after this, so
  // the languages it applies reach the messages that follow.
  if (!settings || !settings->IsWritable()) {
    qCWarning(lcAppShell) << "settings key cannot be written";
    environment.showMessage(SettingsKeyErrorText());
    return result;
  }
  if (environment.settingsOpened)
    environment.settingsOpened(*settings);

  if (!IsSupportedLocale(environment.userLocale))
    environment.showMessage(UnsupportedLanguageText());

  // With no lock the instance check is skipped; a refusal here returns osClass filled but proceed
  // false and no settings.
  if (environment.instanceLock &&
      environment.instanceLock->TryAcquire() == SingleInstanceLock::Result::AlreadyRunning) {
    environment.showMessage(Str(1));
    return result;
  }

  result.settings = std::move(settings);
  result.proceed = true;
  return result;
}

}  // namespace murmex
