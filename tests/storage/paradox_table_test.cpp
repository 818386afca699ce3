/*
 * Writes Paradox tables with the test writer, reads them back through the storage reader, and
 * checks what comes out. The parameterized test covers three code-page headers, each field type
 * the writer offers apart from memo, nulls, and values compared as text. A second test feeds raw
 * bytes to the Cyrillic code-page chooser and decoder. A third checks that unreadable input is
 * refused and that memo fields come back null with a note naming the field.
 */
#include "storage/paradox_table.h"
#include "paradox_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using test::WrittenField;

// The order matters: the test reads fields[0], [1], [5] and expects "VoteWeight" at index 3.
// Lengths add up to 4+32+2+8+8+4+4 = 62 bytes per record.
const std::vector<WrittenField> kFields = {
    test::AutoIncField("DelegateID"), test::AlphaField("LastName", 32),
    test::ShortField("OrderNumber"),  test::NumberField("VoteWeight"),
    test::CurrencyField("Amount"),    test::TimeField("SpeakingTime"),
    test::LongField("FeeID"),
};

// An invalid QVariant stands for a null field; the writer skips it and the reader must report it
// as invalid again.
std::vector<QVariantList> Rows() {
  return {
      {1, QStringLiteral("Иванов-Ёлкин"), 3, 1.5, 12.25, 90000, 2},
      {2, QStringLiteral("Smith"), QVariant(), 0.0, QVariant(), QVariant(), -7},
      {7, QVariant(), -2, 2.0, 0.5, 86399000, QVariant()},
  };
}

// guessed is what the reader must report in encodingGuessed, that is, whether the code page came
// from the letters rather than from the header.
struct CodePageCase {
  int written;         // the code page in the header
  const char* expect;  // the code page the texts are decoded with
  bool guessed;
};

class ParadoxTableTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(ParadoxTableTest, ReadsBackEveryFieldAsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Delegate.DB"));
  ASSERT_TRUE(test::WriteParadoxTable(path, kFields, Rows(), GetParam().written));

  const ParadoxReadResult read = ReadParadoxTable(path);
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  EXPECT_EQ(read.table.encoding, QLatin1String(GetParam().expect));
  EXPECT_EQ(read.table.encodingGuessed, GetParam().guessed);
  ASSERT_EQ(read.table.fields.size(), kFields.size());
  EXPECT_EQ(read.table.fields[0].type, ParadoxFieldType::AutoInc);
  EXPECT_EQ(read.table.fields[1].type, ParadoxFieldType::Alpha);
  EXPECT_EQ(read.table.fields[1].length, 32);
  EXPECT_EQ(read.table.fields[5].type, ParadoxFieldType::Time);
  // The lookup is made with a lower-case name against the written "VoteWeight" and still finds
  // index 3, so FieldIndex must not depend on case.
  EXPECT_EQ(read.table.FieldIndex(QStringLiteral("voteweight")), 3);
  ASSERT_EQ(read.table.rows.size(), 3u);
  const std::vector<QVariantList> expected = Rows();
  for (size_t r = 0; r < expected.size(); ++r)
    for (int f = 0; f < expected[r].size(); ++f) {
      const QVariant want = expected[r][f];
      const QVariant got = read.table.rows[r][f];
      SCOPED_TRACE(testing::Message() << "row " << r << " field " << f);
      // Validity is checked on its own so that a null read as an empty string or zero still fails.
      EXPECT_EQ(got.isValid(), want.isValid());
      if (want.isValid()) {
        // Values are compared through toString, so 12.25 written as currency or 90000 written as
        // time only has to match in its text form.
        EXPECT_EQ(got.toString(), want.toString());
      }
    }
}

// The writer encodes texts in IBM866 only for 866 and in windows-1251 otherwise. The 437 header
// therefore carries windows-1251 texts, which the reader must find by guessing.
INSTANTIATE_TEST_SUITE_P(CodePages, ParadoxTableTest,
                         ::testing::Values(CodePageCase{866, "IBM866", false},
                                           CodePageCase{1251, "windows-1251", false},
                                           CodePageCase{437, "windows-1251", true}));

TEST(ParadoxEncodingTest, GuessesTheCyrillicCodePageFromTheLetters) {
  const QByteArray in866 = QByteArray("\x88\xa2\xa0\xad\xae\xa2 \x8f\xa5\xe2\xe0");  // Иванов Петр
  const QByteArray in1251 = QByteArray("\xc8\xe2\xe0\xed\xee\xe2 \xcf\xe5\xf2\xf0");
  bool guessed = false;
  // A header code page of 0 leaves the choice to the bytes, so guessed is set.
  EXPECT_EQ(ChooseCyrillicEncoding(0, in866, &guessed), QLatin1String("IBM866"));
  EXPECT_TRUE(guessed);
  EXPECT_EQ(ChooseCyrillicEncoding(0, in1251, &guessed), QLatin1String("windows-1251"));
  EXPECT_EQ(DecodeCyrillic(in866, QStringLiteral("IBM866")), QStringLiteral("Иванов Петр"));
  // A known header code page wins even over bytes that read as windows-1251, and guessed is
  // cleared.
  EXPECT_EQ(ChooseCyrillicEncoding(866, in1251, &guessed), QLatin1String("IBM866"));
  EXPECT_FALSE(guessed);
}

TEST(ParadoxTableFailureTest, RefusesFilesThatAreNoTablesAndNamesMemoFields) {
  QTemporaryDir dir;
  const QString junk = dir.filePath(QStringLiteral("junk.db"));
  QFile file(junk);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 3000 bytes of 'x' are long enough to hold a header, yet they are still not a table.
  file.write(QByteArray(3000, 'x'));
  file.close();
  EXPECT_FALSE(ReadParadoxTable(junk).ok);
  EXPECT_FALSE(ReadParadoxTable(dir.filePath(QStringLiteral("missing.db"))).ok);
  // An empty byte array must be refused as well, not read as a table without fields.
  EXPECT_FALSE(ReadParadoxBytes(QByteArray()).ok);

  const QString memo = dir.filePath(QStringLiteral("memo.db"));
  ASSERT_TRUE(test::WriteParadoxTable(memo, {test::LongField("ID"), test::MemoField("Notes", 11)},
                                      {{1, QStringLiteral("x")}}, 1251));
  QFile bytes(memo);
  ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
  const ParadoxReadResult read = ReadParadoxBytes(bytes.readAll());
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  EXPECT_EQ(read.table.rows.at(0).at(0).toInt(), 1);
  // The memo text is not read: the cell is null and the table's notes hold one entry that starts
  // with the field name.
  EXPECT_FALSE(read.table.rows.at(0).at(1).isValid());
  ASSERT_EQ(read.table.notes.size(), 1);
  EXPECT_TRUE(read.table.notes.at(0).startsWith(QLatin1String("Notes")));
}

}  // namespace
}  // namespace murmex
