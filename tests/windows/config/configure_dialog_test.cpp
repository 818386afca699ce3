/*
 * Drives the configuration dialog TConfigure through its widgets as an operator would. The checks
 * cover what reaches the fake controller target, the settings store, ProgramSettings and the
 * messages recorded by FakePrompts. Each test sets the values in force on the fixture, calls Open
 * for a fresh shown dialog, types or clicks, then presses OK or Cancel through OkButtonClick or
 * CancelButtonClick. A refused value leaves a message and keeps the dialog visible. An accepted
 * change is applied to the target and written to the store, and in the cases checked an untouched
 * field is not written. A derived fixture adds password helpers and exercises AskPassword.
 */
#include "windows/config/configure_dialog.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "fake_configure_target.h"
#include "settings/function_password.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"
#include "windows/config/ask_password.h"
#include "windows/config/dialog_prompts.h"
#include "windows/widgets/input_string_form.h"
#include "windows/widgets/time_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace murmex {
namespace {

class ConfigureDialogTest : public testing::Test {
 protected:
  // Widgets need one QApplication for the whole suite. QApplication keeps references to argc and
  // argv, so they are static and outlive it.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "config_windows_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: QTest's input devices must not outlive the application at exit.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
  }

  // The store is a file in the fixture's temporary folder, so every test starts from an empty
  // settings file.
  ConfigureDialogTest() {
    store_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    program_.VoteResultDisplayDelayTime = 2;
    program_.EmphasizeManualVoteResult = true;
    program_.ShutDownMode = 2;
    program_.RestoreCentralUnitAtQuit = true;
    program_.DelegateUnitPowerOffEnabled = true;
    program_.ShowNamesAtFreeArrival = true;
    program_.OnePasswordIsEnough = true;
    program_.ProtectDelegateSettings = program_.ProtectCentralSettings = true;
    program_.ProtectConnectIDRollCall = program_.ProtectDelegateDatabase = true;
    program_.ProtectSeatingTable = program_.ProtectDatabaseManager = true;
  }

  // A new dialog, shown, on the values in force.
  TConfigure& Open() {
    // Assigning to the unique_ptr destroys the previous dialog. A reference returned by an earlier
    // Open must not be used after the next one, which is why reopening tests take a new reference.
    dialog_ = std::make_unique<TConfigure>(target_, *store_, program_, prompts_);
    dialog_->show();
    dialog_->activateWindow();
    // The wait lets focus and key events reach the dialog's fields. Tests that leave a field by
    // moving focus depend on it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    return *dialog_;
  }

  // Types into a field as the operator does, so the field is marked modified.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Clearing through a Backspace key press rather than clear() keeps every change
    // keyboard-driven, as with a real operator.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
  }

  // Key presses carrying each character (also outside ASCII, which QTest::keyClicks refuses).
  static void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
      // Qt::Key_unknown with the character as text makes the line edit insert that text whatever
      // the key code.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &release);
    }
  }

  // A presence check lets tests tell "not written" apart from "written with its old value".
  bool Stored(const char* name) const { return store_->Contains(QLatin1String(name)); }
  std::optional<int> StoredInt(const char* name) const {
    // The result is empty when the name is absent, so comparing it with a number also fails on a
    // missing setting.
    return store_->ReadIntIfPresent(QLatin1String(name));
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  ProgramSettings program_;
  FakeConfigureTarget target_;
  FakePrompts prompts_;
  // dialog_ is declared last so it is destroyed first, before the target, store, program settings
  // and prompts it refers to.
  std::unique_ptr<TConfigure> dialog_;
};

TEST_F(ConfigureDialogTest, ShowsTheValuesInForceAndOkWithoutEditsChangesNothing) {
  target_.chairmanUnit = 4711;
  target_.speakerListControl = 1;
  target_.replyFunction = 0;
  target_.voteTime = 90;
  target_.warningSound = QStringLiteral("/sounds/gong.wav");
  target_.portInForce = QStringLiteral("COM2");
  program_.DelegateUnitPowerOffEnabled = false;
  TConfigure& dialog = Open();

  EXPECT_EQ(dialog.windowTitle(), Str(2000));
  EXPECT_EQ(dialog.Pages()->count(), 7);
  EXPECT_EQ(dialog.Pages()->tabText(4), Str(2009));
  EXPECT_EQ(dialog.Pages()->tabText(5), Str(20800));
  EXPECT_EQ(dialog.Pages()->tabText(6), Str(23100));
  EXPECT_EQ(dialog.ChairmanUnitEdit()->text(), "4711");
  // 90 seconds in force are shown as hh:mm:ss.
  EXPECT_EQ(dialog.VoteTimeEdit()->text(), "00:01:30");
  EXPECT_EQ(dialog.WarnAtTimeEdit()->text(), "00:01:00");
  EXPECT_EQ(dialog.VoteResultDisplayDelayTimeEdit()->text(), "00:00:02");
  EXPECT_EQ(dialog.ShowSelectedSound()->text(), "gong.wav");
  EXPECT_TRUE(dialog.ComRadioButton(2)->isChecked());
  // This box is the inverse of DelegateUnitPowerOffEnabled: false in force shows it checked.
  EXPECT_TRUE(dialog.DisableDelegateUnitPowerSwitchCheckBox()->isChecked());
  EXPECT_TRUE(dialog.PriviligedSpeakersAutomaticCheckBox()->isEnabled());
  EXPECT_TRUE(dialog.ShowReplyListCheckBox()->isEnabled());
  EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());

  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_TRUE(target_.portCalls.isEmpty());
  EXPECT_TRUE(target_.reactions.isEmpty());
  // OK applied nothing new here, and untouched fields are not written even with their current
  // values.
  EXPECT_FALSE(Stored("ChairmanUnit"));
  EXPECT_FALSE(Stored("DelegateVoteTime"));
}

