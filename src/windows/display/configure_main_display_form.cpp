/*
 * A dialog that edits the main display's look. Each tab works on a local copy of one display
 * record, and every edit is sent straight to the display as a preview with noSave true. Save
 * writes the record at the current tab index for keeps. Controls are refreshed from the copies
 * through the refill_ functions, while filling_ stops their signals from counting as edits.
 * showEvent copies the records from the display and enters preview; done asks about unsaved edits
 * before Finish restores the pages shown earlier. The seating view choice goes to the host, apart
 * from the records.
 */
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
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace murmex {

TConfigureMainDisplayForm::TConfigureMainDisplayForm(TDisplayForm& display,
                                                     DisplayConfigurationHost& host,
                                                     SettingsStore& settings, UserPrompts& prompts,
                                                     QWidget* parent)
    : QDialog(parent),
      display_(display),
      state_(display.State()),
      host_(host),
      settings_(settings),
      prompts_(prompts) {
  setObjectName(QStringLiteral("ConfigureMainDisplayForm"));
  setWindowTitle(Str(7500));
  // Wide enough for all five tabs side by side.
  setMinimumWidth(760);
  // An invalid colour, which the dialog returns on cancel, becomes nullopt, and AddColorButton
  // then leaves the field unchanged.
  pickColor_ = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor color = QColorDialog::getColor(initial, this);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
  };
  pickFile_ = [this] {
    // Only BMP files are offered. Cancel returns an empty string, and ChoosePicture then does
    // nothing.
    return QFileDialog::getOpenFileName(this, Str(7507), QString(), QStringLiteral("BMP (*.bmp)"));
  };

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("ThePageControl"));
  // The tab order matters: Save casts the current index to a Record, and ShowTabPages passes it to
  // PagesForTabs.
  tabs_->addTab(CreateSpeakerListTab(), Str(7550));
  tabs_->addTab(CreateVoteTab(), Str(7600));
  tabs_->addTab(CreatePanelTab(kVoteTime, voteTime_), Str(7700));
  tabs_->addTab(CreateWelcomeTab(), Str(7800));
  tabs_->addTab(CreatePanelTab(kVoteSummary, voteSummary_), Str(7900));
  connect(tabs_, &QTabWidget::currentChanged, this, &TConfigureMainDisplayForm::ShowTabPages);

  save_ = new QPushButton(Str(7502), this);
  save_->setObjectName(QStringLiteral("SaveButton"));
  // The enabled state of Save doubles as the "unsaved edits" flag that CloseQuery tests.
  save_->setEnabled(false);
  connect(save_, &QPushButton::clicked, this, [this] {
    save_->setEnabled(false);
    if (seatingViewChanged_) {
      StoreViewChoice();
      seatingViewChanged_ = false;
    }
    // Only the record at the current tab index is written with noSave false. For example, on the
    // fourth tab (index 3) only welcome_ is sent.
    SetRecord(static_cast<Record>(tabs_->currentIndex()), false);
  });
  close_ = new QPushButton(Str(7501), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  // Close goes through accept and then done, which runs CloseQuery.
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  // Custom colours are loaded here and saved back in Finish.
  LoadCustomColors(settings_);
}

TConfigureMainDisplayForm::~TConfigureMainDisplayForm() = default;

// Returns null for a caption id that no group was built with. groups_ is keyed by caption id, so a
// reused id keeps only the last group.
QGroupBox* TConfigureMainDisplayForm::Group(int captionId) const {
  const auto found = groups_.find(captionId);
  return found != groups_.end() ? found->second : nullptr;
}

QPushButton* TConfigureMainDisplayForm::RemovePictureButton(bool welcome) const {
  return welcome ? welcomePicture_.remove : goodbyePicture_.remove;
}

QPushButton* TConfigureMainDisplayForm::ChoosePictureButton(bool welcome) const {
  return welcome ? welcomePicture_.choose : goodbyePicture_.choose;
}

// ---- creation ----

QPushButton* TConfigureMainDisplayForm::AddColorButton(QWidget* parent, int captionId,
                                                       Record record, StoredColor* field) {
  // field points into one of the record members. FillFromDisplay assigns into those same members,
  // so the pointer stays valid for the dialog's life.
  auto* button = new QPushButton(Str(captionId), parent);
  connect(button, &QPushButton::clicked, this, [this, record, field] {
    const std::optional<QColor> color = pickColor_(ToColor(*field, palette()));
    if (!color)
      return;
    *field = ToStoredColor(*color);
    // No filling_ check is needed here, since only a click reaches this.
    Changed(record);
  });
  return button;
}

