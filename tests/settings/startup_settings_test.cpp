/*
 * Drives LoadStartupSettings over a temporary INI key, with a StartupEnvironment whose wave
 * output, sound opening, main form design and application data folder the fixture controls. The
 * two tables fix the exact order in which start-up reads its values and the text each one holds
 * after a first start. Further tests check the warning sound rule, and that stored values pass
 * through unchanged and stay in the key. They also check that blocked channels come only from
 * values set by hand, and how the data root follows the application data folder.
 */
#include "settings/startup_settings.h"
#include "settings/data_root.h"
#include "settings/function_password.h"
#include "settings/settings_store.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The start-up sequence with a working wave output and sound file.
const QStringList kStartupOrder = {
    "ComPort",
    "ChairmanUnit",
    "PriorityUnit",
    "SpeakerListControl",
    "PriviligedSpeakersAutomatic",
    "ChairmanMode",
    "VoteMode",
    "VoteType",
    "SpeakerListSize",
    "DelegateVoteTime",
    "VoteResultDisplayDelayTime",
    "NonVotingVotersAreAbsent",
    "EmphasizeManualVoteResult",
    "MajorityRule",
    "QuorumRule",
    "SpeakerTimeWarningSound",
    "UseSpeakerTimeWarning",
    "InterruptSpeakerAutomatically",
    "SpeakerTimeForewarning",
    "LimitReplyTime",
    "ShutDownMode",
    "ShowReplyList",
    "ReplyFunction",
    "ReplyListSize",
    "NumberOfConcSpeakers",
    "MainFormLeft",
    "MainFormTop",
    "MainFormWidth",
    "MainFormHeight",
    "DisplayFormShown",
    "StatusFormShown",
    "CentralUnitFormShown",
    "DelegateUnitFormShown",
    "BattStatFormShown",
    "RestoreCentralUnitAtQuit",
    "DelegateUnitPowerOffEnabled",
    "ReportHeader",
    "FeeMethod",
    "ShowNamesAtFreeArrival",
    "OnlyShowMainDisplayDuringVote",
    "ShowMatterOrder",
    "BasicROVUData_22",
    "BasicROVUData_22a",
    "MXDB_1a",
    "MXDB_1b",
    "MXDB_2a",
    "MXDB_3a",
    "MXDB_4a",
    "MXDB_4b",
    "SelectedViewID",
    "SelectedDatabase",
};

// Value and its expected stored text after a first start (Booleans and integers as numbers).
const std::pair<const char*, const char*> kFirstStartValues[] = {
    {"ComPort", "COM1"},
    {"ChairmanUnit", "0"},
    {"PriorityUnit", "0"},
    {"SpeakerListControl", "0"},
    {"PriviligedSpeakersAutomatic", "1"},
    {"ChairmanMode", "0"},
    {"VoteMode", "0"},
    {"VoteType", "0"},
    {"SpeakerListSize", "256"},
    {"DelegateVoteTime", "120"},
    {"VoteResultDisplayDelayTime", "2"},
    {"NonVotingVotersAreAbsent", "0"},
    {"EmphasizeManualVoteResult", "1"},
    {"MajorityRule", "cast>1/2;abstain=against;weighted"},
    {"QuorumRule", ""},
    {"UseSpeakerTimeWarning", "0"},
    {"InterruptSpeakerAutomatically", "1"},
    {"SpeakerTimeForewarning", "60"},
    {"LimitReplyTime", "1"},
    {"ShutDownMode", "2"},
    {"ShowReplyList", "0"},
    {"ReplyFunction", "1"},
    {"ReplyListSize", "16"},
    {"NumberOfConcSpeakers", "2"},
    {"MainFormLeft", "10"},
    {"MainFormTop", "20"},
    {"MainFormWidth", "1024"},
    {"MainFormHeight", "700"},
    {"DisplayFormShown", "0"},
    {"StatusFormShown", "0"},
    {"CentralUnitFormShown", "0"},
    {"DelegateUnitFormShown", "0"},
    {"BattStatFormShown", "0"},
    {"RestoreCentralUnitAtQuit", "1"},
    {"DelegateUnitPowerOffEnabled", "1"},
    {"ReportHeader", ""},
    {"FeeMethod", "0"},
    {"ShowNamesAtFreeArrival", "1"},
    {"OnlyShowMainDisplayDuringVote", "0"},
    {"ShowMatterOrder", "0"},
    {"BasicROVUData_22", ""},
    {"BasicROVUData_22a", "1"},
    {"MXDB_1a", "1"},
    {"MXDB_1b", "1"},
    {"MXDB_2a", "1"},
    {"MXDB_3a", "1"},
    {"MXDB_4a", "1"},
    {"MXDB_4b", "1"},
    {"SelectedViewID", "0"},
    {"SelectedDatabase", "0"},
};