TEST_F(ConfigureDialogTest, DependentControlsFollowListControlReplyFunctionAndWaveOutput) {
  target_.waveOutputs = 0;
  TConfigure& dialog = Open();
  // No wave output on the target disables both sound controls. The priority and reply boxes start
  // disabled with the fake's own list control and reply function.
  EXPECT_FALSE(dialog.PriviligedSpeakersAutomaticCheckBox()->isEnabled());
  EXPECT_FALSE(dialog.ShowReplyListCheckBox()->isEnabled());
  EXPECT_FALSE(dialog.ShowSelectedSound()->isEnabled());
  EXPECT_FALSE(dialog.PlayWarningSoundCheck()->isEnabled());

  // Speaker-queue index 1 enables the priority box, and reply index 0 enables the reply-list box.
  // The first test shows both enabled when the target starts at those values.
  dialog.SpeakerQueueControlComboBox()->setCurrentIndex(1);
  dialog.ReplicateControlComboBox()->setCurrentIndex(0);
  EXPECT_TRUE(dialog.PriviligedSpeakersAutomaticCheckBox()->isEnabled());
  EXPECT_TRUE(dialog.ShowReplyListCheckBox()->isEnabled());

  dialog.OkButtonClick();
  EXPECT_EQ(target_.speakerListControl, 1);
  EXPECT_EQ(StoredInt("SpeakerListControl"), 1);
  EXPECT_EQ(target_.replyFunction, 0);
  // Reactions are recorded in the order the dialog told the main window: speaker buttons before
  // the reply list.
  EXPECT_EQ(target_.reactions,
            QStringList({QStringLiteral("speaker buttons"), QStringLiteral("reply list shown")}));
}

// Leaving a time field: an invalid text is refused with 67 and keeps its text; a valid one is
// shown again as hh:mm:ss.
TEST_F(ConfigureDialogTest, LeavingATimeFieldChecksAndReformatsIt) {
  struct Case {
    const char* typed;
    const char* shown;  // what the field holds afterwards
    int message;        // 0: none
  };
  // One number is read as seconds and must be below 60, so "5" passes and "90" and "123" do not.
  // Two fields read as minutes:seconds, three as hours:minutes:seconds. An empty field or a fourth
  // one is refused. 18:12:15 is 65535 seconds and passes, while one second more gets its own
  // message instead of the format error.
  const Case cases[] = {
      {"1:30", "00:01:30", 0},
      {"90", "90", 67},
      {"1:00:00", "01:00:00", 0},
      {"1:", "1:", 67},
      {"123", "123", 67},
      {"5", "00:00:05", 0},
      {"1:2:3:4", "1:2:3:4", 67},
      {"18:12:15", "18:12:15", 0},
      {"18:12:16", "18:12:16", 2404},
  };
  TConfigure& dialog = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    prompts_.messages.clear();
    Type(dialog.WarnAtTimeEdit(), QString::fromLatin1(c.typed));
    // Moving focus away is what triggers the check and the reformatting.
    dialog.InterruptSpeakerCheck()->setFocus();
    EXPECT_EQ(dialog.WarnAtTimeEdit()->text(), QString::fromLatin1(c.shown));
    if (c.message == 0) {
      EXPECT_TRUE(prompts_.messages.empty());
    } else {
      // ASSERT stops the case before messages[0] is read when the list does not match.
      ASSERT_EQ(prompts_.Texts(), QStringList{Str(c.message)});
      EXPECT_EQ(prompts_.messages[0].second, UserPrompts::kIconStop);
    }
  }
}

TEST_F(ConfigureDialogTest, TimeFieldTakesOnlyDigitsAndColonsAndEscapePutsBackTheValueInForce) {
  target_.forewarning = 45;
  TConfigure& dialog = Open();
  TimeEdit* edit = dialog.WarnAtTimeEdit();
  // Letters, spaces and the dot are dropped as they are typed, leaving "1:30".
  Type(edit, QStringLiteral("1a:3 b0."));
  EXPECT_EQ(edit->text(), "1:30");
  // Escape puts back the 45 seconds in force, formatted, and must not close the dialog.
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "00:00:45");
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ConfigureDialogTest, VoteTimeAbove30MinutesIsRefusedWhile30MinutesAreTaken) {
  TConfigure& dialog = Open();
  Type(dialog.VoteTimeEdit(), QStringLiteral("31:00"));
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2405)});
  EXPECT_TRUE(dialog.isVisible());
  // 120 is the fake's vote time in force. The refused 31:00 is neither applied nor stored.
  EXPECT_EQ(target_.voteTime, 120);
  EXPECT_FALSE(Stored("DelegateVoteTime"));

  prompts_.messages.clear();
  Type(dialog.VoteTimeEdit(), QStringLiteral("30:00"));
  dialog.OkButtonClick();
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_FALSE(dialog.isVisible());
  // 30:00 is 1800 seconds and passes, so the limit includes 30 minutes.
  EXPECT_EQ(target_.voteTime, 1800);
  EXPECT_EQ(StoredInt("DelegateVoteTime"), 1800);
}

TEST_F(ConfigureDialogTest, DisplayDelayAboveTenSecondsNamesTheLimit) {
  TConfigure& dialog = Open();
  Type(dialog.VoteResultDisplayDelayTimeEdit(), QStringLiteral("11"));
  // Leaving the field reports the limit at once, before OK is pressed.
  dialog.VoteTimeEdit()->setFocus();
  // The message text carries a %d that the dialog replaces with the limit. The contains check
  // makes sure the number really appears in it.
  const QString expected = Str(2412).replace(QLatin1String("%d"), QLatin1String("10"));
  EXPECT_EQ(prompts_.Texts(), QStringList{expected});
  EXPECT_TRUE(expected.contains(QLatin1String("10 ")));

  prompts_.messages.clear();
  Type(dialog.VoteResultDisplayDelayTimeEdit(), QStringLiteral("10"));
  dialog.OkButtonClick();
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_EQ(program_.VoteResultDisplayDelayTime, 10);
  EXPECT_EQ(StoredInt("VoteResultDisplayDelayTime"), 10);
}