QGroupBox* TConfigureMainDisplayForm::AddGroup(QWidget* parent, int captionId, Record record,
                                               StoredColor* background, StoredColor* fontColor,
                                               QString* fontName, bool* bold) {
  auto* group = new QGroupBox(Str(captionId), parent);
  groups_[captionId] = group;
  auto* grid = new QGridLayout(group);
  grid->addWidget(AddColorButton(group, 7503, record, background), 0, 0);
  grid->addWidget(AddColorButton(group, 7504, record, fontColor), 0, 1);
  auto* face = new QFontComboBox(group);
  face->setFontFilters(QFontComboBox::ScalableFonts);
  face->setAccessibleName(Str(captionId).trimmed());
  grid->addWidget(face, 1, 0, 1, 2);
  auto* boldBox = new QCheckBox(Str(7505), group);
  grid->addWidget(boldBox, 2, 0, 1, 2);
  // Refilling sets the font and fires currentFontChanged; without the filling_ guard, every refill
  // would write the field back and enable Save.
  connect(face, &QFontComboBox::currentFontChanged, this, [this, record, fontName](const QFont& f) {
    if (filling_)
      return;
    *fontName = f.family();
    Changed(record);
  });
  connect(boldBox, &QCheckBox::toggled, this, [this, record, bold](bool on) {
    if (filling_)
      return;
    *bold = on;
    Changed(record);
  });
  // Registered in build order and run by FillFromDisplay to show the current copies in the
  // controls.
  refill_.push_back([face, boldBox, fontName, bold] {
    face->setCurrentFont(QFont(*fontName));
    boldBox->setChecked(*bold);
  });
  return group;
}

QWidget* TConfigureMainDisplayForm::CreateSpeakerListTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(QStringLiteral("SpeakerListTabSheet"));
  speakerlistproperty& s = speakerList_;
  auto* grid = new QGridLayout(tab);
  grid->addWidget(AddGroup(tab, 7551, kSpeakerList, &s.HeaderBackgroundColor, &s.HeaderFontColor,
                           &s.HeaderFontName, &s.HeaderFontIsBold),
                  0, 0);
  grid->addWidget(AddGroup(tab, 7552, kSpeakerList, &s.FooterBackgroundColor, &s.FooterFontColor,
                           &s.FooterFontName, &s.FooterFontIsBold),
                  0, 1);
  grid->addWidget(AddGroup(tab, 7553, kSpeakerList, &s.ListBackgroundColor, &s.ListFontColor,
                           &s.ListFontName, &s.ListFontIsBold),
                  1, 0);
  grid->addWidget(
      AddGroup(tab, 7554, kSpeakerList, &s.FixedRowColumnBackgroundColor,
               &s.FixedRowColumnFontColor, &s.FixedRowColumnFontName, &s.FixedRowColumnFontIsBold),
      1, 1);
  automaticWidth_ = new QCheckBox(Str(7555), tab);
  grid->addWidget(automaticWidth_, 2, 0, 1, 2);
  connect(automaticWidth_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_)
      return;
    speakerList_.AutomaticColumnWidth = on;
    Changed(kSpeakerList);
  });
  refill_.push_back([this] { automaticWidth_->setChecked(speakerList_.AutomaticColumnWidth); });
  return tab;
}

