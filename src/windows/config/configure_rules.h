#pragma once

#include "windows/config/configure_form.h"

#include <QString>

namespace murmex {

class ConfigureTarget;
class SettingsStore;
class UserPrompts;
struct ProgramSettings;

// The rules of the configuration dialog without its controls: which values are in force when it
// opens, the check of a time field that the operator leaves, and what OK and Cancel do with the
// edited values. A refused value is reported, not applied and not stored, and keeps the dialog
// open; the other values are applied and stored all the same.
class ConfigureRules {
 public:
  enum class TimeField { VoteTime, WarnAtTime, DisplayDelay };

  ConfigureRules(ConfigureTarget& target, SettingsStore& store, ProgramSettings& program,
                 UserPrompts& prompts);

  // The values in force; clears every change flag.
  ConfigureForm Load();

  ConfigureChanges& Changes() { return changes_; }
  const ConfigureChanges& Changes() const { return changes_; }

  // A time field is left or checked on OK: the seconds, or -1 after the message that refuses
  // the text (invalid time or out of range).
  int CheckTimeField(TimeField field, const QString& text);
  // The value in force of a time field (what Escape puts back).
  int TimeInForce(TimeField field) const;

  // OK: applies and stores each changed value in the fixed order. True when nothing was refused
  // and the dialog may close. The form is updated where a refusal puts a control back.
  bool Apply(ConfigureForm& form);
  // Cancel: reopens the port in force after a failed port change. True when the dialog may close.
  bool Cancel();

  // What the password field shows while a password is in force: the password itself is kept
  // only as its hash.
  static QString PasswordPlaceholder();
  // 1 … 4 for the names "COM1" … "COM4", else 0.
  static int ComPortNumber(const QString& name);
  // The name to open for the chosen port: for COM1 … COM4 the port text in force with its fourth
  // character replaced by the chosen digit, otherwise the chosen name as it stands.
  static QString BuildPortName(const QString& inForce, const QString& chosen);

 private:
  void Refuse(const QString& text);
  bool Changed(ConfigureField field) const { return changes_.Test(field); }

  void ApplyUnits(const ConfigureForm& form);
  void ApplySpeakerList(const ConfigureForm& form);
  void ApplyVoteAndListSizes(const ConfigureForm& form);
  void ApplyWarningSound(ConfigureForm& form);
  void ApplyTimesAndFlags(ConfigureForm& form);
  // A text that is no rule is refused with its fault named; the rule in force stays.
  void ApplyDecisionRules(ConfigureForm& form);
  void ApplyReplyAndSpeakers(const ConfigureForm& form);
  void ApplyProgramPage(const ConfigureForm& form);
  void ApplyPassword(ConfigureForm& form);
  void ApplyProtection(const ConfigureForm& form);
  void ApplyPort(const ConfigureForm& form);
  void ApplyPowerSwitch(const ConfigureForm& form);
  void LoadLanguages(ConfigureForm& form);
  void ApplyLanguages(const ConfigureForm& form);
  void LoadWebDisplay(ConfigureForm& form);
  void ApplyWebDisplay(const ConfigureForm& form);
  void LoadApi(ConfigureForm& form);
  void ApplyApi(const ConfigureForm& form);
  void LoadCameras(ConfigureForm& form);
  void ApplyCameras(const ConfigureForm& form);

  ConfigureTarget& target_;
  SettingsStore& store_;
  ProgramSettings& program_;
  UserPrompts& prompts_;
  ConfigureChanges changes_;
  bool error_ = false;
  // A port change failed: the link is stopped with no port open until a port opens again.
  bool portClosed_ = false;
};

}  // namespace murmex
