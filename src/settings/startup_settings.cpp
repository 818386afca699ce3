/*
 * Fills a StartupSettings from the settings store in one fixed order: conference values, then main
 * window placement and form flags, then program values, then the data root and the selected
 * database. Each read goes through the store's read-or-create calls, so a missing value is written
 * with its default as it is read. The order of the calls here is also the order in which any read
 * observer on the store sees the names. The environment supplies what depends on the machine: the
 * wave output flag, the sound opener, the window's designed placement and the data folder source.
 */
#include "settings/startup_settings.h"

#include "settings/data_root.h"
#include "settings/function_password.h"
#include "settings/settings_catalog.h"
#include "settings/settings_store.h"

namespace murmex {
namespace {

// Reads fill two targets, the conference part and the program part, with catalog defaults. How the
// two are interleaved is part of the fixed read order, so moving a line changes the sequence a
// read observer records.
void LoadConferenceValues(SettingsStore& store, const StartupEnvironment& environment,
                          StartupSettings& out) {
  ConferenceStartupSettings& c = out.conference;
  ProgramSettings& p = out.program;
  c.ComPort = store.ReadStringSetting(QStringLiteral("ComPort"));
  c.ChairmanUnit = store.ReadIntSetting(QStringLiteral("ChairmanUnit"));
  c.PriorityUnit = store.ReadIntSetting(QStringLiteral("PriorityUnit"));
  c.SpeakerListControl = store.ReadIntSetting(QStringLiteral("SpeakerListControl"));
  c.PriviligedSpeakersAutomatic =
      store.ReadBoolSetting(QStringLiteral("PriviligedSpeakersAutomatic"));
  c.ChairmanMode = store.ReadIntSetting(QStringLiteral("ChairmanMode"));
  c.VoteMode = store.ReadIntSetting(QStringLiteral("VoteMode"));
  c.VoteType = store.ReadIntSetting(QStringLiteral("VoteType"));
  c.SpeakerListSize = store.ReadIntSetting(QStringLiteral("SpeakerListSize"));
  c.DelegateVoteTime = store.ReadIntSetting(QStringLiteral("DelegateVoteTime"));
  p.VoteResultDisplayDelayTime = store.ReadIntSetting(QStringLiteral("VoteResultDisplayDelayTime"));
  p.NonVotingVotersAreAbsent = store.ReadBoolSetting(QStringLiteral("NonVotingVotersAreAbsent"));
  p.EmphasizeManualVoteResult = store.ReadBoolSetting(QStringLiteral("EmphasizeManualVoteResult"));
  p.MajorityRule = store.ReadStringSetting(QStringLiteral("MajorityRule"));
  p.QuorumRule = store.ReadStringSetting(QStringLiteral("QuorumRule"));

  // The sound file only matters with a wave output device; without one the warning is the
  // system beep. A file that cannot be opened switches the warning off for this run.
  bool soundUsable = true;
  if (environment.waveOutputAvailable) {
    c.SpeakerTimeWarningSound = store.ReadStringSetting(QStringLiteral("SpeakerTimeWarningSound"));
    soundUsable =
        environment.openWarningSound && environment.openWarningSound(c.SpeakerTimeWarningSound);
  }
  // When wave output is present but the file is refused, or no opener was given, soundUsable is
  // false and the && stops before UseSpeakerTimeWarning is read, so that value is neither read nor
  // created on this run. Without wave output, SpeakerTimeWarningSound stays empty and unread, and
  // UseSpeakerTimeWarning is read as stored.
  c.UseSpeakerTimeWarning =
      soundUsable && store.ReadBoolSetting(QStringLiteral("UseSpeakerTimeWarning"));

  c.InterruptSpeakerAutomatically =
      store.ReadBoolSetting(QStringLiteral("InterruptSpeakerAutomatically"));
  c.SpeakerTimeForewarning = store.ReadIntSetting(QStringLiteral("SpeakerTimeForewarning"));
  c.LimitReplyTime = store.ReadBoolSetting(QStringLiteral("LimitReplyTime"));
  p.ShutDownMode = store.ReadIntSetting(QStringLiteral("ShutDownMode"));
  p.ShowReplyList = store.ReadBoolSetting(QStringLiteral("ShowReplyList"));
  c.ReplyFunction = store.ReadIntSetting(QStringLiteral("ReplyFunction"));
  c.ReplyListSize = store.ReadIntSetting(QStringLiteral("ReplyListSize"));
  c.NumberOfConcSpeakers = store.ReadIntSetting(QStringLiteral("NumberOfConcSpeakers"));
}

void LoadMainWindowValues(SettingsStore& store, const StartupEnvironment& environment,
                          StartupSettings& out) {
  const WindowPlacement& design = environment.mainFormDesign;
  // These four take their default from the designed placement instead of the catalog: with a
  // designed left of 100 and no MainFormLeft stored, the first start writes 100 and returns it.
  out.mainForm.left = store.ReadIntSetting(QStringLiteral("MainFormLeft"), design.left);
  out.mainForm.top = store.ReadIntSetting(QStringLiteral("MainFormTop"), design.top);
  out.mainForm.width = store.ReadIntSetting(QStringLiteral("MainFormWidth"), design.width);
  out.mainForm.height = store.ReadIntSetting(QStringLiteral("MainFormHeight"), design.height);

  ProgramSettings& p = out.program;
  p.DisplayFormShown = store.ReadBoolSetting(QStringLiteral("DisplayFormShown"));
  p.StatusFormShown = store.ReadBoolSetting(QStringLiteral("StatusFormShown"));
  p.CentralUnitFormShown = store.ReadBoolSetting(QStringLiteral("CentralUnitFormShown"));
  p.DelegateUnitFormShown = store.ReadBoolSetting(QStringLiteral("DelegateUnitFormShown"));
  p.BattStatFormShown = store.ReadBoolSetting(QStringLiteral("BattStatFormShown"));
}

void LoadProgramValues(SettingsStore& store, ProgramSettings& p) {
  p.RestoreCentralUnitAtQuit = store.ReadBoolSetting(QStringLiteral("RestoreCentralUnitAtQuit"));
  p.DelegateUnitPowerOffEnabled =
      store.ReadBoolSetting(QStringLiteral("DelegateUnitPowerOffEnabled"));
  p.ReportHeader = store.ReadStringSetting(QStringLiteral("ReportHeader"));
  p.FeeMethod = store.ReadIntSetting(QStringLiteral("FeeMethod"));
  p.ShowNamesAtFreeArrival = store.ReadBoolSetting(QStringLiteral("ShowNamesAtFreeArrival"));
  p.OnlyShowMainDisplayDuringVote =
      store.ReadBoolSetting(QStringLiteral("OnlyShowMainDisplayDuringVote"));
  p.ShowMatterOrder = store.ReadBoolSetting(QStringLiteral("ShowMatterOrder"));

  // Runs between ShowMatterOrder and the protection run, so any reads it makes fall at that point
  // of the order.
  LoadFunctionPassword(store, p);
  // The seven protection values are one run in this order.
  p.OnePasswordIsEnough = store.ReadBoolSetting(QStringLiteral("BasicROVUData_22a"));
  p.ProtectDelegateSettings = store.ReadBoolSetting(QStringLiteral("MXDB_1a"));
  p.ProtectCentralSettings = store.ReadBoolSetting(QStringLiteral("MXDB_1b"));
  p.ProtectConnectIDRollCall = store.ReadBoolSetting(QStringLiteral("MXDB_2a"));
  p.ProtectDelegateDatabase = store.ReadBoolSetting(QStringLiteral("MXDB_3a"));
  p.ProtectSeatingTable = store.ReadBoolSetting(QStringLiteral("MXDB_4a"));
  p.ProtectDatabaseManager = store.ReadBoolSetting(QStringLiteral("MXDB_4b"));

  p.SelectedViewID = store.ReadIntSetting(QStringLiteral("SelectedViewID"));
}

}  // namespace

StartupSettings LoadStartupSettings(SettingsStore& store, const StartupEnvironment& environment) {
  StartupSettings out;
  LoadConferenceValues(store, environment, out);
  LoadMainWindowValues(store, environment, out);
  LoadProgramValues(store, out.program);
  // The data root is derived rather than read from the store: it comes from the environment's
  // folder function when one is set, and otherwise from ApplicationDataBase().
  out.dataRoot = DataRootFromBase(
      environment.applicationDataBase ? environment.applicationDataBase() : ApplicationDataBase());
  // SelectedDatabase is read last, after every other start-up value.
  out.program.SelectedDatabase = store.ReadIntSetting(QStringLiteral("SelectedDatabase"));
  return out;
}

std::array<bool, 3> ReadBlockedChannels(const SettingsStore& store) {
  std::array<bool, 3> blocked{};
  // ReadIntIfPresent never creates a value, so a missing name, a non-integer and 0 all give false;
  // channel n lands at index n - 1, so BlockChannel_2 holding 5 sets blocked[1].
  for (int channel = 1; channel <= 3; ++channel)
    blocked[channel - 1] = store.ReadIntIfPresent(BlockChannelName(channel)).value_or(0) != 0;
  return blocked;
}

}  // namespace murmex
