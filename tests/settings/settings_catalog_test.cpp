/*
 * Checks the fixed table of setting definitions through FixedSettingNames and FindSetting. Every
 * listed name must resolve and be unique, and the display font, colour and font-name entries must
 * share a kind and a default. Further cases pin the kind and fixed default of values that other
 * code reads. They also separate names whose default comes from the caller from names that are not
 * in the table at all, and fix three results of MiddleOfReportedRange.
 */
#include "settings/settings_catalog.h"

#include <QSet>

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(SettingsCatalog, NamesAreUniqueAndFollowTheNamingRulesOfTheDisplayValues) {
  const QStringList names = FixedSettingNames();
  // Building a set drops duplicates, so equal sizes mean that no name appears twice in the list.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
  int fonts = 0;
  for (const QString& name : names) {
    const auto definition = FindSetting(name);
    // ASSERT stops the test at the first name that FindSetting cannot resolve, since the checks
    // below dereference the result.
    ASSERT_TRUE(definition.has_value()) << name.toStdString();
    if (name.endsWith(QStringLiteral("FontIsBold"))) {
      ++fonts;
      EXPECT_EQ(definition->kind, SettingKind::Boolean) << name.toStdString();
      // A Boolean default is held in number, with 1 standing for true.
      EXPECT_EQ(definition->number, 1) << name.toStdString();
    }
    if (name.endsWith(QStringLiteral("FontName"))) {
      EXPECT_EQ(definition->text, QStringLiteral("Arial")) << name.toStdString();
    }
    if (name.endsWith(QStringLiteral("Color"))) {
      EXPECT_EQ(definition->kind, SettingKind::Integer) << name.toStdString();
    }
  }
  // Speaker list 4, vote header 5, vote time 1, welcome 1, vote summary 1.
  EXPECT_EQ(fonts, 12);
}

// One row per expected definition; text must match exactly, so an empty literal demands an empty
// default text.
struct CatalogCase {
  const char* name;
  SettingKind kind;
  int number;
  const char* text;
};

TEST(SettingsCatalog, DefaultsOfValuesThatOtherPartsDependOn) {
  // The user colour rows show the letter in the text following the index: 0 gives ColorA, 3 gives
  // ColorD (A plus 3) and 15 gives ColorP.
  const CatalogCase cases[] = {
      {"ComPort", SettingKind::String, 0, "COM1"},
      {"SpeakerListSize", SettingKind::Integer, 256, ""},
      {"ReplyFunction", SettingKind::Integer, 1, ""},
      {"NumberOfConcSpeakers", SettingKind::Integer, 2, ""},
      {"DelegateVoteTime", SettingKind::Integer, 120, ""},
      {"ShutDownMode", SettingKind::Integer, 2, ""},
      {"BasicROVUData_22", SettingKind::String, 0, ""},
      {"BasicROVUData_22a", SettingKind::Boolean, 1, ""},
      {"MXDB_4b", SettingKind::Boolean, 1, ""},
      {"DisplaySLPHeaderBackgroundColor", SettingKind::Integer, kColorButtonFace, ""},
      {"DisplayVHPYesColor", SettingKind::Integer, 0x006400, ""},
      {"DisplayVHPNoColor", SettingKind::Integer, 0x0000B0, ""},
      {"DisplayVHPAbstainColor", SettingKind::Integer, 0x005070, ""},
      {"DisplayWPGoodByeImageTransparent", SettingKind::Boolean, 1, ""},
      {"DisplayWPGoodbuyImage", SettingKind::String, 0, ""},
      {"DelegateSpeakerTopLevel", SettingKind::Integer, 177, ""},
      {"DelegateLooseTalkTime", SettingKind::Integer, 5, ""},
      {"GlobalTeleInEnabled", SettingKind::Boolean, 1, ""},
      {"DisplaySLColumnWidth_0", SettingKind::Integer, 50, ""},
      {"DisplayRLColumnWidth_12", SettingKind::Integer, 50, ""},
      {"UserDefinedColor0", SettingKind::String, 0, "ColorA=FFFFFFFF"},
      {"UserDefinedColor3", SettingKind::String, 0, "ColorD=FFFFFFFF"},
      {"UserDefinedColor15", SettingKind::String, 0, "ColorP=FFFFFFFF"},
      {"WebDisplayEnabled", SettingKind::Boolean, 0, ""},
      {"WebDisplayAddress", SettingKind::String, 0, "127.0.0.1"},
      {"WebDisplayPort", SettingKind::Integer, 8080, ""},
      {"WebDisplayKey", SettingKind::String, 0, ""},
  };
  for (const CatalogCase& c : cases) {
    const auto definition = FindSetting(QString::fromLatin1(c.name));
    ASSERT_TRUE(definition.has_value()) << c.name;
    EXPECT_EQ(definition->kind, c.kind) << c.name;
    // Every row must carry a fixed default in the table rather than leave it to the reader.
    EXPECT_FALSE(definition->defaultFromCaller) << c.name;
    EXPECT_EQ(definition->number, c.number) << c.name;
    EXPECT_EQ(definition->text, QString::fromUtf8(c.text)) << c.name;
  }
}

TEST(SettingsCatalog, CallerDefaultsAndUnknownNames) {
  // These names are known to the table but carry no fixed default; their definitions only mark
  // that the caller supplies one.
  for (const char* name : {"MainFormWidth", "RollCallDashFormTop", "GlobalEQLowLevel",
                           "EditSeatingFieldWidthSeatNumber", "EditDatabaseFieldWidthBaseName"}) {
    const auto definition = FindSetting(QString::fromLatin1(name));
    ASSERT_TRUE(definition.has_value()) << name;
    EXPECT_TRUE(definition->defaultFromCaller) << name;
  }
  // Indexed names match only with a digit suffix in range: UserDefinedColor16 lies one past the
  // index 15 found above, and an empty or non-digit suffix after DisplaySLColumnWidth_ is not
  // accepted.
  for (const char* name : {"BlockChannel_1", "UserDefinedColor16", "DisplaySLColumnWidth_",
                           "DisplaySLColumnWidth_x", "EditAgendaFieldWidth", "Nothing"})
    EXPECT_FALSE(FindSetting(QString::fromLatin1(name)).has_value()) << name;
}

// Halving 15 gives 7, dropping the half; the other two cases fix the result for a range that
// crosses zero and for a second bound below the first.
TEST(SettingsCatalog, MiddleOfReportedRangeRoundsTowardsZero) {
  EXPECT_EQ(MiddleOfReportedRange(0, 15), 7);
  EXPECT_EQ(MiddleOfReportedRange(-6, 6), 6);
  EXPECT_EQ(MiddleOfReportedRange(4, -1), -2);
}

}  // namespace
}  // namespace murmex
