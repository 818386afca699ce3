#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

class QPalette;

namespace murmex {

class SettingsStore;

// A stored colour: 0x00BBGGRR, or a system colour (0x80000000 + index; the button face is
// 0x8000000F).
using StoredColor = std::uint32_t;
constexpr StoredColor kButtonFaceColor = 0x8000000Fu;

// The colour a stored value stands for; system colours are taken from the palette.
QColor ToColor(StoredColor stored, const QPalette& palette);
StoredColor ToStoredColor(const QColor& color);

// The look of the speaker queue page.
struct speakerlistproperty {
  StoredColor HeaderBackgroundColor = kButtonFaceColor;
  StoredColor HeaderFontColor = 0;
  QString HeaderFontName = QStringLiteral("Arial");
  bool HeaderFontIsBold = true;
  StoredColor ListBackgroundColor = 0xFFFFFF;
  StoredColor ListFontColor = 0;
  QString ListFontName = QStringLiteral("Arial");
  bool ListFontIsBold = true;
  StoredColor FixedRowColumnBackgroundColor = kButtonFaceColor;
  StoredColor FixedRowColumnFontColor = 0;
  QString FixedRowColumnFontName = QStringLiteral("Arial");
  bool FixedRowColumnFontIsBold = true;
  StoredColor FooterBackgroundColor = kButtonFaceColor;
  StoredColor FooterFontColor = 0;
  QString FooterFontName = QStringLiteral("Arial");
  bool FooterFontIsBold = true;
  bool AutomaticColumnWidth = true;
};

// The look of the vote result page.
struct voteheaderproperty {
  StoredColor OverHeaderBackgroundColor = kButtonFaceColor;
  StoredColor OverHeaderFontColor = 0;
  QString OverHeaderFontName = QStringLiteral("Arial");
  bool OverHeaderFontIsBold = true;
  StoredColor UnderHeaderBackgroundColor = kButtonFaceColor;
  StoredColor UnderHeaderFontColor = 0;
  QString UnderHeaderFontName = QStringLiteral("Arial");
  bool UnderHeaderFontIsBold = true;
  // Dark enough to be read as text on the light bands of the default look (4.5:1 at least).
  StoredColor YesColor = 0x006400;
  StoredColor NoColor = 0x0000B0;
  StoredColor AbstainColor = 0x005070;
  StoredColor TableBackgroundColor = 0xFFFFFF;
  StoredColor TableFontColor = 0;
  QString TableFontName = QStringLiteral("Arial");
  bool TableFontIsBold = true;
  StoredColor TableFixedRowColumnBackgroundColor = kButtonFaceColor;
  StoredColor TableFixedRowColumnFontColor = 0;
  QString TableFixedRowColumnFontName = QStringLiteral("Arial");
  bool TableFixedRowColumnFontIsBold = true;
  StoredColor YesBarGraphBackgroundColor = 0xFFFFFF;
  StoredColor NoBarGraphBackgroundColor = 0xFFFFFF;
  StoredColor AbstainBarGraphBackgroundColor = 0xFFFFFF;
  StoredColor VoteWeightBackgroundColor = kButtonFaceColor;
  StoredColor VoteWeightFontColor = 0;
  QString VoteWeightFontName = QStringLiteral("Arial");
  bool VoteWeightFontIsBold = true;
};

// The look of the vote time page and of the vote summary page.
struct votepanelproperty {
  StoredColor BackgroundColor = kButtonFaceColor;
  StoredColor FontColor = 0;
  QString FontName = QStringLiteral("Arial");
  bool FontIsBold = true;
};
using votetimeproperty = votepanelproperty;
using votesummaryproperty = votepanelproperty;

// The look of the welcome page and its two pictures.
struct welcomeproperty {
  QString WelcomeImage;
  bool WelcomeImageTransparent = true;
  QString GoodbyeImage;
  bool GoodbyeImageTransparent = true;
  StoredColor BackgroundColor = 0xFFFFFF;
  StoredColor RollCallFontColor = 0;
  QString RollCallFontName = QStringLiteral("Arial");
  bool RollCallFontIsBold = true;
};

// Read-or-create of every field in its table order, and the writes of every field.
void LoadSpeakerListRecord(SettingsStore& settings, speakerlistproperty& record);
void SaveSpeakerListRecord(SettingsStore& settings, const speakerlistproperty& record);
void LoadVoteHeaderRecord(SettingsStore& settings, voteheaderproperty& record);
void SaveVoteHeaderRecord(SettingsStore& settings, const voteheaderproperty& record);
// prefix: "DisplayVTP" for the vote time, "DisplayVSP" for the vote summary.
void LoadVotePanelRecord(SettingsStore& settings, const QString& prefix, votepanelproperty& record);
void SaveVotePanelRecord(SettingsStore& settings, const QString& prefix,
                         const votepanelproperty& record);
void LoadWelcomeRecord(SettingsStore& settings, welcomeproperty& record);
void SaveWelcomeRecord(SettingsStore& settings, const welcomeproperty& record);

}  // namespace murmex
