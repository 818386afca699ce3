// The audio, status and battery windows on the main window with the simulated central unit:
// every control's message is checked in the simulator's record of received frames.
#include "app/demo_profile.h"
#include "app/prompt_message_sink.h"
#include "app/units_adapter.h"
#include "common/string_table.h"
#include "main_form_fixture.h"
#include "readback.h"
#include "rules/units/battery_table_model.h"
#include "rules/units/unit_test_table.h"
#include "scripted_dialogs.h"
#include "settings/time_text.h"
#include "storage/delegate_database.h"
#include "windows/config/configure_dialog.h"
#include "windows/reports/report_service.h"
#include "windows/units/batt_stat_form.h"
#include "windows/units/delegate_setting_form.h"
#include "windows/units/delegate_unit_test_form.h"
#include "windows/units/sound_control_form.h"
#include "windows/units/status_box.h"
#include "windows/widgets/ticked_slider.h"
#include "windows/widgets/time_edit.h"

#include <atomic>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>

namespace murmex::testing {
namespace {

// Builds on MainFormTest. It adds a simulator started with chosen firmware, a mark into the
// recorded frames so checks see only later frames, and a guarded list of the units that received a
// test call.
class UnitsWindowTest : public MainFormTest {
 protected:
  // The simulator with chosen firmware; otherwise as the main window's own tests start it.
  void StartWith(std::uint16_t cuVersion, std::uint16_t duVersion) {
    SimulatorConfig config;
    // Forty units, 101 to 140. This is why the unit test window counts 40 tests before any filter.
    config.model.units = *ParseUnitList("101-140");
    config.model.cuVersion = cuVersion;
    config.model.duVersion = duVersion;
    config.wire.pacing = false;
    // Every trace line goes into the record. The callback may run outside the test thread, so the
    // list of called units is guarded by a mutex and the fault count is atomic.
    config.trace = [this](const std::string& line) {
      record.Add(line);
      // Compiled once. It matches received lines of the form "<-", a unit number, then 49, and
      // captures the number.
      static const QRegularExpression call(QStringLiteral("<-\\s+(\\d+)\\s+49\\s"));
      const QRegularExpressionMatch match = call.match(QString::fromStdString(line));
      if (match.hasMatch()) {
        const std::lock_guard lock(callsMutex);
        calls << match.captured(1).toUInt();
      }
      if (line.find("length corrupted") != std::string::npos)
        ++lengthFaults;
    };
    simulator = StartEmbeddedCentralUnit(config);
    ASSERT_NE(simulator, nullptr);
    // The form created next reads this port setting and connects to the simulator's end of the
    // line.
    settings->WriteStringSetting(QStringLiteral("ComPort"), simulator->SlavePath());
  }
  // Connected, and the audio values of the connection already pushed, so that every frame
  // recorded from now on comes from the operator.
  void StartConnected(std::uint16_t cuVersion = 206, std::uint16_t duVersion = 130) {
    StartWith(cuVersion, duVersion);
    CreateForm();
    ASSERT_EQ(form->Link().ConnectionState(), ConsoleLink::kConnected);
    WaitForTheConnectionsValues(cuVersion);
  }
  // Both push cycles have sent what the connection marked dirty.
  void WaitForTheConnectionsValues(std::uint16_t cuVersion = 206) {
    // The last frame type of a push cycle depends on the firmware: 4B from 206 on, 33 before. The
    // wait also requires the 0E 05 01 frame.
    const QString lastOfCycle = cuVersion >= 206 ? QStringLiteral("4B") : QStringLiteral("33");
    ASSERT_TRUE(WaitUntil([&] {
      const QStringList frames = record.Frames();
      return frames.contains(QStringLiteral("0E 05 01")) &&
             std::any_of(frames.begin(), frames.end(),
                         [&](const QString& f) { return f.startsWith(lastOfCycle); });
    }));
    // Frames up to here are the connection's own. Moving the mark leaves only later frames for
    // AudioFrames and Sent.
    mark = record.Frames().size();
  }
  // Audio frames (settings messages) recorded since the mark.
  QStringList AudioFrames() const {
    // Frame types treated as audio settings, matched on each frame's first two characters.
    static const QStringList kTypes = {
        QStringLiteral("0B"), QStringLiteral("0C"), QStringLiteral("0E"), QStringLiteral("17"),
        QStringLiteral("19"), QStringLiteral("1D"), QStringLiteral("1F"), QStringLiteral("21"),
        QStringLiteral("23"), QStringLiteral("33"), QStringLiteral("4B"), QStringLiteral("4E")};
    QStringList frames;
    const QStringList all = record.Frames();
    for (qsizetype i = mark; i < all.size(); ++i) {
      if (kTypes.contains(all[i].left(2)))
        frames << all[i];
    }
    return frames;
  }
  // True once the frame is recorded after the mark, or false when WaitUntil gives up.
  bool Sent(const QString& frame) {
    return WaitUntil([&] { return AudioFrames().contains(frame); });
  }
  // A command can have several actions. The checkable one is the menu item whose check follows its
  // window.
  QAction* MenuItem(MainCommand command) {
    for (QAction* action : form->Commands().Actions(command)) {
      if (action->isCheckable())
        return action;
    }
    return nullptr;
  }
  TSoundControlForm& OpenSound() {
    MenuItem(MainCommand::CentralUnitAudio)->trigger();
    return *form->Units().SoundControl();
  }
  TDelegateSettingForm& OpenDelegate() {
    MenuItem(MainCommand::DelegateUnitAudio)->trigger();
    return *form->Units().DelegateSetting();
  }