QWidget* TConfigureMainDisplayForm::CreateVoteTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(QStringLiteral("VoteHeaderTabSheet"));
  voteheaderproperty& v = voteHeader_;
  voteTabs_ = new QTabWidget(tab);
  voteTabs_->setObjectName(QStringLiteral("VoteHeaderPageControl"));
  (new QVBoxLayout(tab))->addWidget(voteTabs_);

  auto* header = new QWidget(voteTabs_);
  auto* headerGrid = new QGridLayout(header);
  headerGrid->addWidget(
      AddGroup(header, 7611, kVoteHeader, &v.OverHeaderBackgroundColor, &v.OverHeaderFontColor,
               &v.OverHeaderFontName, &v.OverHeaderFontIsBold),
      0, 0, 1, 3);
  headerGrid->addWidget(
      AddGroup(header, 7612, kVoteHeader, &v.UnderHeaderBackgroundColor, &v.UnderHeaderFontColor,
               &v.UnderHeaderFontName, &v.UnderHeaderFontIsBold),
      1, 0, 1, 3);
  headerGrid->addWidget(AddColorButton(header, 7613, kVoteHeader, &v.YesColor), 2, 0);
  headerGrid->addWidget(AddColorButton(header, 7614, kVoteHeader, &v.NoColor), 2, 1);
  headerGrid->addWidget(AddColorButton(header, 7615, kVoteHeader, &v.AbstainColor), 2, 2);
  voteTabs_->addTab(header, Str(7610));

  auto* table = new QWidget(voteTabs_);
  auto* tableGrid = new QGridLayout(table);
  tableGrid->addWidget(AddGroup(table, 7621, kVoteHeader, &v.TableBackgroundColor,
                                &v.TableFontColor, &v.TableFontName, &v.TableFontIsBold),
                       0, 0);
  tableGrid->addWidget(AddGroup(table, 7622, kVoteHeader, &v.TableFixedRowColumnBackgroundColor,
                                &v.TableFixedRowColumnFontColor, &v.TableFixedRowColumnFontName,
                                &v.TableFixedRowColumnFontIsBold),
                       0, 1);
  voteTabs_->addTab(table, Str(7620));

  auto* bars = new QWidget(voteTabs_);
  auto* barsGrid = new QGridLayout(bars);
  auto* barGroup = new QGroupBox(Str(7631), bars);
  auto* barRow = new QHBoxLayout(barGroup);
  barRow->addWidget(AddColorButton(barGroup, 7632, kVoteHeader, &v.YesBarGraphBackgroundColor));
  barRow->addWidget(AddColorButton(barGroup, 7633, kVoteHeader, &v.NoBarGraphBackgroundColor));
  barRow->addWidget(AddColorButton(barGroup, 7634, kVoteHeader, &v.AbstainBarGraphBackgroundColor));
  barsGrid->addWidget(barGroup, 0, 0);
  auto* note = new QLabel(Str(7635), bars);
  note->setWordWrap(true);
  barsGrid->addWidget(note, 1, 0);
  barsGrid->addWidget(
      AddGroup(bars, 7636, kVoteHeader, &v.VoteWeightBackgroundColor, &v.VoteWeightFontColor,
               &v.VoteWeightFontName, &v.VoteWeightFontIsBold),
      2, 0);
  voteTabs_->addTab(bars, Str(7630));

  auto* seating = new QWidget(voteTabs_);
  auto* seatingRow = new QHBoxLayout(seating);
  auto* viewLabel = new QLabel(Str(7651), seating);
  views_ = new QComboBox(seating);
  views_->setObjectName(QStringLiteral("SeatingViewComboBox"));
  views_->setAccessibleName(Str(7651));
  viewLabel->setBuddy(views_);
  edit_ = new QPushButton(Str(7652), seating);
  edit_->setObjectName(QStringLiteral("EditSeatingViewButton"));
  edit_->setToolTip(Str(7653));
  edit_->setAccessibleDescription(Str(7653));
  connect(edit_, &QPushButton::clicked, this, &TConfigureMainDisplayForm::EditSeatingViews);
  seatingRow->addWidget(viewLabel);
  seatingRow->addWidget(views_, 1);
  seatingRow->addWidget(edit_);
  // A view change enables Save directly without Changed, so it is not previewed; StoreViewChoice
  // applies it on Save, on Yes at close, or before the editor opens.
  connect(views_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_)
      return;
    seatingViewChanged_ = true;
    save_->setEnabled(true);
  });
  voteTabs_->addTab(seating, Str(7650));
  // Switching the inner vote tabs also changes which display pages are shown.
  connect(voteTabs_, &QTabWidget::currentChanged, this, &TConfigureMainDisplayForm::ShowTabPages);
  return tab;
}

QWidget* TConfigureMainDisplayForm::CreatePanelTab(Record record, votepanelproperty& copy) {
  auto* tab = new QWidget(this);
  tab->setObjectName(record == kVoteTime ? QStringLiteral("VoteTimeTabSheet")
                                         : QStringLiteral("VoteSummaryTabSheet"));
  auto* layout = new QVBoxLayout(tab);
  // The group caption reuses the tab's caption id, 7700 or 7900.
  layout->addWidget(AddGroup(tab, record == kVoteTime ? 7700 : 7900, record, &copy.BackgroundColor,
                             &copy.FontColor, &copy.FontName, &copy.FontIsBold));
  layout->addStretch(1);
  return tab;
}

