/*
 * Builds and runs the hall display window: a stack of five pages (speaker queue, vote result with
 * table, bar-graph and seating sub-views, vote time, greeting, summary) whose texts, figures and
 * page choice come from a DisplayState, and whose colours and fonts come from five appearance
 * records kept in the settings. StateChanged routes each changed aspect to a Show method, which
 * fills labels and then calls ResizeAllPanels. That method rebuilds fonts when the window size
 * changes the display scale and places every panel and label through the layout functions. Labels
 * are found by object name, so each name given in the Create methods must stay present and unique.
 * The settingWidths_ flag separates column widths the code sets from drags by the operator; only
 * the drags are saved.
 */
#include "display/display_form.h"

#include "common/string_table.h"
#include "display/display_layout.h"
#include "display/display_log.h"
#include "display/display_row_model.h"
#include "display/vote_meter.h"
#include "settings/settings_store.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace murmex {

namespace {

// Designed sizes in pixels (multiplied by the display scale).
constexpr int kQueueHeaderHeight = 65;
constexpr int kQueueFooterHeight = 32;
constexpr int kVoteBand1Height = 38;
constexpr int kVoteBand2Height = 58;
constexpr int kHeaderFont = 21;
constexpr int kFooterFont = 13;
// One pixel size serves the cells and both heading rows of every grid.
constexpr int kGridFont = 11;
constexpr int kVoteTimeCaptionFont = 35;
constexpr int kVoteTimeFont = 43;
constexpr int kSummaryFont = 32;
// Also the height of each grid's column-heading row.
constexpr int kRowHeight = 20;
// Row-number column width for the vote grid always, and for the speaker and reply grids when their
// widths are automatic.
constexpr int kRowNumberWidth = 30;
constexpr int kCountWidth = 48;
constexpr int kTimeLeftWidth = 140;
constexpr int kMargin = 8;

// Looked for first in the program directory, then among the resources under :/display/.
const char* const kDefaultGreeting = "DefWelc.bmp";

// A lowered panel gets a sunken frame; auto-fill makes the palette's Window colour, set by
// SetBackground, actually paint the panel.
QFrame* MakePanel(QWidget* parent, const char* name, bool lowered) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameStyle(lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  panel->setAutoFillBackground(true);
  return panel;
}

void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
}

void SetTextColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

// Shows the text in the label's place: a text too wide for it is set in a smaller type, down to
// two thirds of the full size, and only then ends in an ellipsis (never cut mid-letter). The
// label keeps the height of its place, the text centred in it; the accessible name keeps the
// whole text.
void FitText(QLabel* label, const QString& text, const QRect& place, int fullPixels) {
  QFont font = label->font();
  font.setPixelSize(fullPixels);
  // Example: 21 pixels may shrink to 14; the max keeps a 1-pixel size from becoming 0. A room of
  // zero or less skips both shrinking and eliding.
  const int smallest = std::max(1, fullPixels * 2 / 3);
  const int room = place.width();
  while (room > 0 && font.pixelSize() > smallest &&
         QFontMetrics(font).horizontalAdvance(text) > room)
    font.setPixelSize(font.pixelSize() - 1);
  label->setFont(font);
  const QFontMetrics metrics(font);
  const bool cut = room > 0 && metrics.horizontalAdvance(text) > room;
  label->setText(cut ? metrics.elidedText(text, Qt::ElideRight, room) : text);
  label->setAccessibleName(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setGeometry(place);
}

}  // namespace

TDisplayForm::TDisplayForm(DisplayState& state, SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), settings_(settings) {
  setObjectName(QStringLiteral("DisplayForm"));
  setMinimumSize(kDesignWidth, kMinimumHeight);
  // Must run before the Set*Property calls, as ApplyFonts and the layouts dereference every panel
  // and label made here.
  CreatePages();
  // Appearance records in their order, applied without writing them back.
  SetSpeakerListProperty(true, LoadSpeakerListProperty());
  SetVoteHeaderProperty(true, LoadVoteHeaderProperty());
  SetVoteTimeProperty(true, LoadVoteTimeProperty());
  SetWelcomeProperty(true, LoadWelcomeProperty());
  SetVoteSummaryProperty(true, LoadVoteSummaryProperty());
  const int width = settings_.ReadIntSetting(QStringLiteral("DisplayFormWidth"), kDesignWidth);
  const int height = settings_.ReadIntSetting(QStringLiteral("DisplayFormHeight"), kDesignHeight);
  const int left = settings_.ReadIntSetting(QStringLiteral("DisplayFormLeft"), 60);
  const int top = settings_.ReadIntSetting(QStringLiteral("DisplayFormTop"), 60);
  // Saved sizes below the designed width or minimum height are raised to them; a first start opens
  // at 60, 60 with the designed size.
  setGeometry(left, top, std::max(width, kDesignWidth), std::max(height, kMinimumHeight));
  setWindowTitle(Str(3000));
  // The Show calls below apply the state as it stands now; later changes arrive through
  // StateChanged.
  connect(&state_, &DisplayState::Changed, this, &TDisplayForm::StateChanged);
  ShowPages();
  ShowTexts();
  ShowFigures();
}

TDisplayForm::~TDisplayForm() = default;

QLabel* TDisplayForm::AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // The accessible name starts as the initial text; methods that change a label's text set the
  // name again where it matters.
  label->setAccessibleName(text);
  return label;
}

void TDisplayForm::CreatePages() {
  // Pages are added in the order of DisplayPage's values, because ShowPages selects a page by
  // casting state_.Page() to an index.
  displayNotebook_ = new QStackedWidget(this);
  displayNotebook_->setObjectName(QStringLiteral("DisplayNotebook"));
  displayNotebook_->addWidget(CreateSpeakerQueuePage());
  displayNotebook_->addWidget(CreateVoteResultPage());
  displayNotebook_->addWidget(CreateVoteTimePage());
  displayNotebook_->addWidget(CreateWelcomePage());
  displayNotebook_->addWidget(CreateSummaryPage());
  // A page switch resizes the grids and recomputes the vote columns, since both depend on the
  // notebook's width.
  connect(displayNotebook_, &QStackedWidget::currentChanged, this, [this] { WindowResizeRule(); });
}

