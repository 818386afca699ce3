// The main window against the simulated central unit: start-up, the list and channel panels,
// the free buttons and the shutdown messages.
#include "app/demo_profile.h"
#include "app/list_table_model.h"
#include "app/prompt_message_sink.h"
#include "common/string_table.h"
#include "main_form_fixture.h"
#include "rules/display/seat_views.h"
#include "storage/database_catalog.h"
#include "storage/seat_info.h"
#include "windows/config/configure_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace murmex::testing {
namespace {

// QStringList::contains matches whole entries, so "10 00" does not match a longer frame such as
// "10 00 01".
bool ContainsFrame(const QStringList& frames, const QString& frame) {
  return frames.contains(frame);
}

// Every test that expects a connection calls StartSimulator before CreateForm, because the link
// state is checked right after the form is built.
TEST_F(MainFormTest, StartUpConnectsAndShowsTheControlModesAndAnEmptyList) {
  StartSimulator();
  CreateForm();
  EXPECT_EQ(form->Link().ConnectionState(), ConsoleLink::kConnected);
  EXPECT_FALSE(form->PortFailed());
  // The failure message joins all prompts with '|', so an unexpected box shows up in the test
  // output.
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
  // Panel 0 holds the control mode (Str(1800) here, Str(1801) under manual control) and panel 2
  // the list count plus Str(1852). An empty list uses Str(1853) in place of the digit, while three
  // rows give "3" followed by Str(1852).
  EXPECT_EQ(form->StatusPanelText(0), Str(1800));
  EXPECT_EQ(form->StatusPanelText(1), Str(1820));
  EXPECT_EQ(form->StatusPanelText(2), Str(1853) + Str(1852));
  // The connection clears the requests and switches vote mode off.
  const QStringList frames = record.Frames();
  EXPECT_TRUE(ContainsFrame(frames, QStringLiteral("09"))) << frames.join(u'|').toStdString();
  EXPECT_TRUE(ContainsFrame(frames, QStringLiteral("10 00")));
  // With an empty list, no action from kPlatformTalk up to kActionCount (exclusive) is usable in
  // either list.
  for (ListKind list : {ListKind::Speaker, ListKind::Reply}) {
    for (int i = TMainForm::kPlatformTalk; i < TMainForm::kActionCount; ++i)
      EXPECT_FALSE(form->ActionButton(list, i)->isEnabled()) << i;
  }
  // Channels are numbered 1 to 4. An idle channel shows Str(142), its free button is off and its
  // timed-out image is hidden.
  for (int channel = 1; channel <= 4; ++channel) {
    EXPECT_EQ(form->ChannelText(channel)->text(), Str(142));
    EXPECT_FALSE(form->FreeButton(channel)->isEnabled());
    EXPECT_TRUE(form->TimedOutImage(channel)->isHidden());
  }
  // The reply function is off by default: the reply list is hidden.
  EXPECT_TRUE(form->ReplyListArea()->isHidden());
}

// Separators carry no text and are skipped. Every other action fails if its text is empty or
// starts with '['.
TEST_F(MainFormTest, EveryMenuItemHasItsText) {
  StartSimulator();
  CreateForm();
  for (QAction* action : form->AllMenuActions()) {
    if (action->isSeparator())
      continue;
    EXPECT_FALSE(action->text().isEmpty());
    EXPECT_FALSE(action->text().startsWith(u'[')) << action->text().toStdString();
  }
  EXPECT_EQ(form->ExitMenu()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

TEST_F(MainFormTest, InAutomaticControlARequestGoesOnAChannel) {
  // recordOperations is turned off before the simulator starts, so this test checks the channel
  // panels instead of operations.calls.
  recordOperations = false;
  StartSimulator();
  CreateForm();
  // The conference is started before the script posts the request.
  form->SetConferenceState(1);
  simulator->PostScriptLine(QStringLiteral("speak 105"));
  // WaitUntil polls while the simulator answers. ASSERT ends the test if the channel never takes
  // the speaker.
  ASSERT_TRUE(WaitUntil([&] { return form->FreeButton(1)->isEnabled(); }));
  // The channel shows the unit number padded to eight digits, so 105 becomes "00000105".
  // CurrentSpeakersText uses the same form.
  EXPECT_EQ(form->ChannelText(1)->text(), QStringLiteral("00000105"));
  EXPECT_EQ(form->CurrentSpeakersText(), QStringLiteral("00000105"));
  // In automatic control, Talk on the speaker list stays off even while a speaker holds a channel.
  EXPECT_FALSE(form->ActionButton(ListKind::Speaker, TMainForm::kTalk)->isEnabled());

  // The operator takes the floor back: the channel is free again.
  form->FreeButton(1)->click();
  EXPECT_TRUE(WaitUntil([&] { return form->ChannelText(1)->text() == Str(142); }));
}

TEST_F(MainFormTest, InManualControlARequestWaitsInTheTableUntilTheOperatorGivesTheFloor) {
  recordOperations = false;
  // The setting must be written before CreateForm: the value 1 selects manual control, so requests
  // queue in the table instead of going onto a channel.
  settings->WriteIntSetting(QStringLiteral("SpeakerListControl"), 1);
  StartSimulator();
  CreateForm();
  form->SetConferenceState(1);
  simulator->PostScriptLine(QStringLiteral("speak 107"));
  simulator->PostScriptLine(QStringLiteral("speak 108"));
  ListTableModel* model = form->ListModel(ListKind::Speaker);
  ASSERT_TRUE(WaitUntil([&] { return model->Count() == 2; }));
  // Two waiting rows give "2" + Str(1852), and channel 1 stays unused.
  EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("2") + Str(1852));
  EXPECT_FALSE(form->FreeButton(1)->isEnabled());

  // Row 1 is the second request, unit 108. Making it current enables Talk, and the click puts 108
  // on channel 1 and takes its row out of the table, so the count falls from 2 to 1.
  form->ListTable(ListKind::Speaker)->setCurrentIndex(model->index(1, 0));
  QToolButton* talk = form->ActionButton(ListKind::Speaker, TMainForm::kTalk);
  ASSERT_TRUE(talk->isEnabled());
  talk->click();
  ASSERT_TRUE(WaitUntil([&] { return form->FreeButton(1)->isEnabled(); }));
  EXPECT_EQ(form->ChannelText(1)->text(), QStringLiteral("00000108"));
  EXPECT_TRUE(WaitUntil([&] { return model->Count() == 1; }));
}

TEST_F(MainFormTest, ListEventsShowTheRowsAndTheCount) {
  StartSimulator();
  CreateForm();
  // The fixture fills three rows. Row 1 reads "Делегат 2", and the vertical header is one-based,
  // so row 2 is headed "3".
  FillSpeakerList(3);
  EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("3") + Str(1852));
  ListTableModel* model = form->ListModel(ListKind::Speaker);
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->data(model->index(1, 0)).toString(), QStringLiteral("Делегат 2"));
  EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), Str(3451));

  // Emptying the mirror and reporting a change of 0 clears the model and returns panel 2 to
  // Str(1853). Delete turns off because no row is left.
  form->Mirror(ListKind::Speaker).Fill({});
  form->SpeakerListChanged(0);
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(form->StatusPanelText(2), Str(1853) + Str(1852));
  EXPECT_FALSE(form->ActionButton(ListKind::Speaker, TMainForm::kDelete)->isEnabled());
}