  // The units the simulator received a test call for, in order.
  QList<std::uint32_t> Calls() {
    // Returns a copy taken under the lock, so the caller can read it while the simulator keeps
    // appending.
    const std::lock_guard lock(callsMutex);
    return calls;
  }

  qsizetype mark = 0;
  std::atomic<int> lengthFaults{0};
  std::mutex callsMutex;
  QList<std::uint32_t> calls;
};

// The demo database with five present seats (units 101 to 105); the others are absent.
class UnitTestWindowTest : public UnitsWindowTest {
 protected:
  void SetUp() override {
    // The demo profile gives the seating table. Every seat numbered above 5 gets text 11201 in
    // Present, leaving five present seats for units 101 to 105.
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    StartConnected();
    Table& seating = form->DataModule().SeatingTable();
    for (seating.First(); !seating.Eof(); seating.Next()) {
      if (seating.IntValue(QStringLiteral("SeatNumber")) > 5) {
        seating.SetValue(QStringLiteral("Present"), Str(11201));
        ASSERT_TRUE(seating.Post());
      }
    }
    // Rebuilt after the edits so that the units' seat information reflects the changed Present
    // values.
    form->RebuildSeatInformation();
    window = form->Units().MakeUnitTestWindow();
    window->show();
  }
  void TearDown() override {
    // The test window goes before the base TearDown removes the main form it was made from.
    window.reset();
    UnitsWindowTest::TearDown();
  }
  bool Finished() {
    // Waits up to 30 s for the run to reach kFinished.
    return WaitUntil([&] { return window->Run().CurrentState() == UnitTestRun::kFinished; },
                     std::chrono::seconds(30));
  }
  // Every unit of the list has answered at least once.
  bool AllAnswered() {
    return WaitUntil([&] {
      const std::vector<testunit>& entries = window->Run().Entries();
      // Only good answers count here, so one silent unit keeps this false until the wait gives up.
      return std::all_of(entries.begin(), entries.end(),
                         [](const testunit& entry) { return entry.goodCount > 0; });
    });
  }

