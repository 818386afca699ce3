#pragma once

#include "rules/display/display_state.h"
#include "windows/display/display_appearance.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace murmex {

class DisplayConfigurationHost;
class SettingsStore;
class TDisplayForm;
class UserPrompts;

// The display configuration: edits the five appearance records on working copies, previews
// every change on the display at once with sample content, stores the record of the tab on view
// on Save, and on closing with unsaved changes offers to store all five or to return to the
// stored look. It also chooses the seating view of the vote's graphic page.
class TConfigureMainDisplayForm : public QDialog {
  Q_OBJECT
 public:
  // Records in the order of the tabs.
  enum Record { kSpeakerList = 0, kVoteHeader, kVoteTime, kWelcome, kVoteSummary, kRecordCount };

  TConfigureMainDisplayForm(TDisplayForm& display, DisplayConfigurationHost& host,
                            SettingsStore& settings, UserPrompts& prompts,
                            QWidget* parent = nullptr);
  ~TConfigureMainDisplayForm() override;

  // Replace the colour and file dialogs (tests); the platform's dialogs otherwise.
  using ColorPicker = std::function<std::optional<QColor>(const QColor& initial)>;
  using FilePicker = std::function<QString()>;
  void SetColorPicker(ColorPicker picker) { pickColor_ = std::move(picker); }
  void SetFilePicker(FilePicker picker) { pickFile_ = std::move(picker); }

  // ---- controls, for tests ----
  QTabWidget* Tabs() const { return tabs_; }
  QTabWidget* VoteTabs() const { return voteTabs_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* CloseButton() const { return close_; }
  QComboBox* ViewList() const { return views_; }
  QPushButton* EditViewButton() const { return edit_; }
  QRadioButton* WelcomeRadio() const { return welcomeRadio_; }
  QRadioButton* GoodbyeRadio() const { return goodbyeRadio_; }
  // The group editing a panel, by its caption's string id (7551 header, 7621 vote table, …).
  QGroupBox* Group(int captionId) const;
  // The remove and choose buttons of the welcome (true) or goodbye picture.
  QPushButton* RemovePictureButton(bool welcome) const;
  QPushButton* ChoosePictureButton(bool welcome) const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct PictureControls {
    QLineEdit* name = nullptr;
    QPushButton* choose = nullptr;
    QPushButton* remove = nullptr;
    QCheckBox* transparent = nullptr;
  };

  QWidget* CreateSpeakerListTab();
  QWidget* CreateVoteTab();
  QWidget* CreatePanelTab(Record record, votepanelproperty& copy);
  QWidget* CreateWelcomeTab();
  QGroupBox* AddGroup(QWidget* parent, int captionId, Record record, StoredColor* background,
                      StoredColor* fontColor, QString* fontName, bool* bold);
  QPushButton* AddColorButton(QWidget* parent, int captionId, Record record, StoredColor* field);
  QWidget* AddPictureRow(QWidget* parent, int captionId, bool welcome);

  void Changed(Record record);
  void Preview(Record record);
  void SetRecord(Record record, bool noSave);
  void ShowTabPages();
  void RunPictureChoice();
  void ChoosePicture(bool welcome);
  void RemovePicture(bool welcome);
  void FillFromDisplay();
  void FillViewList();
  void StoreViewChoice();
  void EditSeatingViews();
  bool CloseQuery();
  void Finish();

  TDisplayForm& display_;
  DisplayState& state_;
  DisplayConfigurationHost& host_;
  SettingsStore& settings_;
  UserPrompts& prompts_;
  ColorPicker pickColor_;
  FilePicker pickFile_;

  speakerlistproperty speakerList_;
  voteheaderproperty voteHeader_;
  votetimeproperty voteTime_;
  welcomeproperty welcome_;
  votesummaryproperty voteSummary_;

  bool filling_ = false;
  bool choosingPicture_ = false;
  bool seatingViewChanged_ = false;
  bool open_ = false;
  DisplayPage shownPage_ = DisplayPage::Welcome;
  VoteView shownVoteView_ = VoteView::Table;
  // Each editor refills itself from its working copy when the window opens.
  std::vector<std::function<void()>> refill_;
  std::map<int, QGroupBox*> groups_;

  QTabWidget* tabs_ = nullptr;
  QTabWidget* voteTabs_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
  QComboBox* views_ = nullptr;
  QPushButton* edit_ = nullptr;
  QCheckBox* automaticWidth_ = nullptr;
  QRadioButton* welcomeRadio_ = nullptr;
  QRadioButton* goodbyeRadio_ = nullptr;
  PictureControls welcomePicture_;
  PictureControls goodbyePicture_;
};

}  // namespace murmex
