/*
 * Builds and drives the hall display window. It has five stacked pages: speaker queue, vote result
 * with three views of its own, vote time, welcome and summary. Their labels, grids and meters
 * follow a DisplayState. StateChanged routes each aspect to ShowPages, ShowTexts, ShowFigures or
 * ShowGreeting, which fill labels found by object name and then rerun the sizing rules. Captions
 * are registered with string ids so ApplyHallTexts can retranslate them. The window shows either
 * as a placed normal window or full screen on a chosen screen, and its normal geometry is written
 * to the settings on hide.
 */
#include "windows/display/display_form.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "rules/display/display_layout.h"
#include "settings/settings_store.h"
#include "windows/display/display_form_sizes.h"
#include "windows/display/display_log.h"
#include "windows/display/display_row_model.h"
#include "windows/display/seating_paint_box.h"
#include "windows/display/vote_meter.h"
#include "windows/widgets/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace murmex {

using namespace display_sizes;

namespace {

// This file name is looked for first in the program directory and then under the resource path
// ":/display/".
const char* const kDefaultGreeting = "DefWelc.bmp";

// Every panel fills its own background so that palette colours set on it show. Lowered panels get
// a sunken frame; the welcome panel gets none.
QFrame* MakePanel(QWidget* parent, const char* name, bool lowered) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameStyle(lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  panel->setAutoFillBackground(true);
  return panel;
}

}  // namespace

// The pages must exist before the appearance records are applied to them, and before the first
// Show calls fill their labels.
TDisplayForm::TDisplayForm(DisplayState& state, SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), settings_(settings) {
  setObjectName(QStringLiteral("DisplayForm"));
  // The program ends with its main window, whether or not the hall display is still on screen.
  setAttribute(Qt::WA_QuitOnClose, false);
  setMinimumSize(kDesignWidth, kMinimumHeight);
  CreatePages();
  // Appearance records in their order, applied without writing them back.
  SetSpeakerListProperty(true, LoadSpeakerListProperty());
  SetVoteHeaderProperty(true, LoadVoteHeaderProperty());
  SetVoteTimeProperty(true, LoadVoteTimeProperty());
  SetWelcomeProperty(true, LoadWelcomeProperty());
  SetVoteSummaryProperty(true, LoadVoteSummaryProperty());
  const int width = settings_.ReadIntSetting(QStringLiteral("DisplayFormWidth"), kDesignWidth);
  const int height = settings_.ReadIntSetting(QStringLiteral("DisplayFormHeight"), kDesignHeight);
  // Without a stored place the window gets its designed one when it is first shown, once the
  // console and the screens are known.
  if (settings_.Contains(QStringLiteral("DisplayFormLeft")) &&
      settings_.Contains(QStringLiteral("DisplayFormTop")))
    storedPlace_ = QPoint(settings_.ReadIntSetting(QStringLiteral("DisplayFormLeft"), 0),
                          settings_.ReadIntSetting(QStringLiteral("DisplayFormTop"), 0));
  // Without a stored place the window starts at the origin, which ShowDisplay then treats as never
  // placed.
  const QPoint place = storedPlace_.value_or(QPoint(0, 0));
  // The stored size is raised to the minimum, so a smaller stored width or height cannot shrink
  // the window below it.
  setGeometry(place.x(), place.y(), std::max(width, kDesignWidth),
              std::max(height, kMinimumHeight));
  // This is connected only after the pages exist, since every aspect handler touches their
  // widgets.
  connect(&state_, &DisplayState::Changed, this, &TDisplayForm::StateChanged);
  // Texts are applied first, so the sizing rule run by ShowPages measures the hall-language
  // captions.
  ApplyHallTexts();
  ShowPages();
  ShowTexts();
  ShowFigures();
}

TDisplayForm::~TDisplayForm() = default;

QLabel* TDisplayForm::AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // The accessible name starts as the given text. Captions get theirs again whenever
  // ApplyHallTexts runs.
  label->setAccessibleName(text);
  return label;
}

QLabel* TDisplayForm::AddCaption(QWidget* parent, const char* name, int textId) {
  QLabel* label = AddLabel(parent, name);
  // Only registered labels are retranslated; plain labels get their text from the state instead.
  captions_.push_back({label, textId});
  return label;
}

void TDisplayForm::ShowHallLanguage() {
  ApplyHallTexts();
  // New texts can have other lengths, so the sizing rule runs again after them.
  WindowResizeRule();
}