  std::unique_ptr<TDelegateUnitTestForm> window;
};

TEST_F(UnitsWindowTest, ViewCommandsToggleTheWindowsAndTheirShownFlags) {
  StartConnected();
  struct Case {
    MainCommand command;
    QWidget* window;
    // A member pointer lets one loop read and check each window's flag through
    // form->Program().*c.shown.
    bool ProgramSettings::*shown;
  };
  const Case cases[] = {
      {MainCommand::SystemStatus, form->Units().StatusBox(), &ProgramSettings::StatusFormShown},
      {MainCommand::CentralUnitAudio, form->Units().SoundControl(),
       &ProgramSettings::CentralUnitFormShown},
      {MainCommand::DelegateUnitAudio, form->Units().DelegateSetting(),
       &ProgramSettings::DelegateUnitFormShown},
      {MainCommand::BatteryStatus, form->Units().BatteryStatus(),
       &ProgramSettings::BattStatFormShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window->objectName().toStdString());
    EXPECT_TRUE(form->Commands().IsEnabled(c.command));
    QAction* menu = MenuItem(c.command);
    ASSERT_NE(menu, nullptr);
    // Triggering the item shows the window, checks the item and sets the flag. Closing the window
    // undoes all three.
    menu->trigger();
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_TRUE(menu->isChecked());
    EXPECT_TRUE(form->Program().*c.shown);
    // The close box hides the window and unchecks the menu item.
    c.window->close();
    EXPECT_FALSE(menu->isChecked());
    EXPECT_FALSE(form->Program().*c.shown);
  }
}

TEST_F(UnitsWindowTest, ProtectedAudioWindowsAskForThePasswordFirst) {
  StartConnected();
  form->Program().PasswordRequired = true;
  form->Program().ProtectCentralSettings = true;
  form->Program().ProtectDelegateSettings = false;
  // With no queued answers the password question returns nothing, which counts as cancel. The
  // window stays hidden and its item unchecked.
  prompts.answers.clear();
  // AskText answers nothing: the operator cancels.
  MenuItem(MainCommand::CentralUnitAudio)->trigger();
  EXPECT_FALSE(form->Units().SoundControl()->isVisible());
  EXPECT_FALSE(MenuItem(MainCommand::CentralUnitAudio)->isChecked());
  // The delegate window is not protected.
  MenuItem(MainCommand::DelegateUnitAudio)->trigger();
  EXPECT_TRUE(form->Units().DelegateSetting()->isVisible());
}

TEST_F(UnitsWindowTest, ShownWindowsComeBackAtStartUp) {
  // The flags are written before the form exists, so they are read at start-up. The delegate
  // window's flag is left unset, and that window stays closed.
  settings->WriteBoolSetting(QStringLiteral("StatusFormShown"), true);
  settings->WriteBoolSetting(QStringLiteral("BattStatFormShown"), true);
  settings->WriteBoolSetting(QStringLiteral("CentralUnitFormShown"), true);
  StartWith(206, 130);
  CreateForm();
  EXPECT_TRUE(form->Units().StatusBox()->isVisible());
  EXPECT_TRUE(form->Units().BatteryStatus()->isVisible());
  EXPECT_TRUE(form->Units().SoundControl()->isVisible());
  EXPECT_FALSE(form->Units().DelegateSetting()->isVisible());
  EXPECT_TRUE(MenuItem(MainCommand::BatteryStatus)->isChecked());
}

TEST_F(UnitsWindowTest, WithoutACentralUnitTheWindowsStayClosedButRemembered) {
  settings->WriteBoolSetting(QStringLiteral("StatusFormShown"), true);
  StartSimulator(true);
  CreateForm();
  // Without a connection the status command is disabled and its window stays hidden. The stored
  // flag is kept for the next start.
  ASSERT_NE(form->Link().ConnectionState(), ConsoleLink::kConnected);
  EXPECT_FALSE(form->Commands().IsEnabled(MainCommand::SystemStatus));
  EXPECT_FALSE(form->Units().StatusBox()->isVisible());
  EXPECT_TRUE(form->Program().StatusFormShown);
}

TEST_F(UnitsWindowTest, VolumeSliderSendsStepsDownFromTheTop) {
  StartConnected();
  TSoundControlForm& sound = OpenSound();
  TickedSlider* volume = sound.LevelSlider(AudioGroup::Volume);
  EXPECT_EQ(volume->minimum(), 0);
  EXPECT_EQ(volume->maximum(), 31);
  EXPECT_EQ(volume->TickSpacing(), 3);
  EXPECT_FALSE(sound.ResetButton()->isEnabled());
  // The frame carries 31 minus the slider value: 31 sends 00 and 0 sends 1F. Any change enables
  // Reset.
  volume->setValue(31);
  EXPECT_TRUE(Sent(QStringLiteral("19 00")));
  EXPECT_EQ(sound.LevelLabel(AudioGroup::Volume)->text(), QStringLiteral("31"));
  volume->setValue(0);
  EXPECT_TRUE(Sent(QStringLiteral("19 1F")));
  EXPECT_EQ(sound.LevelLabel(AudioGroup::Volume)->text(), QStringLiteral("0"));
  EXPECT_TRUE(sound.ResetButton()->isEnabled());
}

TEST_F(UnitsWindowTest, UncheckedLineInputSendsTheMaximum) {
  StartConnected();
  TSoundControlForm& sound = OpenSound();
  sound.LevelSlider(AudioGroup::LineIn)->setValue(20);  // level 11
  // Position 20 sends 31 − 20 = 11, hex 0B.
  ASSERT_TRUE(Sent(QStringLiteral("1D 0B")));
  // Unchecking the input sends 1F and disables the slider, but the label keeps the slider's 20.
  sound.EnabledBox(AudioGroup::LineIn)->click();
  EXPECT_TRUE(Sent(QStringLiteral("1D 1F")));
  EXPECT_FALSE(sound.LevelSlider(AudioGroup::LineIn)->isEnabled());
  EXPECT_EQ(sound.LevelLabel(AudioGroup::LineIn)->text(), QStringLiteral("20"));
  // Without moving the mark, the earlier 1D 0B would satisfy the check below at once.
  mark = record.Frames().size();
  sound.EnabledBox(AudioGroup::LineIn)->click();
  EXPECT_TRUE(Sent(QStringLiteral("1D 0B")));
  EXPECT_TRUE(sound.LevelSlider(AudioGroup::LineIn)->isEnabled());
}

TEST_F(UnitsWindowTest, EqualiserLabelsAndCompressionByFirmware) {
  StartConnected();
  TSoundControlForm& sound = OpenSound();
  // Firmware 206 hides the room type and shows microphone compression.
  EXPECT_FALSE(sound.RoomTypeGroup()->isVisible());
  EXPECT_TRUE(sound.MicCompGroup()->isVisible());
  struct Case {
    int position;
    const char* label;
  };
  // The labels follow (position − 6) × 2: 6 gives 0, 12 gives 12, and 0 gives −12.
  for (const Case& c : {Case{6, "0"}, Case{12, "12"}, Case{0, "-12"}}) {
    sound.EqualizerSlider(false)->setValue(c.position);
    EXPECT_EQ(sound.EqualizerLabel(false)->text(), QLatin1String(c.label));
  }
  EXPECT_TRUE(Sent(QStringLiteral("17 00 06")));
  // The simulator reports 2-mic level 1: the three-microphone field at −6 sends level 3 with it.
  EXPECT_EQ(sound.MicCompField(false)->value(), -2);
  sound.MicCompField(true)->setValue(-6);
  EXPECT_TRUE(Sent(QStringLiteral("4B 01 03")));
}

TEST_F(UnitsWindowTest, OlderFirmwareShowsTheRoomTypeAndSendsLineOutAs1F) {
  // Firmware 205 shows the room type instead, and its choice goes out as a 33 frame.
  StartConnected(205, 130);
  TSoundControlForm& sound = OpenSound();
  EXPECT_TRUE(sound.RoomTypeGroup()->isVisible());
  EXPECT_FALSE(sound.MicCompGroup()->isVisible());
  sound.RoomTypeButton(3)->click();
  EXPECT_TRUE(Sent(QStringLiteral("33 03")));
  sound.EnabledBox(AudioGroup::LineToLine)->click();
  EXPECT_TRUE(Sent(QStringLiteral("1F 1F")));
}

TEST_F(UnitsWindowTest, ResetResendsOnlyTheChangedGroup) {
  StartConnected();
  TSoundControlForm& sound = OpenSound();
  const int before = sound.LevelSlider(AudioGroup::Volume)->value();
  // A change of 4 must produce exactly one audio frame before the mark is moved past it.
  sound.LevelSlider(AudioGroup::Volume)->setValue(before - 4);
  ASSERT_TRUE(WaitUntil([&] { return AudioFrames().size() == 1; }));
  mark = record.Frames().size();
  sound.ResetButton()->click();
  // Reset sends 31 minus the remembered value as two upper-case hex digits. A slider at 26 would
  // send 19 05.
  const QString original = QStringLiteral("19 %1").arg(31 - before, 2, 16, QChar(u'0')).toUpper();
  EXPECT_TRUE(Sent(original));
  EXPECT_EQ(sound.LevelSlider(AudioGroup::Volume)->value(), before);
  EXPECT_FALSE(sound.ResetButton()->isEnabled());
  // Another push cycle passes without any other audio message.
  const qsizetype polled = record.Frames().size();
  ASSERT_TRUE(WaitUntil([&] { return record.Frames().size() > polled + 6; }));
  EXPECT_EQ(AudioFrames(), QStringList{original});
}

TEST_F(UnitsWindowTest, HidingTheAudioWindowWritesTheChangedGroups) {
  StartConnected();
  TSoundControlForm& sound = OpenSound();
  // Read loads the simulator's values into the window. Hiding it then writes them to the settings
  // file.
  sound.ReadButton()->click();
  sound.hide();
  // The simulator's own values: volume 5, line levels 8, equaliser 6/6, compression 1/2.
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalVolumeLevel"), -1), 5);
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalLineInLevel"), -1), 8);
  EXPECT_TRUE(settings->ReadBoolSetting(QStringLiteral("GlobalTeleInEnabled"), false));
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("MicCompLevel_3Mics"), -1), 2);
}

