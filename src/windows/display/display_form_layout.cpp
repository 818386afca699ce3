// The display window's layout: every band and panel placed by its rule at the present scale.
#include "rules/display/display_layout.h"
#include "settings/settings_store.h"
#include "windows/display/display_form.h"
#include "windows/display/display_form_sizes.h"
#include "windows/display/seating_paint_box.h"
#include "windows/display/vote_meter.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

namespace murmex {

using namespace display_sizes;

namespace {

// Shows the text in the label's place: a text too wide for it is set in a smaller type, down to
// two thirds of the full size, and only then ends in an ellipsis (never cut mid-letter). The
// label keeps the height of its place, the text centred in it; the accessible name keeps the
// whole text.
void FitText(QLabel* label, const QString& text, const QRect& place, int fullPixels) {
  // Starts from the label's own font and tries the full size first; the loop then takes off one
  // pixel at a time until the text fits or the smallest size is reached.
  QFont font = label->font();
  font.setPixelSize(fullPixels);
  // Two thirds, rounded down, but at least 1 so the pixel size never drops to zero: 24 gives 16,
  // 20 gives 13, and 1 gives 1, which leaves nothing to shrink.
  const int smallest = std::max(1, fullPixels * 2 / 3);
  const int room = place.width();
  // A place with no width (room 0 or less) skips both the shrinking and, below, the ellipsis, so
  // the text is set whole at full size.
  while (room > 0 && font.pixelSize() > smallest &&
         QFontMetrics(font).horizontalAdvance(text) > room)
    font.setPixelSize(font.pixelSize() - 1);
  label->setFont(font);
  const QFontMetrics metrics(font);
  // Only a text that is still too wide at the smallest size is cut; at that point the font is
  // already at its smallest.
  const bool cut = room > 0 && metrics.horizontalAdvance(text) > room;
  label->setText(cut ? metrics.elidedText(text, Qt::ElideRight, room) : text);
  label->setAccessibleName(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setGeometry(place);
}

}  // namespace

// The base handler runs first, then every page is laid out again at the new size.
void TDisplayForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeAllPanels();
}

// Returns early until the pages exist, because every layout step below reads their panels. Fonts
// are rebuilt only when the scale really changes. PlacePanels must come first, since the later
// steps read the panel sizes it sets; LayoutDecision comes last and relies on the vote book's
// bottom, which PlacePanels left clear of the decision band.
void TDisplayForm::ResizeAllPanels() {
  if (displayNotebook_ == nullptr)
    return;
  const double scale = DisplayScale(size());
  if (scale != scale_) {
    scale_ = scale;
    ApplyFonts();
  }
  PlacePanels();
  LayoutBarGraph();
  LayoutVoteBands();
  LayoutVoteTime();
  LayoutSpeakerQueue();
  WindowResizeRule();
  LayoutWelcome();
  LayoutSummary();
  LayoutDecision();
}

// Header labels are sized to their text and placed by SpeakerHeaderLayout. The matter and the
// current speakers fill the rest of their line up to the right margin: with a width of 1100 and
// the matter at x 300, that is 800 minus the scaled margin.
void TDisplayForm::LayoutSpeakerQueue() {
  const int w = width();

  QLabel* caption = Label("MatterLabelCaption");
  QLabel* queue1 = Label("QueueHeaderLabel1");
  QLabel* queue2 = Label("QueueHeaderLabel2");
  for (QLabel* label : {caption, queue1, queue2})
    label->adjustSize();
  for (const char* count : {"NumberOfSpeakersInQueueLabel", "NumberOfReplicatesLabel"}) {
    QLabel* label = Label(count);
    // The count labels get a fixed scaled width whatever number they show; only their height
    // follows the font.
    label->setFixedSize(Scaled(kCountWidth), label->sizeHint().height());
  }
  const SpeakerHeaderPlaces places = SpeakerHeaderLayout(
      headerPanel_->size(), Scaled(kMargin), caption->size(), queue1->size(), queue2->size());
  caption->move(places.matterCaption);
  queue1->move(places.queueLabel1);
  Label("NumberOfSpeakersInQueueLabel")->move(places.speakerCount);
  queue2->move(places.queueLabel2);
  Label("NumberOfReplicatesLabel")->move(places.replyCount);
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

// Vote bands are stacked from the top, and the vote book takes what is left down to the decision
// band. With h 700, bands ending at 150 and a 40-pixel decision band, the book is 510 high;
// without a decision it is 550.
void TDisplayForm::PlacePanels() {
  const int w = width();
  const int h = height();
  displayNotebook_->setGeometry(rect());
  headerPanel_->setGeometry(0, 0, w, Scaled(kQueueHeaderHeight));
  footerPanel_->setGeometry(0, h - Scaled(kQueueFooterHeight), w, Scaled(kQueueFooterHeight));
  voteBand1_->setGeometry(0, 0, w, Scaled(kVoteBand1Height));
  voteBand2_->setGeometry(0, voteBand1_->height(), w, Scaled(kVoteBand2Height));
  // QRect::bottom() is top + height - 1, so the + 1 gives the first free row below the second
  // band.
  const int bandsBottom = voteBand2_->geometry().bottom() + 1;
  voteNotebook_->setGeometry(0, bandsBottom, w, h - bandsBottom - DecisionBandHeight());
  // Each vote page fills the book; geometries of children are relative to their parent, hence
  // rect() and not geometry().
  for (int i = 0; i < voteNotebook_->count(); ++i)
    voteNotebook_->widget(i)->setGeometry(voteNotebook_->rect());
  grids_[2]->setGeometry(voteNotebook_->rect());
  barGraphPanel_->setGeometry(voteNotebook_->rect());
  seatingPanel_->setGeometry(voteNotebook_->rect());
  // contentsRect() leaves out the panel's frame, so the paint box sits inside the border.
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
  // As wide as the time needs, so that the matter beside it keeps the rest of the band.
  const QFontMetrics timeMetrics = timeLeft->fontMetrics();
  // At least as wide as "00:00:00", or wider if the shown text needs more, plus one margin; its
  // height matches VoteHeaderLabel5.
  timeLeft->setFixedSize(std::max(timeMetrics.horizontalAdvance(QStringLiteral("00:00:00")),
                                  timeMetrics.horizontalAdvance(timeLeft->text())) +
                             Scaled(kMargin),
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

  // The vote pages and their contents are fitted to the vote book once more, so this step holds
  // even when it runs on its own.
  for (QWidget* page :
       {voteNotebook_->widget(0), voteNotebook_->widget(1), voteNotebook_->widget(2)})
    page->setGeometry(voteNotebook_->rect());
  grids_[2]->setGeometry(voteNotebook_->rect());
  barGraphPanel_->setGeometry(voteNotebook_->rect());
  seatingPanel_->setGeometry(voteNotebook_->rect());
  seatingPaintBox_->setGeometry(seatingPanel_->contentsRect());
}

// The meters and the total are placed from the panel size, the header size and the left edge of
// the yes caption.
void TDisplayForm::LayoutBarGraph() {
  QLabel* header = Label("TotalVoteWeightLabelHeader");
  QLabel* total = Label("TotalVoteWeightLabel");
  header->adjustSize();
  total->adjustSize();
  const BarGraphPlaces places =
      // The yes caption of the second vote band stands at 6 % of its width.
      BarGraphLayout(barGraphPanel_->size(), voteBand2_->width() * 6 / 100, header->size());
  // One geometry for each of the three meters, in the order BarGraphLayout returns them.
  for (std::size_t i = 0; i < 3; ++i)
    meters_[i]->setGeometry(places.meters[i]);
  header->move(places.totalHeader);
  total->move(places.total);
}

// The caption and the time are both sized to their text, but only the time's size feeds
// VoteTimeLayout.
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
    const QSize wanted = (QSizeF(shown.size()) * scale_).toSize();
    const QSize room(panel.width(), places.pictureHeight);
    // Example: a 400x200 picture at scale 2 wants 800x400; in a 1100x300 area it is bounded to
    // 800x300 and then shrunk with its aspect kept to 600x300. If the area has a negative side,
    // boundedTo is not valid and the wanted size is used as it is.
    const QSize fitted = wanted.boundedTo(room).isValid()
                             ? wanted.scaled(wanted.boundedTo(room), Qt::KeepAspectRatio)
                             : wanted;
    // Scaling happens only when the size really changes; at scale 1 in a large enough area the
    // picture is shown as loaded.
    if (fitted != shown.size())
      shown = shown.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  greetingsImage_->setPixmap(shown);
  greetingsImage_->setGeometry(0, 0, panel.width(), places.pictureHeight);
  QLabel* welcome = Label("WelcomeLabel");
  welcome->setText(state_.WelcomeText());
  welcome->setAccessibleName(state_.WelcomeText());
  welcome->setGeometry(places.label);
}

// The four rows run in the order yes, no, abstain, absent. Only the caption widths go to
// SummaryLayout, which gives one left edge for every caption, one for every result, and a top for
// each row.
void TDisplayForm::LayoutSummary() {
  static const char* const kCaptions[4] = {"SummaryYesVoteCaption", "SummaryNoVoteCaption",
                                           "SummaryAbstainVoteCaption", "SummaryAbsentVoteCaption"};
  static const char* const kResults[4] = {"SummaryYesVoteResult", "SummaryNoVoteResult",
                                          "SummaryAbstainVoteResult", "SummaryAbsentVoteResult"};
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

// Returns until the grids exist. The speaker grid takes the full width, or the left half when the
// reply grid is shown. The reply grid always gets the right half. Both stop 4 pixels above the
// footer.
void TDisplayForm::WindowResizeRule() {
  if (grids_[0] == nullptr)
    return;
  const int notebookWidth = displayNotebook_->width();
  const bool replyVisible = state_.ReplyGridVisible();
  const int gridTop = headerPanel_->height();
  const int gridHeight = footerPanel_->y() - gridTop - 4;
  grids_[0]->setGeometry(0, gridTop, replyVisible ? notebookWidth / 2 : notebookWidth, gridHeight);
  SetColumnWidths(grids_[0], QStringLiteral("DisplaySLColumnWidth_"));
  grids_[1]->setGeometry(notebookWidth / 2, gridTop, notebookWidth / 2, gridHeight);
  SetColumnWidths(grids_[1], QStringLiteral("DisplayRLColumnWidth_"));

  QTableView* vote = grids_[2];
  const int rowNumbers = Scaled(kRowNumberWidth);
  vote->verticalHeader()->setFixedWidth(rowNumbers);
  // The four vote columns share what is left after the row numbers and 8 pixels: a 1100 width with
  // 40 for the row numbers gives (1100 - 40 - 8) / 4 = 263 each.
  const int column = (notebookWidth - rowNumbers - 8) / 4;
  for (int i = 0; i < 4; ++i)
    vote->setColumnWidth(i, column);
  CenterSeatingView();
}

// settingWidths_ stays true for the whole call, so ColumnResized ignores the width changes made
// here and stores nothing.
void TDisplayForm::SetColumnWidths(QTableView* grid, const QString& settingPrefix) {
  settingWidths_ = true;
  // One more than the model's columns: index 0 stands for the row-number header, and index i for
  // model column i - 1.
  const int columns = grid->model()->columnCount() + 1;
  if (speakerList_.AutomaticColumnWidth) {
    const int rowNumbers = Scaled(kRowNumberWidth);
    grid->verticalHeader()->setFixedWidth(rowNumbers);
    const int width = AutomaticColumnWidth(grid->width(), rowNumbers, columns);
    for (int i = 1; i < columns; ++i)
      grid->setColumnWidth(i - 1, width);
  } else {
    for (int i = 0; i < columns; ++i) {
      // Each width is read from prefix + index and defaults to 50 pixels; index 0 sets the
      // row-number header.
      const int width = settings_.ReadIntSetting(settingPrefix + QString::number(i), 50);
      if (i == 0)
        grid->verticalHeader()->setFixedWidth(width);
      else
        grid->setColumnWidth(i - 1, width);
    }
  }
  settingWidths_ = false;
}

// Writes the keys in the same numbering SetColumnWidths reads: key 0 for the row-number header,
// then key i + 1 for model column i.
void TDisplayForm::ColumnResized(QTableView* grid, const QString& settingPrefix) {
  if (settingWidths_)
    return;
  // A drag by the operator: every column's width is kept, the row-number column included.
  settings_.WriteIntSetting(settingPrefix + QLatin1Char('0'), grid->verticalHeader()->width());
  for (int i = 0; i < grid->model()->columnCount(); ++i)
    settings_.WriteIntSetting(settingPrefix + QString::number(i + 1), grid->columnWidth(i));
}

// The paint box recentres the seats by itself; this form only passes the call on after each
// resize.
void TDisplayForm::CenterSeatingView() {
  seatingPaintBox_->Recenter();
}

}  // namespace murmex