void TDisplayForm::ApplyHallTexts() {
  setWindowTitle(HallStr(3000));
  for (const auto& [label, textId] : captions_) {
    label->setText(HallStr(textId));
    label->setAccessibleName(label->text());
  }
  static constexpr int kGridNames[3] = {3420, 3422, 3350};
  static constexpr int kMeterNames[3] = {3052, 3053, 3054};
  // Index 0, 1 and 2 is the speaker, reply and vote grid, and the yes, abstain and no meter. Each
  // row model is told of the language change as well.
  for (std::size_t i = 0; i < 3; ++i) {
    grids_[i]->setAccessibleName(HallStr(kGridNames[i]));
    meters_[i]->setAccessibleName(HallStr(kMeterNames[i]).trimmed());
    models_[i]->HallLanguageChanged();
  }
}

void TDisplayForm::CreatePages() {
  displayNotebook_ = new QStackedWidget(this);
  displayNotebook_->setObjectName(QStringLiteral("DisplayNotebook"));
  // The add order fixes the stack indices. ShowPages uses the DisplayPage value directly as the
  // index, so this order must match that enum.
  displayNotebook_->addWidget(CreateSpeakerQueuePage());
  displayNotebook_->addWidget(CreateVoteResultPage());
  displayNotebook_->addWidget(CreateVoteTimePage());
  displayNotebook_->addWidget(CreateWelcomePage());
  displayNotebook_->addWidget(CreateSummaryPage());
  // A page change can call for other sizes, so each change reruns the rule.
  connect(displayNotebook_, &QStackedWidget::currentChanged, this, [this] { WindowResizeRule(); });
}

QWidget* TDisplayForm::CreateSpeakerQueuePage() {
  auto* page = new QWidget(displayNotebook_);
  page->setObjectName(QStringLiteral("SpeakerQueue"));
  headerPanel_ = MakePanel(page, "SpeakerQueueHeaderPanel", true);
  AddCaption(headerPanel_, "MatterLabelCaption", 3050);
  AddLabel(headerPanel_, "MatterLabel");
  AddCaption(headerPanel_, "QueueHeaderLabel1", 3420);
  AddLabel(headerPanel_, "NumberOfSpeakersInQueueLabel")->setAlignment(Qt::AlignRight);
  AddCaption(headerPanel_, "QueueHeaderLabel2", 3422);
  AddLabel(headerPanel_, "NumberOfReplicatesLabel")->setAlignment(Qt::AlignRight);
  // The slot given here must equal the list's own value. Grid(list) and ApplyHallTexts read grids_
  // by that value, and CreateGrid stores the model under it.
  grids_[0] = CreateGrid(page, DisplayList::Speaker, "SpeakerListTable");
  grids_[1] = CreateGrid(page, DisplayList::Reply, "ReplyListTable");
  footerPanel_ = MakePanel(page, "SpeakerQueueFooterPanel", true);
  AddCaption(footerPanel_, "NowSpeaksLabel", 3424);
  AddLabel(footerPanel_, "CurrentSpeakersLabel");
  return page;
}

