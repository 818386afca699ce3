#include "settings/settings_catalog.h"

#include <QDir>
#include <QStandardPaths>

#include <vector>

namespace murmex {
namespace {

struct NamedSetting {
  QString name;
  SettingDefinition definition;
};

SettingDefinition Int(int value) {
  return {SettingKind::Integer, false, value, {}};
}
SettingDefinition Bool(bool value) {
  return {SettingKind::Boolean, false, value ? 1 : 0, {}};
}
SettingDefinition Text(const QString& value) {
  return {SettingKind::String, false, 0, value};
}
SettingDefinition CallerInt() {
  return {SettingKind::Integer, true, 0, {}};
}

// Export dialogs start here until the first export: the user's documents folder, where a user
// may write (a drive root often is not writable, and means nothing outside Windows).
QString DefaultReportExportDir() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

void AddPlacement(std::vector<NamedSetting>& out, const QString& form, bool withSize) {
  out.push_back({form + QStringLiteral("Left"), CallerInt()});
  out.push_back({form + QStringLiteral("Top"), CallerInt()});
  if (withSize) {
    out.push_back({form + QStringLiteral("Width"), CallerInt()});
    out.push_back({form + QStringLiteral("Height"), CallerInt()});
  }
}

// A font of the public display: its colour, name "Arial" and bold.
void AddFont(std::vector<NamedSetting>& out, const QString& prefix) {
  out.push_back({prefix + QStringLiteral("FontColor"), Int(kColorBlack)});
  out.push_back({prefix + QStringLiteral("FontName"), Text(QStringLiteral("Arial"))});
  out.push_back({prefix + QStringLiteral("FontIsBold"), Bool(true)});
}

// A display element with a background colour and a font.
void AddPanel(std::vector<NamedSetting>& out, const QString& prefix, int background) {
  out.push_back({prefix + QStringLiteral("BackgroundColor"), Int(background)});
  AddFont(out, prefix);
}

std::vector<NamedSetting> BuildCatalog() {
  std::vector<NamedSetting> c;
  auto add = [&c](const char* name, SettingDefinition definition) {
    c.push_back({QString::fromLatin1(name), std::move(definition)});
  };

  // Conference system and voting.
  add("ComPort", Text(QStringLiteral("COM1")));
  add("ChairmanUnit", Int(0));
  add("PriorityUnit", Int(0));
  add("SpeakerListControl", Int(0));
  add("PriviligedSpeakersAutomatic", Bool(true));
  add("ChairmanMode", Int(0));
  add("VoteMode", Int(0));
  add("VoteType", Int(0));
  add("SpeakerListSize", Int(256));
  add("ReplyListSize", Int(16));
  add("ReplyFunction", Int(1));
  add("NumberOfConcSpeakers", Int(2));
  add("UseSpeakerTimeWarning", Bool(false));
  add("SpeakerTimeWarningSound", Text({}));
  add("InterruptSpeakerAutomatically", Bool(true));
  add("LimitReplyTime", Bool(true));
  add("SpeakerTimeForewarning", Int(60));
  add("DelegateVoteTime", Int(120));
  add("VoteResultDisplayDelayTime", Int(2));
  add("NonVotingVotersAreAbsent", Bool(false));
  add("EmphasizeManualVoteResult", Bool(true));
  // The council's standing orders: what carries a matter and what makes the hall quorate.
  add("MajorityRule", Text(QStringLiteral("cast>1/2;abstain=against;weighted")));
  add("QuorumRule", Text({}));
  add("ShutDownMode", Int(2));
  add("RestoreCentralUnitAtQuit", Bool(true));
  add("DelegateUnitPowerOffEnabled", Bool(true));
  add("ShowReplyList", Bool(false));

  // Program.
  add("ReportHeader", Text({}));
  add("FeeMethod", Int(0));
  add("ShowNamesAtFreeArrival", Bool(true));
  add("OnlyShowMainDisplayDuringVote", Bool(false));
  add("ShowMatterOrder", Bool(false));
  // Languages of the console and of the hall; empty takes the default (language_settings.h).
  add("Language", Text({}));
  add("HallLanguage", Text({}));
  // The hall display in a web browser: off, on this machine only, no key.
  add("WebDisplayEnabled", Bool(false));
  add("WebDisplayAddress", Text(QStringLiteral("127.0.0.1")));
  add("WebDisplayPort", Int(8080));
  add("WebDisplayKey", Text({}));
  // Host names a browser may use besides the listen address and localhost (comma separated); a
  // certificate and key (PEM files) switch the server to HTTPS, plain HTTP then only on its own
  // port when the operator allows it.
  add("WebDisplayAllowedHosts", Text({}));
  add("WebDisplayCertificate", Text({}));
  add("WebDisplayPrivateKey", Text({}));
  add("WebDisplayAllowHttp", Bool(false));
  add("WebDisplayHttpPort", Int(8081));
  // The event and state API beside the hall display: off; its clients' keys are ApiKey<Name>.
  add("ApiEnabled", Bool(false));
  add("BasicROVUData_22", Text({}));
  add("BasicROVUData_22a", Bool(true));
  add("MXDB_1a", Bool(true));
  add("MXDB_1b", Bool(true));
  add("MXDB_2a", Bool(true));
  add("MXDB_3a", Bool(true));
  add("MXDB_4a", Bool(true));
  add("MXDB_4b", Bool(true));

  // Run state of the main window.
  AddPlacement(c, QStringLiteral("MainForm"), true);
  add("DisplayFormShown", Bool(false));
  add("StatusFormShown", Bool(false));
  add("CentralUnitFormShown", Bool(false));
  add("DelegateUnitFormShown", Bool(false));
  add("BattStatFormShown", Bool(false));
  add("SelectedDatabase", Int(0));
  add("SelectedViewID", Int(0));
  c.push_back({QStringLiteral("ReportExportDir"), Text(DefaultReportExportDir())});

  // Placement of the other windows.
  AddPlacement(c, QStringLiteral("DisplayForm"), true);
  AddPlacement(c, QStringLiteral("StatusForm"), false);
  AddPlacement(c, QStringLiteral("BattStatForm"), true);
  AddPlacement(c, QStringLiteral("CUSettingsForm"), false);
  AddPlacement(c, QStringLiteral("DelegateSettingsForm"), false);
  AddPlacement(c, QStringLiteral("EditDatabaseForm"), true);
  AddPlacement(c, QStringLiteral("EditAgendaForm"), true);
  AddPlacement(c, QStringLiteral("EditSeatingForm"), true);
  AddPlacement(c, QStringLiteral("EditVRSeatingForm"), false);
  AddPlacement(c, QStringLiteral("VoteDashForm"), false);
  AddPlacement(c, QStringLiteral("ConferenceDashForm"), false);
  AddPlacement(c, QStringLiteral("RollCallDashForm"), false);

  add("DisplaySelectedVoteDisplayDuringVote", Int(0));
  add("DisplaySelectedVoteDisplayAfterVote", Int(0));

  // Public display appearance: speaker list panel.
  AddPanel(c, QStringLiteral("DisplaySLPHeader"), kColorButtonFace);
  AddPanel(c, QStringLiteral("DisplaySLPList"), kColorWhite);
  AddPanel(c, QStringLiteral("DisplaySLPFixedRowColumn"), kColorButtonFace);
  AddPanel(c, QStringLiteral("DisplaySLPFooter"), kColorButtonFace);
  add("DisplaySLPAutomaticColumnWidth", Bool(true));
  // Vote header panel.
  AddPanel(c, QStringLiteral("DisplayVHPOverHeader"), kColorButtonFace);
  AddPanel(c, QStringLiteral("DisplayVHPUnderHeader"), kColorButtonFace);
  add("DisplayVHPYesColor", Int(kColorVoteYes));
  add("DisplayVHPNoColor", Int(kColorVoteNo));
  add("DisplayVHPAbstainColor", Int(kColorVoteAbstain));
  AddPanel(c, QStringLiteral("DisplayVHPTable"), kColorWhite);
  AddPanel(c, QStringLiteral("DisplayVHPTableFixedRowColumn"), kColorButtonFace);
  add("DisplayVHPYesBarGraphBackgroundColor", Int(kColorWhite));
  add("DisplayVHPNoBarGraphBackgroundColor", Int(kColorWhite));
  add("DisplayVHPAbstainBarGraphBackgroundColor", Int(kColorWhite));
  AddPanel(c, QStringLiteral("DisplayVHPVoteWeight"), kColorButtonFace);
  // Vote time panel.
  AddPanel(c, QStringLiteral("DisplayVTP"), kColorButtonFace);
  // Welcome panel.
  add("DisplayWPWelcomeImage", Text({}));
  add("DisplayWPWelcomeImageTransparent", Bool(true));
  add("DisplayWPGoodbuyImage", Text({}));
  add("DisplayWPGoodByeImageTransparent", Bool(true));
  add("DisplayWPBackgroundColor", Int(kColorWhite));
  AddFont(c, QStringLiteral("DisplayWPRollCall"));
  // Vote summary panel.
  AddPanel(c, QStringLiteral("DisplayVSP"), kColorButtonFace);

  // Central unit and delegate unit audio.
  for (const char* name :
       {"GlobalEQLowLevel", "GlobalEQHighLevel", "GlobalVolumeLevel", "GlobalLineInLevel",
        "GlobalLineInToLineOutLevel", "GlobalTeleInLevel", "GlobalLineInToTeleOutLevel", "RoomType",
        "MicCompLevel_2Mics", "MicCompLevel_3Mics"})
    add(name, CallerInt());
  add("GlobalLineInEnabled", Bool(true));
  add("GlobalLineInToLineOutEnabled", Bool(true));
  add("GlobalTeleInEnabled", Bool(true));
  add("GlobalLineInToTeleOutEnabled", Bool(true));
  add("DelegateSpeakerBaseLevel", Int(160));
  add("DelegateHeadphonesBaseLevel", Int(160));
  add("DelegateSpeakerTopLevel", Int(177));
  add("DelegateHeadphonesTopLevel", Int(177));
  add("DelegateLooseTalkTime", Int(5));
  return c;
}

const std::vector<NamedSetting>& Catalog() {
  static const std::vector<NamedSetting> catalog = BuildCatalog();
  return catalog;
}

// The number after a composed name's prefix, or -1 when the rest is not a plain number.
int NumberAfter(QStringView name, QStringView prefix) {
  if (!name.startsWith(prefix) || name.size() == prefix.size())
    return -1;
  const QStringView rest = name.mid(prefix.size());
  for (QChar ch : rest)
    if (ch < u'0' || ch > u'9')
      return -1;
  bool ok = false;
  const int number = rest.toInt(&ok);
  return ok ? number : -1;
}

}  // namespace

std::optional<SettingDefinition> FindSetting(QStringView name) {
  for (const NamedSetting& entry : Catalog())
    if (entry.name == name)
      return entry.definition;

  if (NumberAfter(name, u"DisplaySLColumnWidth_") >= 0 ||
      NumberAfter(name, u"DisplayRLColumnWidth_") >= 0)
    return Int(50);
  const int color = NumberAfter(name, u"UserDefinedColor");
  if (color >= 0 && color <= 15)
    return Text(UserDefinedColorDefault(color));
  for (QStringView prefix :
       {u"EditDatabaseFieldWidthBase", u"EditAgendaFieldWidth", u"EditSeatingFieldWidth"})
    if (name.startsWith(prefix) && name.size() > prefix.size())
      return CallerInt();
  return std::nullopt;
}

QStringList FixedSettingNames() {
  QStringList names;
  for (const NamedSetting& entry : Catalog())
    names.append(entry.name);
  return names;
}

QString BlockChannelName(int channel) {
  return QStringLiteral("BlockChannel_") + QString::number(channel);
}

QString DisplaySLColumnWidthName(int column) {
  return QStringLiteral("DisplaySLColumnWidth_") + QString::number(column);
}

QString DisplayRLColumnWidthName(int column) {
  return QStringLiteral("DisplayRLColumnWidth_") + QString::number(column);
}

QString UserDefinedColorName(int index) {
  return QStringLiteral("UserDefinedColor") + QString::number(index);
}

QString UserDefinedColorDefault(int index) {
  return QStringLiteral("Color") + QChar(u'A' + index) + QStringLiteral("=FFFFFFFF");
}

int MiddleOfReportedRange(int lowLimit, int highLimit) {
  return (highLimit - lowLimit) / 2;
}

}  // namespace murmex