class StartupSettingsTest : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath(QStringLiteral("key.ini")); }
  std::unique_ptr<SettingsStore> Open() const { return SettingsStore::OpenFile(Path()); }
  void Plant(const QString& name, const QVariant& value) const {
    QSettings(Path(), QSettings::IniFormat).setValue(name, value);
  }
  // Builds one case's environment: wave says whether a wave output exists, and soundOpens is what
  // every attempt to open the warning sound returns, with each path asked for recorded in
  // openedSounds_.
  StartupEnvironment Environment(bool wave, bool soundOpens) {
    StartupEnvironment environment;
    environment.waveOutputAvailable = wave;
    environment.openWarningSound = [this, soundOpens](const QString& path) {
      openedSounds_.append(path);
      return soundOpens;
    };
    // The first-start values 10, 20, 1024 and 700 of MainFormLeft, MainFormTop, MainFormWidth and
    // MainFormHeight match this rectangle, as those names take their default from the caller.
    environment.mainFormDesign = {10, 20, 1024, 700};
    // Pointing the application data folder into the temporary directory keeps the expected data
    // root predictable.
    environment.applicationDataBase = [this] { return dir_.filePath(QStringLiteral("AppData")); };
    return environment;
  }

  QTemporaryDir dir_;
  QStringList openedSounds_;
};

TEST_F(StartupSettingsTest, FirstStartOnACleanAccountLeavesEveryStartupValueWithItsDefault) {
  // Without a wave output SpeakerTimeWarningSound is neither read nor created, which is why it is
  // the one start-up name missing from kFirstStartValues.
  const StartupSettings loaded = LoadStartupSettings(*Open(), Environment(false, false));

  QSettings raw(Path(), QSettings::IniFormat);
  QStringList expectedKeys;
  for (const auto& [name, text] : kFirstStartValues) {
    const QString key = QString::fromLatin1(name);
    expectedKeys.append(key);
    ASSERT_TRUE(raw.contains(key)) << name;
    EXPECT_EQ(raw.value(key).toString(), QString::fromUtf8(text)) << name;
  }
  // Without a wave output device the sound file is not read; nothing else is created.
  QStringList stored = raw.allKeys();
  stored.sort();
  expectedKeys.sort();
  // Comparing the sorted key lists fails on any extra key as well as on a missing one.
  EXPECT_EQ(stored, expectedKeys);

  EXPECT_EQ(loaded.conference.ComPort, QStringLiteral("COM1"));
  EXPECT_EQ(loaded.conference.SpeakerListSize, 256);
  EXPECT_EQ(loaded.conference.NumberOfConcSpeakers, 2);
  EXPECT_FALSE(loaded.conference.UseSpeakerTimeWarning);
  EXPECT_EQ(loaded.program.ShutDownMode, 2);
  EXPECT_TRUE(loaded.program.EmphasizeManualVoteResult);
  // No password is required because BasicROVUData_22 starts empty; a later test stores a scrambled
  // password and sees this turn true.
  EXPECT_FALSE(loaded.program.PasswordRequired);
  EXPECT_TRUE(loaded.program.OnePasswordIsEnough);
  EXPECT_TRUE(loaded.program.ProtectDatabaseManager);
  EXPECT_EQ(loaded.mainForm.width, 1024);
  // The data root is the supplied application data folder with Murmex/MXDB appended.
  EXPECT_EQ(loaded.dataRoot, dir_.filePath(QStringLiteral("AppData/Murmex/MXDB")));
  EXPECT_TRUE(openedSounds_.isEmpty());
}

TEST_F(StartupSettingsTest, ValuesAreReadInTheStartupOrder) {
  auto store = Open();
  QStringList seen;
  store->SetReadObserver([&seen](const QString& name) { seen.append(name); });
  // With a wave output and a sound that opens, every start-up name, SpeakerTimeWarningSound
  // included, is read once and in table order.
  LoadStartupSettings(*store, Environment(true, true));
  EXPECT_EQ(seen, kStartupOrder);
}

