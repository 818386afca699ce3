// The languages on the program page: what is in force and how OK applies them.

#include "common/languages.h"
#include "common/string_table.h"
#include "settings/language_settings.h"
#include "windows/config/configure_rules.h"
#include "windows/config/configure_target.h"
#include "windows/config/user_prompts.h"

namespace murmex {

void ConfigureRules::LoadLanguages(ConfigureForm& form) {
  const LanguageSettings stored = ReadLanguageSettings(store_);
  // A language chosen but not yet in force (no restart since) shows as chosen.
  form.language = HasTable(stored.language) ? stored.language : ConsoleLanguage();
  form.hallLanguage = HasTable(stored.hallLanguage) ? stored.hallLanguage : QString();
}

// The console's texts are made when its windows are built, so its language changes at the next
// start; the hall's texts are made each time they are shown, so the hall changes at once.
void ConfigureRules::ApplyLanguages(const ConfigureForm& form) {
  const bool language = Changed(ConfigureField::Language) && HasTable(form.language);
  const bool hall = Changed(ConfigureField::HallLanguage);
  if (!language && !hall)
    return;
  LanguageSettings stored = ReadLanguageSettings(store_);
  if (language)
    stored.language = form.language;
  if (hall)
    stored.hallLanguage = form.hallLanguage;
  WriteLanguageSettings(store_, stored);
  changes_.Clear(ConfigureField::Language);
  changes_.Clear(ConfigureField::HallLanguage);
  if (hall) {
    SetHallLanguage(HasTable(form.hallLanguage) ? form.hallLanguage : ConsoleLanguage());
    target_.HallLanguageChanged();
  }
  if (language && form.language != ConsoleLanguage() &&
      prompts_.ShowMessage(Str(22605), UserPrompts::kIconQuestion, 0, UserPrompts::kButtonsYesNo) ==
          UserPrompts::kResultYes)
    target_.RestartConsole();
}

}  // namespace murmex
