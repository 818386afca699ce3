// The five pages of the configuration dialog: controls, texts and layout.

#include "common/languages.h"
#include "common/string_table.h"
#include "rules/meeting/decision_rules.h"
#include "windows/config/configure_dialog.h"
#include "windows/widgets/time_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Minimum widths in pixels, so that short number and time fields stay readable in a form whose
// fields keep their size hint.
constexpr int kNumberFieldWidth = 110;
constexpr int kTimeFieldWidth = 90;

// Setting the label's buddy lets the label's mnemonic move focus to the control. The hint goes on
// both the label and the control, and only when it is non-empty, so an empty hint leaves any
// existing tooltip alone.
QLabel* Caption(const QString& text, const QString& hint, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  if (!hint.isEmpty()) {
    label->setToolTip(hint);
    buddy->setToolTip(hint);
  }
  return label;
}

// Fields stay at their size hint instead of stretching. Labels are left aligned and rows never
// wrap, so a label always sits beside its field.
QFormLayout* NewForm() {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form->setRowWrapPolicy(QFormLayout::DontWrapRows);
  return form;
}

// A number field: digits only, so that a range check can still report a value that is too large.
QLineEdit* NumberField() {
  // The pattern accepts 0 to 10 digits, so an empty field is still valid while typing. The
  // validator is parented to the edit and is deleted with it.
  auto* edit = new QLineEdit;
  // Built once and shared by every number field.
  static const QRegularExpression digits(QStringLiteral("[0-9]{0,10}"));
  edit->setValidator(new QRegularExpressionValidator(digits, edit));
  edit->setMinimumWidth(kNumberFieldWidth);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

// Items are added in list order, so a box's current index is the int that ConfigureForm keeps for
// it.
QComboBox* Choice(std::initializer_list<QString> items) {
  auto* box = new QComboBox;
  for (const QString& item : items)
    box->addItem(item);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

QCheckBox* Check(const QString& text, const QString& hint = {}) {
  auto* box = new QCheckBox(text);
  if (!hint.isEmpty())
    box->setToolTip(hint);
  return box;
}

// Button ids run 0 … n-1 in the order of items, and radios[i] gets the button with id i. The list
// must hold at most N items. The QButtonGroup is parented to owner because it is a QObject, not a
// widget, and the group box cannot own it.
template <std::size_t N>
QGroupBox* RadioGroup(const QString& title, const QString& hint,
                      std::initializer_list<QString> items, QButtonGroup*& group,
                      std::array<QRadioButton*, N>& radios, QWidget* owner) {
  auto* box = new QGroupBox(title);
  box->setToolTip(hint);
  auto* layout = new QVBoxLayout(box);
  group = new QButtonGroup(owner);
  int index = 0;
  for (const QString& item : items) {
    auto* radio = new QRadioButton(item);
    radios[static_cast<std::size_t>(index)] = radio;
    group->addButton(radio, index++);
    layout->addWidget(radio);
  }
  return box;
}

// A language as a reader of the console's language can read it: in its own words when both are
// written in the same script, else by its English name.
QString LanguageName(const QString& code) {
  // For example, with a German console, "fr" shares the Latin script and shows as "Français". "ru"
  // is Cyrillic, so it shows as "Russian". "en" always shows as "English".
  const QLocale language(code);
  const bool sameScript = QLocale(ConsoleLanguage()).script() == language.script();
  // English's own name would be a country's variant ("American English").
  const bool native = sameScript && language.language() != QLocale::English;
  QString name =
      native ? language.nativeLanguageName() : QLocale::languageToString(language.language());
  // An empty name is left as it is, so indexing the first character is only done when one exists.
  if (!name.isEmpty())
    name[0] = name.at(0).toUpper();
  return name;
}

}  // namespace

// Two form columns side by side. The trailing stretch keeps both columns against the left edge
// when the dialog widens.
QWidget* TConfigure::BuildConferencePage() {
  auto* page = new QWidget;
  auto* columns = new QHBoxLayout(page);

  auto* left = NewForm();
  chairmanUnitEdit_ = NumberField();
  left->addRow(Caption(Str(2200), Str(2201), chairmanUnitEdit_), chairmanUnitEdit_);
  priorityUnitEdit_ = NumberField();
  left->addRow(Caption(Str(2210), Str(2211), priorityUnitEdit_), priorityUnitEdit_);
  chairmanModeCombo_ = Choice({Str(2222), Str(2223), Str(2224)});
  left->addRow(Caption(Str(2220), Str(2221), chairmanModeCombo_), chairmanModeCombo_);
  concSpeakersCombo_ = Choice({Str(2232), Str(2233), Str(2234)});
  left->addRow(Caption(Str(2230), Str(2231), concSpeakersCombo_), concSpeakersCombo_);
  speakerListSizeEdit_ = NumberField();
  left->addRow(Caption(Str(2240), Str(2241), speakerListSizeEdit_), speakerListSizeEdit_);
  speakerControlCombo_ = Choice({Str(2252), Str(2253)});
  left->addRow(Caption(Str(2250), Str(2251), speakerControlCombo_), speakerControlCombo_);
  privilegedCheck_ = Check(Str(2320), Str(2321));
  // An empty label puts the check box in the field column, aligned under the fields above it.
  left->addRow(QString(), privilegedCheck_);
  replyFunctionCombo_ = Choice({Str(2262), Str(2263)});
  left->addRow(Caption(Str(2260), Str(2261), replyFunctionCombo_), replyFunctionCombo_);
  replyListSizeEdit_ = NumberField();
  left->addRow(Caption(Str(2265), Str(2266), replyListSizeEdit_), replyListSizeEdit_);
  showReplyListCheck_ = Check(Str(2330), Str(2331));
  left->addRow(QString(), showReplyListCheck_);

  auto* right = NewForm();
  warnAtTimeEdit_ = new TimeEdit;
  warnAtTimeEdit_->setMinimumWidth(kTimeFieldWidth);
  right->addRow(Caption(Str(2290), Str(2291), warnAtTimeEdit_), warnAtTimeEdit_);
  interruptCheck_ = Check(Str(2280), Str(2281));
  right->addRow(interruptCheck_);
  limitReplyTimeCheck_ = Check(Str(2295), Str(2296));
  right->addRow(limitReplyTimeCheck_);

  auto* soundRow = new QHBoxLayout;
  showSelectedSound_ = new QLineEdit;
  showSelectedSound_->setReadOnly(true);
  showSelectedSound_->setMinimumWidth(160);
  // The filter lets this read-only name field react to a double click by opening the sound file
  // dialog.
  showSelectedSound_->installEventFilter(this);
  selectWarningSound_ = new QToolButton;
  selectWarningSound_->setText(QStringLiteral("..."));
  selectWarningSound_->setToolTip(Str(2301));
  soundRow->addWidget(showSelectedSound_, 1);
  soundRow->addWidget(selectWarningSound_);
  // An empty hint, so the name field's own tooltip is not overwritten here. The button carries the
  // hint instead.
  right->addRow(Caption(Str(2300), QString(), showSelectedSound_), soundRow);
  playWarningSoundCheck_ = Check(Str(2310), Str(2311));
  right->addRow(playWarningSoundCheck_);

  columns->addLayout(left);
  columns->addSpacing(24);
  columns->addLayout(right);
  columns->addStretch(1);
  return page;
}

QWidget* TConfigure::BuildVotingPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* groups = new QHBoxLayout;
  // The vote mode and vote type groups sit side by side, and the stretch keeps them at the left.
  groups->addWidget(RadioGroup(Str(2100), Str(2101), {Str(2102), Str(2103)}, voteModeGroup_,
                               voteModeRadios_, this));
  groups->addWidget(RadioGroup(Str(2110), Str(2111), {Str(2112), Str(2113)}, voteTypeGroup_,
                               voteTypeRadios_, this));
  groups->addStretch(1);
  layout->addLayout(groups);

  auto* form = NewForm();
  voteTimeEdit_ = new TimeEdit;
  voteTimeEdit_->setMinimumWidth(kTimeFieldWidth);
  form->addRow(Caption(Str(2120), Str(2121), voteTimeEdit_), voteTimeEdit_);
  displayDelayEdit_ = new TimeEdit;
  displayDelayEdit_->setMinimumWidth(kTimeFieldWidth);
  form->addRow(Caption(Str(2130), Str(2131), displayDelayEdit_), displayDelayEdit_);
  majorityRuleEdit_ = new QLineEdit;
  majorityRuleEdit_->setMinimumWidth(280);
  // An empty field means the council's default rule: it is shown, greyed, in the field.
  majorityRuleEdit_->setPlaceholderText(MajorityRuleText(MajorityRule{}));
  form->addRow(Caption(Str(22505), Str(22506), majorityRuleEdit_), majorityRuleEdit_);
  quorumRuleEdit_ = new QLineEdit;
  form->addRow(Caption(Str(22507), Str(22515), quorumRuleEdit_), quorumRuleEdit_);
  layout->addLayout(form);
  emphasizeCheck_ = Check(Str(2135), Str(2136));
  layout->addWidget(emphasizeCheck_);
  nonVotingAbsentCheck_ = Check(Str(2125), Str(2126));
  layout->addWidget(nonVotingAbsentCheck_);
  layout->addStretch(1);
  return page;
}