TEST_F(MainFormTest, ManualControlEnablesTalkForTheActiveRowButNotForARange) {
  settings->WriteIntSetting(QStringLiteral("SpeakerListControl"), 1);
  StartSimulator();
  CreateForm();
  // Manual control shows Str(1801) in panel 0 before any row exists.
  EXPECT_EQ(form->StatusPanelText(0), Str(1801));
  FillSpeakerList(4);
  QToolButton* talk = form->ActionButton(ListKind::Speaker, TMainForm::kTalk);
  QToolButton* platform = form->ActionButton(ListKind::Speaker, TMainForm::kPlatformTalk);
  EXPECT_TRUE(talk->isEnabled());
  EXPECT_TRUE(platform->isEnabled());

  QTableView* table = form->ListTable(ListKind::Speaker);
  // Selecting rows 1 and 2 across columns 0 to 2 is a range. Talk and platform talk need a single
  // row and turn off, while the buttons from kFirst to kDelete stay on.
  table->selectionModel()->select(
      QItemSelection(table->model()->index(1, 0), table->model()->index(2, 2)),
      QItemSelectionModel::ClearAndSelect);
  EXPECT_FALSE(talk->isEnabled());
  EXPECT_FALSE(platform->isEnabled());
  for (int i = TMainForm::kFirst; i <= TMainForm::kDelete; ++i)
    EXPECT_TRUE(form->ActionButton(ListKind::Speaker, i)->isEnabled()) << i;
  form->ActionButton(ListKind::Speaker, TMainForm::kDelete)->click();
  // Delete on that range, in a four-row table, records exactly one call: "range 4 2".
  EXPECT_EQ(operations.calls, QStringList{QStringLiteral("range 4 2")});

  // Clearing the range and making row 3 current turns Talk back on.
  table->selectionModel()->clearSelection();
  table->setCurrentIndex(table->model()->index(3, 0));
  ASSERT_TRUE(talk->isEnabled());
  talk->click();
  // Talk turns off once clicked. NoFreeChannelForSpeaker turns it on again, so the operator can
  // retry the same row.
  EXPECT_FALSE(talk->isEnabled());
  EXPECT_EQ(operations.calls.last(), QStringLiteral("talk 3 0"));
  form->NoFreeChannelForSpeaker();
  EXPECT_TRUE(talk->isEnabled());
}

