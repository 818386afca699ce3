// The display configuration over a display window and a fresh settings file.
#include "windows/display/configure_main_display_form.h"
#include "common/string_table.h"
#include "settings/settings_store.h"
#include "windows/config/user_prompts.h"
#include "windows/display/custom_colors.h"
#include "windows/display/display_configuration_host.h"
#include "windows/display/display_configuration_rules.h"
#include "windows/display/display_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace murmex {
namespace {

// Gives the dialog a fixed list of seating views as id/name pairs and records what it stores.
// stores counts every StoreSelectedViewID call, so a test can tell a real store from an unchanged
// id.
class FakeHost : public DisplayConfigurationHost {
 public:
  std::vector<std::pair<int, QString>> SeatingViews() override { return views; }
  int SelectedViewID() const override { return selected; }
  void StoreSelectedViewID(int id) override {
    selected = id;
    ++stores;
  }
  void SetConfiguring(bool on) override { configuring = on; }
  // The editor, when asked to, deletes the view it was opened on and adds another.
  void EditSeatingViews(QWidget*, int id) override {
    // The id is recorded even when the list is left alone, so a test can check which view the
    // editor was opened on.
    editedId = id;
    if (!replaceEdited)
      return;
    // Removes every entry with that id, then appends view 12 at the end.
    std::erase_if(views, [id](const auto& view) { return view.first == id; });
    views.emplace_back(12, QStringLiteral("Новый зал"));
  }

  std::vector<std::pair<int, QString>> views;
  int selected = 0;
  int stores = 0;
  int editedId = -1;
  bool replaceEdited = false;
  bool configuring = false;
};

// Answers each ShowMessage from a queue of result codes. The text and button set are kept for
// checking.
class AnsweringPrompts : public UserPrompts {
 public:
  int ShowMessage(const QString& text, int, int, int buttons) override {
    asked << text;
    lastButtons = buttons;
    // An empty queue answers kResultCancel, which keeps the dialog open on close.
    const int answer = answers.empty() ? kResultCancel : answers.front();
    if (!answers.empty())
      answers.pop_front();
    return answer;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }
  QStringList asked;
  std::deque<int> answers;
  int lastButtons = -1;
};

// Members are built in declaration order, so dir exists before settings opens its file inside it.
// The dialog holds references to display, host, settings and prompts. Because it is declared last,
// it is destroyed first, while those are still alive.
class ConfigureMainDisplayFormTest : public ::testing::Test {
 protected:
  // Tests set state and host before calling this, so that the display and dialog start from those
  // values.
  void Open() {
    display = std::make_unique<TDisplayForm>(state, *settings);
    dialog = std::make_unique<TConfigureMainDisplayForm>(*display, host, *settings, prompts);
    dialog->show();
  }
  // Group looks a group up by its string id. The first font box and first check box inside it are
  // taken as that group's face and bold controls.
  QFontComboBox* Face(int group) { return dialog->Group(group)->findChild<QFontComboBox*>(); }
  QCheckBox* Bold(int group) { return dialog->Group(group)->findChild<QCheckBox*>(); }
  // Picks another face than the one shown; returns its name.
  QString OtherFace(int group) {
    QFontComboBox* face = Face(group);
    // Switching between the first two entries always gives a face other than the one shown,
    // provided at least two fonts are installed.
    face->setCurrentIndex(face->currentIndex() == 0 ? 1 : 0);
    return face->currentFont().family();
  }
  QString Stored(const char* name) {
    return settings->ReadStringSetting(QLatin1String(name), QString());
  }