// Refused values are reported in order and keep the dialog open; every other change is applied
// and stored on the same OK.
TEST_F(ConfigureDialogTest, RefusedValuesKeepTheDialogOpenWhileTheOthersAreApplied) {
  TConfigure& dialog = Open();
  // 16777216 is one above 0xFFFFFF and is refused, while 16777215 for the priority unit passes.
  // The list sizes 512 and 64 are refused, and 511 and 63 pass later.
  Type(dialog.ChairmanUnitEdit(), QStringLiteral("16777216"));
  Type(dialog.PriorityUnitEdit(), QStringLiteral("16777215"));
  Type(dialog.SpeakerListSizeEdit(), QStringLiteral("512"));
  Type(dialog.ReplyListSizeEdit(), QStringLiteral("64"));
  dialog.InterruptSpeakerCheck()->setChecked(false);
  dialog.ShutDownModeButton(0)->setChecked(true);
  dialog.ReportHeaderEdit()->setFocus();
  TypeText(dialog.ReportHeaderEdit(), QStringLiteral("Сессия"));
  dialog.ProtectCheckBox(4)->setChecked(false);

  dialog.OkButtonClick();
  // Messages come in field order: chairman unit, then speaker list size, then reply list size.
  EXPECT_EQ(prompts_.Texts(), QStringList({Str(2400), Str(2402), Str(2407)}));
  EXPECT_TRUE(dialog.isVisible());
  // Each refused field keeps its value in force and is not stored. Every accepted change on the
  // same OK is applied and written.
  EXPECT_EQ(target_.chairmanUnit, 0u);
  EXPECT_FALSE(Stored("ChairmanUnit"));
  EXPECT_FALSE(Stored("SpeakerListSize"));
  EXPECT_FALSE(Stored("ReplyListSize"));
  EXPECT_EQ(target_.priorityUnit, 0xFFFFFFu);
  EXPECT_EQ(StoredInt("PriorityUnit"), 0xFFFFFF);
  EXPECT_FALSE(target_.interrupt);
  EXPECT_EQ(StoredInt("InterruptSpeakerAutomatically"), 0);
  EXPECT_EQ(program_.ShutDownMode, 0);
  EXPECT_EQ(StoredInt("ShutDownMode"), 0);
  EXPECT_EQ(program_.ReportHeader, "Сессия");
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("ReportHeader"), {}), "Сессия");
  EXPECT_FALSE(program_.ProtectSeatingTable);
  // The seating-table protection flag is stored under this name.
  EXPECT_EQ(StoredInt("MXDB_4a"), 0);

  prompts_.messages.clear();
  Type(dialog.ChairmanUnitEdit(), QStringLiteral("101"));
  Type(dialog.SpeakerListSizeEdit(), QStringLiteral("511"));
  Type(dialog.ReplyListSizeEdit(), QStringLiteral("63"));
  dialog.OkButtonClick();
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(StoredInt("ChairmanUnit"), 101);
  EXPECT_EQ(StoredInt("SpeakerListSize"), 511);
  EXPECT_EQ(StoredInt("ReplyListSize"), 63);
}

TEST_F(ConfigureDialogTest, DecisionRulesAreStoredInTheirTextFormAndAFaultyOneIsRefused) {
  program_.MajorityRule = QStringLiteral("cast>1/2;abstain=against;weighted");
  TConfigure& dialog = Open();
  EXPECT_EQ(dialog.MajorityRuleEdit()->text(), program_.MajorityRule);
  EXPECT_TRUE(dialog.QuorumRuleEdit()->text().isEmpty());
  Type(dialog.MajorityRuleEdit(), QStringLiteral("present>=2/3;perhead"));
  Type(dialog.QuorumRuleEdit(), QStringLiteral("weight>1/2"));
  dialog.OkButtonClick();
  EXPECT_TRUE(prompts_.messages.empty());
  // The stored form keeps the abstain=against clause of the rule in force between the two typed
  // clauses. The test compares against that text, not the typed one.
  const QString stored = QStringLiteral("present>=2/3;abstain=against;perhead");
  EXPECT_EQ(program_.MajorityRule, stored);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("MajorityRule"), {}), stored);
  EXPECT_EQ(program_.QuorumRule, QStringLiteral("weight>1/2"));

  TConfigure& again = Open();
  Type(again.MajorityRuleEdit(), QStringLiteral("present>2/5"));
  again.OkButtonClick();
  ASSERT_EQ(prompts_.Texts().size(), 1);
  // The message combines the typed rule, a reason naming the faulty fraction in guillemets, and
  // the rule kept in force.
  EXPECT_EQ(prompts_.Texts()[0], Str(22529).arg(QStringLiteral("present>2/5"),
                                                Str(22522).arg(QStringLiteral("«2/5»")), stored));
  EXPECT_TRUE(again.isVisible());
  // After the refusal the edit shows the stored rule again, and the store is untouched.
  EXPECT_EQ(again.MajorityRuleEdit()->text(), stored);
  EXPECT_EQ(program_.MajorityRule, stored);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("MajorityRule"), {}), stored);
}

TEST_F(ConfigureDialogTest, OneChannelAndAnAssignedChairmanChannelDoNotGoTogether) {
  target_.concSpeakers = 0;
  TConfigure& dialog = Open();
  // Chairman mode 2 with concSpeakers 0, a single channel, is refused, and nothing is applied or
  // stored.
  dialog.ChairmanModeComboBox()->setCurrentIndex(2);
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2408)});
  EXPECT_EQ(target_.chairmanMode, 0);
  EXPECT_FALSE(Stored("ChairmanMode"));

  // Going back to one channel with the chairman's own channel is reported, yet taken.
  target_.concSpeakers = 2;
  target_.chairmanMode = 2;
  prompts_.messages.clear();
  TConfigure& second = Open();
  second.NumberOfConcurrentSpeakersComboBox()->setCurrentIndex(0);
  // Here the conflict is only reported: the new channel count is applied and stored, yet the
  // dialog stays open.
  second.OkButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2409)});
  EXPECT_TRUE(second.isVisible());
  EXPECT_EQ(target_.concSpeakers, 0);
  EXPECT_EQ(StoredInt("NumberOfConcSpeakers"), 0);
}

TEST_F(ConfigureDialogTest, UnusableSoundFileIsRefusedAndUncheckingSwitchesTheWarningOff) {
  TConfigure& dialog = Open();
  // The file is not in the fake's playableSounds, so the test playback at OK fails.
  dialog.SelectWarningSoundFile(QStringLiteral("/sounds/broken.wav"));
  dialog.PlayWarningSoundCheck()->setChecked(true);
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2410)});
  EXPECT_EQ(target_.soundTests, QStringList{QStringLiteral("/sounds/broken.wav")});
  EXPECT_TRUE(dialog.isVisible());
  // The failed file clears the check box and empties the target's warning sound, while the label
  // still names the file.
  EXPECT_FALSE(dialog.PlayWarningSoundCheck()->isChecked());
  EXPECT_EQ(dialog.ShowSelectedSound()->text(), "broken.wav");
  EXPECT_FALSE(Stored("UseSpeakerTimeWarning"));
  EXPECT_FALSE(Stored("SpeakerTimeWarningSound"));
  EXPECT_TRUE(target_.warningSound.isEmpty());

  // The check box is now off: OK stores the warning as off without testing the file again.
  prompts_.messages.clear();
  dialog.OkButtonClick();
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_FALSE(dialog.isVisible());
  // With the box off, OK does not test the file again: still only one test.
  EXPECT_EQ(target_.soundTests.size(), 1);
  EXPECT_EQ(StoredInt("UseSpeakerTimeWarning"), 0);
  EXPECT_FALSE(target_.useWarning);
}