TEST_F(MainFormTest, AutomaticControlKeepsSpeakerTalkOffWhileTheReplyListFollowsTheSelection) {
  // ReplyFunction 0, written before CreateForm, shows the reply list area that start-up hides by
  // default.
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
  StartSimulator();
  CreateForm();
  EXPECT_FALSE(form->ReplyListArea()->isHidden());
  FillSpeakerList(2);
  // Automatic control keeps speaker Talk off but leaves kFirst usable.
  EXPECT_FALSE(form->ActionButton(ListKind::Speaker, TMainForm::kTalk)->isEnabled());
  EXPECT_TRUE(form->ActionButton(ListKind::Speaker, TMainForm::kFirst)->isEnabled());

  FillList(ListKind::Reply, {QStringLiteral("А"), QStringLiteral("Б")});
  // Unlike the speaker list, the reply list's Talk follows the selection: it is on with a current
  // row and off once both rows are selected as a range.
  EXPECT_TRUE(form->ActionButton(ListKind::Reply, TMainForm::kTalk)->isEnabled());
  QTableView* table = form->ListTable(ListKind::Reply);
  table->selectionModel()->select(
      QItemSelection(table->model()->index(0, 0), table->model()->index(1, 2)),
      QItemSelectionModel::ClearAndSelect);
  EXPECT_FALSE(form->ActionButton(ListKind::Reply, TMainForm::kTalk)->isEnabled());
}

TEST_F(MainFormTest, AFreedChannelReadsAvailableAndLeavesTheOtherSpeakers) {
  StartSimulator();
  CreateForm();
  // ChannelChanged(channel, unit) puts a unit on a channel, and unit 0 frees it.
  form->ChannelChanged(1, 105);
  form->ChannelChanged(2, 106);
  form->ChannelChanged(4, 107);
  form->SpeakerTimeExpired(2);
  EXPECT_FALSE(form->TimedOutImage(2)->isHidden());

  // Freeing channel 2 also hides its timed-out image. Channels 1 and 4 keep their speakers, listed
  // in channel order and joined by ", ".
  form->ChannelChanged(2, 0);
  EXPECT_EQ(form->ChannelText(2)->text(), Str(142));
  EXPECT_FALSE(form->FreeButton(2)->isEnabled());
  EXPECT_TRUE(form->TimedOutImage(2)->isHidden());
  EXPECT_TRUE(form->FreeButton(1)->isEnabled());
  EXPECT_EQ(form->CurrentSpeakersText(), QStringLiteral("00000105, 00000107"));
}

