/*
 * Tests that ReadRegistryExport turns the settings key of a registry editor export into the same
 * settings from either format: REGEDIT4 encoded in windows-1251, and version 5 in UTF-16LE behind
 * a byte order mark. The settings it reads are then written into a file-backed SettingsStore by
 * ApplyRegistrySettings and read back by name. Only values under the Murmex\VEDidarur key count,
 * so the COM4 under Software\Other never replaces COM3. A name the reader does not know lands in
 * unknown, and a value of the wrong kind lands in refused. Broken exports must give no settings
 * and a non-empty reason.
 */
#include "settings/registry_export.h"
#include "settings/settings_store.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The settings key as both formats of the registry editor write it (the hex value goes on over
// a second line, as the editor wraps long ones).
const char* const kBody =
    "\r\n[HKEY_CURRENT_USER\\Software\\Murmex]\r\n"
    "\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur]\r\n"
    "\"ComPort\"=\"COM3\"\r\n"
    "\"SpeakerListSize\"=dword:00000080\r\n"
    "\"UseSpeakerTimeWarning\"=dword:00000001\r\n"
    "\"ReportHeader\"=\"Городская дума \\\"Север\\\" C:\\\\Отчёты\"\r\n"
    "\"BasicROVUData_22\"=\"\xa7\xa9\xab\"\r\n"
    "\"DelegateVoteTime\"=hex:b4,00,\\\r\n  00,00\r\n"
    "\"DisplayVHPYesColor\"=dword:8000000f\r\n"
    "\"BlockChannel_2\"=dword:00000001\r\n"
    "\"SomethingElse\"=dword:00000005\r\n"
    "\"ShowReplyList\"=\"yes\"\r\n"
    "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n"
    "\"ComPort\"=\"COM4\"\r\n";

QByteArray Regedit4() {
  QStringEncoder ansi("windows-1251");
  QString body = QString::fromUtf8(kBody);
  // Replaces the password bytes of kBody with the characters the test reads back, so each export
  // carries them in its own encoding rather than as raw bytes.
  body.replace(QString::fromUtf8("\xa7\xa9\xab"), QString::fromUtf8("§©«"));
  return "REGEDIT4\r\n" + ansi.encode(body);
}

QByteArray Version5() {
  QStringEncoder utf16(QStringEncoder::Utf16LE);
  QString body = QString::fromUtf8(kBody);
  body.replace(QString::fromUtf8("\xa7\xa9\xab"), QString::fromUtf8("§©«"));
  // The two bytes are the UTF-16LE byte order mark, which comes before the header line.
  return QByteArray("\xff\xfe") +
         utf16.encode(QStringLiteral("Windows Registry Editor Version 5.00\r\n") + body);
}

TEST(RegistryExportTest, BothFormatsBecomeTheSameSettings) {
  // Both exports run through the same checks, so any difference between the two readers fails one
  // pass of this loop.
  for (const QByteArray& bytes : {Regedit4(), Version5()}) {
    QString error;
    const std::optional<RegistrySettings> read = ReadRegistryExport(bytes, &error);
    ASSERT_TRUE(read) << error.toStdString();
    QTemporaryDir dir;
    auto store = SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
    ApplyRegistrySettings(*read, *store);
    EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ComPort")), QStringLiteral("COM3"));
    EXPECT_EQ(store->ReadIntSetting(QStringLiteral("SpeakerListSize")), 128);
    EXPECT_TRUE(store->ReadBoolSetting(QStringLiteral("UseSpeakerTimeWarning")));
    // The export escapes quotes and backslashes with a backslash, and reading must undo each
    // escape.
    EXPECT_EQ(store->ReadStringSetting(QStringLiteral("ReportHeader")),
              QStringLiteral("Городская дума \"Север\" C:\\Отчёты"));
    // The scrambled password is kept as it was stored.
    EXPECT_EQ(store->ReadStringSetting(QStringLiteral("BasicROVUData_22")), QStringLiteral("§©«"));
    // The hex value is split over two lines with a trailing backslash; its four bytes b4,00,00,00
    // are read low byte first, giving 0xb4 = 180.
    EXPECT_EQ(store->ReadIntSetting(QStringLiteral("DelegateVoteTime")), 180);
    // A dword above 0x7FFFFFFF keeps its bit pattern in the int setting and does not become an
    // error.
    EXPECT_EQ(store->ReadIntSetting(QStringLiteral("DisplayVHPYesColor")),
              static_cast<int>(0x8000000Fu));
    EXPECT_EQ(store->ReadIntIfPresent(QStringLiteral("BlockChannel_2")), 1);
    EXPECT_EQ(read->unknown, QStringList{QStringLiteral("SomethingElse")});
    ASSERT_EQ(read->refused.size(), 1);
    EXPECT_TRUE(read->refused[0].contains(QLatin1String("ShowReplyList")));
    // Eight values are kept, from ComPort to BlockChannel_2; SomethingElse is unknown and
    // ShowReplyList is refused, so neither is counted.
    EXPECT_EQ(read->values.size(), 8u);
  }
}

TEST(RegistryExportTest, DamagedExportsAreRefusedWithAReason) {
  // Cases in order: empty input, an unknown REGEDIT5 header, only a foreign key, a key line
  // without its closing bracket, a value name without its closing quote, an unquoted string value,
  // and a version 5 export cut short after 300 bytes.
  const QByteArray damaged[] = {
      QByteArray(),
      QByteArray("REGEDIT5\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur]\r\n"),
      QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"A\"=\"b\"\r\n"),
      QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur\r\n"),
      QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur]\r\n\"ComPort=1\r\n"),
      QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur]\r\n"
                 "\"ComPort\"=COM1\r\n"),
      Version5().left(300),
  };
  for (const QByteArray& bytes : damaged) {
    // The first 80 bytes name the failing case in the test output.
    SCOPED_TRACE(bytes.left(80).toStdString());
    QString error;
    EXPECT_FALSE(ReadRegistryExport(bytes, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
}  // namespace murmex