QWidget* TDisplayForm::CreateSpeakerQueuePage() {
  auto* page = new QWidget(displayNotebook_);
  page->setObjectName(QStringLiteral("SpeakerQueue"));
  headerPanel_ = MakePanel(page, "SpeakerQueueHeaderPanel", true);
  AddLabel(headerPanel_, "MatterLabelCaption", Str(3050));
  AddLabel(headerPanel_, "MatterLabel");
  AddLabel(headerPanel_, "QueueHeaderLabel1", Str(3420));
  AddLabel(headerPanel_, "NumberOfSpeakersInQueueLabel")->setAlignment(Qt::AlignRight);
  AddLabel(headerPanel_, "QueueHeaderLabel2", Str(3422));
  AddLabel(headerPanel_, "NumberOfReplicatesLabel")->setAlignment(Qt::AlignRight);
  // Slots 0, 1 and 2 of grids_ hold the speaker, reply and vote grids; Grid() indexes grids_ by
  // DisplayList value, and ShowTexts, ApplyFonts and WindowResizeRule use these fixed slots.
  grids_[0] = CreateGrid(page, DisplayList::Speaker, "SpeakerListTable");
  grids_[1] = CreateGrid(page, DisplayList::Reply, "ReplyListTable");
  footerPanel_ = MakePanel(page, "SpeakerQueueFooterPanel", true);
  AddLabel(footerPanel_, "NowSpeaksLabel", Str(3424));
  AddLabel(footerPanel_, "CurrentSpeakersLabel");
  return page;
}

QWidget* TDisplayForm::CreateVoteResultPage() {
  auto* page = new QWidget(displayNotebook_);
  page->setObjectName(QStringLiteral("VoteResult"));
  voteBand1_ = MakePanel(page, "VoteResultHeaderPanel1", true);
  AddLabel(voteBand1_, "VoteHeaderLabel5", Str(3050));
  AddLabel(voteBand1_, "VoteHeaderVoteMatterLabel");
  AddLabel(voteBand1_, "VoteHeaderLabel6", Str(3051));
  AddLabel(voteBand1_, "VoteTimeLeftLabel")->setAlignment(Qt::AlignCenter);
  voteBand2_ = MakePanel(page, "VoteResultHeaderPanel2", true);
  AddLabel(voteBand2_, "VoteHeaderYesVoteDescription");
  AddLabel(voteBand2_, "VoteHeaderNoVoteDescription");
  AddLabel(voteBand2_, "YesVoteHeaderLabel", Str(3052));
  AddLabel(voteBand2_, "VoteHeaderYesVoteWeightLabel")->setAlignment(Qt::AlignCenter);
  AddLabel(voteBand2_, "AbstainVoteHeaderLabel", Str(3053));
  AddLabel(voteBand2_, "VoteHeaderAbstainVoteWeightLabel")->setAlignment(Qt::AlignCenter);
  AddLabel(voteBand2_, "NoVoteHeaderLabel", Str(3054));
  AddLabel(voteBand2_, "VoteHeaderNoVoteWeightLabel")->setAlignment(Qt::AlignCenter);

  // Sub-pages are added as table, bar graph and seating graphic, in the order ShowPages expects
  // from VoteViewPage().
  voteNotebook_ = new QStackedWidget(page);
  voteNotebook_->setObjectName(QStringLiteral("VoteNotebook"));
  auto* table = new QWidget(voteNotebook_);
  table->setObjectName(QStringLiteral("VoteResultTable"));
  grids_[2] = CreateGrid(table, DisplayList::Vote, "VoteListTable");
  voteNotebook_->addWidget(table);

  auto* bars = new QWidget(voteNotebook_);
  bars->setObjectName(QStringLiteral("VoteResultBarGraph"));
  barGraphPanel_ = MakePanel(bars, "BarGraphVotePanel", true);
  static const char* const kMeters[3] = {"YesVoteOvcMeter", "AbstainVoteOvcMeter",
                                         "NoVoteOvcMeter"};
  static constexpr int kMeterNames[3] = {3052, 3053, 3054};
  // Meter slots 0, 1 and 2 are yes, abstain and no; ShowFigures and ApplyFonts rely on this order.
  for (std::size_t i = 0; i < 3; ++i) {
    meters_[i] = new VoteMeter(barGraphPanel_);
    meters_[i]->setObjectName(QLatin1String(kMeters[i]));
    meters_[i]->setAccessibleName(Str(kMeterNames[i]).trimmed());
  }
  AddLabel(barGraphPanel_, "TotalVoteWeightLabelHeader", Str(3200));
  AddLabel(barGraphPanel_, "TotalVoteWeightLabel");
  voteNotebook_->addWidget(bars);

  auto* graphic = new QWidget(voteNotebook_);
  graphic->setObjectName(QStringLiteral("VoteResultGraphic"));
  seatingPanel_ = MakePanel(graphic, "VoteResultSeatingPanel", true);
  seatingPaintBox_ = new QWidget(seatingPanel_);
  seatingPaintBox_->setObjectName(QStringLiteral("VoteResultSeatingPaintBox"));
  seatingPaintBox_->setAutoFillBackground(true);
  voteNotebook_->addWidget(graphic);
  return page;
}

QWidget* TDisplayForm::CreateVoteTimePage() {
  // The time, welcome and summary pages are each one panel that fills the whole window.
  voteTimePanel_ = MakePanel(displayNotebook_, "ShowVoteTimePanel", true);
  voteTimePanel_->setAccessibleName(QStringLiteral("VoteResultTime"));
  AddLabel(voteTimePanel_, "VoteShowTimeCaptionLabel", Str(3100));
  AddLabel(voteTimePanel_, "VoteShowTimeTimeLabel")->setAlignment(Qt::AlignCenter);
  return voteTimePanel_;
}