QWidget* TConfigure::BuildDevicesPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* groups = new QHBoxLayout;

  auto* portBox = new QGroupBox(Str(2050));
  portBox->setToolTip(Str(2051));
  auto* portLayout = new QVBoxLayout(portBox);
  portGroup_ = new QButtonGroup(this);
  // Each radio takes the port number both as its index in comRadios_ and as its id in the group,
  // so COM3 is comRadios_[3] with id 3.
  for (int port = 1; port <= 4; ++port) {
    auto* radio = new QRadioButton(QStringLiteral("COM%1").arg(port));
    comRadios_[static_cast<std::size_t>(port)] = radio;
    portGroup_->addButton(radio, port);
    portLayout->addWidget(radio);
  }
  // Any other port the system reports, a device path typed in, or the simulated central unit.
  auto* otherRow = new QHBoxLayout;
  // This radio has no text; the editable combo beside it names the port it stands for.
  comRadios_[0] = new QRadioButton;
  portGroup_->addButton(comRadios_[0], 0);
  otherPortCombo_ = new QComboBox;
  otherPortCombo_->setEditable(true);
  // NoInsert keeps typed port names out of the list, so the list holds only the entries it was
  // filled with.
  otherPortCombo_->setInsertPolicy(QComboBox::NoInsert);
  otherPortCombo_->setMinimumWidth(170);
  otherPortCombo_->setToolTip(Str(2051));
  otherRow->addWidget(comRadios_[0]);
  otherRow->addWidget(otherPortCombo_, 1);
  portLayout->addLayout(otherRow);
  groups->addWidget(portBox);

  // AlignTop keeps the shut-down group at the top when the port group beside it is taller.
  groups->addWidget(RadioGroup(Str(2055), Str(2056), {Str(2057), Str(2058), Str(2059)},
                               shutDownGroup_, shutDownRadios_, this),
                    0, Qt::AlignTop);
  groups->addStretch(1);
  layout->addLayout(groups);

  disablePowerSwitchCheck_ = Check(Str(2070), Str(2071));
  layout->addWidget(disablePowerSwitchCheck_);
  restoreCentralUnitCheck_ = Check(Str(2065), Str(2066));
  layout->addWidget(restoreCentralUnitCheck_);
  layout->addStretch(1);
  return page;
}

