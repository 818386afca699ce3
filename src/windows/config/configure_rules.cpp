/*
 * Carries out the configuration dialog's rules on top of ConfigureTarget, SettingsStore and
 * ProgramSettings. Load copies the values in force into a ConfigureForm and resets the change
 * flags, the error flag and the closed-port state; the dialog then marks edited fields in
 * changes_. Apply works through each group of changed fields in a fixed order. For each value it
 * checks it with a local parser or the target's check-only setter, sets it in the target or in
 * ProgramSettings, and writes it to the store; the store is synced once at the end. A refusal
 * shows a stop message and sets error_, yet the later groups still run. Cancel only acts when a
 * failed port change left no port open.
 */
#include "windows/config/configure_rules.h"

#include "common/string_table.h"
#include "settings/function_password.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"
#include "settings/time_text.h"
#include "windows/config/configure_logging.h"
#include "windows/config/configure_target.h"
#include "windows/config/user_prompts.h"

#include <array>
#include <optional>

namespace murmex {
namespace {

// Upper bound in seconds for the vote time and the speaker warning time; a larger parsed time is
// refused before the target is asked.
constexpr int kMaxTimeFieldSeconds = 65535;
// Upper bound in seconds for the vote-result display delay; it is also put into the refusal text
// in place of its "%d".
constexpr int kMaxDisplayDelaySeconds = 10;
// Highest unit address accepted for the chairman and priority units, 16777215; "16777216" parses
// as a number but is refused against this bound.
constexpr std::uint32_t kMaxUnitAddress = 0xFFFFFF;

// One store value name per protection flag, in the same index order as ProtectFlag and
// ProtectField.
const std::array<const char*, 6> kProtectValueNames = {"MXDB_1a", "MXDB_1b", "MXDB_2a",
                                                       "MXDB_3a", "MXDB_4a", "MXDB_4b"};

// Maps index 0 … 5 to the matching ProgramSettings flag; the index is not checked, so callers must
// keep it in that range.
bool* ProtectFlag(ProgramSettings& program, int index) {
  const std::array<bool*, 6> flags = {
      &program.ProtectDelegateSettings,  &program.ProtectCentralSettings,
      &program.ProtectConnectIDRollCall, &program.ProtectDelegateDatabase,
      &program.ProtectSeatingTable,      &program.ProtectDatabaseManager};
  return flags[static_cast<std::size_t>(index)];
}

// Index i gives the enumerator i places after ProtectDelegateSettings. ApplyProtection pairs
// change marks with flags correctly only while those six enumerators run in the same order as
// ProtectFlag.
ConfigureField ProtectField(int index) {
  return static_cast<ConfigureField>(static_cast<int>(ConfigureField::ProtectDelegateSettings) +
                                     index);
}

// A number field's text: up to ten digits, nothing else.
std::optional<qint64> ParseNumber(const QString& text) {
  // Surrounding white space is dropped first, so " 42 " reads as 42. The ten-digit cap keeps every
  // accepted text within qint64, at most 9999999999.
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > 10)
    return std::nullopt;
  // Only ASCII digits pass, so a sign, inner spaces or any other character makes the text
  // unreadable.
  for (const QChar c : trimmed)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return std::nullopt;
  return trimmed.toLongLong();
}

std::optional<std::uint32_t> ParseUnit(const QString& text) {
  const auto number = ParseNumber(text);
  // Ten digits can exceed 32 bits: "4294967296" is refused here, while "4294967295" passes and is
  // then held to kMaxUnitAddress.
  if (!number || *number > 0xFFFFFFFFLL)
    return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

std::optional<int> ParseSize(const QString& text) {
  const auto number = ParseNumber(text);
  // "2147483648" is refused here; anything up to 2147483647 becomes an int and the target's
  // check-only setter judges its range.
  if (!number || *number > 0x7FFFFFFF)
    return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

ConfigureRules::ConfigureRules(ConfigureTarget& target, SettingsStore& store,
                               ProgramSettings& program, UserPrompts& prompts)
    : target_(target), store_(store), program_(program), prompts_(prompts) {}

QString ConfigureRules::PasswordPlaceholder() {
  return QStringLiteral("********");
}

int ConfigureRules::ComPortNumber(const QString& name) {
  // Only four-character names that start with COM, in any case, qualify, so "COM10" and "COM" give
  // 0.
  if (name.size() != 4 || !name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
    return 0;
  // The fourth character minus '0' gives the digit; "COM0", "COM5" and "COMx" fall outside 1 … 4
  // and give 0.
  const int digit = name.at(3).unicode() - '0';
  return digit >= 1 && digit <= 4 ? digit : 0;
}

QString ConfigureRules::BuildPortName(const QString& inForce, const QString& chosen) {
  const int number = ComPortNumber(chosen);
  // When either name is not COM1 … COM4, the choice is used unchanged: in force "SIM" and chosen
  // "COM2" give "COM2".
  if (number == 0 || ComPortNumber(inForce) == 0)
    return chosen;
  // Both names are COM1 … COM4 here, so the name in force has exactly four characters. In force
  // "com1" and chosen "COM3" give "com3", keeping the spelling in force.
  QString name = inForce.left(4);
  name[3] = QChar(u'0' + number);
  return name;
}

// Unit addresses and list sizes become decimal text so that the Apply parsers can read them back.
// Times go through FormatTimeText, the same form ApplyTimesAndFlags writes back.
ConfigureForm ConfigureRules::Load() {
  ConfigureForm form;
  form.chairmanUnit = QString::number(target_.GetChairmanUnit());
  form.priorityUnit = QString::number(target_.GetPriorityUnit());
  form.chairmanMode = target_.GetChairmanMode();
  form.concurrentSpeakers = target_.GetNumberOfConcSpeakers();
  form.showReplyList = program_.ShowReplyList;
  form.speakerListSize = QString::number(target_.GetSpeakerListSize());
  form.speakerListControl = target_.GetSpeakerListControl();
  form.privilegedAutomatic = target_.GetPriviligedSpeakersAutomatic();
  form.replyFunction = target_.GetReplyFunction();
  form.replyListSize = QString::number(target_.GetReplyListSize());
  form.warnAtTime = FormatTimeText(target_.GetSpeakerTimeForewarning());
  form.interruptSpeaker = target_.GetInterruptSpeakerAutomatically();
  form.limitReplyTime = target_.GetLimitReplyTime();
  form.warningSound = target_.GetSpeakerTimeWarningSound();
  form.useWarningSound = target_.GetUseSpeakerTimeWarning();

  form.voteMode = target_.GetVoteMode();
  form.voteType = target_.GetVoteType();
  form.voteTime = FormatTimeText(target_.GetDelegateVoteTime());
  form.emphasizeManualVoteResult = program_.EmphasizeManualVoteResult;
  form.nonVotingVotersAreAbsent = program_.NonVotingVotersAreAbsent;
  form.majorityRule = program_.MajorityRule;
  form.quorumRule = program_.QuorumRule;
  form.displayDelay = FormatTimeText(program_.VoteResultDisplayDelayTime);

  form.port = target_.PortInForce();
  form.shutDownMode = program_.ShutDownMode;
  // The form holds the inverse of the stored flag; ApplyPowerSwitch inverts it back before
  // storing.
  form.disablePowerSwitch = !program_.DelegateUnitPowerOffEnabled;
  form.restoreCentralUnitAtQuit = program_.RestoreCentralUnitAtQuit;

  form.reportHeader = program_.ReportHeader;
  form.feeMethod = program_.FeeMethod;
  form.showNamesAtFreeArrival = program_.ShowNamesAtFreeArrival;
  form.onlyShowMainDisplayDuringVote = program_.OnlyShowMainDisplayDuringVote;
  form.showMatterOrder = program_.ShowMatterOrder;

  // The hash is never shown. An empty hash leaves the field empty; otherwise the placeholder marks
  // that a password is in force.
  form.password = program_.FunctionPasswordHash.isEmpty() ? QString() : PasswordPlaceholder();
  form.onePasswordIsEnough = program_.OnePasswordIsEnough;
  for (int i = 0; i < 6; ++i)
    form.protect[static_cast<std::size_t>(i)] = *ProtectFlag(program_, i);
  LoadLanguages(form);
  LoadWebDisplay(form);
  LoadApi(form);
  LoadCameras(form);

  // A fresh start for the dialog: no field counts as changed, and a port left closed by an earlier
  // failed change is no longer remembered.
  changes_.ClearAll();
  error_ = false;
  portClosed_ = false;
  return form;
}

int ConfigureRules::TimeInForce(TimeField field) const {
  switch (field) {
    case TimeField::VoteTime:
      return target_.GetDelegateVoteTime();
    case TimeField::WarnAtTime:
      return target_.GetSpeakerTimeForewarning();
    case TimeField::DisplayDelay:
      return program_.VoteResultDisplayDelayTime;
  }
  // Reached only for a value outside the three enumerators, which then reads as 0 seconds.
  return 0;
}

int ConfigureRules::CheckTimeField(TimeField field, const QString& text) {
  // A negative result from ParseTimeText is refused before any range check.
  const int seconds = ParseTimeText(text);
  // Shows a stop message with a single OK button and yields -1. Unlike Refuse it leaves error_
  // alone, so the callers in Apply set it themselves.
  auto refuse = [this](const QString& message) {
    prompts_.ShowMessage(message, UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
    return -1;
  };
  if (seconds < 0)
    return refuse(Str(67));
  switch (field) {
    case TimeField::VoteTime:
      // The vote time must pass both the local cap and the target's check-only setter. Because of
      // short-circuiting, the setter is only asked once the cap has passed.
      if (seconds > kMaxTimeFieldSeconds || !target_.SetDelegateVoteTime(seconds, true))
        return refuse(Str(2405));
      break;
    case TimeField::WarnAtTime:
      if (seconds > kMaxTimeFieldSeconds)
        return refuse(Str(2404));
      break;
    // Held only to the local limit: the delay lives in ProgramSettings, so no target check exists
    // for it.
    case TimeField::DisplayDelay:
      if (seconds > kMaxDisplayDelaySeconds)
        return refuse(
            Str(2412).replace(QLatin1String("%d"), QString::number(kMaxDisplayDelaySeconds)));
      break;
  }
  return seconds;
}

// Every refusal in Apply and Cancel passes through here. One refusal is enough for them to return
// false, while the remaining steps still run.
void ConfigureRules::Refuse(const QString& text) {
  prompts_.ShowMessage(text, UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
  error_ = true;
}

bool ConfigureRules::Apply(ConfigureForm& form) {
  // Reset first so that only refusals from this OK count.
  error_ = false;
  ApplyUnits(form);
  ApplySpeakerList(form);
  ApplyVoteAndListSizes(form);
  ApplyWarningSound(form);
  ApplyTimesAndFlags(form);
  ApplyDecisionRules(form);
  ApplyReplyAndSpeakers(form);
  ApplyProgramPage(form);
  ApplyPassword(form);
  ApplyProtection(form);
  ApplyPort(form);
  ApplyPowerSwitch(form);
  ApplyWebDisplay(form);
  ApplyApi(form);
  ApplyCameras(form);
  ApplyLanguages(form);
  // A single sync after all groups, so values applied before or after a refusal reach the store
  // together.
  store_.Sync();
  return !error_;
}

void ConfigureRules::ApplyUnits(const ConfigureForm& form) {
  // One row per unit field, so both units share the parse, range check, set and store steps. The
  // text member refers into the form, so the array must not outlive it.
  struct Unit {
    ConfigureField field;
    const QString& text;
    bool (ConfigureTarget::*set)(std::uint32_t, bool);
    const char* valueName;
    int refusal;
  };
  const std::array<Unit, 2> units = {Unit{ConfigureField::ChairmanUnit, form.chairmanUnit,
                                          &ConfigureTarget::SetChairmanUnit, "ChairmanUnit", 2400},
                                     Unit{ConfigureField::PriorityUnit, form.priorityUnit,
                                          &ConfigureTarget::SetPriorityUnit, "PriorityUnit", 2401}};
  for (const Unit& unit : units) {
    if (!Changed(unit.field))
      continue;
    const auto address = ParseUnit(unit.text);
    // The check-only call comes first, so the target only changes for an accepted address. The
    // same setter then applies it, and the address is stored as an int, which any value up to
    // 16777215 fits.
    if (address && *address <= kMaxUnitAddress && (target_.*unit.set)(*address, true)) {
      (target_.*unit.set)(*address, false);
      store_.WriteIntSetting(QLatin1String(unit.valueName), static_cast<int>(*address));
    } else {
      // Empty, non-digit, over-long or out-of-range text and a refusal by the target all get that
      // unit's own message.
      Refuse(Str(unit.refusal));
    }
  }
}

void ConfigureRules::ApplySpeakerList(const ConfigureForm& form) {
  const bool controlChanged = Changed(ConfigureField::SpeakerListControl);
  const bool privilegedChanged = Changed(ConfigureField::PrivilegedAutomatic);
  // Both values go to the target in one call even when only one changed. Only the changed one is
  // stored; a failed call stores nothing and shows no message.
  if (controlChanged || privilegedChanged) {
    if (target_.SetSpeakerListControl(form.speakerListControl, form.privilegedAutomatic, false)) {
      if (controlChanged) {
        store_.WriteIntSetting(QStringLiteral("SpeakerListControl"), form.speakerListControl);
        target_.SpeakerListControlChanged();
      }
      if (privilegedChanged)
        store_.WriteBoolSetting(QStringLiteral("PriviligedSpeakersAutomatic"),
                                form.privilegedAutomatic);
    }
  }
  if (Changed(ConfigureField::ChairmanMode)) {
    // Judged on the form's speaker count rather than the count in force, so a count edited in the
    // same OK already counts. Mode 2 with 0 speakers is refused and the mode in force stays.
    if (form.concurrentSpeakers == 0 && form.chairmanMode == 2) {
      Refuse(Str(2408));
    } else if (target_.SetChairmanMode(form.chairmanMode, false)) {
      store_.WriteIntSetting(QStringLiteral("ChairmanMode"), form.chairmanMode);
    }
  }
}

void ConfigureRules::ApplyVoteAndListSizes(const ConfigureForm& form) {
  // Set without a check-only pass; when the setter fails, the value is neither stored nor
  // reported.
  if (Changed(ConfigureField::VoteMode) && target_.SetVoteMode(form.voteMode, false))
    store_.WriteIntSetting(QStringLiteral("VoteMode"), form.voteMode);
  if (Changed(ConfigureField::VoteType) && target_.SetVoteType(form.voteType, false))
    store_.WriteIntSetting(QStringLiteral("VoteType"), form.voteType);

  struct Size {
    ConfigureField field;
    const QString& text;
    bool (ConfigureTarget::*set)(int, bool);
    const char* valueName;
    int refusal;
  };
  const std::array<Size, 2> sizes = {
      Size{ConfigureField::SpeakerListSize, form.speakerListSize,
           &ConfigureTarget::SetSpeakerListSize, "SpeakerListSize", 2402},
      Size{ConfigureField::ReplyListSize, form.replyListSize, &ConfigureTarget::SetReplyListSize,
           "ReplyListSize", 2407}};
  for (const Size& size : sizes) {
    if (!Changed(size.field))
      continue;
    const auto value = ParseSize(size.text);
    // The same check-then-set pattern as the units, with the target's check alone deciding the
    // range.
    if (value && (target_.*size.set)(*value, true)) {
      (target_.*size.set)(*value, false);
      store_.WriteIntSetting(QLatin1String(size.valueName), *value);
    } else {
      Refuse(Str(size.refusal));
    }
  }
}

void ConfigureRules::ApplyWarningSound(ConfigureForm& form) {
  const bool useChanged = Changed(ConfigureField::UseWarningSound);
  const bool fileChanged = Changed(ConfigureField::WarningSound);
  if (!useChanged && !fileChanged)
    return;
  // The file is opened as a test only when the sound is switched on; switching it off, or changing
  // the file while it is off, needs no test.
  if (form.useWarningSound && !target_.OpenWarningSound(form.warningSound)) {
    // The checkbox is put back to off and marked changed, so the next OK skips the test and
    // applies and stores "off". Neither the flag nor the file is applied this time.
    form.useWarningSound = false;
    changes_.Set(ConfigureField::UseWarningSound);
    Refuse(Str(2410));
    return;
  }
  if (useChanged) {
    target_.SetUseSpeakerTimeWarning(form.useWarningSound);
    store_.WriteBoolSetting(QStringLiteral("UseSpeakerTimeWarning"), form.useWarningSound);
  }
  if (fileChanged) {
    target_.SetSpeakerTimeWarningSound(form.warningSound);
    store_.WriteStringSetting(QStringLiteral("SpeakerTimeWarningSound"), form.warningSound);
  }
}

void ConfigureRules::ApplyTimesAndFlags(ConfigureForm& form) {
  if (Changed(ConfigureField::InterruptSpeaker)) {
    target_.SetInterruptSpeakerAutomatically(form.interruptSpeaker);
    store_.WriteBoolSetting(QStringLiteral("InterruptSpeakerAutomatically"), form.interruptSpeaker);
  }
  // A time field can still hold an unchecked text when OK is pressed from within it.
  if (Changed(ConfigureField::WarnAtTime)) {
    const int seconds = CheckTimeField(TimeField::WarnAtTime, form.warnAtTime);
    // CheckTimeField has already shown the message; error_ keeps the dialog open, and the value in
    // force stays.
    if (seconds < 0) {
      error_ = true;
    } else {
      // Written back in FormatTimeText's form, so the control shows the time in the same form Load
      // gives it.
      form.warnAtTime = FormatTimeText(seconds);
      target_.SetSpeakerTimeForewarning(seconds, false);
      store_.WriteIntSetting(QStringLiteral("SpeakerTimeForewarning"), seconds);
    }
  }
  if (Changed(ConfigureField::LimitReplyTime)) {
    target_.SetLimitReplyTime(form.limitReplyTime);
    store_.WriteBoolSetting(QStringLiteral("LimitReplyTime"), form.limitReplyTime);
  }
  if (Changed(ConfigureField::ShutDownMode)) {
    program_.ShutDownMode = form.shutDownMode;
    store_.WriteIntSetting(QStringLiteral("ShutDownMode"), form.shutDownMode);
  }
  if (Changed(ConfigureField::VoteTime)) {
    const int seconds = CheckTimeField(TimeField::VoteTime, form.voteTime);
    if (seconds < 0) {
      error_ = true;
    } else {
      form.voteTime = FormatTimeText(seconds);
      target_.SetDelegateVoteTime(seconds, false);
      store_.WriteIntSetting(QStringLiteral("DelegateVoteTime"), seconds);
    }
  }
  if (Changed(ConfigureField::DisplayDelay)) {
    const int seconds = CheckTimeField(TimeField::DisplayDelay, form.displayDelay);
    if (seconds < 0) {
      error_ = true;
    } else {
      form.displayDelay = FormatTimeText(seconds);
      // The delay exists only in ProgramSettings, so the target is not told.
      program_.VoteResultDisplayDelayTime = seconds;
      store_.WriteIntSetting(QStringLiteral("VoteResultDisplayDelayTime"), seconds);
    }
  }
  if (Changed(ConfigureField::NonVotingVotersAreAbsent)) {
    program_.NonVotingVotersAreAbsent = form.nonVotingVotersAreAbsent;
    store_.WriteBoolSetting(QStringLiteral("NonVotingVotersAreAbsent"),
                            form.nonVotingVotersAreAbsent);
  }
  if (Changed(ConfigureField::EmphasizeManualVoteResult)) {
    program_.EmphasizeManualVoteResult = form.emphasizeManualVoteResult;
    store_.WriteBoolSetting(QStringLiteral("EmphasizeManualVoteResult"),
                            form.emphasizeManualVoteResult);
  }
  if (Changed(ConfigureField::RestoreCentralUnitAtQuit)) {
    program_.RestoreCentralUnitAtQuit = form.restoreCentralUnitAtQuit;
    store_.WriteBoolSetting(QStringLiteral("RestoreCentralUnitAtQuit"),
                            form.restoreCentralUnitAtQuit);
  }
}

void ConfigureRules::ApplyReplyAndSpeakers(const ConfigureForm& form) {
  if (Changed(ConfigureField::ReplyFunction) &&
      target_.SetReplyFunction(form.replyFunction, false)) {
    store_.WriteIntSetting(QStringLiteral("ReplyFunction"), form.replyFunction);
    // Reply function 1 hides the reply list; any other accepted value shows it.
    target_.ReplyFunctionChanged(form.replyFunction != 1);
  }
  if (Changed(ConfigureField::ShowReplyList)) {
    program_.ShowReplyList = form.showReplyList;
    store_.WriteBoolSetting(QStringLiteral("ShowReplyList"), form.showReplyList);
    target_.ShowReplyListChanged();
  }
  if (Changed(ConfigureField::ConcurrentSpeakers)) {
    // Reported, yet taken: the operator settles the conflict through the chairman mode.
    if (form.concurrentSpeakers == 0 && form.chairmanMode == 2)
      Refuse(Str(2409));
    if (target_.SetNumberOfConcSpeakers(form.concurrentSpeakers, false))
      store_.WriteIntSetting(QStringLiteral("NumberOfConcSpeakers"), form.concurrentSpeakers);
  }
}

void ConfigureRules::ApplyProgramPage(const ConfigureForm& form) {
  if (Changed(ConfigureField::ReportHeader)) {
    program_.ReportHeader = form.reportHeader;
    store_.WriteStringSetting(QStringLiteral("ReportHeader"), form.reportHeader);
  }
  if (Changed(ConfigureField::FeeMethod)) {
    program_.FeeMethod = form.feeMethod;
    store_.WriteIntSetting(QStringLiteral("FeeMethod"), form.feeMethod);
  }
  if (Changed(ConfigureField::ShowNamesAtFreeArrival)) {
    program_.ShowNamesAtFreeArrival = form.showNamesAtFreeArrival;
    store_.WriteBoolSetting(QStringLiteral("ShowNamesAtFreeArrival"), form.showNamesAtFreeArrival);
  }
  if (Changed(ConfigureField::OnlyShowMainDisplayDuringVote)) {
    program_.OnlyShowMainDisplayDuringVote = form.onlyShowMainDisplayDuringVote;
    store_.WriteBoolSetting(QStringLiteral("OnlyShowMainDisplayDuringVote"),
                            form.onlyShowMainDisplayDuringVote);
    target_.OnlyShowMainDisplayDuringVoteChanged(form.onlyShowMainDisplayDuringVote);
  }
  if (Changed(ConfigureField::ShowMatterOrder)) {
    program_.ShowMatterOrder = form.showMatterOrder;
    store_.WriteBoolSetting(QStringLiteral("ShowMatterOrder"), form.showMatterOrder);
  }
}

void ConfigureRules::ApplyPassword(ConfigureForm& form) {
  if (Changed(ConfigureField::Password)) {
    // Cleared at once, whatever the outcome below, so a later OK without a new edit leaves the
    // password alone.
    changes_.Clear(ConfigureField::Password);
    // Restores the field to what is in force (placeholder or empty), empties the confirmation and
    // its change mark, and refuses, so the operator must type both fields again.
    auto putBack = [&] {
      form.password = program_.FunctionPasswordHash.isEmpty() ? QString() : PasswordPlaceholder();
      form.confirmPassword.clear();
      changes_.Clear(ConfigureField::ConfirmPassword);
      Refuse(Str(2411));
    };
    // An empty field removes the password by storing an empty one, and no confirmation is asked
    // for.
    if (form.password.isEmpty()) {
      StoreFunctionPassword(store_, program_, QString());
    } else if (!Changed(ConfigureField::ConfirmPassword) || form.confirmPassword != form.password) {
      putBack();
    } else if (!StoreFunctionPassword(store_, program_, form.password)) {
      qCWarning(lcConfigure) << "the new function password could not be stored";
      putBack();
    }
  }
  if (Changed(ConfigureField::OnePasswordIsEnough)) {
    program_.OnePasswordIsEnough = form.onePasswordIsEnough;
    // Changing this option also turns on PasswordRequired, but only in ProgramSettings; that flag
    // is not written to the store here.
    program_.PasswordRequired = true;
    store_.WriteBoolSetting(QStringLiteral("BasicROVUData_22a"), form.onePasswordIsEnough);
  }
}

void ConfigureRules::ApplyProtection(const ConfigureForm& form) {
  // Each changed flag is set and stored on its own; nothing can refuse a protection change.
  for (int i = 0; i < 6; ++i) {
    if (!Changed(ProtectField(i)))
      continue;
    const bool on = form.protect[static_cast<std::size_t>(i)];
    *ProtectFlag(program_, i) = on;
    store_.WriteBoolSetting(QLatin1String(kProtectValueNames[static_cast<std::size_t>(i)]), on);
  }
}

void ConfigureRules::ApplyPort(const ConfigureForm& form) {
  if (!Changed(ConfigureField::Port))
    return;
  const QString inForce = target_.PortInForce();
  // The chosen text is trimmed before mapping, so " COM3 " counts as COM3.
  const QString name = BuildPortName(inForce, form.port.trimmed());
  // Choosing the port in force does nothing unless an earlier failure left it closed; in that case
  // the same name is opened again through ReplacePort.
  if (name == inForce && !portClosed_) {
    changes_.Clear(ConfigureField::Port);
    return;
  }
  // An empty name skips ReplacePort, so the port in force stays open and portClosed_ keeps its
  // value, but the choice is still refused.
  if (!name.isEmpty() && target_.ReplacePort(name)) {
    store_.WriteStringSetting(QStringLiteral("ComPort"), name);
    changes_.Clear(ConfigureField::Port);
    portClosed_ = false;
    qCInfo(lcConfigure) << "serial port changed to" << name;
    return;
  }
  // The old port was closed before the new one was tried; nothing is open now.
  if (!name.isEmpty())
    portClosed_ = true;
  // The Port change mark stays set here, so a later OK tries again and Cancel can reopen the port
  // in force.
  Refuse(Str(155));
}

void ConfigureRules::ApplyPowerSwitch(const ConfigureForm& form) {
  if (!Changed(ConfigureField::PowerSwitch))
    return;
  // Stored even without a link: every connection hands the value to the central unit anyway,
  // so the choice is not lost when the dialog closes.
  const bool enabled = !form.disablePowerSwitch;
  program_.DelegateUnitPowerOffEnabled = enabled;
  store_.WriteBoolSetting(QStringLiteral("DelegateUnitPowerOffEnabled"), enabled);
  // A missing acknowledgement is only logged, so it never keeps the dialog open.
  if (target_.IsLinkUp() && !target_.SendPowerSwitch(enabled))
    qCWarning(lcConfigure) << "the central unit did not acknowledge the power-switch setting";
}

// Cancel applies and undoes no other edit; only the port state needs restoring, since ApplyPort
// may have closed the old port.
bool ConfigureRules::Cancel() {
  error_ = false;
  // Reopens only when this dialog left the link without a port. On failure the refusal keeps the
  // dialog open and the Port mark stays set, so a further Cancel tries again.
  if (Changed(ConfigureField::Port) && portClosed_) {
    if (!target_.ReopenPort()) {
      Refuse(Str(2406));
      return false;
    }
    // Cleared so that a second Cancel or a later OK does not act on the port again.
    portClosed_ = false;
    changes_.Clear(ConfigureField::Port);
  }
  return !error_;
}

}  // namespace murmex