TEST_F(UnitsWindowTest, DelegateSlidersUseTheScaleAndAreSentTwice) {
  StartConnected();
  TDelegateSettingForm& window = OpenDelegate();
  // Both speaker sliders show stored levels divided by 8. 20 and 30 on the sliders stand for 160
  // (A0) and 240 (F0) in the frame.
  EXPECT_EQ(window.LowSlider(DelegateGroup::Speaker)->value(), 20);
  EXPECT_EQ(window.HighSlider(DelegateGroup::Speaker)->value(), 22);
  window.HighSlider(DelegateGroup::Speaker)->setValue(30);
  EXPECT_TRUE(Sent(QStringLiteral("0B A0 F0 00")));
  EXPECT_EQ(window.HighLabel(DelegateGroup::Speaker)->text(), QStringLiteral("30"));
  // Hiding sends the same levels again with 01 as the last byte and stores 240. No headphone frame
  // (0C) goes out, because that group was not changed.
  window.hide();
  EXPECT_TRUE(Sent(QStringLiteral("0B A0 F0 01")));
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DelegateSpeakerTopLevel"), -1), 240);
  EXPECT_FALSE(AudioFrames().join(u'|').contains(QLatin1String("0C")));
}

// The console starts on a port that does not open and is moved to the central unit later: the
// delegate unit window, built at start-up, sends the levels its sliders show.
TEST_F(UnitsWindowTest, DelegateSlidersAfterALateConnectionSendWhatTheyShow) {
  // The first port cannot open, so the form starts unconnected. The simulator is started only
  // afterwards.
  settings->WriteStringSetting(QStringLiteral("ComPort"), QStringLiteral("/nonexistent/tty"));
  CreateForm();
  ASSERT_FALSE(form->Link().IsConnected());
  StartWith(206, 130);
  // Runs inside the event loop that stays active while the configure dialog is open. It picks the
  // first port button, enters the simulator's path and presses OK.
  QTimer::singleShot(0, form.get(), [this] {
    TConfigure* dialog = form->ConfigureDialog();
    dialog->ComRadioButton(0)->setChecked(true);
    dialog->OtherPortComboBox()->setEditText(simulator->SlavePath());
    dialog->OkButtonClick();
  });
  form->ConfigureMenuClick();
  ASSERT_TRUE(form->Link().IsConnected());
  WaitForTheConnectionsValues();

  TDelegateSettingForm& window = OpenDelegate();
  EXPECT_EQ(window.LowSlider(DelegateGroup::Speaker)->value(), 20);
  EXPECT_EQ(window.HighSlider(DelegateGroup::Speaker)->value(), 22);
  window.HighSlider(DelegateGroup::Speaker)->setValue(30);
  EXPECT_TRUE(Sent(QStringLiteral("0B A0 F0 00"))) << AudioFrames().join(u'|').toStdString();
  window.LowSlider(DelegateGroup::Headphones)->setValue(10);
  // Low 10 sends 80 (hex 50). The untouched high level goes out as read at the connection, 177
  // (B1), not as the slider's 176.
  EXPECT_TRUE(Sent(QStringLiteral("0C 50 B1 00"))) << AudioFrames().join(u'|').toStdString();
  window.hide();
  EXPECT_TRUE(Sent(QStringLiteral("0B A0 F0 01")));
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DelegateSpeakerTopLevel"), -1), 240);
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DelegateHeadphonesBaseLevel"), -1), 80);
}