QWidget* TDisplayForm::CreateVoteResultPage() {
  auto* page = new QWidget(displayNotebook_);
  page->setObjectName(QStringLiteral("VoteResult"));
  voteBand1_ = MakePanel(page, "VoteResultHeaderPanel1", true);
  AddCaption(voteBand1_, "VoteHeaderLabel5", 3050);
  AddLabel(voteBand1_, "VoteHeaderVoteMatterLabel");
  AddCaption(voteBand1_, "VoteHeaderLabel6", 3051);
  AddLabel(voteBand1_, "VoteTimeLeftLabel")->setAlignment(Qt::AlignCenter);
  voteBand2_ = MakePanel(page, "VoteResultHeaderPanel2", true);
  AddLabel(voteBand2_, "VoteHeaderYesVoteDescription");
  AddLabel(voteBand2_, "VoteHeaderNoVoteDescription");
  AddCaption(voteBand2_, "YesVoteHeaderLabel", 3052);
  AddLabel(voteBand2_, "VoteHeaderYesVoteWeightLabel")->setAlignment(Qt::AlignCenter);
  AddCaption(voteBand2_, "AbstainVoteHeaderLabel", 3053);
  AddLabel(voteBand2_, "VoteHeaderAbstainVoteWeightLabel")->setAlignment(Qt::AlignCenter);
  AddCaption(voteBand2_, "NoVoteHeaderLabel", 3054);
  AddLabel(voteBand2_, "VoteHeaderNoVoteWeightLabel")->setAlignment(Qt::AlignCenter);

  // The add order is table, bar graph, graphic. ShowPages uses the VoteView value directly as the
  // index into this stack.
  voteNotebook_ = new QStackedWidget(page);
  voteNotebook_->setObjectName(QStringLiteral("VoteNotebook"));
  auto* table = new QWidget(voteNotebook_);
  table->setObjectName(QStringLiteral("VoteResultTable"));
  grids_[2] = CreateGrid(table, DisplayList::Vote, "VoteListTable");
  voteNotebook_->addWidget(table);

  auto* bars = new QWidget(voteNotebook_);
  bars->setObjectName(QStringLiteral("VoteResultBarGraph"));
  barGraphPanel_ = MakePanel(bars, "BarGraphVotePanel", true);
  // The meters go yes, abstain, no, the same order that ShowFigures uses for the weights and
  // MeterPercent.
  static const char* const kMeters[3] = {"YesVoteOvcMeter", "AbstainVoteOvcMeter",
                                         "NoVoteOvcMeter"};
  for (std::size_t i = 0; i < 3; ++i) {
    meters_[i] = new VoteMeter(barGraphPanel_);
    meters_[i]->setObjectName(QLatin1String(kMeters[i]));
  }
  AddCaption(barGraphPanel_, "TotalVoteWeightLabelHeader", 3200);
  AddLabel(barGraphPanel_, "TotalVoteWeightLabel");
  voteNotebook_->addWidget(bars);

  auto* graphic = new QWidget(voteNotebook_);
  graphic->setObjectName(QStringLiteral("VoteResultGraphic"));
  seatingPanel_ = MakePanel(graphic, "VoteResultSeatingPanel", true);
  seatingPaintBox_ = new SeatingPaintBox(seatingPanel_);
  seatingPaintBox_->setObjectName(QStringLiteral("VoteResultSeatingPaintBox"));
  seatingPaintBox_->setAutoFillBackground(true);
  voteNotebook_->addWidget(graphic);
  AddLabel(page, "VoteDecisionLabel")->hide();
  return page;
}

QWidget* TDisplayForm::CreateVoteTimePage() {
  // The vote time page is the panel itself with no wrapper widget, as are the welcome and summary
  // pages.
  voteTimePanel_ = MakePanel(displayNotebook_, "ShowVoteTimePanel", true);
  voteTimePanel_->setAccessibleName(QStringLiteral("VoteResultTime"));
  AddCaption(voteTimePanel_, "VoteShowTimeCaptionLabel", 3100);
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
  AddCaption(summaryPanel_, "SummaryYesVoteCaption", 3461);
  AddLabel(summaryPanel_, "SummaryYesVoteResult");
  AddCaption(summaryPanel_, "SummaryNoVoteCaption", 3462);
  AddLabel(summaryPanel_, "SummaryNoVoteResult");
  AddCaption(summaryPanel_, "SummaryAbstainVoteCaption", 3463);
  AddLabel(summaryPanel_, "SummaryAbstainVoteResult");
  AddCaption(summaryPanel_, "SummaryAbsentVoteCaption", 3464);
  AddLabel(summaryPanel_, "SummaryAbsentVoteResult");
  AddLabel(summaryPanel_, "SummaryDecisionLabel")->hide();
  return summaryPanel_;
}

QTableView* TDisplayForm::CreateGrid(QWidget* parent, DisplayList list, const char* name) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QLatin1String(name));
  // The model is a child of its grid and is destroyed with it; models_ keeps only a plain pointer
  // to it.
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
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    settingWidths_ = false;
    WindowResizeRule();
  });
  // Only the speaker and reply grids report column resizes under a setting prefix; the vote grid's
  // widths are not handled here.
  if (list != DisplayList::Vote) {
    const QString prefix = list == DisplayList::Speaker ? QStringLiteral("DisplaySLColumnWidth_")
                                                        : QStringLiteral("DisplayRLColumnWidth_");
    connect(columns, &QHeaderView::sectionResized, this,
            [this, grid, prefix] { ColumnResized(grid, prefix); });
  }
  return grid;
}

QTableView* TDisplayForm::Grid(DisplayList list) const {
  // The list's value is used as the index without a check, so it must be 0, 1 or 2.
  return grids_[static_cast<std::size_t>(list)];
}

QLabel* TDisplayForm::Label(const char* name) const {
  // The search is recursive over every page, so object names must be unique in the window. An
  // unknown name gives nullptr.
  return findChild<QLabel*>(QLatin1String(name));
}

int TDisplayForm::PageIndex() const {
  return displayNotebook_->currentIndex();
}

int TDisplayForm::VotePageIndex() const {
  return voteNotebook_->currentIndex();
}

