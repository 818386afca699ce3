#pragma once

#include <QString>

#include <array>
#include <bitset>
#include <vector>

namespace murmex {

// Every value the configuration dialog edits, as its controls hold it. Number and time fields
// keep their text so that a refused entry can be reported; combo boxes and radio groups keep
// their item index.
struct ConfigureForm {
  // Conference page.
  QString chairmanUnit;
  QString priorityUnit;
  int chairmanMode = 0;
  int concurrentSpeakers = 0;
  bool showReplyList = false;
  QString speakerListSize;
  int speakerListControl = 0;
  bool privilegedAutomatic = true;
  int replyFunction = 1;
  QString replyListSize;
  QString warnAtTime;
  bool interruptSpeaker = true;
  bool limitReplyTime = true;
  QString warningSound;  // full path
  bool useWarningSound = false;

  // Voting page.
  int voteMode = 0;
  int voteType = 0;
  QString voteTime;
  bool emphasizeManualVoteResult = true;
  bool nonVotingVotersAreAbsent = false;
  QString displayDelay;
  QString majorityRule;  // the default rules of a vote's decision, in their text form
  QString quorumRule;

  // Devices page.
  QString port;
  int shutDownMode = 2;
  bool disablePowerSwitch = false;
  bool restoreCentralUnitAtQuit = true;

  // Program page.
  QString reportHeader;
  int feeMethod = 0;
  bool showNamesAtFreeArrival = true;
  bool onlyShowMainDisplayDuringVote = false;
  bool showMatterOrder = false;
  QString language;      // the console's language code
  QString hallLanguage;  // the hall's language code; empty: the console's

  // Security page.
  QString password;
  QString confirmPassword;
  bool onePasswordIsEnough = true;
  // ProtectDelegateSettings, ProtectCentralSettings, ProtectConnectIDRollCall,
  // ProtectDelegateDatabase, ProtectSeatingTable, ProtectDatabaseManager.
  std::array<bool, 6> protect{};

  // Web display page.
  bool webDisplayEnabled = false;
  QString webDisplayAddress;
  QString webDisplayPort;
  QString webDisplayKey;
  QString webDisplayAllowedHosts;
  QString webDisplayCertificate;
  QString webDisplayPrivateKey;
  bool webDisplayAllowHttp = false;
  QString webDisplayHttpPort;
  // The event API beside it: on or off, and its clients with their keys.
  struct ApiClientRow {
    QString name;
    QString key;
  };
  bool apiEnabled = false;
  std::vector<ApiClientRow> apiClients;

  // Cameras page: the camera set-up as its controls hold it.
  struct CameraRow {
    int protocol = 0;  // 0: VISCA over IP (UDP), 1: VISCA on a serial device
    QString address;   // host for UDP, device for serial; empty: no camera
    QString port;
    QString overview;  // the overview preset; empty: none
  };
  struct CameraSeatRow {
    QString seat;
    QString camera;
    QString preset;
  };
  static constexpr std::size_t kCameras = 8;
  bool cameraFollowEnabled = false;
  bool cameraChairmanFirst = false;
  QString cameraHoldTime;  // milliseconds
  std::array<CameraRow, kCameras> cameras;
  std::vector<CameraSeatRow> cameraSeats;
};

// The edited values, one change flag each. For number fields and the password fields the flag
// is the field's modified mark.
enum class ConfigureField {
  ChairmanUnit,
  PriorityUnit,
  ChairmanMode,
  ConcurrentSpeakers,
  ShowReplyList,
  SpeakerListSize,
  SpeakerListControl,
  PrivilegedAutomatic,
  ReplyFunction,
  ReplyListSize,
  WarnAtTime,
  InterruptSpeaker,
  LimitReplyTime,
  WarningSound,
  UseWarningSound,
  VoteMode,
  VoteType,
  VoteTime,
  EmphasizeManualVoteResult,
  NonVotingVotersAreAbsent,
  DisplayDelay,
  MajorityRule,
  QuorumRule,
  Port,
  ShutDownMode,
  PowerSwitch,
  RestoreCentralUnitAtQuit,
  ReportHeader,
  FeeMethod,
  ShowNamesAtFreeArrival,
  OnlyShowMainDisplayDuringVote,
  ShowMatterOrder,
  Language,
  HallLanguage,
  Password,
  ConfirmPassword,
  OnePasswordIsEnough,
  ProtectDelegateSettings,
  ProtectCentralSettings,
  ProtectConnectIDRollCall,
  ProtectDelegateDatabase,
  ProtectSeatingTable,
  ProtectDatabaseManager,
  WebDisplayEnabled,
  WebDisplayAddress,
  WebDisplayPort,
  WebDisplayKey,
  WebDisplayAllowedHosts,
  WebDisplayCertificate,
  WebDisplayPrivateKey,
  WebDisplayAllowHttp,
  WebDisplayHttpPort,
  Api,      // the event API's switch or any of its clients
  Cameras,  // any value of the cameras page
  Count
};

class ConfigureChanges {
 public:
  void Set(ConfigureField field) { bits_.set(Index(field)); }
  void Clear(ConfigureField field) { bits_.reset(Index(field)); }
  bool Test(ConfigureField field) const { return bits_.test(Index(field)); }
  void ClearAll() { bits_.reset(); }
  bool Any() const { return bits_.any(); }

 private:
  static std::size_t Index(ConfigureField field) { return static_cast<std::size_t>(field); }
  std::bitset<static_cast<std::size_t>(ConfigureField::Count)> bits_;
};

}  // namespace murmex