QWidget* TConfigureMainDisplayForm::AddPictureRow(QWidget* parent, int captionId, bool welcome) {
  // c refers to a member, so the refill function below can safely capture it by reference.
  PictureControls& c = welcome ? welcomePicture_ : goodbyePicture_;
  auto* row = new QWidget(parent);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(Str(captionId), row);
  c.name = new QLineEdit(row);
  c.name->setReadOnly(true);
  c.name->setAccessibleName(Str(captionId));
  caption->setBuddy(c.name);
  c.choose = new QPushButton(QStringLiteral("…"), row);
  c.choose->setAccessibleName(Str(7507));
  c.choose->setToolTip(Str(7507));
  c.remove = new QPushButton(QStringLiteral("✕"), row);
  // The remove button's accessible name is the row caption plus " ✕", telling the welcome and
  // goodbye buttons apart.
  c.remove->setAccessibleName(Str(captionId) + QStringLiteral(" ✕"));
  c.transparent = new QCheckBox(Str(7508), row);
  grid->addWidget(caption, 0, 0, 1, 3);
  grid->addWidget(c.name, 1, 0);
  grid->addWidget(c.choose, 1, 1);
  grid->addWidget(c.remove, 1, 2);
  grid->addWidget(c.transparent, 2, 0, 1, 3);
  connect(c.choose, &QPushButton::clicked, this, [this, welcome] { ChoosePicture(welcome); });
  connect(c.remove, &QPushButton::clicked, this, [this, welcome] { RemovePicture(welcome); });
  connect(c.transparent, &QCheckBox::toggled, this, [this, welcome](bool on) {
    if (filling_)
      return;
    (welcome ? welcome_.WelcomeImageTransparent : welcome_.GoodbyeImageTransparent) = on;
    Changed(kWelcome);
  });
  refill_.push_back([this, &c, welcome] {
    c.name->setText(PictureFieldText(welcome ? welcome_.WelcomeImage : welcome_.GoodbyeImage));
    c.transparent->setChecked(welcome ? welcome_.WelcomeImageTransparent
                                      : welcome_.GoodbyeImageTransparent);
  });
  return row;
}

QWidget* TConfigureMainDisplayForm::CreateWelcomeTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(QStringLiteral("WelcomeTabSheet"));
  welcomeproperty& w = welcome_;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(AddGroup(tab, 7806, kWelcome, &w.BackgroundColor, &w.RollCallFontColor,
                             &w.RollCallFontName, &w.RollCallFontIsBold));
  layout->addWidget(AddPictureRow(tab, 7801, true));
  layout->addWidget(AddPictureRow(tab, 7802, false));
  auto* choice = new QGroupBox(Str(7803), tab);
  auto* choiceRow = new QHBoxLayout(choice);
  welcomeRadio_ = new QRadioButton(Str(7804), choice);
  goodbyeRadio_ = new QRadioButton(Str(7805), choice);
  choiceRow->addWidget(welcomeRadio_);
  choiceRow->addWidget(goodbyeRadio_);
  layout->addWidget(choice);
  layout->addStretch(1);
  for (QRadioButton* radio : {welcomeRadio_, goodbyeRadio_}) {
    connect(radio, &QRadioButton::clicked, this, [this, radio] {
      RunPictureChoice();
      // Loads the welcome image when the welcome radio was clicked and the goodbye image
      // otherwise, after RunPictureChoice has updated the radios.
      display_.LoadGreetingsImage(radio == welcomeRadio_);
    });
  }
  return tab;
}

// ---- editing ----

void TConfigureMainDisplayForm::Changed(Record record) {
  Preview(record);
  save_->setEnabled(true);
}

void TConfigureMainDisplayForm::Preview(Record record) {
  SetRecord(record, true);
  // The welcome record also reloads the greeting image: the welcome one unless goodbye is checked,
  // so with neither checked the welcome image shows.
  if (record == kWelcome)
    display_.LoadGreetingsImage(!goodbyeRadio_->isChecked());
}