QWidget* TDisplayForm::CreateWelcomePage() {
  welcomePanel_ = MakePanel(displayNotebook_, "WelcomePanel", false);
  welcomePanel_->setAccessibleName(QStringLiteral("Welcome"));
  greetingsImage_ = AddLabel(welcomePanel_, "GreetingsImage");
  greetingsImage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QLabel* welcome = AddLabel(welcomePanel_, "WelcomeLabel");
  welcome->setWordWrap(true);
  welcome->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return welcomePanel_;
}

QWidget* TDisplayForm::CreateSummaryPage() {
  summaryPanel_ = MakePanel(displayNotebook_, "SummaryVoteResultPanel", true);
  summaryPanel_->setAccessibleName(QStringLiteral("VoteResultSummary"));
  AddLabel(summaryPanel_, "SummaryYesVoteCaption", Str(3461));
  AddLabel(summaryPanel_, "SummaryYesVoteResult");
  AddLabel(summaryPanel_, "SummaryNoVoteCaption", Str(3462));
  AddLabel(summaryPanel_, "SummaryNoVoteResult");
  AddLabel(summaryPanel_, "SummaryAbstainVoteCaption", Str(3463));
  AddLabel(summaryPanel_, "SummaryAbstainVoteResult");
  AddLabel(summaryPanel_, "SummaryAbsentVoteCaption", Str(3464));
  AddLabel(summaryPanel_, "SummaryAbsentVoteResult");
  return summaryPanel_;
}

QTableView* TDisplayForm::CreateGrid(QWidget* parent, DisplayList list, const char* name) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QLatin1String(name));
  // The model is parented to the grid and also recorded in models_ by list value.
  auto* model = new DisplayRowModel(state_, list, grid);
  models_[static_cast<std::size_t>(list)] = model;
  grid->setModel(model);
  // Read-only, no selection or focus to show, no scroll bars on a hall screen.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  grid->setGridStyle(Qt::DotLine);
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideRight);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QHeaderView* rows = grid->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(1);
  rows->setDefaultAlignment(Qt::AlignCenter);
  QHeaderView* columns = grid->horizontalHeader();
  columns->setMinimumSectionSize(1);
  columns->setStretchLastSection(false);
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setHighlightSections(false);
  // A reset gives the columns their default widths again: the window's rule sets them after it.
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { settingWidths_ = true; });
  // The flag is cleared first, so the widths WindowResizeRule then restores are guarded by
  // SetColumnWidths itself.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    settingWidths_ = false;
    WindowResizeRule();
  });
  // Only the speaker and reply grids keep widths set by the operator; WindowResizeRule always
  // computes the vote grid's columns.
  if (list != DisplayList::Vote) {
    const QString prefix = list == DisplayList::Speaker ? QStringLiteral("DisplaySLColumnWidth_")
                                                        : QStringLiteral("DisplayRLColumnWidth_");
    connect(columns, &QHeaderView::sectionResized, this,
            [this, grid, prefix] { ColumnResized(grid, prefix); });
  }
  return grid;
}

QTableView* TDisplayForm::Grid(DisplayList list) const {
  return grids_[static_cast<std::size_t>(list)];
}

QLabel* TDisplayForm::Label(const char* name) const {
  // Null when no child has this name, and callers dereference the result, so a renamed label must
  // be renamed at every call too.
  return findChild<QLabel*>(QLatin1String(name));
}

int TDisplayForm::PageIndex() const {
  return displayNotebook_->currentIndex();
}

int TDisplayForm::VotePageIndex() const {
  return voteNotebook_->currentIndex();
}

int TDisplayForm::Scaled(int designPixels) const {
  // Example: at scale 1.5 the 21-pixel header font becomes lround(31.5) = 32 pixels.
  return static_cast<int>(std::lround(designPixels * scale_));
}

QFont TDisplayForm::Font(const QString& face, bool bold, int designPixels) const {
  QFont font(face);
  font.setPixelSize(Scaled(designPixels));
  font.setBold(bold);
  return font;
}

// ---- state ----

void TDisplayForm::StateChanged(DisplayState::Aspect aspect) {
  switch (aspect) {
    case DisplayState::Aspect::Pages:
      ShowPages();
      break;
    case DisplayState::Aspect::ReplyVisibility:
    case DisplayState::Aspect::QueueTexts:
    case DisplayState::Aspect::VoteTexts:
      ShowTexts();
      break;
    case DisplayState::Aspect::VoteFigures:
      ShowFigures();
      break;
    // ShowGreeting returns early when the picture fails to load; ShowTexts still relays out, which
    // also refreshes the welcome text.
    case DisplayState::Aspect::Welcome:
      ShowGreeting();
      ShowTexts();
      break;
    case DisplayState::Aspect::SpeakerRows:
    case DisplayState::Aspect::ReplyRows:
    case DisplayState::Aspect::VoteRows:
      // The grid models follow on their own.
      break;
  }
}

void TDisplayForm::ShowPages() {
  // Both indices are enum values cast to stack positions; WindowResizeRule then sizes the grids
  // for the page shown.
  voteNotebook_->setCurrentIndex(static_cast<int>(state_.VoteViewPage()));
  displayNotebook_->setCurrentIndex(static_cast<int>(state_.Page()));
  WindowResizeRule();
}

void TDisplayForm::ShowTexts() {
  const bool replyCount = state_.ReplyCountVisible();
  Label("QueueHeaderLabel2")->setVisible(replyCount);
  Label("NumberOfReplicatesLabel")->setVisible(replyCount);
  grids_[1]->setVisible(state_.ReplyGridVisible());
  Label("NumberOfSpeakersInQueueLabel")->setText(state_.SpeakerCountText());
  Label("NumberOfReplicatesLabel")->setText(state_.ReplyCountText());
  Label("VoteTimeLeftLabel")->setText(state_.VoteTime());
  Label("VoteShowTimeTimeLabel")->setText(state_.VoteTime());
  // Count and time texts change label widths, so the panels are laid out again.
  ResizeAllPanels();
}