TEST_F(ConfigureDialogTest, UsableSoundFileIsHandedToTheControllerWithItsFullPath) {
  target_.playableSounds << QStringLiteral("/sounds/gong.wav");
  TConfigure& dialog = Open();
  dialog.SelectWarningSoundFile(QStringLiteral("/sounds/gong.wav"));
  dialog.PlayWarningSoundCheck()->setChecked(true);
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(target_.useWarning);
  // The label shows only the file name, but the target and the store get the full path.
  EXPECT_EQ(target_.warningSound, "/sounds/gong.wav");
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("SpeakerTimeWarningSound"), {}),
            "/sounds/gong.wav");
}

TEST_F(ConfigureDialogTest, SoundFileDialogStartsAtTheFileInForceAndHandsBackTheChoice) {
  for (const char* name : {"gong.wav", "bell.wav"}) {
    QFile file(dir_.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  target_.warningSound = dir_.filePath(QStringLiteral("gong.wav"));
  target_.playableSounds << dir_.filePath(QStringLiteral("bell.wav"));
  TConfigure& dialog = Open();
  QString title;
  QStringList filters;
  QString directory;
  // SelectWarningSoundClick runs the file dialog's own event loop and does not return until it
  // closes. This callback is queued beforehand and re-queues itself every 10 ms until the file
  // dialog is the active modal widget. It is a std::function so the lambda can name itself.
  std::function<void()> choose = [&] {
    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (files == nullptr) {
      QTimer::singleShot(10, choose);
      return;
    }
    title = files->windowTitle();
    filters = files->nameFilters();
    directory = files->directory().absolutePath();
    files->selectFile(dir_.filePath(QStringLiteral("bell.wav")));
    static_cast<QDialog*>(files)->accept();
  };
  QTimer::singleShot(0, choose);
  dialog.SelectWarningSoundClick();
  EXPECT_EQ(title, Str(2003));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Wav (*.wav)")});
  // The file dialog opens in the folder of the sound in force.
  EXPECT_EQ(directory, QDir(dir_.path()).absolutePath());
  EXPECT_EQ(dialog.ShowSelectedSound()->text(), "bell.wav");

  dialog.PlayWarningSoundCheck()->setChecked(true);
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(target_.warningSound, dir_.filePath(QStringLiteral("bell.wav")));
  EXPECT_TRUE(target_.useWarning);
}

TEST_F(ConfigureDialogTest, PortThatDoesNotExistIsRefusedAndCancelReopensThePortInForce) {
  TConfigure& dialog = Open();
  dialog.ComRadioButton(3)->setChecked(true);
  dialog.OkButtonClick();
  // COM3 is not among the fake's existing ports. OK is refused, the port in force stays COM1, and
  // it is not open.
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(155)});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(target_.portOpen);
  EXPECT_EQ(target_.portInForce, "COM1");
  EXPECT_FALSE(Stored("ComPort"));

  dialog.CancelButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  // The failed replacement at OK leaves the link closed, so Cancel reopens the port in force.
  EXPECT_EQ(target_.portCalls,
            QStringList({QStringLiteral("replace COM3"), QStringLiteral("reopen COM1")}));
  EXPECT_TRUE(target_.portOpen);
}

TEST_F(ConfigureDialogTest, CancelKeepsTheDialogOpenWhenNoPortOpensAgain) {
  TConfigure& dialog = Open();
  dialog.ComRadioButton(4)->setChecked(true);
  dialog.OkButtonClick();
  // With no ports left, the reopening at Cancel fails too. The dialog reports it and stays open
  // rather than leave the link closed.
  target_.existingPorts.clear();
  prompts_.messages.clear();
  dialog.CancelButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2406)});
  EXPECT_TRUE(dialog.isVisible());

  // A port that works ends it.
  target_.existingPorts << QStringLiteral("COM2");
  dialog.ComRadioButton(2)->setChecked(true);
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(target_.portInForce, "COM2");
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("ComPort"), {}), "COM2");
}

TEST_F(ConfigureDialogTest, CancelAfterOnlyChoosingAnotherPortLeavesTheLinkAlone) {
  TConfigure& dialog = Open();
  dialog.ComRadioButton(2)->setChecked(true);
  // Only choosing a port, without OK, makes no port call at Cancel, and the link stays open.
  dialog.CancelButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(target_.portCalls.isEmpty());
  EXPECT_TRUE(target_.portOpen);
}

TEST_F(ConfigureDialogTest, SimulatedUnitAndOtherPortsAreChosenByName) {
  TConfigure& dialog = Open();
  EXPECT_GE(dialog.OtherPortComboBox()->findText(QStringLiteral("SIM")), 0);
  // Choosing a name in the other-ports list checks radio button 0.
  dialog.OtherPortComboBox()->setCurrentIndex(dialog.OtherPortComboBox()->findText("SIM"));
  EXPECT_TRUE(dialog.ComRadioButton(0)->isChecked());
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(target_.portInForce, "SIM");
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("ComPort"), {}), "SIM");

  TConfigure& again = Open();
  EXPECT_TRUE(again.ComRadioButton(0)->isChecked());
  EXPECT_EQ(again.OtherPortComboBox()->currentText(), "SIM");
  again.ComRadioButton(2)->setChecked(true);
  again.OkButtonClick();
  // Going back to COM2 from the simulated unit replaces the port by name.
  EXPECT_EQ(target_.portCalls.last(), "replace COM2");
}