void TConfigureMainDisplayForm::SetRecord(Record record, bool noSave) {
  switch (record) {
    case kSpeakerList:
      display_.SetSpeakerListProperty(noSave, speakerList_);
      break;
    case kVoteHeader:
      display_.SetVoteHeaderProperty(noSave, voteHeader_);
      break;
    case kVoteTime:
      display_.SetVoteTimeProperty(noSave, voteTime_);
      break;
    case kWelcome:
      display_.SetWelcomeProperty(noSave, welcome_);
      break;
    case kVoteSummary:
      display_.SetVoteSummaryProperty(noSave, voteSummary_);
      break;
    // kRecordCount only counts the records and sends nothing.
    case kRecordCount:
      break;
  }
}

void TConfigureMainDisplayForm::ShowTabPages() {
  // While the dialog is not open, or before showEvent has filled it, tab changes leave the
  // display's pages alone.
  if (!open_)
    return;
  const ConfigurationPages pages = PagesForTabs(tabs_->currentIndex(), voteTabs_->currentIndex());
  state_.ShowPages(pages.page, pages.voteView);
}

void TConfigureMainDisplayForm::RunPictureChoice() {
  if (choosingPicture_)
    return;
  choosingPicture_ = true;
  // The scope is written out to call the free ChoosePicture rule rather than the member
  // ChoosePicture(bool). A call made while one is running returns at once through
  // choosingPicture_.
  const PictureChoice choice =
      ::murmex::ChoosePicture(welcome_.WelcomeImage, welcome_.GoodbyeImage,
                              welcomeRadio_->isChecked(), goodbyeRadio_->isChecked());
  // Each picture's radio, remove button and transparency box follow the enabled flag the rule
  // returns for that picture.
  for (QWidget* control :
       {static_cast<QWidget*>(welcomeRadio_), static_cast<QWidget*>(welcomePicture_.remove),
        static_cast<QWidget*>(welcomePicture_.transparent)})
    control->setEnabled(choice.welcomeEnabled);
  for (QWidget* control :
       {static_cast<QWidget*>(goodbyeRadio_), static_cast<QWidget*>(goodbyePicture_.remove),
        static_cast<QWidget*>(goodbyePicture_.transparent)})
    control->setEnabled(choice.goodbyeEnabled);
  // Both unchecked needs the group's exclusivity lifted for a moment.
  welcomeRadio_->setAutoExclusive(false);
  goodbyeRadio_->setAutoExclusive(false);
  welcomeRadio_->setChecked(choice.welcomeChecked);
  goodbyeRadio_->setChecked(choice.goodbyeChecked);
  welcomeRadio_->setAutoExclusive(true);
  goodbyeRadio_->setAutoExclusive(true);
  // When the rule asks for the default, the welcome image is loaded.
  if (choice.loadDefault)
    display_.LoadGreetingsImage(true);
  choosingPicture_ = false;
}

void TConfigureMainDisplayForm::ChoosePicture(bool welcome) {
  const QString path = pickFile_();
  if (path.isEmpty())
    return;
  (welcome ? welcome_.WelcomeImage : welcome_.GoodbyeImage) = path;
  (welcome ? welcomePicture_ : goodbyePicture_).name->setText(PictureFieldText(path));
  // The radios are updated before Changed, so the preview loads the image matching the new choice.
  RunPictureChoice();
  Changed(kWelcome);
}

void TConfigureMainDisplayForm::RemovePicture(bool welcome) {
  (welcome ? welcome_.WelcomeImage : welcome_.GoodbyeImage).clear();
  (welcome ? welcomePicture_ : goodbyePicture_).name->clear();
  RunPictureChoice();
  Changed(kWelcome);
}

// ---- opening and closing ----

void TConfigureMainDisplayForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A repeated show while already open, such as after a restore, does not refill or reset
  // anything.
  if (open_)
    return;
  // filling_ covers the whole fill, so neither refill functions nor FillViewList count as edits.
  filling_ = true;
  // The pages shown before opening are remembered so that Finish can restore them.
  shownPage_ = state_.Page();
  shownVoteView_ = state_.VoteViewPage();
  host_.SetConfiguring(true);
  FillFromDisplay();
  RunPictureChoice();
  // open_ must be set before ShowTabPages, which otherwise returns early.
  open_ = true;
  ShowTabPages();
  state_.EnterPreview();
  FillViewList();
  seatingViewChanged_ = false;
  // Save starts disabled, so opening alone is never an unsaved edit.
  save_->setEnabled(false);
  filling_ = false;
}

