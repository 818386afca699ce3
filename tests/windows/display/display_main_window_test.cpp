// The display fed by the main window against the simulated central unit.
#include "../app/main_form_fixture.h"
#include "app/conference_dash_adapter.h"
#include "app/display_adapter.h"
#include "common/string_table.h"
#include "rules/display/seat_views.h"
#include "windows/display/configure_main_display_form.h"
#include "windows/display/display_form.h"
#include "windows/seating_view_editor/edit_vr_seating_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace murmex::testing {
namespace {

// Builds on the main-form fixture, which supplies the simulator, the main form, the settings and
// the recorded prompts.
class DisplayMainWindowTest : public MainFormTest {
 protected:
  // The display form is reached through the main form's display adapter.
  TDisplayForm& Display() { return form->Display().Form(); }
  // The main-display command has more than one action; the menu item is the checkable one, and the
  // tool button, which is not checkable, is triggered further down.
  QAction* MenuItem() {
    for (QAction* action : form->Commands().Actions(MainCommand::MainDisplay)) {
      if (action->isCheckable())
        return action;
    }
    return nullptr;
  }
};

TEST_F(DisplayMainWindowTest, AGrantedSpeakerShowsOnTheDisplay) {
  recordOperations = false;
  StartSimulator();
  CreateForm();
  form->SetConferenceState(1);
  simulator->PostScriptLine(QStringLiteral("speak 105"));
  // The grant arrives from the simulator asynchronously, so the test waits until the label's
  // accessible name shows seat 105 as the eight-digit text 00000105.
  ASSERT_TRUE(WaitUntil([&] {
    return Display().Label("CurrentSpeakersLabel")->accessibleName() == QStringLiteral("00000105");
  }));
  // The display state and the main form give the same speakers text.
  EXPECT_EQ(Display().State().CurrentSpeakers(), form->CurrentSpeakersText());
}

TEST_F(DisplayMainWindowTest, ListEventsReachTheDisplayGridsAndCounts) {
  StartSimulator();
  CreateForm();
  FillSpeakerList(3);
  QTableView* grid = Display().Grid(DisplayList::Speaker);
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->index(2, 0).data(), QStringLiteral("Делегат 3"));
  EXPECT_EQ(Display().Label("NumberOfSpeakersInQueueLabel")->text(), QStringLiteral("3"));
  FillList(ListKind::Reply, {QStringLiteral("Ответ 1")});
  EXPECT_EQ(Display().Grid(DisplayList::Reply)->model()->index(0, 0).data(),
            QStringLiteral("Ответ 1"));
  EXPECT_EQ(Display().Label("NumberOfReplicatesLabel")->text(), QStringLiteral("1"));
  // Reporting a speaker count of 0 empties the grid.
  form->SpeakerListChanged(0);
  EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(DisplayMainWindowTest, MenuItemOnlyDuringVoteAndTheCloseBox) {
  StartSimulator();
  CreateForm();
  QAction* item = MenuItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isChecked());  // DisplayFormShown is off at first start
  EXPECT_FALSE(Display().isVisible());
  item->setChecked(true);
  EXPECT_TRUE(Display().isVisible());
  EXPECT_TRUE(form->Program().DisplayFormShown);

  // With vote-only mode on, the checked item no longer keeps the window on screen; it appears
  // while a vote is open and goes when the vote closes.
  form->Display().SetOnlyShowDuringVote(true);
  EXPECT_FALSE(Display().isVisible());
  form->Display().SetVoteOpen(true);
  EXPECT_TRUE(Display().isVisible());
  form->Display().SetVoteOpen(false);
  EXPECT_FALSE(Display().isVisible());
  form->Display().SetOnlyShowDuringVote(false);
  EXPECT_TRUE(Display().isVisible());
  // The tool button toggles the same item.
  for (QAction* action : form->Commands().Actions(MainCommand::MainDisplay)) {
    // Triggering the tool button unchecks the menu item, which hides the display.
    if (!action->isCheckable())
      action->trigger();
  }
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(Display().isVisible());

  item->setChecked(true);
  // Closing the window from its own close box unchecks the menu item as well as hiding the window.
  Display().close();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(Display().isVisible());
  // Hiding kept the window's placement.
  EXPECT_TRUE(settings->Contains(QStringLiteral("DisplayFormLeft")));
}