TEST(ConfigurePortNames, FourthCharacterRuleForTheFourComPorts) {
  // Only COM1 to COM4 yield their number. COM5, COM10 and SIM give 0.
  EXPECT_EQ(ConfigureRules::ComPortNumber(QStringLiteral("COM3")), 3);
  EXPECT_EQ(ConfigureRules::ComPortNumber(QStringLiteral("COM5")), 0);
  EXPECT_EQ(ConfigureRules::ComPortNumber(QStringLiteral("COM10")), 0);
  EXPECT_EQ(ConfigureRules::ComPortNumber(QStringLiteral("SIM")), 0);
  // In every case here the chosen name is returned, whatever the port in force.
  EXPECT_EQ(ConfigureRules::BuildPortName(QStringLiteral("COM1"), QStringLiteral("COM4")), "COM4");
  EXPECT_EQ(ConfigureRules::BuildPortName(QStringLiteral("SIM"), QStringLiteral("COM2")), "COM2");
  EXPECT_EQ(ConfigureRules::BuildPortName(QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")),
            "/dev/ttyUSB0");
}

TEST_F(ConfigureDialogTest, PowerSwitchIsSentWhileTheLinkIsUpAndStoredEitherWay) {
  target_.linkUp = false;
  TConfigure& dialog = Open();
  dialog.DisableDelegateUnitPowerSwitchCheckBox()->setChecked(true);
  // With the link down nothing is sent, but the setting is applied and stored. A checked box
  // stores 0 because of the inversion.
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(target_.powerSwitchSent.empty());
  EXPECT_FALSE(program_.DelegateUnitPowerOffEnabled);
  EXPECT_EQ(StoredInt("DelegateUnitPowerOffEnabled"), 0);

  target_.linkUp = true;
  TConfigure& again = Open();
  EXPECT_TRUE(again.DisableDelegateUnitPowerSwitchCheckBox()->isChecked());
  again.DisableDelegateUnitPowerSwitchCheckBox()->setChecked(false);
  again.OkButtonClick();
  // Unchecking with the link up sends exactly one switch command, with true.
  EXPECT_EQ(target_.powerSwitchSent, std::vector<bool>{true});
  EXPECT_EQ(StoredInt("DelegateUnitPowerOffEnabled"), 1);
}

TEST_F(ConfigureDialogTest, DisplayOptionsReachTheMainWindow) {
  TConfigure& dialog = Open();
  dialog.OnlyShowMainDisplayDuringVoteCheckBox()->setChecked(true);
  dialog.ReplicateControlComboBox()->setCurrentIndex(0);
  dialog.ShowReplyListCheckBox()->setChecked(true);
  dialog.OkButtonClick();
  // One OK yields three reactions, in the order the dialog applies them.
  EXPECT_EQ(target_.reactions,
            QStringList({QStringLiteral("reply list shown"), QStringLiteral("display re-laid out"),
                         QStringLiteral("only main display on")}));
  EXPECT_TRUE(program_.ShowReplyList);
  EXPECT_TRUE(program_.OnlyShowMainDisplayDuringVote);
}

// The hall's language applies at once; the console's is stored and takes effect at a restart,
// which the dialog offers.
TEST_F(ConfigureDialogTest, TheHallsLanguageAppliesAtOnceTheConsolesAfterARestart) {
  TConfigure& dialog = Open();
  QComboBox* console = dialog.LanguageComboBox();
  QComboBox* hall = dialog.HallLanguageComboBox();
  EXPECT_EQ(console->currentData().toString(), ConsoleLanguage());
  // The hall list has one extra entry with empty data, "same as the console". That is why its
  // count is one higher.
  EXPECT_EQ(hall->currentData().toString(), QString());  // the same as the console
  EXPECT_EQ(console->accessibleName(), Str(22600));
  EXPECT_EQ(hall->accessibleName(), Str(22602));
  EXPECT_EQ(console->count(), TableLanguages().size());
  EXPECT_EQ(hall->count(), TableLanguages().size() + 1);

  hall->setCurrentIndex(hall->findData(QStringLiteral("en")));
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(HallLanguage(), QStringLiteral("en"));
  // Only hall texts switch at once, and console texts stay in their language.
  EXPECT_EQ(HallStr(51), QStringLiteral("For"));
  EXPECT_EQ(Str(51), QStringLiteral("За"));
  EXPECT_EQ(target_.reactions, QStringList{QStringLiteral("hall language")});
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("HallLanguage")), QStringLiteral("en"));

  // Back to the console's language, and the console asked to speak English: the restart is
  // offered and, answered Yes, asked of the main window; the console speaks on unchanged.
  TConfigure& again = Open();
  EXPECT_EQ(again.HallLanguageComboBox()->currentData().toString(), QStringLiteral("en"));
  // Index 0 is the "same as the console" entry. The language functions are global, so this also
  // returns the hall language to the console's for later tests.
  again.HallLanguageComboBox()->setCurrentIndex(0);
  again.LanguageComboBox()->setCurrentIndex(
      again.LanguageComboBox()->findData(QStringLiteral("en")));
  prompts_.yesNoAnswer = UserPrompts::kResultYes;
  again.OkButtonClick();
  // A console language change is stored and a restart is offered. The Yes answer asks the main
  // window for it, and the console's texts stay unchanged until then.
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(22605)});
  EXPECT_TRUE(target_.reactions.contains(QStringLiteral("restart")));
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("Language")), QStringLiteral("en"));
  EXPECT_EQ(HallLanguage(), ConsoleLanguage());
  EXPECT_EQ(Str(51), QStringLiteral("За"));
}

TEST_F(ConfigureDialogTest, WebDisplayPageNamesItsControlsAndAppliesTheFourValuesTogether) {
  TConfigure& dialog = Open();
  EXPECT_FALSE(dialog.WebDisplayEnabledCheckBox()->isChecked());
  EXPECT_EQ(dialog.WebDisplayAddressComboBox()->currentText(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(dialog.WebDisplayPortEdit()->text(), QStringLiteral("8080"));
  EXPECT_TRUE(dialog.WebDisplayKeyEdit()->text().isEmpty());
  EXPECT_EQ(dialog.WebDisplayEnabledCheckBox()->accessibleName(), Str(20801));
  EXPECT_EQ(dialog.WebDisplayAddressComboBox()->accessibleName(), Str(20803));
  EXPECT_EQ(dialog.WebDisplayPortEdit()->accessibleName(), Str(20805));
  EXPECT_EQ(dialog.WebDisplayKeyEdit()->accessibleName(), Str(20806));
  // Every address of the machine may be chosen, all of them at once too.
  EXPECT_NE(dialog.WebDisplayAddressComboBox()->findText(QStringLiteral("0.0.0.0")), -1);

  // A refused port keeps all four as they were and the dialog open.
  dialog.WebDisplayEnabledCheckBox()->setChecked(true);
  // 70000 is above the largest TCP port. All four values stay unstored and the server is not
  // restarted.
  Type(dialog.WebDisplayPortEdit(), QStringLiteral("70000"));
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts().value(0), Str(20808));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(StoredInt("WebDisplayEnabled"), 0);
  EXPECT_FALSE(target_.reactions.contains(QStringLiteral("web display")));

  dialog.WebDisplayAddressComboBox()->setEditText(QStringLiteral("192.168.1."));
  Type(dialog.WebDisplayPortEdit(), QStringLiteral("8090"));
  dialog.OkButtonClick();
  // Messages are not cleared between attempts, so the second refusal is at index 1. The invalid
  // address is named in it.
  EXPECT_EQ(prompts_.Texts().value(1), Str(20809).arg(QStringLiteral("192.168.1.")));

  dialog.WebDisplayAddressComboBox()->setEditText(QStringLiteral("0.0.0.0"));
  // A key with non-ASCII letters is accepted and stored as typed.
  Type(dialog.WebDisplayKeyEdit(), QStringLiteral("ключ"));
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(StoredInt("WebDisplayEnabled"), 1);
  EXPECT_EQ(StoredInt("WebDisplayPort"), 8090);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayAddress")),
            QStringLiteral("0.0.0.0"));
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayKey")), QStringLiteral("ключ"));
  // The four values are applied together with one restart of the server.
  EXPECT_EQ(target_.reactions.count(QStringLiteral("web display")), 1);
}