TEST_F(UnitsWindowTest, DelegateSlidersCoupleAtZero) {
  StartConnected();
  TDelegateSettingForm& window = OpenDelegate();
  // Moving the high slider to 0 pulls the low slider down to 0 as well.
  window.HighSlider(DelegateGroup::Headphones)->setValue(0);
  EXPECT_EQ(window.LowSlider(DelegateGroup::Headphones)->value(), 0);
  EXPECT_TRUE(Sent(QStringLiteral("0C 00 01 00")));
}

TEST_F(UnitsWindowTest, LooseTalkTimeIsRoundedToMinutesAndChecked) {
  StartConnected();
  TDelegateSettingForm& window = OpenDelegate();
  TimeEdit* edit = window.LooseTalkEdit();
  EXPECT_EQ(edit->text(), QStringLiteral("00:05:00"));
  // Times are rounded to whole minutes: 2:29 gives 2, and 2:30 rounds up to 3.
  edit->setText(QStringLiteral("0:02:29"));
  window.DelLooseTalkTimeEditExit();
  EXPECT_EQ(edit->text(), QStringLiteral("00:02:00"));
  EXPECT_TRUE(Sent(QStringLiteral("0E 02 00")));
  edit->setText(QStringLiteral("0:02:30"));
  window.DelLooseTalkTimeEditExit();
  EXPECT_EQ(edit->text(), QStringLiteral("00:03:00"));
  EXPECT_TRUE(Sent(QStringLiteral("0E 03 00")));
  // The simulated units accept 1 to 30 minutes.
  edit->setText(QStringLiteral("0:45:00"));
  // 45 minutes is outside 1 to 30 and is refused with 5200. The stored 3 minutes are kept, and
  // Restore stays disabled.
  window.DelLooseTalkTimeEditExit();
  // value(size − 1) returns an empty string when no message was shown, so the check fails instead
  // of crashing.
  EXPECT_EQ(prompts.messages.value(prompts.messages.size() - 1), Str(5200));
  EXPECT_EQ(window.Session().LooseTalkMinutes(), 3);
  EXPECT_FALSE(window.RestoreButton()->isEnabled());
  // Text that cannot be read as a time is refused with message 67.
  edit->setText(QStringLiteral("1:2:3:4"));
  window.DelLooseTalkTimeEditExit();
  EXPECT_EQ(prompts.messages.value(prompts.messages.size() - 1), Str(67));
}

TEST_F(UnitsWindowTest, RestoreSendsTheOldLevelsAndHideWritesNothing) {
  StartConnected();
  TDelegateSettingForm& window = OpenDelegate();
  window.LowSlider(DelegateGroup::Speaker)->setValue(10);
  ASSERT_TRUE(Sent(QStringLiteral("0B 50 B1 00")));
  window.RestoreButton()->click();
  // 160 and 177 come back on the slider grid: 160 and 176.
  EXPECT_TRUE(Sent(QStringLiteral("0B A0 B0 00")));
  window.hide();
  // The settings keep the values read at the connection.
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DelegateSpeakerTopLevel"), -1), 177);
}

TEST_F(UnitsWindowTest, StatusWindowShowsTheCentralUnit) {
  // With channel 2 blocked in the settings, its field shows dashes rather than a state.
  settings->WriteBoolSetting(QStringLiteral("BlockChannel_2"), true);
  StartConnected(206, 124);
  MenuItem(MainCommand::SystemStatus)->trigger();
  TStatusBox& status = *form->Units().StatusBox();
  // The serial number is padded to eight digits. Versions 206 and 124 read 2.06 and 1.24.
  EXPECT_EQ(status.SerialNumberField()->text(), QStringLiteral("00662316"));
  EXPECT_EQ(status.ProgramVersionField()->text(), QStringLiteral("2.06"));
  EXPECT_EQ(status.DelegateVersionField()->text(), QStringLiteral("1.24"));
  // The simulator's mute levels 24, 24, 24 and 16.
  EXPECT_EQ(status.MuteLevelField(1)->text(), QStringLiteral("0.47 В"));
  EXPECT_EQ(status.MuteLevelField(4)->text(), QStringLiteral("0.31 В"));
  // The window refreshes every 1000 ms while shown, and hiding it stops the timer.
  EXPECT_TRUE(status.UpdateTimer().isActive());
  EXPECT_EQ(status.UpdateTimer().interval(), 1000);
  ASSERT_TRUE(WaitUntil([&] { return status.ChannelStatusField(1)->text() == Str(9601); }));
  EXPECT_EQ(status.ChannelStatusField(2)->text(), QStringLiteral("- - - -"));
  EXPECT_TRUE(status.LevelField(4)->text().endsWith(QStringLiteral(" В")));
  EXPECT_EQ(status.ErrorField()->text(), Str(9650));
  status.hide();
  EXPECT_FALSE(status.UpdateTimer().isActive());
}