  QTemporaryDir dir;
  std::unique_ptr<SettingsStore> settings =
      SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  DisplayState state;
  FakeHost host;
  AnsweringPrompts prompts;
  std::unique_ptr<TDisplayForm> display;
  std::unique_ptr<TConfigureMainDisplayForm> dialog;
};

// Opening enters configuring and preview mode with sample rows, and the tabs choose the display
// pages. Closing with nothing changed asks no question, leaves both modes, and returns to the page
// shown before opening.
TEST_F(ConfigureMainDisplayFormTest, OpeningPreviewsSamplesAndTheTabsChooseThePages) {
  state.SelectVoteResultPage(3);
  Open();
  EXPECT_EQ(dialog->windowTitle(), Str(7500));
  EXPECT_TRUE(host.configuring);
  EXPECT_FALSE(dialog->SaveButton()->isEnabled());
  EXPECT_TRUE(state.PreviewMode());
  // The preview fills the speaker grid with ten sample rows.
  EXPECT_EQ(display->Grid(DisplayList::Speaker)->model()->rowCount(), 10);
  EXPECT_EQ(display->PageIndex(), 0);
  // Main tab 1 with vote subtab 2 shows display page 1 with vote page 1.
  dialog->Tabs()->setCurrentIndex(1);
  dialog->VoteTabs()->setCurrentIndex(2);
  EXPECT_EQ(display->PageIndex(), 1);
  EXPECT_EQ(display->VotePageIndex(), 1);  // the bar graph
  dialog->Tabs()->setCurrentIndex(2);
  EXPECT_EQ(display->PageIndex(), 2);

  dialog->CloseButton()->click();
  EXPECT_TRUE(prompts.asked.isEmpty());  // nothing changed: no question
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(host.configuring);
  EXPECT_FALSE(state.PreviewMode());
  EXPECT_EQ(display->PageIndex(), 4);  // back to the summary shown before
  EXPECT_TRUE(state.Matter().isEmpty());
  // Closing writes all sixteen custom colour slots, UserDefinedColor0 to UserDefinedColor15.
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(settings->Contains(QStringLiteral("UserDefinedColor%1").arg(i)));
}

// Save stores only the record of the tab on view. The header face changed on tab 0 is previewed
// but not written, because the vote tab is on view when Save is clicked. The vote table bold
// change on that tab is written.
TEST_F(ConfigureMainDisplayFormTest, SaveWritesOnlyTheRecordOfTheTabOnView) {
  Open();
  const QString face = OtherFace(7551);  // speaker list header
  EXPECT_EQ(display->Label("MatterLabelCaption")->font().family(), face);
  EXPECT_TRUE(dialog->SaveButton()->isEnabled());
  dialog->Tabs()->setCurrentIndex(1);
  dialog->VoteTabs()->setCurrentIndex(1);
  Bold(7621)->setChecked(false);  // vote table
  dialog->SaveButton()->click();
  EXPECT_FALSE(dialog->SaveButton()->isEnabled());
  EXPECT_EQ(settings->ReadBoolSetting(QStringLiteral("DisplayVHPTableFontIsBold"), true), false);
  // The stored header face keeps its default of Arial, even though the preview still shows the new
  // face.
  EXPECT_EQ(Stored("DisplaySLPHeaderFontName"), QStringLiteral("Arial"));
  EXPECT_EQ(display->Label("MatterLabelCaption")->font().family(), face);  // still previewed
  dialog->CloseButton()->click();
  EXPECT_TRUE(prompts.asked.isEmpty());

  // The next start shows the stored header again.
  TDisplayForm next(state, *settings);
  EXPECT_EQ(next.GetSpeakerListProperty().HeaderFontName, QStringLiteral("Arial"));
  EXPECT_FALSE(next.GetVoteHeaderProperty().TableFontIsBold);
}

// Closing after a change asks a Yes/No/Cancel question. Cancel keeps the dialog open. No closes it
// and puts back the look held in settings, both on screen and in the property record.
TEST_F(ConfigureMainDisplayFormTest, ClosingAsksAndNoRestoresTheStoredLook) {
  Open();
  Bold(7551)->setChecked(false);
  EXPECT_FALSE(display->Label("QueueHeaderLabel1")->font().bold());
  prompts.answers = {UserPrompts::kResultCancel};
  dialog->CloseButton()->click();
  EXPECT_TRUE(dialog->isVisible());  // Cancel stays open
  EXPECT_EQ(prompts.asked, QStringList{Str(7506)});
  EXPECT_EQ(prompts.lastButtons, UserPrompts::kButtonsYesNoCancel);

  prompts.answers = {UserPrompts::kResultNo};
  dialog->CloseButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(display->Label("QueueHeaderLabel1")->font().bold());
  EXPECT_TRUE(display->GetSpeakerListProperty().HeaderFontIsBold);
  EXPECT_TRUE(settings->ReadBoolSetting(QStringLiteral("DisplaySLPHeaderFontIsBold"), false));
}

// Yes writes the records of every tab, not just the one on view. Showing the dialog again reloads
// the check boxes from settings with Save disabled.
TEST_F(ConfigureMainDisplayFormTest, YesWritesEveryRecordAndBoldReadsBackOnReopening) {
  Open();
  Bold(7551)->setChecked(false);  // speaker list header
  dialog->Tabs()->setCurrentIndex(4);
  Bold(7900)->setChecked(false);  // vote summary
  prompts.answers = {UserPrompts::kResultYes};
  dialog->CloseButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(settings->ReadBoolSetting(QStringLiteral("DisplaySLPHeaderFontIsBold"), true));
  EXPECT_FALSE(settings->ReadBoolSetting(QStringLiteral("DisplayVSPFontIsBold"), true));

  dialog->show();
  EXPECT_FALSE(Bold(7551)->isChecked());
  EXPECT_FALSE(Bold(7900)->isChecked());
  // A group left untouched stays bold.
  EXPECT_TRUE(Bold(7552)->isChecked());
  EXPECT_FALSE(dialog->SaveButton()->isEnabled());
}

// Without pictures the welcome radio is disabled. Choosing a goodbye picture enables and checks
// its radio and previews it at once. Removing it unchecks both radios, and the built-in
// DefWelc.bmp is shown.
TEST_F(ConfigureMainDisplayFormTest, PicturesChosenAndRemoved) {
  Open();
  dialog->Tabs()->setCurrentIndex(3);
  EXPECT_FALSE(dialog->WelcomeRadio()->isEnabled());
  EXPECT_FALSE(dialog->RemovePictureButton(false)->isEnabled());
  const QString path = dir.filePath(QStringLiteral("bye.bmp"));
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(path, "BMP"));
  // The file picker is replaced so that no file dialog opens; it always returns the saved bitmap.
  dialog->SetFilePicker([path] { return path; });
  dialog->ChoosePictureButton(false)->click();
  EXPECT_TRUE(dialog->GoodbyeRadio()->isChecked());
  EXPECT_TRUE(dialog->GoodbyeRadio()->isEnabled());
  EXPECT_EQ(display->GreetingPath(), path);  // previewed at once
  EXPECT_TRUE(dialog->SaveButton()->isEnabled());