TEST_F(ConfigureDialogTest, WebDisplayHostsAndCertificateAreKeptWithTheOtherValues) {
  QTemporaryDir dir;
  const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
  const QString key = dir.filePath(QStringLiteral("key.pem"));
  // Empty files are enough: the dialog only needs to read them.
  for (const QString& path : {certificate, key}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TConfigure& dialog = Open();
  EXPECT_EQ(dialog.WebDisplayAllowedHostsEdit()->accessibleName(), Str(22801));
  EXPECT_EQ(dialog.WebDisplayCertificateEdit()->accessibleName(), Str(22803));
  EXPECT_EQ(dialog.WebDisplayAllowHttpCheckBox()->accessibleName(), Str(22806));

  // A certificate that cannot be read is refused with its name, and nothing is written.
  Type(dialog.WebDisplayAllowedHostsEdit(), QStringLiteral("hall.example, Display"));
  Type(dialog.WebDisplayCertificateEdit(), QStringLiteral("/nonexistent/cert.pem"));
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts().value(0), Str(22809).arg(QStringLiteral("/nonexistent/cert.pem")));
  // The refused certificate also keeps the host names from being written, even though they were
  // valid.
  EXPECT_TRUE(store_->ReadStringSetting(QStringLiteral("WebDisplayAllowedHosts")).isEmpty());

  Type(dialog.WebDisplayCertificateEdit(), certificate);
  Type(dialog.WebDisplayPrivateKeyEdit(), key);
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayAllowedHosts")),
            QStringLiteral("hall.example, display"));
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayCertificate")), certificate);

  // Changing only the port later keeps the names and the certificate.
  TConfigure& again = Open();
  // Only the port changes here. The names, certificate and key in force must be written back
  // unchanged.
  Type(again.WebDisplayPortEdit(), QStringLiteral("8095"));
  again.OkButtonClick();
  EXPECT_EQ(StoredInt("WebDisplayPort"), 8095);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayCertificate")), certificate);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayPrivateKey")), key);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("WebDisplayAllowedHosts")),
            QStringLiteral("hall.example, display"));
}

TEST_F(ConfigureDialogTest, ApiClientsGetFreshKeysAndAWithdrawnKeyLeavesTheSettings) {
  store_->WriteStringSetting(QStringLiteral("ApiKeyStream"), QStringLiteral("one"));
  TConfigure& dialog = Open();
  EXPECT_EQ(dialog.ApiEnabledCheckBox()->accessibleName(), Str(23124));
  EXPECT_EQ(dialog.ApiClientsTable()->accessibleName(), Str(23126));
  EXPECT_EQ(dialog.AddApiClientButton()->accessibleName(), Str(23129));
  EXPECT_EQ(dialog.WithdrawApiKeyButton()->accessibleName(), Str(23130));
  QTableWidget& clients = *dialog.ApiClientsTable();
  ASSERT_EQ(clients.rowCount(), 1);
  EXPECT_EQ(clients.item(0, 0)->text(), QStringLiteral("Stream"));
  // Each ApiKey<name> setting becomes a row with the name and its key: ApiKeyStream shows as
  // "Stream".
  EXPECT_EQ(clients.item(0, 1)->text(), QStringLiteral("one"));

  dialog.ApiEnabledCheckBox()->setChecked(true);
  dialog.AddApiClientButton()->click();
  ASSERT_EQ(clients.rowCount(), 2);
  const QString key = clients.item(1, 1)->text();
  // A new key is 32 lowercase hex digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch())
      << key.toStdString();
  dialog.AddApiClientButton()->click();
  EXPECT_NE(clients.item(2, 1)->text(), key);  // each client its own key
  clients.setCurrentCell(2, 0);
  // Row 2 is withdrawn before OK, so its key is never stored.
  dialog.WithdrawApiKeyButton()->click();

  // A refused name keeps every client as it was.
  const struct {
    const char* name;
    QString refusal;
  } refusals[] = {
      {"stream", Str(23132).arg(QStringLiteral("stream"))},
      {"зал", Str(23131).arg(QStringLiteral("зал"))},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const int before = static_cast<int>(prompts_.Texts().size());
    // Row 1 is the first added client. Each name is refused with its own message naming it, and
    // the store keeps only the original client.
    clients.item(1, 0)->setText(QString::fromUtf8(refusal.name));
    dialog.OkButtonClick();
    EXPECT_EQ(prompts_.Texts().value(before), refusal.refusal);
    EXPECT_TRUE(dialog.isVisible());
    // NE rather than EQ 0, because the setting may be absent as well as 0.
    EXPECT_NE(StoredInt("ApiEnabled"), 1);
    EXPECT_EQ(store_->NamesStartingWith(QStringLiteral("ApiKey")), QStringList{"ApiKeyStream"});
  }

  clients.item(1, 0)->setText(QStringLiteral("Room-Control"));
  clients.setCurrentCell(0, 0);
  // Withdrawing row 0 removes ApiKeyStream from the settings on OK.
  dialog.WithdrawApiKeyButton()->click();
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(StoredInt("ApiEnabled"), 1);
  EXPECT_EQ(store_->NamesStartingWith(QStringLiteral("ApiKey")), QStringList{"ApiKeyRoom-Control"});
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("ApiKeyRoom-Control"), {}), key);
  // Only the successful OK restarts the web display. The refused attempts before it did not.
  EXPECT_EQ(target_.reactions.count(QStringLiteral("web display")), 1);
}

