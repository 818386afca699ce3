/*
 * Asks for the function password in a loop that ends only on a correct entry (true) or a cancel
 * (false).
 */
#include "windows/config/ask_password.h"

#include "common/string_table.h"
#include "settings/function_password.h"
#include "settings/program_settings.h"
#include "windows/config/user_prompts.h"

namespace murmex {

bool AskPassword(ProgramSettings& settings, UserPrompts& prompts, SettingsStore* store) {
  if (!settings.PasswordRequired)
    return true;
  for (;;) {
    const auto entry = prompts.AskText(Str(60), Str(62), Str(63), QLatin1Char('*'));
    if (!entry)
      return false;
    // With a store, the entry goes to ConfirmFunctionPassword together with that store; without
    // one, it goes to VerifyFunctionPassword.
    if (store != nullptr ? ConfirmFunctionPassword(*store, settings, *entry)
                         : VerifyFunctionPassword(settings, *entry))
      break;
    // A wrong entry shows a message, and then the loop asks again.
    prompts.ShowMessage(Str(61), UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
  }
  if (settings.OnePasswordIsEnough)
    settings.PasswordRequired = false;
  return true;
}

}  // namespace murmex