TEST_F(MainFormTest, TheDemoProfileNamesTheSeatedDelegatesAndTheDatabase) {
  // The profile is created in the fixture folder before the form opens. A second CreateDemoProfile
  // call reports created as false and leaves the profile as it is.
  dataBase = dir.filePath(QStringLiteral("profile"));
  PromptMessageSink sink(prompts);
  const DemoProfileResult created = CreateDemoProfile(dataBase, sink);
  ASSERT_TRUE(created.ok) << created.errorText << " " << created.errorPath.toStdString();
  EXPECT_TRUE(created.created);
  EXPECT_FALSE(CreateDemoProfile(dataBase, sink).created);
  StartSimulator();
  CreateForm();
  // Panel 3 shows the name of the catalog's first database.
  EXPECT_EQ(form->StatusPanelText(3), form->Catalog().Name(0));
  EXPECT_FALSE(form->StatusPanelText(3).isEmpty());
  {
    // The braces end the Reader's lifetime before the views and channels are used.
    const SeatInformation::Reader seats = form->Seats().Read();
    EXPECT_EQ(seats->SeatTotal, 40);
    EXPECT_EQ(seats->PresentVoterTotal, 40);
  }
  // The vote's seating page has the demo hall out of the box, beside the default view.
  SeatViews& views = form->Views();
  // views[0] is the default view, named Str(20700). SelectView returns the id it selected, and
  // LoadSeats then fills the 40 seats of the demo hall.
  ASSERT_EQ(views.views.size(), 2u);
  EXPECT_EQ(views.views[0].ViewName, Str(20700));
  EXPECT_EQ(views.dm.SelectView(views.views[0].ViewID), views.views[0].ViewID);
  VrsSeatMap hall;
  ASSERT_TRUE(views.dm.LoadSeats(hall, false));
  EXPECT_EQ(hall.size(), 40u);
  // A unit with a seat shows the delegate's name: 101 shows a fixed name and 140 shows some name
  // rather than "00000140". Unit 141 has no seat, so it falls back to the padded number.
  form->ChannelChanged(1, 101);
  form->ChannelChanged(2, 140);
  form->ChannelChanged(3, 141);  // no seat has this unit
  EXPECT_EQ(form->ChannelText(1)->text(), QStringLiteral("Александр Иванов"));
  EXPECT_FALSE(form->ChannelText(2)->text().isEmpty());
  EXPECT_NE(form->ChannelText(2)->text(), QStringLiteral("00000140"));
  EXPECT_EQ(form->ChannelText(3)->text(), QStringLiteral("00000141"));
  // With seated voters, the vote command returns true and shows no box.
  EXPECT_TRUE(form->VoteMenuClick());
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
}

TEST_F(MainFormTest, WithoutSeatsTheVoteCommandSaysThereAreNoVoters) {
  StartSimulator();
  CreateForm();
  // Without a profile there are no seats, so the command fails and shows exactly one message,
  // Str(165).
  EXPECT_FALSE(form->VoteMenuClick());
  EXPECT_EQ(prompts.messages, QStringList{Str(165)});
}

TEST_F(MainFormTest, ChairmanAndPriorityUnitsAreNamedOnTheChannels) {
  // Both settings are read at start-up. The chairman's unit then reads Str(140) on a channel and
  // the priority unit Str(141), instead of their numbers.
  settings->WriteIntSetting(QStringLiteral("ChairmanUnit"), 101);
  settings->WriteIntSetting(QStringLiteral("PriorityUnit"), 102);
  StartSimulator();
  CreateForm();
  form->ChannelChanged(1, 101);
  form->ChannelChanged(3, 102);
  EXPECT_EQ(form->ChannelText(1)->text(), Str(140));
  EXPECT_EQ(form->ChannelText(3)->text(), Str(141));
}

TEST_F(MainFormTest, FreeingTheChairmanAsksFirstAndNoLeavesTheSpeakerOn) {
  StartSimulator();
  CreateForm(&chairmanHooks);
  form->ChannelChanged(1, 101);
  // prompts.answers is a queue of replies. Once it is empty the prompt answers Yes, which is why
  // the second click interrupts.
  prompts.answers = {UserPrompts::kResultNo};
  form->FreeButton(1)->click();
  // No to Str(143) sends no operation and leaves the speaker on channel 1.
  EXPECT_EQ(prompts.messages, QStringList{Str(143)});
  EXPECT_TRUE(operations.calls.isEmpty());
  EXPECT_TRUE(form->FreeButton(1)->isEnabled());

  form->FreeButton(1)->click();  // answered Yes
  EXPECT_EQ(operations.calls, QStringList{QStringLiteral("interrupt 0")});
  EXPECT_FALSE(form->FreeButton(1)->isEnabled());
}

