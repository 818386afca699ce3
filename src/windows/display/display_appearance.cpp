/*
 * Converts stored colour numbers to QColor and back, and reads and writes the five appearance
 * records through one set of visitor templates. Each Visit* template walks a record's fields in a
 * fixed order, together with their setting names. The same walk serves Loader, which reads each
 * field with its current value as the default, and Saver, which writes it. The Load functions
 * first reset the record to its member defaults, so a missing setting comes back with the struct's
 * default. The Save functions pass a const record, so the templates deduce const fields and pick
 * Saver's const overloads.
 */
#include "windows/display/display_appearance.h"

#include "settings/settings_store.h"

#include <QPalette>

namespace murmex {

QColor ToColor(StoredColor stored, const QPalette& palette) {
  // Only a high byte of exactly 0x80 marks a system colour. Any other high byte takes the RGB
  // branch below, where that byte is ignored.
  if ((stored & 0xFF000000u) == 0x80000000u) {
    // The button face is the one system colour the display's defaults use; the other system
    // colours map to the palette's window colour.
    return stored == kButtonFaceColor ? palette.color(QPalette::Button)
                                      : palette.color(QPalette::Window);
  }
  // Red is the low byte. The default NoColor 0x0000B0 gives red 176, green 0 and blue 0.
  return QColor(static_cast<int>(stored & 0xFFu), static_cast<int>((stored >> 8) & 0xFFu),
                static_cast<int>((stored >> 16) & 0xFFu));
}

StoredColor ToStoredColor(const QColor& color) {
  // Alpha is dropped and the high byte stays zero, so the result never reads as a system colour.
  return static_cast<StoredColor>(color.red()) | (static_cast<StoredColor>(color.green()) << 8) |
         (static_cast<StoredColor>(color.blue()) << 16);
}

namespace {

// Reads every field with read-or-create, the field's current value being its default.
struct Loader {
  SettingsStore& settings;
  void operator()(const QString& name, StoredColor& value) const {
    // The value goes through int and back by casts. A system colour such as 0x8000000F is handed
    // over as a negative int and cast back to the same bits.
    value = static_cast<StoredColor>(settings.ReadIntSetting(name, static_cast<int>(value)));
  }
  void operator()(const QString& name, QString& value) const {
    value = settings.ReadStringSetting(name, value);
  }
  void operator()(const QString& name, bool& value) const {
    value = settings.ReadBoolSetting(name, value);
  }
};

struct Saver {
  SettingsStore& settings;
  void operator()(const QString& name, const StoredColor& value) const {
    settings.WriteIntSetting(name, static_cast<int>(value));
  }
  void operator()(const QString& name, const QString& value) const {
    settings.WriteStringSetting(name, value);
  }
  void operator()(const QString& name, const bool& value) const {
    settings.WriteBoolSetting(name, value);
  }
};

// A panel's four fields: background, font colour, face and bold, named prefix + field.
template <class Visit, class Color, class Text, class Flag>
void VisitPanel(Visit& visit, const QString& prefix, Color& background, Color& fontColor,
                Text& fontName, Flag& bold) {
  // Setting names are the prefix followed by the field name: "DisplaySLPHeader" + "FontName" gives
  // "DisplaySLPHeaderFontName".
  visit(prefix + QStringLiteral("BackgroundColor"), background);
  visit(prefix + QStringLiteral("FontColor"), fontColor);
  visit(prefix + QStringLiteral("FontName"), fontName);
  visit(prefix + QStringLiteral("FontIsBold"), bold);
}

template <class Record, class Visit>
void VisitSpeakerList(Record& r, Visit visit) {
  VisitPanel(visit, QStringLiteral("DisplaySLPHeader"), r.HeaderBackgroundColor, r.HeaderFontColor,
             r.HeaderFontName, r.HeaderFontIsBold);
  VisitPanel(visit, QStringLiteral("DisplaySLPList"), r.ListBackgroundColor, r.ListFontColor,
             r.ListFontName, r.ListFontIsBold);
  VisitPanel(visit, QStringLiteral("DisplaySLPFixedRowColumn"), r.FixedRowColumnBackgroundColor,
             r.FixedRowColumnFontColor, r.FixedRowColumnFontName, r.FixedRowColumnFontIsBold);
  VisitPanel(visit, QStringLiteral("DisplaySLPFooter"), r.FooterBackgroundColor, r.FooterFontColor,
             r.FooterFontName, r.FooterFontIsBold);
  // The column width flag is the one field outside the four panels, and it comes last in the
  // order.
  visit(QStringLiteral("DisplaySLPAutomaticColumnWidth"), r.AutomaticColumnWidth);
}

template <class Record, class Visit>
void VisitVoteHeader(Record& r, Visit visit) {
  VisitPanel(visit, QStringLiteral("DisplayVHPOverHeader"), r.OverHeaderBackgroundColor,
             r.OverHeaderFontColor, r.OverHeaderFontName, r.OverHeaderFontIsBold);
  VisitPanel(visit, QStringLiteral("DisplayVHPUnderHeader"), r.UnderHeaderBackgroundColor,
             r.UnderHeaderFontColor, r.UnderHeaderFontName, r.UnderHeaderFontIsBold);
  // The three vote colours stand alone between the header panels and the table panel, and their
  // settings are read and written in that position.
  visit(QStringLiteral("DisplayVHPYesColor"), r.YesColor);
  visit(QStringLiteral("DisplayVHPNoColor"), r.NoColor);
  visit(QStringLiteral("DisplayVHPAbstainColor"), r.AbstainColor);
  VisitPanel(visit, QStringLiteral("DisplayVHPTable"), r.TableBackgroundColor, r.TableFontColor,
             r.TableFontName, r.TableFontIsBold);
  VisitPanel(visit, QStringLiteral("DisplayVHPTableFixedRowColumn"),
             r.TableFixedRowColumnBackgroundColor, r.TableFixedRowColumnFontColor,
             r.TableFixedRowColumnFontName, r.TableFixedRowColumnFontIsBold);
  visit(QStringLiteral("DisplayVHPYesBarGraphBackgroundColor"), r.YesBarGraphBackgroundColor);
  visit(QStringLiteral("DisplayVHPNoBarGraphBackgroundColor"), r.NoBarGraphBackgroundColor);
  visit(QStringLiteral("DisplayVHPAbstainBarGraphBackgroundColor"),
        r.AbstainBarGraphBackgroundColor);
  VisitPanel(visit, QStringLiteral("DisplayVHPVoteWeight"), r.VoteWeightBackgroundColor,
             r.VoteWeightFontColor, r.VoteWeightFontName, r.VoteWeightFontIsBold);
}

template <class Record, class Visit>
void VisitWelcome(Record& r, Visit visit) {
  visit(QStringLiteral("DisplayWPWelcomeImage"), r.WelcomeImage);
  visit(QStringLiteral("DisplayWPWelcomeImageTransparent"), r.WelcomeImageTransparent);
  // The stored names keep their historical spelling.
  visit(QStringLiteral("DisplayWPGoodbuyImage"), r.GoodbyeImage);
  // This key differs from the picture's own key in spelling and in case; both are used as they
  // stand.
  visit(QStringLiteral("DisplayWPGoodByeImageTransparent"), r.GoodbyeImageTransparent);
  visit(QStringLiteral("DisplayWPBackgroundColor"), r.BackgroundColor);
  visit(QStringLiteral("DisplayWPRollCallFontColor"), r.RollCallFontColor);
  visit(QStringLiteral("DisplayWPRollCallFontName"), r.RollCallFontName);
  visit(QStringLiteral("DisplayWPRollCallFontIsBold"), r.RollCallFontIsBold);
}

}  // namespace

void LoadSpeakerListRecord(SettingsStore& settings, speakerlistproperty& record) {
  // Resetting first makes every default the struct's member default, not whatever the caller's
  // record held before.
  record = {};
  VisitSpeakerList(record, Loader{settings});
}

void SaveSpeakerListRecord(SettingsStore& settings, const speakerlistproperty& record) {
  // With a const record, each field reaches the visitor as a const reference, which only Saver's
  // overloads accept.
  VisitSpeakerList(record, Saver{settings});
}

void LoadVoteHeaderRecord(SettingsStore& settings, voteheaderproperty& record) {
  record = {};
  VisitVoteHeader(record, Loader{settings});
}

void SaveVoteHeaderRecord(SettingsStore& settings, const voteheaderproperty& record) {
  VisitVoteHeader(record, Saver{settings});
}

void LoadVotePanelRecord(SettingsStore& settings, const QString& prefix,
                         votepanelproperty& record) {
  // The same reset as above. The prefix alone separates the vote time settings from the vote
  // summary settings, which share one struct.
  record = {};
  Loader visit{settings};
  VisitPanel(visit, prefix, record.BackgroundColor, record.FontColor, record.FontName,
             record.FontIsBold);
}

void SaveVotePanelRecord(SettingsStore& settings, const QString& prefix,
                         const votepanelproperty& record) {
  Saver visit{settings};
  VisitPanel(visit, prefix, record.BackgroundColor, record.FontColor, record.FontName,
             record.FontIsBold);
}

void LoadWelcomeRecord(SettingsStore& settings, welcomeproperty& record) {
  record = {};
  VisitWelcome(record, Loader{settings});
}

void SaveWelcomeRecord(SettingsStore& settings, const welcomeproperty& record) {
  VisitWelcome(record, Saver{settings});
}

}  // namespace murmex