QWidget* TConfigure::BuildProgramPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = NewForm();
  // This page overrides the form's growth policy, so the report header field can widen with the
  // dialog.
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  reportHeaderEdit_ = new QLineEdit;
  reportHeaderEdit_->setMaxLength(64);
  form->addRow(Caption(Str(2025), Str(2026), reportHeaderEdit_), reportHeaderEdit_);
  feeModeCombo_ = Choice({Str(2033), Str(2034)});
  auto* feeRow = new QHBoxLayout;
  feeRow->addWidget(feeModeCombo_);
  // The stretch keeps the fee combo box at its own width even though the form's fields now grow.
  feeRow->addStretch(1);
  form->addRow(Caption(Str(2031), Str(2032), feeModeCombo_), feeRow);
  layout->addLayout(form);
  showNamesCheck_ = Check(Str(2042), Str(2043));
  layout->addWidget(showNamesCheck_);
  onlyMainDisplayCheck_ = Check(Str(2044));
  layout->addWidget(onlyMainDisplayCheck_);
  showMatterOrderCheck_ = Check(Str(2048));
  layout->addWidget(showMatterOrderCheck_);

  // The languages: the console's takes effect at the next start, the hall's at once.
  auto* languages = NewForm();
  languageCombo_ = new QComboBox;
  hallLanguageCombo_ = new QComboBox;
  // The first hall item carries an empty code, which the form reads as "the console's language".
  // As a result, a language's hall index is one more than its console index.
  hallLanguageCombo_->addItem(Str(22604), QString());
  for (const QString& code : TableLanguages()) {
    // Each item's data holds the language code, and the shown name is only for reading.
    languageCombo_->addItem(LanguageName(code), code);
    hallLanguageCombo_->addItem(LanguageName(code), code);
  }
  for (QComboBox* box : {languageCombo_, hallLanguageCombo_})
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* languageCaption = Caption(Str(22600), Str(22601), languageCombo_);
  // The combo box sits in a row layout rather than directly beside its label, so its accessible
  // name is set from the caption text by hand.
  languageCombo_->setAccessibleName(languageCaption->text());
  auto* languageNote = new QLabel(Str(22606));
  auto* languageRow = new QHBoxLayout;
  languageRow->addWidget(languageCombo_);
  languageRow->addWidget(languageNote);
  languageRow->addStretch(1);
  languages->addRow(languageCaption, languageRow);
  auto* hallCaption = Caption(Str(22602), Str(22603), hallLanguageCombo_);
  hallLanguageCombo_->setAccessibleName(hallCaption->text());
  languages->addRow(hallCaption, hallLanguageCombo_);
  layout->addSpacing(8);
  layout->addLayout(languages);
  layout->addStretch(1);
  return page;
}