TEST_F(UnitsWindowTest, AChecksumErrorStaysOnViewThroughALaterLengthError) {
  StartConnected();
  MenuItem(MainCommand::SystemStatus)->trigger();
  TStatusBox& status = *form->Units().StatusBox();
  // Corrupted frames bring up checksum error 9655. Length faults that come after it, counted
  // through the trace, must not replace it on screen.
  simulator->PostScriptLine(QStringLiteral("fault corrupt on"));
  ASSERT_TRUE(WaitUntil([&] { return status.ErrorField()->text() == Str(9655); }));
  simulator->PostScriptLine(QStringLiteral("fault corrupt off"));
  simulator->PostScriptLine(QStringLiteral("fault length on"));
  ASSERT_TRUE(WaitUntil([&] { return lengthFaults > 0; }));
  simulator->PostScriptLine(QStringLiteral("fault length off"));
  status.UpdateTimerTimer();
  status.UpdateTimerTimer();
  EXPECT_EQ(status.ErrorField()->text(), Str(9655));
  EXPECT_EQ(status.ErrorField()->palette().color(QPalette::Text), QColor(Qt::red));
  // Once the line is clean, clearing what the transport kept meanwhile brings back "no error".
  ASSERT_TRUE(WaitUntil([&] {
    // Each pass clears the shown error with a double-click and refreshes. This repeats until
    // nothing kept by the transport remains and 9650 is back.
    QTest::mouseDClick(status.ErrorField(), Qt::LeftButton);
    status.UpdateTimerTimer();
    return status.ErrorField()->text() == Str(9650);
  }));
}

TEST_F(UnitsWindowTest, BatteryReportsFillTheTableAndCountLowUnits) {
  StartConnected();
  MenuItem(MainCommand::BatteryStatus)->trigger();
  TBattStatForm& battery = *form->Units().BatteryStatus();
  BatteryTableModel& model = *battery.Model();
  EXPECT_EQ(model.rowCount(), 0);
  // Level 186 makes the row's state 1766 and the low-battery panel shows 1. Level 187 from the
  // same unit turns the state to 1765 and hides the panel.
  simulator->PostScriptLine(QStringLiteral("battery 105 186"));
  simulator->PostScriptLine(QStringLiteral("speak 105"));
  ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 1; }));
  EXPECT_EQ(model.index(0, 3).data().toString(), Str(1766));
  // No seating: the unit's address stands for the name and "-" for the seat.
  EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("00000105"));
  EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("-"));
  EXPECT_FALSE(form->Units().LowBatteryPanel()->isHidden());
  EXPECT_TRUE(form->Units().LowBatteryPanel()->text().endsWith(u'1'));
  simulator->PostScriptLine(QStringLiteral("battery 105 187"));
  simulator->PostScriptLine(QStringLiteral("speak 105"));
  ASSERT_TRUE(WaitUntil([&] { return model.index(0, 3).data().toString() == Str(1765); }));
  EXPECT_EQ(model.rowCount(), 1);
  // The row is read from the list at once; the count follows with the controller's event.
  EXPECT_TRUE(WaitUntil([&] { return form->Units().LowBatteryPanel()->isHidden(); }));
  // A conference start empties the list and the table.
  form->Units().ResetBatteryList();
  EXPECT_EQ(model.rowCount(), 0);
  // Resetting the window's list does not touch the controller's own battery count, which stays at
  // 1.
  EXPECT_EQ(form->Link().controller().BatteryCount(), 1);
}

TEST_F(UnitTestWindowTest, ContactTestOfThePresentUnitsStoppedByDone) {
  EXPECT_EQ(window->Run().TestCount(), 40);
  // Button 1 limits the test to the five present units, so the count becomes 5.
  window->TestWhatButton(1)->click();
  EXPECT_EQ(window->TestCountField()->text(), QStringLiteral("5"));
  // Retry 3: (3 + 1) × 5 units × 2 s.
  EXPECT_EQ(window->TestTimeEdit()->text(), QStringLiteral("00:00:40"));
  EXPECT_FALSE(window->PrintButton()->isEnabled());
  // One unit reads low (5.5 V and below), the others 5.9 V.
  simulator->PostScriptLine(QStringLiteral("battery 103 186"));
  // While the test runs, the state reads 17061 and Start and the retry field are disabled.
  window->StartButtonClick();
  EXPECT_EQ(window->StateField()->text(), Str(17061));
  EXPECT_FALSE(window->StartButton()->isEnabled());
  EXPECT_FALSE(window->RetryCountUpDown()->isEnabled());
  ASSERT_TRUE(AllAnswered());
  window->DoneButtonClick();  // the operator confirms
  EXPECT_EQ(prompts.messages.value(0), Str(17003));
  // Ended at once, not after the rest of the pass.
  EXPECT_EQ(window->Run().CurrentState(), UnitTestRun::kFinished);
  // The first five test calls follow seat order, 101 to 105.
  EXPECT_EQ(Calls().mid(0, 5), (QList<std::uint32_t>{101, 102, 103, 104, 105}));
  for (const testunit& entry : window->Run().Entries()) {
    EXPECT_EQ(entry.statusText, Str(17076));
    EXPECT_GE(entry.goodCount, 1);
    EXPECT_TRUE(entry.batteryText.endsWith(QStringLiteral(" В")));
  }
  const QString summary = Str(17090) + QStringLiteral("\r\n\r\n") + Str(17094);
  EXPECT_EQ(window->Run().Summary(), summary);
  // Because unit 103 reported a low battery, the closing message adds 17096 after the summary. The
  // next test shows it is left out when no unit is low.
  EXPECT_EQ(prompts.messages.last(), summary + QStringLiteral("\r\n\r\n") + Str(17096));
  EXPECT_EQ(window->StateField()->text(), Str(17063));
  EXPECT_TRUE(window->StartButton()->isEnabled());
  // The report: printed only with a printer installed, exported always.
  EXPECT_EQ(window->PrintButton()->isEnabled(), form->PrinterAvailable());
  EXPECT_TRUE(window->ExportButton()->isEnabled());
  // One result row per present unit in seat order: the first row is seat 1, and the fifth is unit
  // 105.
  const std::vector<UnitTestResultRow> rows = form->Units().UnitTestTable().Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].seatNumber, 1);
  EXPECT_EQ(rows[4].unit, 105u);
  EXPECT_EQ(rows[2].status, Str(17076));
}