TEST_F(MainFormTest, ClosingDuringAConferenceIsRefused) {
  StartSimulator();
  CreateForm();
  // During a conference, closing is refused with Str(157) and no question, and Closing() stays
  // false.
  form->SetConferenceState(1);
  EXPECT_FALSE(form->close());
  EXPECT_EQ(prompts.messages, QStringList{Str(157)});
  EXPECT_FALSE(form->Closing());

  form->SetConferenceState(0);
  // Outside a conference Str(156) is asked, and No keeps the window open.
  prompts.answers = {UserPrompts::kResultNo};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(prompts.messages.last(), Str(156));
}

TEST_F(MainFormTest, ShutdownModeAskAnsweredNoSendsEverythingButPowerOff) {
  StartSimulator();
  CreateForm();
  // Yes answers Str(156), closing the window, and No answers the shutdown mode question Str(150).
  prompts.answers = {UserPrompts::kResultYes, UserPrompts::kResultNo};
  ASSERT_TRUE(form->close());
  EXPECT_EQ(prompts.messages, (QStringList{Str(156), Str(150)}));
  // The shutdown frames are sent while the form is destroyed, so the record is read only after
  // reset.
  form.reset();
  // The connection sends no 0x26 either, so the whole record must be free of it.
  const QStringList frames = record.Frames();
  EXPECT_FALSE(frames.contains(QStringLiteral("26"))) << frames.join(u'|').toStdString();
  // The last "01 00 01" is the shutdown one. The test expects the following two frames and the
  // final "28 00" to come after it.
  const qsizetype microphonesOff = frames.lastIndexOf(QStringLiteral("01 00 01"));
  ASSERT_GE(microphonesOff, 0) << frames.join(u'|').toStdString();
  EXPECT_EQ(
      frames.mid(microphonesOff, 3),
      (QStringList{QStringLiteral("01 00 01"), QStringLiteral("09"), QStringLiteral("10 00")}));
  EXPECT_EQ(frames.last(), QStringLiteral("28 00"));
}

TEST_F(MainFormTest, ShutdownModeAskAnsweredYesSwitchesTheUnitsOffFirst) {
  StartSimulator();
  CreateForm();
  // With no queued answers, both questions get Yes, and "26" must come before the last "01 00 01".
  ASSERT_TRUE(form->close());  // Yes to both questions
  form.reset();
  const QStringList frames = record.Frames();
  const qsizetype off = frames.lastIndexOf(QStringLiteral("26"));
  ASSERT_GE(off, 0) << frames.join(u'|').toStdString();
  EXPECT_LT(off, frames.lastIndexOf(QStringLiteral("01 00 01")));
  EXPECT_EQ(frames.last(), QStringLiteral("28 00"));
}

TEST_F(MainFormTest, NotConnectedSendsNothingAtShutdown) {
  // A silent simulator never answers, so the link stays unconnected.
  StartSimulator(/*silent=*/true);
  CreateForm();
  EXPECT_EQ(form->Link().ConnectionState(), ConsoleLink::kNotConnected);
  // Told in the status bar, not in a box before the window is there.
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
  EXPECT_EQ(form->LinkProblemText(), Str(120).simplified());
  ASSERT_TRUE(form->close());
  // Not connected: the shutdown mode question is not asked.
  EXPECT_EQ(prompts.messages, QStringList{Str(156)});
  // The frame count is taken before reset. An equal count afterwards proves that destroying the
  // form sent nothing.
  const int before = static_cast<int>(record.Frames().size());
  form.reset();
  EXPECT_EQ(record.Frames().size(), before);
}

