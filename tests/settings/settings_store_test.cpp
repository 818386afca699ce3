/*
 * Exercises SettingsStore against a real INI file in a temporary folder, checking the store's
 * effects with a separate QSettings reader on the same file. Typed reads with a default create a
 * missing value at once. They keep any stored value even when it is out of range, and they fall
 * back to the default without rewriting the file when the stored text is of another kind. Other
 * cases cover round trips of awkward texts and colour values, reads that never create, catalog
 * defaults, writability and the read observer.
 */
#include "settings/settings_store.h"
#include "settings/settings_catalog.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Every helper works on this one path, so each Open gives a fresh store that sees only what
  // earlier stores or Plant calls left in the file.
  QString Path() const { return dir_.filePath(QStringLiteral("key.ini")); }
  std::unique_ptr<SettingsStore> Open() const { return SettingsStore::OpenFile(Path()); }
  // Writes a value behind the store's back, as an operator editing the key by hand would.
  void Plant(const QString& name, const QVariant& value) const {
    QSettings raw(Path(), QSettings::IniFormat);
    raw.setValue(name, value);
  }
  // A new QSettings per call reads the file as it stands, independent of any store's cached
  // values.
  QVariant Raw(const QString& name) const {
    return QSettings(Path(), QSettings::IniFormat).value(name);
  }

  QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, MissingValuesAreCreatedWithTheirDefaultAtOnce) {
  auto store = Open();
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("SpeakerListSize"), 256), 256);
  EXPECT_TRUE(store->ReadBoolSetting(QStringLiteral("LimitReplyTime"), true));
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ComPort"), QStringLiteral("COM1")),
            QStringLiteral("COM1"));
  // Written, not only cached: another reader of the key sees them after a flush.
  store->Sync();
  EXPECT_EQ(Raw(QStringLiteral("SpeakerListSize")).toInt(), 256);
  // Booleans are stored as the text 1, not as true.
  EXPECT_EQ(Raw(QStringLiteral("LimitReplyTime")).toString(), QStringLiteral("1"));
  EXPECT_EQ(Raw(QStringLiteral("ComPort")).toString(), QStringLiteral("COM1"));
}

TEST_F(SettingsStoreTest, ExistingValuesWinOverTheDefaultAndOutOfRangeIsNotValidated) {
  // 600 is above the usual 256 and 5 is neither 0 nor 1; both are taken as stored.
  Plant(QStringLiteral("SpeakerListSize"), 600);
  Plant(QStringLiteral("ShowReplyList"), 5);
  Plant(QStringLiteral("ReportHeader"), QString());
  auto store = Open();
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("SpeakerListSize"), 256), 600);
  // A stored non-zero integer reads as true for a Boolean setting.
  EXPECT_TRUE(store->ReadBoolSetting(QStringLiteral("ShowReplyList"), false));
  // A stored empty text counts as present, so the default x is not used.
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ReportHeader"), QStringLiteral("x")),
            QString());
  // The read leaves 600 in the file instead of replacing it with a limited value.
  EXPECT_EQ(Raw(QStringLiteral("SpeakerListSize")).toInt(), 600);
}

TEST_F(SettingsStoreTest, AnotherKindReadsAsTheDefaultAndStaysStored) {
  Plant(QStringLiteral("SpeakerListSize"), QStringLiteral("many"));
  Plant(QStringLiteral("LimitReplyTime"), QStringLiteral("yes"));
  // 12abc is not read as 12: a partial number counts as another kind and yields the default.
  Plant(QStringLiteral("ChairmanUnit"), QStringLiteral("12abc"));
  // A list stored where a single text is expected also reads as the default.
  Plant(QStringLiteral("ComPort"), QStringList{QStringLiteral("COM1"), QStringLiteral("COM2")});
  auto store = Open();
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("SpeakerListSize"), 256), 256);
  EXPECT_FALSE(store->ReadBoolSetting(QStringLiteral("LimitReplyTime"), false));
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("ChairmanUnit"), 0), 0);
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ComPort"), QStringLiteral("COM1")),
            QStringLiteral("COM1"));
  // The planted texts stay untouched, so reading a wrong kind never overwrites it with the default
  // it returned.
  EXPECT_EQ(Raw(QStringLiteral("SpeakerListSize")).toString(), QStringLiteral("many"));
  EXPECT_EQ(Raw(QStringLiteral("LimitReplyTime")).toString(), QStringLiteral("yes"));
  EXPECT_EQ(Raw(QStringLiteral("ComPort")).toStringList().size(), 2);
}