void TConfigureMainDisplayForm::FillFromDisplay() {
  speakerList_ = display_.GetSpeakerListProperty();
  voteHeader_ = display_.GetVoteHeaderProperty();
  voteTime_ = display_.GetVoteTimeProperty();
  welcome_ = display_.GetWelcomeProperty();
  voteSummary_ = display_.GetVoteSummaryProperty();
  for (const std::function<void()>& refill : refill_)
    refill();
}

void TConfigureMainDisplayForm::FillViewList() {
  views_->clear();
  // The first entry carries id 0. If the selected id matches no view, it stays selected: with ids
  // 3 and 7 and 7 selected, the items are [none, 3, 7] and index 2 is chosen.
  views_->addItem(Str(7654), 0);
  int selected = 0;
  for (const auto& [id, name] : host_.SeatingViews()) {
    views_->addItem(name, id);
    if (id == host_.SelectedViewID())
      selected = views_->count() - 1;
  }
  views_->setCurrentIndex(selected);
}

void TConfigureMainDisplayForm::EditSeatingViews() {
  // The editor opens on the view chosen here; the choice is kept so that the graphic page shows
  // the view the operator has just edited.
  if (seatingViewChanged_) {
    StoreViewChoice();
    seatingViewChanged_ = false;
  }
  // The editor opens on the id stored with the host, which includes a choice just made here.
  host_.EditSeatingViews(this, host_.SelectedViewID());
  // Views may have been added, renamed or deleted: a deleted choice falls back to none.
  filling_ = true;
  FillViewList();
  filling_ = false;
  // If the stored view was deleted, the list falls back to index 0 with data 0, and that is
  // stored.
  if (views_->currentData().toInt() != host_.SelectedViewID())
    StoreViewChoice();
}

void TConfigureMainDisplayForm::StoreViewChoice() {
  host_.StoreSelectedViewID(views_->currentData().toInt());
  // A narrower window runs the display's resize rule, which centres the chosen view.
  display_.resize(display_.width() - 1, display_.height());
}

// Returns true to let the dialog close. Cancel, or any other answer, keeps it open.
bool TConfigureMainDisplayForm::CloseQuery() {
  if (!save_->isEnabled())
    return true;
  const int answer = prompts_.ShowMessage(Str(7506), UserPrompts::kIconQuestion, 0,
                                          UserPrompts::kButtonsYesNoCancel);
  if (answer == UserPrompts::kResultYes) {
    if (seatingViewChanged_)
      StoreViewChoice();
    // Yes writes all five records, not just the current tab's, going through the enum from
    // kSpeakerList up to kRecordCount.
    for (int record = kSpeakerList; record < kRecordCount; ++record)
      SetRecord(static_cast<Record>(record), false);
    return true;
  }
  if (answer == UserPrompts::kResultNo) {
    // Back to the stored look.
    display_.SetSpeakerListProperty(true, display_.LoadSpeakerListProperty());
    display_.SetVoteHeaderProperty(true, display_.LoadVoteHeaderProperty());
    display_.SetVoteTimeProperty(true, display_.LoadVoteTimeProperty());
    display_.SetWelcomeProperty(true, display_.LoadWelcomeProperty());
    display_.SetVoteSummaryProperty(true, display_.LoadVoteSummaryProperty());
    return true;
  }
  return false;
}

void TConfigureMainDisplayForm::done(int result) {
  // done covers both accept and reject, Escape included. CloseQuery is asked only while open, and
  // a refusal keeps the dialog showing.
  if (open_ && !CloseQuery())
    return;
  if (open_)
    Finish();
  QDialog::done(result);
}

void TConfigureMainDisplayForm::Finish() {
  // Cleared first, so tab changes from now on no longer move the display's pages.
  open_ = false;
  display_.LoadGreetingsImage(true);
  // Restores the pages recorded in showEvent before the host's configuring flag is cleared and
  // preview is left.
  state_.ShowPages(shownPage_, shownVoteView_);
  host_.SetConfiguring(false);
  SaveCustomColors(settings_);
  state_.LeavePreview();
  save_->setEnabled(false);
}

}  // namespace murmex