TEST_F(MainFormTest, AnUnusablePortAsksForTheConfigurationAtEveryActivation) {
  // No simulator is started, and the port path is written before CreateForm, so opening the port
  // fails.
  settings->WriteStringSetting(QStringLiteral("ComPort"), QStringLiteral("/nonexistent/tty"));
  CreateForm();
  EXPECT_TRUE(form->PortFailed());
  EXPECT_EQ(form->Link().ConnectionState(), ConsoleLink::kNotConnected);
  // No box on an empty screen before the window: the status bar names the port.
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
  EXPECT_TRUE(form->LinkProblemText().contains(QLatin1String("/nonexistent/tty")));
  // The operator cancels the dialog each time.
  prompts.onMessage = [this](const QString& text) {
    if (text == Str(155))
      QTimer::singleShot(0, form.get(), [this] { form->ConfigureDialog()->CancelButtonClick(); });
  };
  // Each WindowActivate asks once more, so the Str(155) count must equal the activation number.
  // PortFailed stays set after both cancels.
  for (int activation = 1; activation <= 2; ++activation) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form.get(), &activate);
    ASSERT_TRUE(WaitUntil([&] { return prompts.messages.count(Str(155)) == activation; }))
        << prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !form->ConfigureDialog()->isVisible(); }));
  }
  EXPECT_TRUE(form->PortFailed());
}

TEST_F(MainFormTest, ConfigurationDuringAConferenceAsksOnceAndReconnects) {
  StartSimulator();
  CreateForm();
  form->SetConferenceState(1);
  // No to Str(135) opens no dialog and leaves the link connected.
  prompts.answers = {UserPrompts::kResultNo};
  form->ConfigureMenuClick();
  EXPECT_EQ(prompts.messages, QStringList{Str(135)});
  EXPECT_TRUE(form->Link().IsConnected());

  // Only frames sent from here on are checked. The second menu click does not ask again (the
  // message count stays at 1), and the cancelled dialog still disconnects and reconnects the link.
  const int before = static_cast<int>(record.Frames().size());
  QTimer::singleShot(0, form.get(), [this] { form->ConfigureDialog()->CancelButtonClick(); });
  form->ConfigureMenuClick();
  EXPECT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(form->Link().IsConnected());
  const QStringList frames = record.Frames().mid(before);
  // Disconnected (control given back) and connected again.
  EXPECT_TRUE(frames.contains(QStringLiteral("28 00"))) << frames.join(u'|').toStdString();
  EXPECT_TRUE(frames.contains(QStringLiteral("28 01 01")));
}

TEST_F(MainFormTest, TheConfigurationDialogMovesTheConsoleToAnotherPort) {
  StartSimulator();
  CreateForm();
  FrameRecord otherRecord;
  // A second simulator with units 201 to 205 logs its frames into otherRecord, so traffic on the
  // new port can be checked apart from the old one.
  SimulatorConfig config;
  config.model.units = *ParseUnitList("201-205");
  config.wire.pacing = false;
  config.trace = [&otherRecord](const std::string& line) { otherRecord.Add(line); };
  const auto other = StartEmbeddedCentralUnit(config);
  ASSERT_NE(other, nullptr);

  // The dialog is driven by a zero timer from inside its own event loop: it picks radio button 0,
  // types the second simulator's slave path and confirms.
  QTimer::singleShot(0, form.get(), [this, &other] {
    TConfigure* dialog = form->ConfigureDialog();
    dialog->ComRadioButton(0)->setChecked(true);
    dialog->OtherPortComboBox()->setEditText(other->SlavePath());
    dialog->OkButtonClick();
  });
  form->ConfigureMenuClick();
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
  // The new port is both the one in force and the stored ComPort. The old port got "28 00" and the
  // new one "10 00".
  EXPECT_EQ(form->Link().PortInForce(), other->SlavePath());
  EXPECT_EQ(settings->ReadStringSetting(QStringLiteral("ComPort")), other->SlavePath());
  EXPECT_TRUE(form->Link().IsConnected());
  EXPECT_TRUE(WaitUntil([&] { return otherRecord.Frames().contains(QStringLiteral("10 00")); }));
  EXPECT_TRUE(record.Frames().contains(QStringLiteral("28 00")));
  // other is a local declared after the fixture's form, so it would be destroyed first. The form
  // sends frames when destroyed and must go while that simulator still exists.
  form.reset();  // before the other simulator goes
}

}  // namespace
}  // namespace murmex::testing