TEST_F(StartupSettingsTest, WarningSoundRule) {
  Plant(QStringLiteral("SpeakerTimeWarningSound"), QStringLiteral("/sounds/gong.wav"));
  Plant(QStringLiteral("UseSpeakerTimeWarning"), 1);

  // soundHanded is the path expected in the loaded settings, empty where the sound value is never
  // read.
  struct Case {
    bool wave;
    bool opens;
    bool use;
    const char* soundHanded;
  };
  // With a wave output the path is read and opened once; the flag is read only if the sound opens,
  // giving the stored 1, while a failed open forces false. Without one, the flag is read and the
  // path is not. So the flag appears in seen exactly when wave equals opens: true with true, false
  // with false, never true with false.
  const Case cases[] = {
      {true, true, true, "/sounds/gong.wav"},
      {true, false, false, "/sounds/gong.wav"},  // switched off without reading the flag
      {false, false, true, ""},                  // the system beep warns; the file is not read
  };
  for (const Case& c : cases) {
    // A fresh store per case, so each load starts from the planted file and its own observer.
    auto store = Open();
    QStringList seen;
    store->SetReadObserver([&seen](const QString& name) { seen.append(name); });
    openedSounds_.clear();
    const StartupSettings loaded = LoadStartupSettings(*store, Environment(c.wave, c.opens));
    EXPECT_EQ(loaded.conference.UseSpeakerTimeWarning, c.use) << c.wave << c.opens;
    EXPECT_EQ(loaded.conference.SpeakerTimeWarningSound, QString::fromLatin1(c.soundHanded));
    EXPECT_EQ(openedSounds_.size(), c.wave ? 1 : 0);
    EXPECT_EQ(seen.contains(QStringLiteral("UseSpeakerTimeWarning")), c.wave == c.opens);
    EXPECT_EQ(seen.contains(QStringLiteral("SpeakerTimeWarningSound")), c.wave);
  }
  // Forcing the flag off for a sound that fails to open is not written back: the key still holds
  // 1.
  EXPECT_EQ(Open()->ReadIntIfPresent(QStringLiteral("UseSpeakerTimeWarning")), 1);
}

TEST_F(StartupSettingsTest, StoredValuesArePassedOnUncheckedAndKeptInTheKey) {
  // 600 is above the first-start 256, yet it is passed on as stored and left in the key.
  Plant(QStringLiteral("SpeakerListSize"), 600);
  Plant(QStringLiteral("ComPort"), QStringLiteral("COM3"));
  Plant(QStringLiteral("MXDB_3a"), 0);
  Plant(QStringLiteral("MainFormWidth"), 800);
  // A password scrambled the legacy way and stored in BasicROVUData_22 makes a password required
  // and verifies against the same plain text.
  Plant(QStringLiteral("BasicROVUData_22"), LegacyScramblePassword(QStringLiteral("chair")));
  const StartupSettings loaded = LoadStartupSettings(*Open(), Environment(false, false));
  EXPECT_EQ(loaded.conference.SpeakerListSize, 600);
  EXPECT_EQ(loaded.conference.ComPort, QStringLiteral("COM3"));
  // MXDB_3a at 0 turns ProtectDelegateDatabase off.
  EXPECT_FALSE(loaded.program.ProtectDelegateDatabase);
  EXPECT_EQ(loaded.mainForm.width, 800);
  EXPECT_TRUE(loaded.program.PasswordRequired);
  EXPECT_TRUE(VerifyFunctionPassword(loaded.program, QStringLiteral("chair")));
  EXPECT_EQ(Open()->ReadIntIfPresent(QStringLiteral("SpeakerListSize")), 600);
}

TEST_F(StartupSettingsTest, BlockedChannelsComeOnlyFromValuesSetByHand) {
  // Index k of the array stands for BlockChannel_k+1: BlockChannel_2 at 1 sets index 1, and
  // BlockChannel_3 at 0 leaves index 2 false.
  EXPECT_EQ(ReadBlockedChannels(*Open()), (std::array<bool, 3>{false, false, false}));
  Plant(QStringLiteral("BlockChannel_2"), 1);
  Plant(QStringLiteral("BlockChannel_3"), 0);
  EXPECT_EQ(ReadBlockedChannels(*Open()), (std::array<bool, 3>{false, true, false}));
  // Removing the value by hand returns that channel to unblocked.
  QSettings(Path(), QSettings::IniFormat).remove(QStringLiteral("BlockChannel_2"));
  auto store = Open();
  EXPECT_EQ(ReadBlockedChannels(*store), (std::array<bool, 3>{false, false, false}));
  // A full start-up load does not create any BlockChannel value either.
  LoadStartupSettings(*store, Environment(true, true));
  EXPECT_FALSE(store->Contains(QStringLiteral("BlockChannel_1")));
  EXPECT_FALSE(store->Contains(QStringLiteral("BlockChannel_2")));
}

TEST(DataRoot, FollowsTheApplicationDataFolder) {
  EXPECT_EQ(DataRootFromBase(QStringLiteral("/home/op/.local/share")),
            QStringLiteral("/home/op/.local/share/Murmex/MXDB"));
  // A trailing slash on the base does not produce a doubled separator.
  EXPECT_EQ(DataRootFromBase(QStringLiteral("/base/")), QStringLiteral("/base/Murmex/MXDB"));
  EXPECT_FALSE(ApplicationDataBase().isEmpty());
  // This uses the real account's folder, so only the relation between the two calls is checked,
  // not a fixed path.
  EXPECT_EQ(LookUpDataRoot(), DataRootFromBase(ApplicationDataBase()));
}

}  // namespace
}  // namespace murmex