QWidget* TConfigure::BuildSecurityPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = NewForm();
  passwordEdit_ = new QLineEdit;
  confirmPasswordEdit_ = new QLineEdit;
  for (QLineEdit* edit : {passwordEdit_, confirmPasswordEdit_}) {
    // Both fields limit input to 32 characters and mask it, so that the confirmation can be
    // compared with the password field.
    edit->setMaxLength(32);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(200);
  }
  // Only the first password field is filtered; the confirmation field is not.
  passwordEdit_->installEventFilter(this);
  form->addRow(Caption(Str(2510), QString(), passwordEdit_), passwordEdit_);
  form->addRow(Caption(Str(2511), QString(), confirmPasswordEdit_), confirmPasswordEdit_);
  layout->addLayout(form);
  onePasswordCheck_ = Check(Str(2512));
  layout->addWidget(onePasswordCheck_);

  auto* protectBox = new QGroupBox(Str(2500));
  auto* protectLayout = new QVBoxLayout(protectBox);
  const std::array<QString, 6> texts = {Str(2501), Str(2502), Str(2503),
                                        Str(2504), Str(2505), Str(2506)};
  // Box i gets text Str(2501 + i), so the order of protectChecks_ follows these texts.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    protectChecks_[i] = Check(texts[i]);
    protectLayout->addWidget(protectChecks_[i]);
  }
  layout->addWidget(protectBox);
  layout->addStretch(1);
  return page;
}

}  // namespace murmex