// Every unit reads 5.9 V, as the battery window's "normal": the closing message says nothing
// about charging.
TEST_F(UnitTestWindowTest, TheClosingMessageFollowsTheBatteryReadings) {
  window->TestWhatButton(1)->click();
  window->StartButtonClick();
  ASSERT_TRUE(AllAnswered());
  for (const testunit& entry : window->Run().Entries())
    EXPECT_EQ(entry.batteryText, QStringLiteral("5.9") + Str(22411));
  window->DoneButtonClick();
  ASSERT_EQ(window->Run().CurrentState(), UnitTestRun::kFinished);
  EXPECT_EQ(prompts.messages.last(), window->Run().Summary());
  EXPECT_FALSE(prompts.messages.last().contains(Str(17096)));
}

TEST_F(UnitTestWindowTest, ASilentUnitIsDeclaredWithoutContactAndSkipped) {
  // Three misses in a row with a retry count of 3: no contact, and the unit is not called again.
  simulator->PostScriptLine(QStringLiteral("silent 103"));
  window->TestWhatButton(1)->click();
  window->RetryCountUpDown()->setValue(3);
  window->TimeoutUpDown()->setValue(2);
  window->StartButtonClick();
  ASSERT_TRUE(WaitUntil([&] { return window->Run().DeadCount() == 1; }));
  EXPECT_EQ(window->FailCountField()->text(), QStringLiteral("1"));
  EXPECT_EQ(window->Run().Entries()[2].statusText, Str(17071));
  // Closing while the test runs ends it but is refused until it has finished.
  window->close();
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(Finished());
  EXPECT_EQ(window->Run().Entries()[2].statusText, Str(17075));
  EXPECT_EQ(Calls().count(103), 3);
  EXPECT_TRUE(window->Run().Summary().startsWith(Str(17092)));
  // With results, closing asks first; No keeps the window.
  prompts.answers = {UserPrompts::kResultNo};
  window->close();
  EXPECT_TRUE(window->isVisible());
  window->close();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(UnitTestWindowTest, FinishedTestExportsItsReportAsRichTextAndSpreadsheet) {
  test::ScriptedDialogs dialogs;
  // The report service takes its save dialogs from ScriptedDialogs, which return the path set in
  // saveAs.
  form->Reports().UseDialogs(dialogs);
  window->TestWhatButton(1)->click();
  // A test time far from what the test will run: the report shows the time it ran.
  window->TestTimeEdit()->setText(QStringLiteral("01:00:00"));
  window->TestTimeEditExit();
  window->StartButtonClick();
  ASSERT_TRUE(AllAnswered());
  window->DoneButtonClick();
  ASSERT_TRUE(Finished());
  const QString rtfPath = dir.filePath(QStringLiteral("units.rtf"));
  dialogs.saveAs = rtfPath;
  window->findChild<QAction*>(QStringLiteral("AsRTFMenu"))->trigger();
  QFile rtf(rtfPath);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  const QString text = test::RtfText(rtf.readAll());
  for (const QString& expected : {Str(17100), Str(17016), Str(17090), Str(17076)})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
  const QString ran = FormatTimeText(window->Run().ElapsedSeconds());
  EXPECT_TRUE(text.contains(Str(17107).trimmed())) << text.toStdString();
  EXPECT_TRUE(text.contains(ran)) << text.toStdString();
  // Not what was left of the hour.
  EXPECT_FALSE(text.contains(QStringLiteral("00:59:"))) << text.toStdString();
  // The save dialog's title is text 17034 with its ampersand removed and trimmed.
  EXPECT_EQ(dialogs.titles.last(), Str(17034).remove(u'&').trimmed());

  const QString xlsxPath = dir.filePath(QStringLiteral("units.xlsx"));
  dialogs.saveAs = xlsxPath;
  window->findChild<QAction*>(QStringLiteral("AsExcelMenu"))->trigger();
  // The spreadsheet export offers xlsx first. Each of the five units' status 17076 appears once
  // among the cells.
  EXPECT_EQ(dialogs.offered.front(), ReportFormat::Xlsx);
  QStringList cells;
  for (const QStringList& row : test::XlsxRows(xlsxPath))
    cells << row;
  EXPECT_TRUE(cells.contains(Str(17076)));
  EXPECT_EQ(cells.count(Str(17076)), 5);
}

// Delegates' names in full: the columns take the width of their texts and share what is left.
TEST_F(UnitTestWindowTest, TheBatteryWindowShowsWholeNames) {
  // The test window is not needed here. A single speak from 101 gives one battery row with text in
  // columns 1 to 4.
  window.reset();
  MenuItem(MainCommand::BatteryStatus)->trigger();
  TBattStatForm& battery = *form->Units().BatteryStatus();
  BatteryTableModel& model = *battery.Model();
  simulator->PostScriptLine(QStringLiteral("speak 101"));
  ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 1; }));
  QTableView* table = battery.findChild<QTableView*>(QStringLiteral("DelegateBatteryStatusTable"));
  ASSERT_NE(table, nullptr);
  int used = table->columnWidth(0);
  for (int column = 1; column <= 4; ++column) {
    const QString text = model.index(0, column).data().toString();
    ASSERT_FALSE(text.isEmpty()) << column;
    // Each column is at least its text's width plus 6 px. Together with column 0 they must fill
    // the viewport to within 4 px.
    EXPECT_GE(table->columnWidth(column), table->fontMetrics().horizontalAdvance(text) + 6)
        << text.toStdString();
    used += table->columnWidth(column);
  }
  // Nothing wasted beside them either.
  EXPECT_GE(used, table->viewport()->width() - 4);
}

