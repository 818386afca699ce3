// The display window's look: the five appearance records applied to its bands, labels, grids
// and meters.
#include "settings/settings_store.h"
#include "windows/display/display_form.h"
#include "windows/display/display_form_sizes.h"
#include "windows/display/vote_meter.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace murmex {

using namespace display_sizes;

namespace {

// Only the Window role of the widget's palette changes; its other roles stay as they were.
void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
}

// A label's text colour is the WindowText role, so only that role changes and the rest of the
// palette stays.
void SetTextColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

}  // namespace

// The record is only read from the settings store here; it reaches the widgets through
// SetSpeakerListProperty.
speakerlistproperty TDisplayForm::LoadSpeakerListProperty() {
  speakerlistproperty record;
  LoadSpeakerListRecord(settings_, record);
  return record;
}

// With noSave true the record is applied without being written back, as for one just loaded. The
// member is stored first because ApplyFonts reads the members, not this argument; ResizeAllPanels
// then runs with the new look applied.
void TDisplayForm::SetSpeakerListProperty(bool noSave, const speakerlistproperty& record) {
  if (!noSave)
    SaveSpeakerListRecord(settings_, record);
  speakerList_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

voteheaderproperty TDisplayForm::LoadVoteHeaderProperty() {
  voteheaderproperty record;
  LoadVoteHeaderRecord(settings_, record);
  return record;
}

// Same order as the speaker list: optional save, store the member, restyle, resize.
void TDisplayForm::SetVoteHeaderProperty(bool noSave, const voteheaderproperty& record) {
  if (!noSave)
    SaveVoteHeaderRecord(settings_, record);
  voteHeader_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

// The vote time and vote summary records share one load and save pair and differ only in the
// settings key passed.
votetimeproperty TDisplayForm::LoadVoteTimeProperty() {
  votetimeproperty record;
  LoadVotePanelRecord(settings_, QStringLiteral("DisplayVTP"), record);
  return record;
}

// Same order as the other setters; the key must match the one LoadVoteTimeProperty reads.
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

// Same order as the other setters; the key must match the one LoadVoteSummaryProperty reads.
void TDisplayForm::SetVoteSummaryProperty(bool noSave, const votesummaryproperty& record) {
  if (!noSave)
    SaveVotePanelRecord(settings_, QStringLiteral("DisplayVSP"), record);
  voteSummary_ = record;
  ApplyFonts();
  ResizeAllPanels();
}

// Styles the grid with one style sheet covering the cells, both headers and the corner button.
// Colours are resolved against the form's palette and written as names; gridlines and borders take
// the palette's Dark colour. The selection colours equal the cell colours, so a selected cell
// looks like any other.
void TDisplayForm::ApplyGridLook(QTableView* grid, StoredColor background, StoredColor text,
                                 const QString& face, bool bold, StoredColor fixedBackground,
                                 StoredColor fixedText, const QString& fixedFace, bool fixedBold) {
  const QPalette& p = palette();
  const QString shadow = p.color(QPalette::Dark).name();
  const QString cells = ToColor(background, p).name();
  const QString cellText = ToColor(text, p).name();
  const QString fixed = ToColor(fixedBackground, p).name();
  const QString fixedColor = ToColor(fixedText, p).name();
  // Builds a style-sheet font fragment; for example ("Arial", true, 11) gives font-family:
  // "Arial"; font-size: 11px; font-weight: bold;.
  const auto font = [](const QString& family, bool isBold, int pixels) {
    return QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3;")
        .arg(family)
        .arg(pixels)
        .arg(isBold ? QStringLiteral("bold") : QStringLiteral("normal"));
  };
  // Cells and both headers share one pixel size: the designed 11 px passed through Scaled.
  const int pixels = Scaled(kGridFont);
  // The vote grid's heading row keeps the designed face; its row numbers take the fixed face.
  const bool vote = grid == grids_[2];
  // The horizontal heading font is bold Arial for the vote grid and the fixed row/column face for
  // the list grids.
  const QString headingFont =
      vote ? font(QStringLiteral("Arial"), true, pixels) : font(fixedFace, fixedBold, pixels);
  // The single arg call fills %1 to %8 in one pass: the cell background, cell text, shadow, cell
  // font, fixed background, fixed text, heading font and row-number font.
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
  // Rows and the horizontal header both take the scaled row height (20 designed pixels), so the
  // heading row is as tall as a data row.
  grid->verticalHeader()->setDefaultSectionSize(Scaled(kRowHeight));
  grid->horizontalHeader()->setFixedHeight(Scaled(kRowHeight));
}

// Reapplies all five stored records to their bands, labels, grids and meters, so each setter can
// call it after changing any one record. Labels are looked up by object name.
void TDisplayForm::ApplyFonts() {
  const QPalette& p = palette();
  // Gives every named label the same face, weight, pixel size and text colour.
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
  // Both list grids share the list look and the fixed row/column look of the speaker list record.
  for (QTableView* grid : {grids_[0], grids_[1]})
    ApplyGridLook(grid, s.ListBackgroundColor, s.ListFontColor, s.ListFontName, s.ListFontIsBold,
                  s.FixedRowColumnBackgroundColor, s.FixedRowColumnFontColor,
                  s.FixedRowColumnFontName, s.FixedRowColumnFontIsBold);

  // The vote header record covers both vote bands, the three vote headings, the vote grid, the
  // three meters and the vote weight band.
  const voteheaderproperty& v = voteHeader_;
  SetBackground(voteBand1_, ToColor(v.OverHeaderBackgroundColor, p));
  look({"VoteHeaderLabel5", "VoteHeaderVoteMatterLabel", "VoteHeaderLabel6", "VoteTimeLeftLabel"},
       v.OverHeaderFontName, v.OverHeaderFontIsBold, kHeaderFont, v.OverHeaderFontColor);
  SetBackground(voteBand2_, ToColor(v.UnderHeaderBackgroundColor, p));
  look({"VoteHeaderYesVoteDescription", "VoteHeaderNoVoteDescription",
        "VoteHeaderYesVoteWeightLabel", "VoteHeaderAbstainVoteWeightLabel",
        "VoteHeaderNoVoteWeightLabel"},
       v.UnderHeaderFontName, v.UnderHeaderFontIsBold, kHeaderFont, v.UnderHeaderFontColor);
  // The vote headings use the lower band's face, but each takes its own vote colour instead of
  // UnderHeaderFontColor.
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
  // The meters are yes, abstain and no in that order: each is filled in its vote colour over its
  // own bar graph background.
  meters_[0]->SetColors(ToColor(v.YesColor, p), ToColor(v.YesBarGraphBackgroundColor, p));
  meters_[1]->SetColors(ToColor(v.AbstainColor, p), ToColor(v.AbstainBarGraphBackgroundColor, p));
  meters_[2]->SetColors(ToColor(v.NoColor, p), ToColor(v.NoBarGraphBackgroundColor, p));
  SetBackground(barGraphPanel_, ToColor(v.VoteWeightBackgroundColor, p));
  look({"TotalVoteWeightLabelHeader", "TotalVoteWeightLabel"}, v.VoteWeightFontName,
       v.VoteWeightFontIsBold, kHeaderFont, v.VoteWeightFontColor);

  // The caption and the time share one face and colour but differ in size: 35 and 43 designed
  // pixels.
  SetBackground(voteTimePanel_, ToColor(voteTime_.BackgroundColor, p));
  look({"VoteShowTimeCaptionLabel"}, voteTime_.FontName, voteTime_.FontIsBold, kVoteTimeCaptionFont,
       voteTime_.FontColor);
  look({"VoteShowTimeTimeLabel"}, voteTime_.FontName, voteTime_.FontIsBold, kVoteTimeFont,
       voteTime_.FontColor);

  // Only the panel background and WelcomeLabel come from the welcome record here.
  SetBackground(welcomePanel_, ToColor(welcome_.BackgroundColor, p));
  look({"WelcomeLabel"}, welcome_.RollCallFontName, welcome_.RollCallFontIsBold, kHeaderFont,
       welcome_.RollCallFontColor);

  SetBackground(summaryPanel_, ToColor(voteSummary_.BackgroundColor, p));
  // All eight caption and result labels of the summary take one font at the summary size.
  look({"SummaryYesVoteCaption", "SummaryYesVoteResult", "SummaryNoVoteCaption",
        "SummaryNoVoteResult", "SummaryAbstainVoteCaption", "SummaryAbstainVoteResult",
        "SummaryAbsentVoteCaption", "SummaryAbsentVoteResult"},
       voteSummary_.FontName, voteSummary_.FontIsBold, kSummaryFont, voteSummary_.FontColor);
}

}  // namespace murmex