  dialog->RemovePictureButton(false)->click();
  EXPECT_FALSE(dialog->WelcomeRadio()->isChecked());
  EXPECT_FALSE(dialog->GoodbyeRadio()->isChecked());
  EXPECT_TRUE(display->GreetingPath().endsWith(QStringLiteral("DefWelc.bmp")));
}

// The list starts with an item for no view, so the two views sit at indices 1 and 2, and the
// stored id 9 selects index 2. Saving the first item stores id 0, with exactly one store.
TEST_F(ConfigureMainDisplayFormTest, TheFirstSeatingItemStoresNoView) {
  host.views = {{5, QStringLiteral("Большой зал")}, {9, QStringLiteral("Малый зал")}};
  host.selected = 9;
  Open();
  EXPECT_EQ(dialog->ViewList()->count(), 3);
  EXPECT_EQ(dialog->ViewList()->itemText(0), Str(7654));
  EXPECT_EQ(dialog->ViewList()->currentIndex(), 2);
  EXPECT_FALSE(dialog->SaveButton()->isEnabled());
  dialog->ViewList()->setCurrentIndex(0);
  EXPECT_TRUE(dialog->SaveButton()->isEnabled());
  dialog->SaveButton()->click();
  EXPECT_EQ(host.selected, 0);
  EXPECT_EQ(host.stores, 1);
}

TEST_F(ConfigureMainDisplayFormTest, EditOpensTheChosenViewAndRefillsTheList) {
  host.views = {{5, QStringLiteral("Большой зал")}, {9, QStringLiteral("Малый зал")}};
  host.selected = 9;
  host.replaceEdited = true;
  Open();
  ASSERT_TRUE(dialog->EditViewButton()->isEnabled());
  dialog->ViewList()->setCurrentIndex(1);
  // The edit runs on view 5, chosen but not yet saved.
  dialog->EditViewButton()->click();
  // The unsaved choice is stored first and the editor opens on it.
  EXPECT_EQ(host.editedId, 5);
  // The chosen view is gone: the list shows the edited views and the choice falls back to none.
  ASSERT_EQ(dialog->ViewList()->count(), 3);
  EXPECT_EQ(dialog->ViewList()->itemText(1), QStringLiteral("Малый зал"));
  EXPECT_EQ(dialog->ViewList()->itemText(2), QStringLiteral("Новый зал"));
  // After the refill view 5 is gone, so the choice falls back to the first item and id 0 is
  // stored.
  EXPECT_EQ(dialog->ViewList()->currentIndex(), 0);
  EXPECT_EQ(host.selected, 0);

  // A view still there stays chosen.
  host.replaceEdited = false;
  // After the refill, index 1 holds view 9; that view survives the edit and stays chosen.
  dialog->ViewList()->setCurrentIndex(1);
  dialog->EditViewButton()->click();
  EXPECT_EQ(host.editedId, 9);
  EXPECT_EQ(dialog->ViewList()->currentData().toInt(), 9);
  EXPECT_EQ(host.selected, 9);
}