// The operator hears of a greeting picture that cannot be shown, with the file's name.
TEST_F(DisplayMainWindowTest, AGreetingPictureThatCannotBeLoadedIsToldWithItsFile) {
  StartSimulator();
  CreateForm();
  welcomeproperty look = Display().GetWelcomeProperty();
  look.WelcomeImage = dir.filePath(QStringLiteral("gone.bmp"));
  Display().SetWelcomeProperty(true, look);
  // Earlier prompts are cleared so that exactly one message is counted for this load.
  prompts.messages.clear();
  form->Display().ShowWelcomePage(false);
  ASSERT_EQ(prompts.messages.size(), 1);
  // The message names the file with the platform's native separators.
  EXPECT_TRUE(prompts.messages.front().contains(QDir::toNativeSeparators(look.WelcomeImage)));
}

TEST_F(DisplayMainWindowTest, StartUpShowsTheDisplayAsTheSettingsSay) {
  StartSimulator();
  settings->WriteBoolSetting(QStringLiteral("DisplayFormShown"), true);
  settings->WriteBoolSetting(QStringLiteral("OnlyShowMainDisplayDuringVote"), true);
  CreateForm();
  EXPECT_TRUE(MenuItem()->isChecked());
  // The item is checked, but vote-only mode keeps the window hidden until a vote opens.
  EXPECT_FALSE(Display().isVisible());  // waits for a vote
  EXPECT_EQ(Display().PageIndex(), 3);  // the welcome page
  // The form is rebuilt over the same settings with vote-only mode turned off, so the stored shown
  // state alone brings the window up.
  form.reset();
  settings->WriteBoolSetting(QStringLiteral("OnlyShowMainDisplayDuringVote"), false);
  CreateForm();
  EXPECT_TRUE(Display().isVisible());
}

TEST_F(DisplayMainWindowTest, ClosingTheMainWindowEndsTheProgramWithTheDisplayOnScreen) {
  StartSimulator();
  CreateForm();
  form->show();
  MenuItem()->setChecked(true);
  ASSERT_TRUE(Display().isVisible());
  bool lastClosed = false;
  // Records whether the application reported that its last window had closed.
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, form.get(),
                   [&lastClosed] { lastClosed = true; });
  // The close is queued so that it runs only once exec has started the event loop.
  QTimer::singleShot(0, form.get(), [this] { form->close(); });
  // Only a display that keeps the program alive lets this limit end the loop.
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
  // exec returns 0 only if the loop ended some way other than the guard's exit(1).
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(lastClosed);
}

TEST_F(DisplayMainWindowTest, TheConferenceDashboardSwitchesPagesAndMatter) {
  StartSimulator();
  CreateForm();
  // The adapter drives the display through the main form, as the conference dashboard does.
  ConferenceDashAdapter host(*form);
  host.SetDisplayMatterText(QStringLiteral("1. Повестка"));
  EXPECT_EQ(Display().Label("MatterLabel")->accessibleName(), QStringLiteral("1. Повестка"));
  EXPECT_EQ(Display().Label("VoteHeaderVoteMatterLabel")->accessibleName(),
            QStringLiteral("1. Повестка"));
  host.ShowDisplaySpeakerListPage();
  EXPECT_EQ(Display().PageIndex(), 0);
  // True marks the conference as stopped: the goodbye picture is chosen and the welcome page is
  // shown.
  host.ShowDisplayWelcomePage(true);  // the conference stopped: goodbye picture, welcome page
  EXPECT_EQ(Display().PageIndex(), 3);
  EXPECT_FALSE(Display().State().GreetingIsWelcome());
  host.ShowDisplaySpeakerListPage();
  // False picks the welcome picture but leaves the current page in place.
  host.ShowDisplayWelcomePage(false);  // the welcome picture, page kept
  EXPECT_EQ(Display().PageIndex(), 0);
  EXPECT_TRUE(Display().State().GreetingIsWelcome());
}

TEST_F(DisplayMainWindowTest, TheOperatorsScreenTakesTheDisplayFullScreen) {
  StartSimulator();
  CreateForm();
  QMenu* screens = form->Display().ScreenMenu();
  ASSERT_NE(screens, nullptr);
  // Emitting aboutToShow directly fills the menu without opening it on screen.
  screens->aboutToShow();
  // "as a window" and one item per screen.
  EXPECT_EQ(screens->actions().size(), 1 + QGuiApplication::screens().size());
  QScreen* screen = QGuiApplication::primaryScreen();
  // The window's place is set before a screen is chosen, so that going back to a window can be
  // checked against it.
  Display().setGeometry(70, 80, 600, 400);
  form->Display().ChooseScreen(screen);
  EXPECT_EQ(settings->ReadStringSetting(QStringLiteral("DisplayScreen"), QString()),
            screen->name());
  // Full screen takes effect once the display is shown, covering the chosen screen's whole
  // geometry.
  MenuItem()->setChecked(true);
  EXPECT_TRUE(Display().isFullScreen());
  EXPECT_EQ(Display().geometry(), screen->geometry());
  // Back to a window at its stored place.
  form->Display().ChooseScreen(nullptr);
  EXPECT_FALSE(Display().isFullScreen());
  EXPECT_EQ(Display().geometry(), QRect(70, 80, 600, 400));
  MenuItem()->setChecked(false);
  // Hiding stores the window's size, and the screen choice is stored as an empty name once the
  // window mode is chosen again.
  EXPECT_EQ(settings->ReadIntIfPresent(QStringLiteral("DisplayFormWidth")), 600);
  EXPECT_TRUE(
      settings->ReadStringSetting(QStringLiteral("DisplayScreen"), QStringLiteral("x")).isEmpty());
}