int TDisplayForm::Scaled(int designPixels) const {
  // lround rounds halves away from zero: 10 design pixels at scale 1.25 give 12.5, which becomes
  // 13.
  return static_cast<int>(std::lround(designPixels * scale_));
}

QFont TDisplayForm::Font(const QString& face, bool bold, int designPixels) const {
  QFont font(face);
  // A pixel size rather than a point size, so text follows the window's scale and not the screen's
  // resolution.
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
    // A welcome change can swap the picture as well as the texts, so both are refreshed.
    case DisplayState::Aspect::Welcome:
      ShowGreeting();
      ShowTexts();
      break;
    case DisplayState::Aspect::SpeakerRows:
    case DisplayState::Aspect::ReplyRows:
    case DisplayState::Aspect::VoteRows:
      // The grid models follow on their own.
      break;
    case DisplayState::Aspect::Channels:
      // The window names the speakers in CurrentSpeakersLabel and shows no speaking times.
      break;
  }
}

void TDisplayForm::ShowPages() {
  // The vote view is set first, so a currentChanged from the main stack resizes for the right
  // view. The explicit rule afterwards covers an unchanged main index, which emits no signal.
  voteNotebook_->setCurrentIndex(static_cast<int>(state_.VoteViewPage()));
  displayNotebook_->setCurrentIndex(static_cast<int>(state_.Page()));
  WindowResizeRule();
}

void TDisplayForm::ShowTexts() {
  // The reply count caption and its number show or hide together.
  const bool replyCount = state_.ReplyCountVisible();
  Label("QueueHeaderLabel2")->setVisible(replyCount);
  Label("NumberOfReplicatesLabel")->setVisible(replyCount);
  grids_[1]->setVisible(state_.ReplyGridVisible());
  Label("NumberOfSpeakersInQueueLabel")->setText(state_.SpeakerCountText());
  Label("NumberOfReplicatesLabel")->setText(state_.ReplyCountText());
  Label("VoteTimeLeftLabel")->setText(state_.VoteTime());
  Label("VoteShowTimeTimeLabel")->setText(state_.VoteTime());
  // New texts change the panels' contents, so the panels are sized again afterwards.
  ResizeAllPanels();
}

void TDisplayForm::ShowFigures() {
  // The rows are yes, abstain and no. Each weight goes to both its vote header label and its
  // summary label.
  static const char* const kWeights[3][2] = {
      {"VoteHeaderYesVoteWeightLabel", "SummaryYesVoteResult"},
      {"VoteHeaderAbstainVoteWeightLabel", "SummaryAbstainVoteResult"},
      {"VoteHeaderNoVoteWeightLabel", "SummaryNoVoteResult"}};
  const QString weights[3] = {state_.YesWeight(), state_.AbstainWeight(), state_.NoWeight()};
  for (int i = 0; i < 3; ++i) {
    for (const char* name : kWeights[i]) {
      Label(name)->setText(weights[i]);
      Label(name)->setAccessibleName(weights[i]);
    }
    // Meter i takes the percent for the same row i.
    meters_[static_cast<std::size_t>(i)]->SetPercent(state_.MeterPercent(i));
  }
  Label("TotalVoteWeightLabel")->setText(state_.TotalWeight());
  Label("SummaryAbsentVoteResult")->setText(state_.Absent());
  ShowDecision();
  ResizeAllPanels();
}

void TDisplayForm::ShowGreeting() {
  // The path is rebuilt on every call, so a greeting placed in the program directory is picked up
  // without a restart.
  QString path = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kDefaultGreeting);
  // The program directory may hold its own greeting; the built-in one stands in otherwise.
  if (!QFileInfo::exists(path))
    path = QStringLiteral(":/display/") + QLatin1String(kDefaultGreeting);
  bool transparent = true;
  // A chosen picture for the greeting now shown takes precedence. An empty one keeps the default
  // picture, which is always treated as transparent.
  if (state_.GreetingIsWelcome() && !welcome_.WelcomeImage.isEmpty()) {
    path = welcome_.WelcomeImage;
    transparent = welcome_.WelcomeImageTransparent;
  } else if (!state_.GreetingIsWelcome() && !welcome_.GoodbyeImage.isEmpty()) {
    path = welcome_.GoodbyeImage;
    transparent = welcome_.GoodbyeImageTransparent;
  }
  QImage image(path);
  // On failure the previous picture, path and layout stay as they were; only the signal reports
  // the problem.
  if (image.isNull()) {
    qCWarning(lcDisplay) << "greeting picture cannot be loaded:" << path;
    emit GreetingUnreadable(path);
    return;
  }
  QPixmap picture = QPixmap::fromImage(image);
  if (transparent) {
    // The colour of the bottom-left pixel is the picture's see-through background.
    const QColor key = image.pixelColor(0, image.height() - 1);
    // MaskInColor makes every pixel of the key colour see-through, wherever it lies in the
    // picture, not only around the edges.
    picture.setMask(QPixmap::fromImage(image).createMaskFromColor(key, Qt::MaskInColor));
  }
  greeting_ = picture;
  greetingPath_ = path;
  greetingTransparent_ = transparent;
  // The fields are set first because LayoutWelcome works from them.
  LayoutWelcome();
}