TEST_F(ConfigureDialogTest, CameraPageNamesItsControlsAndStoresTheSetUpAsAWhole) {
  store_->WriteStringSetting(QStringLiteral("Camera1"), QStringLiteral("visca-ip 10.0.0.1 52381"));
  store_->WriteStringSetting(QStringLiteral("CameraSeat9"), QStringLiteral("1 4"));
  TConfigure& dialog = Open();
  EXPECT_EQ(dialog.CameraFollowCheckBox()->accessibleName(), Str(23101));
  EXPECT_EQ(dialog.CameraChairmanFirstCheckBox()->accessibleName(), Str(23119));
  EXPECT_EQ(dialog.CameraHoldTimeEdit()->accessibleName(), Str(23117));
  // Per-camera names are built from one pattern with the camera number counted from 1, so index 1
  // is "2".
  EXPECT_EQ(dialog.CameraAddressEdit(1)->accessibleName(), Str(23110).arg("2", Str(23105)));
  EXPECT_EQ(dialog.CameraPortEdit(1)->accessibleName(), Str(23110).arg("2", Str(23106)));
  EXPECT_EQ(dialog.CameraProtocolComboBox(1)->accessibleName(), Str(23110).arg("2", Str(23104)));
  EXPECT_EQ(dialog.CameraOverviewEdit(1)->accessibleName(), Str(23110).arg("2", Str(23107)));
  EXPECT_EQ(dialog.CameraSeatsTable()->accessibleName(), Str(23111));
  EXPECT_EQ(dialog.AddCameraSeatButton()->accessibleName(), Str(23114));
  EXPECT_EQ(dialog.RemoveCameraSeatButton()->accessibleName(), Str(23115));
  // The set-up in force.
  EXPECT_EQ(dialog.CameraAddressEdit(0)->text(), QStringLiteral("10.0.0.1"));
  EXPECT_EQ(dialog.CameraPortEdit(0)->text(), QStringLiteral("52381"));
  EXPECT_EQ(dialog.CameraHoldTimeEdit()->text(), QStringLiteral("2000"));
  ASSERT_EQ(dialog.CameraSeatsTable()->rowCount(), 1);
  EXPECT_EQ(dialog.CameraSeatsTable()->item(0, 0)->text(), QStringLiteral("9"));

  // Camera 2 on UDP with an overview, seat 5 on its preset 7, camera 3 on a serial line.
  dialog.CameraFollowCheckBox()->setChecked(true);
  Type(dialog.CameraAddressEdit(1), QStringLiteral("127.0.0.1"));
  Type(dialog.CameraPortEdit(1), QStringLiteral("52382"));
  Type(dialog.CameraOverviewEdit(1), QStringLiteral("1"));
  dialog.CameraProtocolComboBox(2)->setCurrentIndex(1);
  // Protocol index 1 is the serial line, which has no port, so its port field is disabled.
  EXPECT_FALSE(dialog.CameraPortEdit(2)->isEnabled());
  Type(dialog.CameraAddressEdit(2), QStringLiteral("/dev/ttyUSB0"));
  Type(dialog.CameraHoldTimeEdit(), QStringLiteral("1500"));
  dialog.CameraChairmanFirstCheckBox()->setChecked(true);
  QTableWidget& seats = *dialog.CameraSeatsTable();
  // Each click adds an empty last row, which is then filled with seat, camera and preset.
  const auto addSeat = [&](const char* seat, const char* camera, const char* preset) {
    dialog.AddCameraSeatButton()->click();
    const int row = seats.rowCount() - 1;
    seats.item(row, 0)->setText(QLatin1String(seat));
    seats.item(row, 1)->setText(QLatin1String(camera));
    seats.item(row, 2)->setText(QLatin1String(preset));
  };
  addSeat("5", "2", "7");

  // A value the console would not take refuses the page as a whole: a seat for a camera that is
  // not set up, a seat given twice, a seat number out of range.
  const struct {
    const char* seat;
    const char* camera;
    QString refusal;
  } refusals[] = {
      {"6", "4", Str(22902).arg(QStringLiteral("CameraSeat6"), QStringLiteral("4 7"))},
      {"5", "2", Str(23122).arg(5)},
      {"1000", "2", Str(23121).arg(QStringLiteral("1000"))},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.seat);
    const int before = static_cast<int>(prompts_.Texts().size());
    addSeat(refusal.seat, refusal.camera, "7");
    dialog.OkButtonClick();
    EXPECT_EQ(prompts_.Texts().value(before), refusal.refusal);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(Stored("Camera2"));
    EXPECT_FALSE(target_.reactions.contains(QStringLiteral("cameras")));
    // The bad row just added is removed, so the next case starts from the one valid seat.
    seats.setCurrentCell(seats.rowCount() - 1, 0);
    dialog.RemoveCameraSeatButton()->click();
  }

  // The first seat removed, the rest taken.
  seats.setCurrentCell(0, 0);
  dialog.RemoveCameraSeatButton()->click();
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("Camera2"), {}),
            QStringLiteral("visca-ip 127.0.0.1 52382"));
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("Camera3"), {}),
            QStringLiteral("visca-serial /dev/ttyUSB0"));
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("CameraSeat5"), {}), QStringLiteral("2 7"));
  EXPECT_FALSE(Stored("CameraSeat9"));
  EXPECT_EQ(StoredInt("CameraOverview2"), 1);
  EXPECT_EQ(StoredInt("CameraHoldTime"), 1500);
  EXPECT_EQ(StoredInt("CameraChairmanFirst"), 1);
  EXPECT_EQ(StoredInt("CameraFollowEnabled"), 1);
  EXPECT_EQ(target_.reactions.count(QStringLiteral("cameras")), 1);

  // Opened again it shows what it stored; OK without edits stores nothing again.
  TConfigure& again = Open();
  EXPECT_EQ(again.CameraProtocolComboBox(2)->currentIndex(), 1);
  EXPECT_EQ(again.CameraSeatsTable()->rowCount(), 1);
  again.OkButtonClick();
  // Reopened unchanged, OK writes nothing new and triggers no second camera restart.
  EXPECT_EQ(target_.reactions.count(QStringLiteral("cameras")), 1);
}

class ConfigurePasswordTest : public ConfigureDialogTest {
 protected:
  void SetPassword(const QString& password) {
    ASSERT_TRUE(StoreFunctionPassword(*store_, program_, password));
  }
  // Sets the password fields as the operator types them.
  void EnterPassword(TConfigure& dialog, const QString& password, const QString& confirmation) {
    Type(dialog.PasswordEdit(), password);
    // A null confirmation leaves that field untouched, while an empty but non-null one clears it.
    if (!confirmation.isNull())
      Type(dialog.ConfirmPasswordEdit(), confirmation);
  }
};