TEST_F(DisplayMainWindowTest, TheConfigurationCommandPreviewsOnTheDisplay) {
  StartSimulator();
  CreateForm();
  ASSERT_TRUE(form->Commands().IsEnabled(MainCommand::DisplayConfiguration));
  bool previewed = false;
  // The observer runs when the dialog is created; the zero-delay timer runs inside the dialog's
  // own event loop, so the checks see the dialog open and then close it.
  form->Display().SetConfigurationObserver([&](QDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&] {
      previewed = Display().isVisible() && Display().State().PreviewMode();
      dialog.reject();
    });
  });
  form->Commands().Actions(MainCommand::DisplayConfiguration).front()->trigger();
  EXPECT_TRUE(previewed);
  // The menu item is unchecked: the display goes again when the configuration closes.
  EXPECT_FALSE(Display().isVisible());
  EXPECT_FALSE(Display().State().PreviewMode());
  form->SetConferenceState(1);
  // A running conference disables the configuration command.
  EXPECT_FALSE(form->Commands().IsEnabled(MainCommand::DisplayConfiguration));
}

TEST_F(DisplayMainWindowTest, TheConfigurationListsTheStoredSeatingViews) {
  StartSimulator();
  CreateForm();
  // A first start stores the default view.
  ASSERT_EQ(form->Views().views.size(), 1u);
  const SeatingViewEntry standard = form->Views().views.front();
  form->Display().StoreSelectedViewID(standard.ViewID);
  QStringList items;
  int current = -1;
  bool editable = false;
  form->Display().SetConfigurationObserver([&](QDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&] {
      auto& configuration = static_cast<TConfigureMainDisplayForm&>(dialog);
      for (int i = 0; i < configuration.ViewList()->count(); ++i)
        items << configuration.ViewList()->itemText(i);
      current = configuration.ViewList()->currentIndex();
      editable = configuration.EditViewButton()->isEnabled();
      dialog.reject();
    });
  });
  form->Commands().Actions(MainCommand::DisplayConfiguration).front()->trigger();
  // The list starts with string-table entry 7654 ahead of the stored view, so index 1 is the
  // stored view and the edit button is enabled.
  EXPECT_EQ(items, (QStringList{Str(7654), standard.ViewName}));
  EXPECT_EQ(current, 1);
  EXPECT_TRUE(editable);
  // Cancelling the dialog leaves the stored selection unchanged.
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("SelectedViewID")), standard.ViewID);
}

TEST_F(DisplayMainWindowTest, TheFileMenuOpensTheSeatingViewEditorOnTheStoredViews) {
  StartSimulator();
  CreateForm();
  QAction* command = nullptr;
  for (QAction* action : form->findChildren<QAction*>())
    if (action->objectName() == QStringLiteral("SeatingViewEditorMenu"))
      command = action;
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->text(), Str(22400));
  const auto file = command->associatedObjects();
  // associatedObjects includes the menus that hold the action, so finding one titled with entry
  // 200 places the command in the File menu.
  EXPECT_TRUE(std::any_of(file.begin(), file.end(), [](QObject* o) {
    auto* menu = qobject_cast<QMenu*>(o);
    return menu != nullptr && menu->title() == Str(200);
  })) << "in the File menu";
  ASSERT_TRUE(command->isEnabled());
  QString shownView;
  // The timer fires inside the editor's modal loop, where activeModalWidget finds the editor; a
  // failed ASSERT there returns only from the lambda.
  QTimer::singleShot(0, form.get(), [&] {
    auto* editor = qobject_cast<TEditVRSeatingForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    shownView = editor->windowTitle();
    editor->reject();
  });
  command->trigger();
  EXPECT_EQ(shownView, Str(6000));
  // A running conference disables the editor command.
  form->SetConferenceState(1);
  EXPECT_FALSE(command->isEnabled());
}

}  // namespace
}  // namespace murmex::testing