// ---- window ----

void TDisplayForm::PlaceOnScreen(QScreen* screen) {
  // A null screen means a placed normal window instead of full screen.
  screen_ = screen;
  if (isVisible())
    ShowDisplay();
}

QList<QRect> TDisplayForm::Screens(QScreen* left) const {
  // A set screenAreas_ replaces the real screen list entirely.
  if (screenAreas_)
    return screenAreas_(left);
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != left)
      areas << screen->availableGeometry();
  }
  return areas;
}

void TDisplayForm::ScreenRemoved(QScreen* removed) {
  // Only losing the screen the window was assigned to matters; losing any other screen changes
  // nothing here.
  if (screen_ == removed)
    screen_ = nullptr;
  if (!isVisible() || screen_ != nullptr)
    return;
  // When the window was full screen, its earlier normal geometry is the place to restore, not the
  // removed screen's rectangle.
  QRect place = fullScreenOn_ != nullptr ? windowed_ : geometry();
  if (fullScreenOn_ != nullptr) {
    fullScreenOn_ = nullptr;
    showNormal();
  }
  const QRect console = console_ ? console_->frameGeometry() : QRect();
  // The removed screen is passed along so that it is left out of the areas the window may be
  // placed in.
  place.moveTopLeft(HallWindowTopLeft(place.topLeft(), place.size(), console, Screens(removed)));
  setGeometry(place);
  WritePlacement();
}

void TDisplayForm::ShowDisplay() {
  if (screen_ == nullptr) {
    QRect place = fullScreenOn_ != nullptr ? windowed_ : geometry();
    if (fullScreenOn_ != nullptr) {
      fullScreenOn_ = nullptr;
      showNormal();
    }
    // A window nobody has placed (nothing stored, never moved) still stands at the origin.
    const bool placedBefore = placed_ || storedPlace_ || place.topLeft() != QPoint(0, 0);
    const std::optional<QPoint> known =
        placedBefore ? std::optional(place.topLeft()) : std::nullopt;
    // Without a console window an empty rectangle is passed.
    const QRect console = console_ ? console_->frameGeometry() : QRect();
    place.moveTopLeft(HallWindowTopLeft(known, place.size(), console, Screens(nullptr)));
    setGeometry(place);
    placed_ = true;
    show();
    return;
  }
  // windowed_ is saved only on entering full screen. A second call for another screen therefore
  // keeps the normal geometry rather than the first screen's rectangle.
  if (fullScreenOn_ == nullptr)
    windowed_ = geometry();
  fullScreenOn_ = screen_;
  winId();  // the native window exists, so it can be moved to the screen
  windowHandle()->setScreen(screen_);
  setGeometry(screen_->geometry());
  showFullScreen();
}

void TDisplayForm::WritePlacement() {
  // The window's own place, not the screen it may fill.
  const QRect placement = fullScreenOn_ != nullptr ? windowed_ : geometry();
  // An empty or inverted rectangle writes nothing, so settings are never overwritten with it.
  if (!placement.isValid())
    return;
  settings_.WriteIntSetting(QStringLiteral("DisplayFormLeft"), placement.left());
  settings_.WriteIntSetting(QStringLiteral("DisplayFormTop"), placement.top());
  settings_.WriteIntSetting(QStringLiteral("DisplayFormWidth"), placement.width());
  settings_.WriteIntSetting(QStringLiteral("DisplayFormHeight"), placement.height());
}

void TDisplayForm::hideEvent(QHideEvent* event) {
  // Every hide stores the place, so the next start opens the window where it was.
  WritePlacement();
  QWidget::hideEvent(event);
}

void TDisplayForm::closeEvent(QCloseEvent* event) {
  // The close is always accepted; what follows is left to whoever receives ClosedByUser.
  event->accept();
  emit ClosedByUser();
}

}  // namespace murmex