TEST(DisplayConfigurationRulesTest, PictureChoice) {
  struct Case {
    bool welcomePath, goodbyePath, welcomeChecked, goodbyeChecked;
    bool welcome, goodbye, loadDefault;
  };
  // The first four columns are inputs, the last three expected outputs. Each radio is enabled
  // exactly when its path is non-empty. A checked radio keeps its check if enabled; otherwise the
  // other available radio is checked, with welcome first when neither was checked. The default
  // picture loads only when neither path exists. For example, row three has only a welcome path
  // with goodbye checked, so welcome becomes checked.
  const Case cases[] = {
      {true, true, false, true, false, true, false},   // both: the choice stays
      {true, true, false, false, true, false, false},  // both, none checked: welcome
      {true, false, false, true, true, false, false},
      {false, true, true, false, false, true, false},
      {false, false, true, false, false, false, true},  // none: both off, built-in picture
  };
  for (const Case& c : cases) {
    const PictureChoice choice = ChoosePicture(c.welcomePath ? QStringLiteral("a.bmp") : QString(),
                                               c.goodbyePath ? QStringLiteral("b.bmp") : QString(),
                                               c.welcomeChecked, c.goodbyeChecked);
    EXPECT_EQ(choice.welcomeEnabled, c.welcomePath);
    EXPECT_EQ(choice.goodbyeEnabled, c.goodbyePath);
    EXPECT_EQ(choice.welcomeChecked, c.welcome);
    EXPECT_EQ(choice.goodbyeChecked, c.goodbye);
    EXPECT_EQ(choice.loadDefault, c.loadDefault);
  }
}

TEST(DisplayConfigurationRulesTest, TabsPagesFieldTextsAndCustomColours) {
  // The arguments are the main tab and then the vote subtab: vote subtab 1 gives the table and 3
  // the graphic.
  EXPECT_EQ(PagesForTabs(3, 0).page, DisplayPage::Welcome);
  EXPECT_EQ(PagesForTabs(1, 1).voteView, VoteView::Table);
  EXPECT_EQ(PagesForTabs(1, 3).voteView, VoteView::Graphic);
  // A path of 14 + 80 + 4 = 98 characters is cut to a field text of 64.
  EXPECT_EQ(PictureFieldText(QStringLiteral("/srv/pictures/") + QString(80, u'x') +
                             QStringLiteral(".bmp"))
                .size(),
            64);
}

TEST(CustomColorsTest, SettingsTextsOfBothColourPickingWindows) {
  // The slot letter is 'A' plus the index, so 15 gives P. The colour is written as eight hex
  // digits 00BBGGRR, so red 0x34, green 0xAB, blue 0x12 becomes 0012AB34.
  EXPECT_EQ(CustomColorText(15, QColor(0x34, 0xAB, 0x12)), QStringLiteral("ColorP=0012AB34"));
  EXPECT_EQ(CustomColorText(1, QColor(Qt::red)), QStringLiteral("ColorB=000000FF"));
  EXPECT_EQ(CustomColorText(0, QColor(Qt::white)), QStringLiteral("ColorA=FFFFFFFF"));
  EXPECT_EQ(CustomColorFromText(QStringLiteral("ColorC=0012AB34")), QColor(0x34, 0xAB, 0x12));
  // Reading accepts fewer than eight digits: 0000FF is red.
  EXPECT_EQ(CustomColorFromText(QStringLiteral("ColorB=0000FF")), QColor(Qt::red));
  // Unused, unreadable or out of range: the dialog's empty white.
  for (const char* text : {"ColorA=FFFFFFFF", "rubbish", "ColorD=1000000", "ColorE="})
    EXPECT_EQ(CustomColorFromText(QString::fromLatin1(text)), QColor(Qt::white)) << text;

  // What the display configuration writes, the seating view editor reads, and back.
  QTemporaryDir dir;
  // The round trip goes through QColorDialog's process-wide custom colours, so slot 3 is set
  // before saving and overwritten before loading to prove the stored value is what comes back.
  const auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  QColorDialog::setCustomColor(3, QColor(Qt::red));
  SaveCustomColors(*settings);
  EXPECT_EQ(settings->ReadStringSetting(QStringLiteral("UserDefinedColor3")),
            QStringLiteral("ColorD=000000FF"));
  QColorDialog::setCustomColor(3, QColor(Qt::white));
  LoadCustomColors(*settings);
  EXPECT_EQ(QColorDialog::customColor(3), QColor(Qt::red));
}

}  // namespace
}  // namespace murmex
