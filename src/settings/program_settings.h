#pragma once

#include <QString>

namespace murmex {

// The program-wide settings that several windows read, owned by the main window and filled by
// LoadStartupSettings. The members carry the names of their settings values; the values start
// as the start-up load leaves them.
struct ProgramSettings {
  int VoteResultDisplayDelayTime{};
  bool NonVotingVotersAreAbsent{};
  bool EmphasizeManualVoteResult{};
  // The default rules of a vote's decision and of the quorum, in their text form.
  QString MajorityRule;
  QString QuorumRule;
  int ShutDownMode{};
  bool ShowReplyList{};
  bool RestoreCentralUnitAtQuit{};
  bool DelegateUnitPowerOffEnabled{};
  QString ReportHeader;
  int FeeMethod{};
  bool ShowNamesAtFreeArrival{};
  bool OnlyShowMainDisplayDuringVote{};
  bool ShowMatterOrder{};
  int SelectedViewID{};
  int SelectedDatabase{};

  bool DisplayFormShown{};
  bool StatusFormShown{};
  bool CentralUnitFormShown{};
  bool DelegateUnitFormShown{};
  bool BattStatFormShown{};

  // The function password is kept only as its salted hash (function_password.h); empty means
  // no password is set. Check an entry with VerifyFunctionPassword.
  QString FunctionPasswordHash;
  bool PasswordRequired{};
  bool OnePasswordIsEnough{};
  bool ProtectDelegateSettings{};
  bool ProtectCentralSettings{};
  bool ProtectConnectIDRollCall{};
  bool ProtectDelegateDatabase{};
  bool ProtectSeatingTable{};
  bool ProtectDatabaseManager{};
};

}  // namespace murmex