TEST_F(SettingsStoreTest, TextsWithSeparatorsAndColoursSurviveReopening) {
  // Holds dollar signs, commas and equals signs, which must come back without being split or
  // escaped away.
  const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
  // Mixes a comma, quotes, a semicolon, an equals sign, a backslash and non-Latin letters.
  const QString header = QStringLiteral("Сессия 1, \"зал\"; 5=5 \\ конец");
  {
    auto store = Open();
    store->WriteStringSetting(QStringLiteral("BasicROVUData_22"), hash);
    store->WriteStringSetting(QStringLiteral("ReportHeader"), header);
    // A trailing backslash must survive as one character rather than be taken as an escape.
    store->WriteStringSetting(QStringLiteral("ReportExportDir"), QStringLiteral("C:\\"));
    store->WriteIntSetting(QStringLiteral("DisplaySLPHeaderBackgroundColor"), kColorButtonFace);
    store->WriteIntSetting(QStringLiteral("DisplayVHPNoColor"), kColorRed);
    store->WriteBoolSetting(QStringLiteral("ShowMatterOrder"), true);
  }
  auto store = Open();
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {}), hash);
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ReportHeader"), {}), header);
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ReportExportDir"), {}),
            QStringLiteral("C:\\"));
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("DisplaySLPHeaderBackgroundColor"), 0),
            kColorButtonFace);
  // The bit pattern 0x8000000F has the top bit set, so as a signed int the constant is negative
  // and the round trip above covers a negative colour.
  EXPECT_EQ(static_cast<quint32>(kColorButtonFace), 0x8000000Fu);
  // kColorRed reads back as the plain value 0x0000FF.
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("DisplayVHPNoColor"), 0), 0x0000FF);
  EXPECT_EQ(Raw(QStringLiteral("ShowMatterOrder")).toString(), QStringLiteral("1"));
}

TEST_F(SettingsStoreTest, DwordBitPatternOfASystemColourWrittenByHandReadsBack) {
  // 2147483663 is 0x8000000F in unsigned decimal, too large for a signed int; the read must still
  // give the same bits as kColorButtonFace.
  Plant(QStringLiteral("DisplayVSPBackgroundColor"), QStringLiteral("2147483663"));
  auto store = Open();
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("DisplayVSPBackgroundColor")), kColorButtonFace);
}

TEST_F(SettingsStoreTest, ReadIfPresentNeverCreates) {
  auto store = Open();
  EXPECT_FALSE(store->ReadIntIfPresent(QStringLiteral("BlockChannel_2")).has_value());
  EXPECT_FALSE(store->Contains(QStringLiteral("BlockChannel_2")));
  // The file may not exist yet on a first open, so the raw lookup only matters when it does.
  EXPECT_FALSE(QFile::exists(Path()) && Raw(QStringLiteral("BlockChannel_2")).isValid());

  Plant(QStringLiteral("BlockChannel_2"), 1);
  // on is not an integer, so ReadIntIfPresent gives no value at all rather than some default.
  Plant(QStringLiteral("BlockChannel_3"), QStringLiteral("on"));
  auto reopened = Open();
  EXPECT_EQ(reopened->ReadIntIfPresent(QStringLiteral("BlockChannel_2")), 1);
  EXPECT_FALSE(reopened->ReadIntIfPresent(QStringLiteral("BlockChannel_3")).has_value());
}

TEST_F(SettingsStoreTest, CatalogReadsUseTheCatalogDefault) {
  auto store = Open();
  // The one-argument reads take their default from the catalog and store it, as the raw reads at
  // the end confirm.
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("ReplyListSize")), 16);
  EXPECT_TRUE(store->ReadBoolSetting(QStringLiteral("MXDB_4b")));
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("DisplayVTPFontName")),
            QStringLiteral("Arial"));
  // The name builders give UserDefinedColor3 for index 3, matching the raw key checked below.
  EXPECT_EQ(store->ReadStringSetting(UserDefinedColorName(3)), QStringLiteral("ColorD=FFFFFFFF"));
  EXPECT_EQ(store->ReadIntSetting(DisplayRLColumnWidthName(4)), 50);
  EXPECT_EQ(Raw(QStringLiteral("UserDefinedColor3")).toString(), QStringLiteral("ColorD=FFFFFFFF"));
  EXPECT_EQ(Raw(QStringLiteral("ReplyListSize")).toInt(), 16);
}

TEST_F(SettingsStoreTest, CatalogReadOfANameWithoutFixedDefaultFallsBackToZero) {
  auto store = Open();
  // Zero or empty results for a name not in the catalog, for one whose default comes from the
  // caller, and for a catalog name read as another kind, since SpeakerListSize is an integer
  // setting.
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("NoSuchValue")), 0);
  EXPECT_EQ(store->ReadIntSetting(QStringLiteral("MainFormWidth")), 0);
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("SpeakerListSize")), QString());
}

TEST_F(SettingsStoreTest, WritableOnAFirstStartButNotWhereNoFileCanBeMade) {
  // On a first start the file does not exist yet but can be made, which counts as writable.
  EXPECT_TRUE(Open()->IsWritable());
  // A plain file sits where a folder would be needed, so no key file can be made beneath it.
  const QString blocker = dir_.filePath(QStringLiteral("plain-file"));
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // OpenFile still returns a store for this path; only IsWritable reports the problem.
  EXPECT_FALSE(SettingsStore::OpenFile(blocker + QStringLiteral("/key.ini"))->IsWritable());
}

TEST_F(SettingsStoreTest, ObserverSeesEveryReadInOrder) {
  auto store = Open();
  QStringList seen;
  store->SetReadObserver([&seen](const QString& name) { seen.append(name); });
  store->ReadIntSetting(QStringLiteral("A"), 1);
  store->ReadBoolSetting(QStringLiteral("B"), true);
  store->ReadIntIfPresent(QStringLiteral("C"));
  store->WriteIntSetting(QStringLiteral("D"), 1);
  // Reads with a default and ReadIntIfPresent are all reported in call order, while the write to D
  // is not.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

}  // namespace
}  // namespace murmex