// Never placed before: the maintenance windows stand side by side, not on one another; a place
// of their own is kept.
TEST_F(UnitsWindowTest, MaintenanceWindowsOpenAtTheirOwnPlaces) {
  // Only the delegate window has a stored place, and it opens there. The other three have none and
  // are placed by the form.
  settings->WriteIntSetting(QStringLiteral("DelegateSettingsFormLeft"), 17);
  settings->WriteIntSetting(QStringLiteral("DelegateSettingsFormTop"), 23);
  StartConnected();
  MenuItem(MainCommand::SystemStatus)->trigger();
  MenuItem(MainCommand::BatteryStatus)->trigger();
  MenuItem(MainCommand::CentralUnitAudio)->trigger();
  TDelegateSettingForm& delegate = OpenDelegate();
  EXPECT_EQ(delegate.pos(), QPoint(17, 23));
  const QWidget* status = form->Units().StatusBox();
  const QWidget* battery = form->Units().BatteryStatus();
  const QWidget* sound = form->Units().SoundControl();
  for (const QWidget* window : {status, battery, sound})
    ASSERT_TRUE(window->isVisible());
  EXPECT_FALSE(status->frameGeometry().intersects(battery->frameGeometry()));
  // The third stands beside or below the first two where the screen has room for it.
  const QRect screen = form->screen()->availableGeometry();
  // The third window's placement is checked only when the screen has room for it: widths of all
  // three plus 24, or heights of two plus 64.
  if (screen.width() >= status->width() + battery->width() + sound->width() + 24 ||
      screen.height() >= status->height() + sound->height() + 64) {
    EXPECT_FALSE(sound->frameGeometry().intersects(status->frameGeometry()));
    EXPECT_FALSE(sound->frameGeometry().intersects(battery->frameGeometry()));
  }
}

TEST_F(UnitTestWindowTest, TheTestCommandShowsTheWindowModally) {
  window.reset();
  ASSERT_TRUE(form->Commands().IsEnabled(MainCommand::TestDelegateUnits));
  bool opened = false;
  // Runs inside the modal loop started by the trigger. It checks that the modal widget is a test
  // window with 40 tests, then closes it so the trigger returns.
  QTimer::singleShot(0, form.get(), [&] {
    auto* modal = qobject_cast<TDelegateUnitTestForm*>(QApplication::activeModalWidget());
    opened = modal != nullptr && modal->Run().TestCount() == 40;
    if (modal)
      modal->close();
  });
  form->Commands().Actions(MainCommand::TestDelegateUnits).front()->trigger();
  EXPECT_TRUE(opened);
  // Not while a conference runs.
  form->SetConferenceState(1);
  EXPECT_FALSE(form->Commands().IsEnabled(MainCommand::TestDelegateUnits));
  form->SetConferenceState(0);
}

TEST_F(UnitTestWindowTest, AnInvalidTestTimeIsRefused) {
  window->Pages()->setCurrentIndex(1);
  // Text that cannot be read is refused with message 67, and the test time stays 320 s.
  window->TestTimeEdit()->setText(QStringLiteral("1:2:3:4"));
  window->TestTimeEditExit();
  EXPECT_EQ(prompts.messages.value(0), Str(67));
  EXPECT_EQ(window->Run().TestTime(), 320);
  // Two parts are read as minutes and seconds: 1:30 gives 90 s, shown as 00:01:30.
  window->TestTimeEdit()->setText(QStringLiteral("1:30"));
  window->TestTimeEditExit();
  EXPECT_EQ(window->Run().TestTime(), 90);
  EXPECT_EQ(window->TestTimeEdit()->text(), QStringLiteral("00:01:30"));
}

}  // namespace
}  // namespace murmex::testing