void TDisplayForm::ShowFigures() {
  static const char* const kWeights[3][2] = {
      {"VoteHeaderYesVoteWeightLabel", "SummaryYesVoteResult"},
      {"VoteHeaderAbstainVoteWeightLabel", "SummaryAbstainVoteResult"},
      {"VoteHeaderNoVoteWeightLabel", "SummaryNoVoteResult"}};
  // Each weight goes to its vote-band label and its summary label; index i also selects meter i, 0
  // yes, 1 abstain, 2 no.
  const QString weights[3] = {state_.YesWeight(), state_.AbstainWeight(), state_.NoWeight()};
  for (int i = 0; i < 3; ++i) {
    for (const char* name : kWeights[i]) {
      Label(name)->setText(weights[i]);
      Label(name)->setAccessibleName(weights[i]);
    }
    meters_[static_cast<std::size_t>(i)]->SetPercent(state_.MeterPercent(i));
  }
  Label("TotalVoteWeightLabel")->setText(state_.TotalWeight());
  Label("SummaryAbsentVoteResult")->setText(state_.Absent());
  ResizeAllPanels();
}

void TDisplayForm::ShowGreeting() {
  QString path = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kDefaultGreeting);
  // The program directory may hold its own greeting; the built-in one stands in otherwise.
  if (!QFileInfo::exists(path))
    path = QStringLiteral(":/display/") + QLatin1String(kDefaultGreeting);
  bool transparent = true;
  // A configured welcome or goodbye picture replaces the default and brings its own transparency
  // flag; the default picture is always masked.
  if (state_.GreetingIsWelcome() && !welcome_.WelcomeImage.isEmpty()) {
    path = welcome_.WelcomeImage;
    transparent = welcome_.WelcomeImageTransparent;
  } else if (!state_.GreetingIsWelcome() && !welcome_.GoodbyeImage.isEmpty()) {
    path = welcome_.GoodbyeImage;
    transparent = welcome_.GoodbyeImageTransparent;
  }
  QImage image(path);
  // A picture that fails to load leaves the previous greeting shown.
  if (image.isNull()) {
    qCWarning(lcDisplay) << "greeting picture cannot be loaded:" << path;
    return;
  }
  QPixmap picture = QPixmap::fromImage(image);
  if (transparent) {
    // The colour of the bottom-left pixel is the picture's see-through background.
    const QColor key = image.pixelColor(0, image.height() - 1);
    picture.setMask(QPixmap::fromImage(image).createMaskFromColor(key, Qt::MaskInColor));
  }
  // The unscaled picture is kept; LayoutWelcome scales it afresh on every layout, so repeated
  // resizes do not degrade it.
  greeting_ = picture;
  greetingPath_ = path;
  greetingTransparent_ = transparent;
  LayoutWelcome();
}

// ---- appearance ----

speakerlistproperty TDisplayForm::LoadSpeakerListProperty() {
  speakerlistproperty record;
  LoadSpeakerListRecord(settings_, record);
  return record;
}

void TDisplayForm::SetSpeakerListProperty(bool noSave, const speakerlistproperty& record) {
  // noSave is true when the record was just read from the settings, as in the constructor;
  // otherwise the record is saved before it is applied.
  if (!noSave)
    SaveSpeakerListRecord(settings_, record);
  speakerList_ = record;
  // Fonts and colours change label sizes, so the layout follows.
  ApplyFonts();
  ResizeAllPanels();
}

voteheaderproperty TDisplayForm::LoadVoteHeaderProperty() {
  voteheaderproperty record;
  LoadVoteHeaderRecord(settings_, record);
  return record;
}

