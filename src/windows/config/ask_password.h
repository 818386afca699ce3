#pragma once

namespace murmex {

struct ProgramSettings;
class SettingsStore;
class UserPrompts;

// Guards the protected functions: true when the function may proceed. Asks for the function
// password while PasswordRequired is set, again after each wrong entry, until the operator enters
// it or cancels. After a correct entry with OnePasswordIsEnough set, no function asks again until
// PasswordRequired is set again. With the settings store, a password kept in the earlier
// scrambled form is stored as a hash once the operator has typed it correctly.
bool AskPassword(ProgramSettings& settings, UserPrompts& prompts, SettingsStore* store = nullptr);

}  // namespace murmex