TEST_F(ConfigurePasswordTest, MismatchedConfirmationKeepsTheOldPassword) {
  SetPassword(QStringLiteral("alt"));
  const QString oldHash = program_.FunctionPasswordHash;
  TConfigure& dialog = Open();
  // A password in force fills the field with a masked placeholder, not with the password.
  EXPECT_FALSE(dialog.PasswordEdit()->text().isEmpty());
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);

  EnterPassword(dialog, QStringLiteral("neu"), QStringLiteral("neu2"));
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2411)});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(program_.FunctionPasswordHash, oldHash);
  EXPECT_EQ(store_->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {}), oldHash);
  EXPECT_TRUE(VerifyFunctionPassword(program_, QStringLiteral("alt")));
  // After the refusal the field shows the placeholder again, and the confirmation is cleared.
  EXPECT_EQ(dialog.PasswordEdit()->text(), ConfigureRules::PasswordPlaceholder());
  EXPECT_TRUE(dialog.ConfirmPasswordEdit()->text().isEmpty());

  // A new password without any confirmation is refused the same way; OK alone then closes.
  prompts_.messages.clear();
  EnterPassword(dialog, QStringLiteral("neu"), QString());
  dialog.OkButtonClick();
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(2411)});
  prompts_.messages.clear();
  // The placeholder again stands for the old password, so OK alone changes nothing and closes.
  dialog.OkButtonClick();
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(VerifyFunctionPassword(program_, QStringLiteral("alt")));
}

TEST_F(ConfigurePasswordTest, NewPasswordIsStoredAsAHashAndAnEmptyOneRemovesTheProtection) {
  TConfigure& dialog = Open();
  EnterPassword(dialog, QStringLiteral("Секрет"), QStringLiteral("Секрет"));
  dialog.OkButtonClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(program_.PasswordRequired);
  const QString stored = store_->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {});
  // Only a hash is stored. The test checks that it matches the password without holding its text.
  EXPECT_FALSE(stored.contains(QStringLiteral("Секрет")));
  EXPECT_TRUE(VerifyFunctionPasswordHash(stored, QStringLiteral("Секрет")));

  TConfigure& again = Open();
  // An empty password with an empty confirmation removes the protection. AskPassword then passes
  // without any prompt.
  EnterPassword(again, QString(), QString());
  again.OkButtonClick();
  EXPECT_FALSE(again.isVisible());
  EXPECT_FALSE(program_.PasswordRequired);
  EXPECT_TRUE(store_->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {}).isEmpty());
  EXPECT_TRUE(AskPassword(program_, prompts_));
  EXPECT_TRUE(prompts_.prompts.isEmpty());
}

TEST_F(ConfigurePasswordTest, OnePasswordIsEnoughAsksOnceUntilTheOptionChanges) {
  SetPassword(QStringLiteral("pw"));
  prompts_.answers = {QStringLiteral("falsch"), QStringLiteral("pw")};
  // The wrong answer gets a stop message and a second prompt. Both prompts are masked with '*'.
  EXPECT_TRUE(AskPassword(program_, prompts_));
  EXPECT_EQ(prompts_.prompts, QStringList({Str(60), Str(60)}));
  EXPECT_EQ(prompts_.masks.first(), QLatin1Char('*'));
  EXPECT_EQ(prompts_.Texts(), QStringList{Str(61)});
  EXPECT_EQ(prompts_.messages[0].second, UserPrompts::kIconStop);

  // With OnePasswordIsEnough and a correct answer already given, no further prompt is made.
  EXPECT_TRUE(AskPassword(program_, prompts_));
  EXPECT_EQ(prompts_.prompts.size(), 2);

  // Changing the option (here: switching it off) asks again, and now every time.
  TConfigure& dialog = Open();
  dialog.OnePasswordIsEnoughCheckBox()->setChecked(false);
  dialog.OkButtonClick();
  // The option is stored under this name. Changing it makes every later call prompt again.
  EXPECT_EQ(StoredInt("BasicROVUData_22a"), 0);
  prompts_.answers = {QStringLiteral("pw"), QStringLiteral("pw")};
  EXPECT_TRUE(AskPassword(program_, prompts_));
  EXPECT_TRUE(AskPassword(program_, prompts_));
  EXPECT_EQ(prompts_.prompts.size(), 4);
  // Both queued answers were used by the two calls above, so this third call has no answer left.
  EXPECT_FALSE(AskPassword(program_, prompts_));  // cancelled
}

TEST_F(ConfigurePasswordTest, TypingIntoThePasswordFieldReplacesThePasswordInForce) {
  SetPassword(QStringLiteral("alt"));
  TConfigure& dialog = Open();
  // Page 4 holds the password field.
  dialog.Pages()->setCurrentIndex(4);
  QTest::mouseClick(dialog.PasswordEdit(), Qt::LeftButton);
  QCoreApplication::processEvents();
  TypeText(dialog.PasswordEdit(), QStringLiteral("neu"));
  // Typing replaces the placeholder entirely instead of appending to it.
  EXPECT_EQ(dialog.PasswordEdit()->text(), "neu");
}

// The console's own text input asks for the password with its mask.
TEST_F(ConfigurePasswordTest, AskPasswordUsesTheSharedTextInput) {
  SetPassword(QStringLiteral("pw"));
  QString prompt;
  QString echoed;
  // AskPassword runs the shared input form modally. This callback waits for the form, reads its
  // caption, enters the password, records how it is echoed and presses OK.
  std::function<void()> answer = [&] {
    auto* form = qobject_cast<TInputStringForm*>(QApplication::activeModalWidget());
    if (form == nullptr) {
      QTimer::singleShot(10, answer);
      return;
    }
    prompt = form->StringEditCaption()->text();
    form->TextInput()->setText(QStringLiteral("pw"));
    echoed = form->TextInput()->displayText();
    form->OKButton()->click();
  };
  QTimer::singleShot(0, answer);
  DialogPrompts prompts;
  EXPECT_TRUE(AskPassword(program_, prompts));
  EXPECT_EQ(prompt, Str(60));
  // The two typed characters are echoed as two asterisks.
  EXPECT_EQ(echoed, "**");
  // The fixture sets OnePasswordIsEnough, so one correct answer clears PasswordRequired.
  EXPECT_FALSE(program_.PasswordRequired);
}

}  // namespace
}  // namespace murmex