void TDisplayForm::SetVoteHeaderProperty(bool noSave, const voteheaderproperty& record) {
  if (!noSave)
    SaveVoteHeaderRecord(settings_, record);
  voteHeader_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

votetimeproperty TDisplayForm::LoadVoteTimeProperty() {
  votetimeproperty record;
  // The vote time and summary records share one loader and are told apart by the key prefix.
  LoadVotePanelRecord(settings_, QStringLiteral("DisplayVTP"), record);
  return record;
}

void TDisplayForm::SetVoteTimeProperty(bool noSave, const votetimeproperty& record) {
  if (!noSave)
    SaveVotePanelRecord(settings_, QStringLiteral("DisplayVTP"), record);
  voteTime_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

welcomeproperty TDisplayForm::LoadWelcomeProperty() {
  welcomeproperty record;
  LoadWelcomeRecord(settings_, record);
  return record;
}

void TDisplayForm::SetWelcomeProperty(bool noSave, const welcomeproperty& record) {
  if (!noSave)
    SaveWelcomeRecord(settings_, record);
  // The paths are kept; the picture is loaded only by LoadGreetingsImage.
  welcome_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

votesummaryproperty TDisplayForm::LoadVoteSummaryProperty() {
  votesummaryproperty record;
  LoadVotePanelRecord(settings_, QStringLiteral("DisplayVSP"), record);
  return record;
}

void TDisplayForm::SetVoteSummaryProperty(bool noSave, const votesummaryproperty& record) {
  if (!noSave)
    SaveVotePanelRecord(settings_, QStringLiteral("DisplayVSP"), record);
  voteSummary_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

void TDisplayForm::ApplyGridLook(QTableView* grid, StoredColor background, StoredColor text,
                                 const QString& face, bool bold, StoredColor fixedBackground,
                                 StoredColor fixedText, const QString& fixedFace, bool fixedBold) {
  const QPalette& p = palette();
  // The palette's Dark colour draws grid lines and borders.
  const QString shadow = p.color(QPalette::Dark).name();
  const QString cells = ToColor(background, p).name();
  const QString cellText = ToColor(text, p).name();
  const QString fixed = ToColor(fixedBackground, p).name();
  const QString fixedColor = ToColor(fixedText, p).name();
  const auto font = [](const QString& family, bool isBold, int pixels) {
    return QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3;")
        .arg(family)
        .arg(pixels)
        .arg(isBold ? QStringLiteral("bold") : QStringLiteral("normal"));
  };
  const int pixels = Scaled(kGridFont);
  // The vote grid's heading row keeps the designed face; its row numbers take the fixed face.
  const bool vote = grid == grids_[2];
  const QString headingFont =
      vote ? font(QStringLiteral("Arial"), true, pixels) : font(fixedFace, fixedBold, pixels);
  // Selection colours equal the cell colours, so no selection can show. The eight values fill %1
  // to %8 in one pass: cells, cell text, lines, cell font, heading background, heading text,
  // column-heading font, row-number font.
  grid->setStyleSheet(
      QStringLiteral("QTableView { background-color: %1; color: %2; gridline-color: %3;"
                     " selection-background-color: %1; selection-color: %2;"
                     " border: 1px solid %3; %4 }"
                     " QHeaderView { background-color: %1; }"
                     " QHeaderView::section { background-color: %5; color: %6;"
                     " border: 1px solid %3; padding: 0px 4px; }"
                     " QHeaderView::section:horizontal { %7 }"
                     " QHeaderView::section:vertical { %8 }"
                     " QTableCornerButton::section { background-color: %5; border: 1px solid %3; }")
          .arg(cells, cellText, shadow, font(face, bold, pixels), fixed, fixedColor, headingFont,
               font(fixedFace, fixedBold, pixels)));
  // Row and heading heights follow the scale, so they are redone whenever ApplyFonts runs after a
  // scale change.
  grid->verticalHeader()->setDefaultSectionSize(Scaled(kRowHeight));
  grid->horizontalHeader()->setFixedHeight(Scaled(kRowHeight));
}

void TDisplayForm::ApplyFonts() {
  // Every label's pixel size is scaled here, which is why ResizeAllPanels calls this whenever the
  // scale changes.
  const QPalette& p = palette();
  const auto look = [&](std::initializer_list<const char*> names, const QString& face, bool bold,
                        int pixels, StoredColor color) {
    for (const char* name : names) {
      QLabel* label = Label(name);
      label->setFont(Font(face, bold, pixels));
      SetTextColor(label, ToColor(color, p));
    }
  };
  const speakerlistproperty& s = speakerList_;
  SetBackground(headerPanel_, ToColor(s.HeaderBackgroundColor, p));
  look({"MatterLabelCaption", "MatterLabel", "QueueHeaderLabel1", "NumberOfSpeakersInQueueLabel",
        "QueueHeaderLabel2", "NumberOfReplicatesLabel"},
       s.HeaderFontName, s.HeaderFontIsBold, kHeaderFont, s.HeaderFontColor);
  SetBackground(footerPanel_, ToColor(s.FooterBackgroundColor, p));
  look({"NowSpeaksLabel", "CurrentSpeakersLabel"}, s.FooterFontName, s.FooterFontIsBold,
       kFooterFont, s.FooterFontColor);
  for (QTableView* grid : {grids_[0], grids_[1]})
    ApplyGridLook(grid, s.ListBackgroundColor, s.ListFontColor, s.ListFontName, s.ListFontIsBold,
                  s.FixedRowColumnBackgroundColor, s.FixedRowColumnFontColor,
                  s.FixedRowColumnFontName, s.FixedRowColumnFontIsBold);

  const voteheaderproperty& v = voteHeader_;
  SetBackground(voteBand1_, ToColor(v.OverHeaderBackgroundColor, p));
  look({"VoteHeaderLabel5", "VoteHeaderVoteMatterLabel", "VoteHeaderLabel6", "VoteTimeLeftLabel"},
       v.OverHeaderFontName, v.OverHeaderFontIsBold, kHeaderFont, v.OverHeaderFontColor);
  SetBackground(voteBand2_, ToColor(v.UnderHeaderBackgroundColor, p));
  look({"VoteHeaderYesVoteDescription", "VoteHeaderNoVoteDescription",
        "VoteHeaderYesVoteWeightLabel", "VoteHeaderAbstainVoteWeightLabel",
        "VoteHeaderNoVoteWeightLabel"},
       v.UnderHeaderFontName, v.UnderHeaderFontIsBold, kHeaderFont, v.UnderHeaderFontColor);
  // The yes, abstain and no captions use the band's font but the vote colours, the same colours
  // the meters fill with.
  look({"YesVoteHeaderLabel"}, v.UnderHeaderFontName, v.UnderHeaderFontIsBold, kHeaderFont,
       v.YesColor);
  look({"AbstainVoteHeaderLabel"}, v.UnderHeaderFontName, v.UnderHeaderFontIsBold, kHeaderFont,
       v.AbstainColor);
  look({"NoVoteHeaderLabel"}, v.UnderHeaderFontName, v.UnderHeaderFontIsBold, kHeaderFont,
       v.NoColor);
  ApplyGridLook(grids_[2], v.TableBackgroundColor, v.TableFontColor, v.TableFontName,
                v.TableFontIsBold, v.TableFixedRowColumnBackgroundColor,
                v.TableFixedRowColumnFontColor, v.TableFixedRowColumnFontName,
                v.TableFixedRowColumnFontIsBold);
  // Each meter takes its vote colour and its own bar background.
  meters_[0]->SetColors(ToColor(v.YesColor, p), ToColor(v.YesBarGraphBackgroundColor, p));
  meters_[1]->SetColors(ToColor(v.AbstainColor, p), ToColor(v.AbstainBarGraphBackgroundColor, p));
  meters_[2]->SetColors(ToColor(v.NoColor, p), ToColor(v.NoBarGraphBackgroundColor, p));
  SetBackground(barGraphPanel_, ToColor(v.VoteWeightBackgroundColor, p));
  look({"TotalVoteWeightLabelHeader", "TotalVoteWeightLabel"}, v.VoteWeightFontName,
       v.VoteWeightFontIsBold, kHeaderFont, v.VoteWeightFontColor);

  SetBackground(voteTimePanel_, ToColor(voteTime_.BackgroundColor, p));
  look({"VoteShowTimeCaptionLabel"}, voteTime_.FontName, voteTime_.FontIsBold, kVoteTimeCaptionFont,
       voteTime_.FontColor);
  look({"VoteShowTimeTimeLabel"}, voteTime_.FontName, voteTime_.FontIsBold, kVoteTimeFont,
       voteTime_.FontColor);

  SetBackground(welcomePanel_, ToColor(welcome_.BackgroundColor, p));
  look({"WelcomeLabel"}, welcome_.RollCallFontName, welcome_.RollCallFontIsBold, kHeaderFont,
       welcome_.RollCallFontColor);

  SetBackground(summaryPanel_, ToColor(voteSummary_.BackgroundColor, p));
  look({"SummaryYesVoteCaption", "SummaryYesVoteResult", "SummaryNoVoteCaption",
        "SummaryNoVoteResult", "SummaryAbstainVoteCaption", "SummaryAbstainVoteResult",
        "SummaryAbsentVoteCaption", "SummaryAbsentVoteResult"},
       voteSummary_.FontName, voteSummary_.FontIsBold, kSummaryFont, voteSummary_.FontColor);
}

// ---- layout ----

void TDisplayForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Every size change relays out the whole form, not only the visible page, so a later page switch
  // finds everything placed.
  ResizeAllPanels();
}

void TDisplayForm::ResizeAllPanels() {
  // Guards calls made before CreatePages has built the pages.
  if (displayNotebook_ == nullptr)
    return;
  // DisplayScale derives the scale from the window size; fonts are rebuilt only when it changes.
  const double scale = DisplayScale(size());
  if (scale != scale_) {
    scale_ = scale;
    ApplyFonts();
  }
  // PlacePanels runs first because every later step reads panel sizes; WindowResizeRule needs the
  // header height and footer top it sets.
  PlacePanels();
  LayoutBarGraph();
  LayoutVoteBands();
  LayoutVoteTime();
  LayoutSpeakerQueue();
  WindowResizeRule();
  LayoutWelcome();
  LayoutSummary();
}

void TDisplayForm::LayoutSpeakerQueue() {
  const int w = width();

  QLabel* caption = Label("MatterLabelCaption");
  QLabel* queue1 = Label("QueueHeaderLabel1");
  QLabel* queue2 = Label("QueueHeaderLabel2");
  for (QLabel* label : {caption, queue1, queue2})
    label->adjustSize();
  for (const char* count : {"NumberOfSpeakersInQueueLabel", "NumberOfReplicatesLabel"}) {
    QLabel* label = Label(count);
    // The counts get a fixed scaled width, so a change in digits does not shift the labels around
    // them.
    label->setFixedSize(Scaled(kCountWidth), label->sizeHint().height());
  }
  const SpeakerHeaderPlaces places = SpeakerHeaderLayout(
      headerPanel_->size(), Scaled(kMargin), caption->size(), queue1->size(), queue2->size());
  caption->move(places.matterCaption);
  queue1->move(places.queueLabel1);
  Label("NumberOfSpeakersInQueueLabel")->move(places.speakerCount);
  queue2->move(places.queueLabel2);
  Label("NumberOfReplicatesLabel")->move(places.replyCount);
  // The matter runs from its place to the right margin, at the caption's height.
  FitText(Label("MatterLabel"), state_.Matter(),
          QRect(places.matter, QSize(w - places.matter.x() - Scaled(kMargin), caption->height())),
          Scaled(kHeaderFont));

  QLabel* now = Label("NowSpeaksLabel");
  now->adjustSize();
  const FooterPlaces footer = FooterLayout(footerPanel_->size(), Scaled(kMargin), now->size());
  now->move(footer.nowSpeaks);
  FitText(Label("CurrentSpeakersLabel"), state_.CurrentSpeakers(),
          QRect(footer.currentSpeakers,
                QSize(w - footer.currentSpeakers.x() - Scaled(kMargin), now->height())),
          Scaled(kFooterFont));
}

void TDisplayForm::PlacePanels() {
  const int w = width();
  const int h = height();
  displayNotebook_->setGeometry(rect());
  headerPanel_->setGeometry(0, 0, w, Scaled(kQueueHeaderHeight));
  footerPanel_->setGeometry(0, h - Scaled(kQueueFooterHeight), w, Scaled(kQueueFooterHeight));
  voteBand1_->setGeometry(0, 0, w, Scaled(kVoteBand1Height));
  voteBand2_->setGeometry(0, voteBand1_->height(), w, Scaled(kVoteBand2Height));
  // bottom() is top + height − 1, hence the + 1: at scale 1, bands of 38 and 58 pixels put the
  // vote stack at y 96.
  const int bandsBottom = voteBand2_->geometry().bottom() + 1;
  voteNotebook_->setGeometry(0, bandsBottom, w, h - bandsBottom);
  for (int i = 0; i < voteNotebook_->count(); ++i)
    voteNotebook_->widget(i)->setGeometry(voteNotebook_->rect());
  grids_[2]->setGeometry(voteNotebook_->rect());
  barGraphPanel_->setGeometry(voteNotebook_->rect());
  seatingPanel_->setGeometry(voteNotebook_->rect());
  seatingPaintBox_->setGeometry(seatingPanel_->contentsRect());
  for (QWidget* panel :
       {static_cast<QWidget*>(voteTimePanel_), static_cast<QWidget*>(welcomePanel_),
        static_cast<QWidget*>(summaryPanel_)})
    panel->setGeometry(rect());
}

void TDisplayForm::LayoutVoteBands() {
  QLabel* label5 = Label("VoteHeaderLabel5");
  QLabel* label6 = Label("VoteHeaderLabel6");
  QLabel* timeLeft = Label("VoteTimeLeftLabel");
  label5->adjustSize();
  label6->adjustSize();
  // The time-left label is at least the scaled 140 pixels and widens for a longer text plus a
  // margin; it takes the caption's height.
  timeLeft->setFixedSize(
      std::max(Scaled(kTimeLeftWidth),
               timeLeft->fontMetrics().horizontalAdvance(timeLeft->text()) + Scaled(kMargin)),
      label5->height());
  const VoteHeader1Places band1 = VoteHeader1Layout(
      voteBand1_->size(), Scaled(kMargin), label5->size(), label6->size(), timeLeft->size());
  label5->move(band1.label5);
  label6->move(band1.label6);
  timeLeft->move(band1.timeLeft);
  FitText(Label("VoteHeaderVoteMatterLabel"), state_.VoteMatter(), band1.matter,
          Scaled(kHeaderFont));

  QLabel* yesDescription = Label("VoteHeaderYesVoteDescription");
  QLabel* noDescription = Label("VoteHeaderNoVoteDescription");
  QLabel* yes = Label("YesVoteHeaderLabel");
  QLabel* abstain = Label("AbstainVoteHeaderLabel");
  QLabel* no = Label("NoVoteHeaderLabel");
  for (QLabel* label : {yes, abstain, no})
    label->adjustSize();
  // An empty description still has the height of its font.
  const QSize descriptionSize(0, yesDescription->fontMetrics().height());
  const VoteHeader2Places band2 = VoteHeader2Layout(voteBand2_->size(), descriptionSize,
                                                    yes->size(), abstain->size(), no->size());
  FitText(yesDescription, state_.YesDescription(), band2.yesDescription, Scaled(kHeaderFont));
  FitText(noDescription, state_.NoDescription(), band2.noDescription, Scaled(kHeaderFont));
  yes->move(band2.yesLabel);
  abstain->move(band2.abstainLabel);
  no->move(band2.noLabel);
  Label("VoteHeaderYesVoteWeightLabel")->setGeometry(band2.yesWeight);
  Label("VoteHeaderAbstainVoteWeightLabel")->setGeometry(band2.abstainWeight);
  Label("VoteHeaderNoVoteWeightLabel")->setGeometry(band2.noWeight);

  for (QWidget* page :
       {voteNotebook_->widget(0), voteNotebook_->widget(1), voteNotebook_->widget(2)})
    page->setGeometry(voteNotebook_->rect());
  grids_[2]->setGeometry(voteNotebook_->rect());
  barGraphPanel_->setGeometry(voteNotebook_->rect());
  seatingPanel_->setGeometry(voteNotebook_->rect());
  seatingPaintBox_->setGeometry(seatingPanel_->contentsRect());
}

void TDisplayForm::LayoutBarGraph() {
  QLabel* header = Label("TotalVoteWeightLabelHeader");
  QLabel* total = Label("TotalVoteWeightLabel");
  header->adjustSize();
  total->adjustSize();
  // Example: a 1000-pixel second band passes 60 pixels.
  const BarGraphPlaces places =
      // The yes caption of the second vote band stands at 6 % of its width.
      BarGraphLayout(barGraphPanel_->size(), voteBand2_->width() * 6 / 100, header->size());
  for (std::size_t i = 0; i < 3; ++i)
    meters_[i]->setGeometry(places.meters[i]);
  header->move(places.totalHeader);
  total->move(places.total);
}

void TDisplayForm::LayoutVoteTime() {
  QLabel* caption = Label("VoteShowTimeCaptionLabel");
  QLabel* time = Label("VoteShowTimeTimeLabel");
  caption->adjustSize();
  time->adjustSize();
  const VoteTimePlaces places = VoteTimeLayout(voteTimePanel_->size(), time->size());
  caption->move(places.caption);
  time->move(places.time);
}

void TDisplayForm::LayoutWelcome() {
  const QSize panel = welcomePanel_->size();
  const WelcomePlaces places = WelcomeLayout(panel, 0);
  // Drawn centred and never distorted; it grows with the display and always fits its area.
  QPixmap shown = greeting_;
  if (!shown.isNull()) {
    // Example: a 400×300 picture at scale 2 wants 800×600; in a 1000×450 area it is bounded to
    // 800×450 and, keeping its ratio, shown at 600×450. A bound with a negative side leaves the
    // wanted size unchanged.
    const QSize wanted = (QSizeF(shown.size()) * scale_).toSize();
    const QSize room(panel.width(), places.pictureHeight);
    const QSize fitted = wanted.boundedTo(room).isValid()
                             ? wanted.scaled(wanted.boundedTo(room), Qt::KeepAspectRatio)
                             : wanted;
    if (fitted != shown.size())
      shown = shown.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  greetingsImage_->setPixmap(shown);
  greetingsImage_->setGeometry(0, 0, panel.width(), places.pictureHeight);
  QLabel* welcome = Label("WelcomeLabel");
  // The welcome text is set here, so every relayout refreshes it.
  welcome->setText(state_.WelcomeText());
  welcome->setAccessibleName(state_.WelcomeText());
  welcome->setGeometry(places.label);
}

void TDisplayForm::LayoutSummary() {
  static const char* const kCaptions[4] = {"SummaryYesVoteCaption", "SummaryNoVoteCaption",
                                           "SummaryAbstainVoteCaption", "SummaryAbsentVoteCaption"};
  static const char* const kResults[4] = {"SummaryYesVoteResult", "SummaryNoVoteResult",
                                          "SummaryAbstainVoteResult", "SummaryAbsentVoteResult"};
  // Only caption widths go to SummaryLayout; results share one left edge, and rows run yes, no,
  // abstain, absent.
  std::array<int, 4> widths{};
  for (std::size_t i = 0; i < 4; ++i) {
    Label(kCaptions[i])->adjustSize();
    Label(kResults[i])->adjustSize();
    widths[i] = Label(kCaptions[i])->width();
  }
  const SummaryPlaces places = SummaryLayout(summaryPanel_->size(), widths);
  for (std::size_t i = 0; i < 4; ++i) {
    Label(kCaptions[i])->move(places.captionLeft, places.tops[i]);
    Label(kResults[i])->move(places.resultLeft, places.tops[i]);
  }
}

void TDisplayForm::WindowResizeRule() {
  // Returns until the speaker grid exists.
  if (grids_[0] == nullptr)
    return;
  const int notebookWidth = displayNotebook_->width();
  const bool replyVisible = state_.ReplyGridVisible();
  const int gridTop = headerPanel_->height();
  // The grids fill the space between header and footer, less 4 pixels.
  const int gridHeight = footerPanel_->y() - gridTop - 4;
  // With replies shown the speaker grid takes the left half and the reply grid the right; the
  // reply grid is placed even while hidden.
  grids_[0]->setGeometry(0, gridTop, replyVisible ? notebookWidth / 2 : notebookWidth, gridHeight);
  SetColumnWidths(grids_[0], QStringLiteral("DisplaySLColumnWidth_"));
  grids_[1]->setGeometry(notebookWidth / 2, gridTop, notebookWidth / 2, gridHeight);
  SetColumnWidths(grids_[1], QStringLiteral("DisplayRLColumnWidth_"));

  QTableView* vote = grids_[2];
  const int rowNumbers = Scaled(kRowNumberWidth);
  vote->verticalHeader()->setFixedWidth(rowNumbers);
  // Four equal vote columns: at width 800 and scale 1, (800 − 30 − 8) / 4 = 190 pixels each.
  const int column = (notebookWidth - rowNumbers - 8) / 4;
  for (int i = 0; i < 4; ++i)
    vote->setColumnWidth(i, column);
  CenterSeatingView();
}

void TDisplayForm::SetColumnWidths(QTableView* grid, const QString& settingPrefix) {
  // The flag stops ColumnResized from saving the widths set here.
  settingWidths_ = true;
  // Index 0 stands for the row-number column, so a three-column model gives four entries.
  const int columns = grid->model()->columnCount() + 1;
  // The speaker list's automatic-width option governs the reply grid too.
  if (speakerList_.AutomaticColumnWidth) {
    const int rowNumbers = Scaled(kRowNumberWidth);
    grid->verticalHeader()->setFixedWidth(rowNumbers);
    const int width = AutomaticColumnWidth(grid->width(), rowNumbers, columns);
    for (int i = 1; i < columns; ++i)
      grid->setColumnWidth(i - 1, width);
  } else {
    for (int i = 0; i < columns; ++i) {
      // Keys run prefix + 0 for the row numbers and prefix + n for column n − 1, 50 pixels when
      // unset; ColumnResized writes the same keys.
      const int width = settings_.ReadIntSetting(settingPrefix + QString::number(i), 50);
      if (i == 0)
        grid->verticalHeader()->setFixedWidth(width);
      else
        grid->setColumnWidth(i - 1, width);
    }
  }
  settingWidths_ = false;
}

void TDisplayForm::ColumnResized(QTableView* grid, const QString& settingPrefix) {
  if (settingWidths_)
    return;
  // A drag by the operator: every column's width is kept, the row-number column included.
  settings_.WriteIntSetting(settingPrefix + QLatin1Char('0'), grid->verticalHeader()->width());
  // Each drag rewrites every key, not only the dragged column's.
  for (int i = 0; i < grid->model()->columnCount(); ++i)
    settings_.WriteIntSetting(settingPrefix + QString::number(i + 1), grid->columnWidth(i));
}

void TDisplayForm::CenterSeatingView() {
  // The graphic seating view brings its seats with the seating views; the empty frame shows.
  seatingPaintBox_->update();
}

// ---- window ----

void TDisplayForm::PlaceOnScreen(QScreen* screen) {
  // While the window is hidden the screen is only remembered; the next ShowDisplay uses it.
  screen_ = screen;
  if (isVisible())
    ShowDisplay();
}

void TDisplayForm::ShowDisplay() {
  // With no screen chosen the form leaves full screen or simply shows as a normal window.
  if (screen_ == nullptr) {
    if (isFullScreen())
      showNormal();
    else
      show();
    return;
  }
  winId();  // the native window exists, so it can be moved to the screen
  windowHandle()->setScreen(screen_);
  setGeometry(screen_->geometry());
  showFullScreen();
}

void TDisplayForm::WritePlacement() {
  // In full screen the normal geometry is stored, so the saved size is not the screen's; an
  // invalid rectangle is not written.
  const QRect placement = isFullScreen() ? normalGeometry() : geometry();
  if (!placement.isValid())
    return;
  settings_.WriteIntSetting(QStringLiteral("DisplayFormLeft"), placement.left());
  settings_.WriteIntSetting(QStringLiteral("DisplayFormTop"), placement.top());
  settings_.WriteIntSetting(QStringLiteral("DisplayFormWidth"), placement.width());
  settings_.WriteIntSetting(QStringLiteral("DisplayFormHeight"), placement.height());
}

void TDisplayForm::hideEvent(QHideEvent* event) {
  // Only a form without an assigned screen saves its placement, since one on a screen carries the
  // screen's geometry.
  if (screen_ == nullptr)
    WritePlacement();
  QWidget::hideEvent(event);
}

void TDisplayForm::closeEvent(QCloseEvent* event) {
  // The close is accepted and reported; what follows is left to whoever handles ClosedByUser.
  event->accept();
  emit ClosedByUser();
}

}  // namespace murmex
