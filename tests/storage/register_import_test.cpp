/*
 * Tests register import on both storage engines, from planning through applying. SetUp adds one
 * fee type and keeps its id, and Plan offers that fee type by name to PlanRegisterImport. Planning
 * detects encoding and separator, maps header names to Delegate fields, builds rows and a preview,
 * and lists bad rows by file line without writing anything. ApplyRegisterImport then stores the
 * planned rows, and a single refused row leaves the table as it was.
 */
#include "storage/register_import.h"
#include "data_test_support.h"
#include "storage/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace murmex {
namespace {

class RegisterImportTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // When the engine is not available or the base setup failed, no fee type is added and the test
    // body is skipped.
    if (IsSkipped() || HasFatalFailure())
      return;
    Table& types = f.Dm().FeeTypeTable();
    types.Insert();
    types.SetValue(QStringLiteral("FeeName"), QStringLiteral("Почасовая"));
    ASSERT_TRUE(types.Post());
    // The id given to the new row is kept for Plan's fee map and for checking FeeID after an
    // import.
    hourly = types.IntValue(QStringLiteral("FeeTypeID"));
  }

  RegisterImportPlan Plan(const QByteArray& bytes) {
    // Only this one fee name is known. The comma file writes it in lower case and still maps, so
    // the lookup ignores case.
    return PlanRegisterImport(bytes, DelegateTableDef(), {{QStringLiteral("Почасовая"), hourly}});
  }
  QStringList LastNames() {
    QStringList names;
    Table& d = f.Dm().DelegateTable();
    // Refresh is needed so that rows written by ApplyRegisterImport through the same table are
    // seen.
    d.Refresh();
    for (d.First(); !d.Eof(); d.Next())
      names << d.DisplayText(QStringLiteral("LastName"));
    return names;
  }
  // Every file of the open database folder with its digest; nothing for a server database,
  // whose files belong to the server.
  QStringList FolderDigest() {
    QStringList digest;
    if (f.OnServer())
      return digest;
    const QDir dir(f.Catalog().CurrentDatabaseDir());
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      EXPECT_TRUE(file.open(QIODevice::ReadOnly));
      // Each entry is the file name and its SHA-256 in hex. The list is sorted by name, so two
      // digests compare equal only if the same files hold the same bytes.
      digest << name + u' ' +
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return digest;
  }

  int hourly = 0;
};

TEST_P(RegisterImportTest, ReadsEachEncodingAndSeparator) {
  // In the comma file, "Дума, город" and "1,5" are quoted because they contain the separator. The
  // semicolon file needs no quotes, and its English headers must map to the same fields as the
  // Russian ones.
  const QString commaText = QStringLiteral(
      "Фамилия,Имя,Организация,Вес голоса,Тип оплаты,Время доклада\r\n"
      "Петрова,Анна,\"Дума, город\",1,почасовая,00:02:00\r\n"
      "Сидоров,Иван,Совет,\"1,5\",,1:30\r\n");
  const QString semicolonText = QStringLiteral(
      "LastName;FirstName;Organisation;VoteWeight;FeeType;SpeakingTime\n"
      "Петрова;Анна;Дума, город;1;Почасовая;00:02:00\n"
      "Сидоров;Иван;Совет;1,5;;1:30\n");
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* encoding;
    QChar separator;
  };
  // The first case starts with the UTF-8 byte-order mark, which must be recognised and must not
  // end up in the first header name.
  const Case cases[] = {
      {"UTF-8 with mark, comma", QByteArray("\xEF\xBB\xBF") + commaText.toUtf8(), "UTF-8", u','},
      {"UTF-8, semicolon", semicolonText.toUtf8(), "UTF-8", u';'},
      {"Windows-1251, comma", QStringEncoder("windows-1251").encode(commaText), "Windows-1251",
       u','},
      {"Windows-1251, semicolon", QStringEncoder("windows-1251").encode(semicolonText),
       "Windows-1251", u';'},
  };
  for (const Case& c : cases) {
    const RegisterImportPlan plan = Plan(c.bytes);
    ASSERT_TRUE(plan.error.isEmpty()) << c.name;
    EXPECT_EQ(plan.encoding, c.encoding) << c.name;
    EXPECT_EQ(plan.separator, c.separator) << c.name;
    EXPECT_EQ(plan.mappedFields, QStringList({"LastName", "FirstName", "Organisation", "VoteWeight",
                                              "FeeTypeLookup", "SpeakingTime"}))
        << c.name;
    EXPECT_TRUE(plan.problems.isEmpty()) << c.name << plan.problems.value(0).reason.toStdString();
    ASSERT_EQ(plan.rows.size(), 2u) << c.name;
    // Column 2 of the first preview row keeps its comma in both files, quoted or not.
    EXPECT_EQ(plan.preview.value(0).value(2), "Дума, город") << c.name;
  }

  ASSERT_TRUE(ApplyRegisterImport(f.Dm().DelegateTable(), Plan(semicolonText.toUtf8())));
  EXPECT_EQ(LastNames(), QStringList({"Петрова", "Сидоров"}));
  Table& d = f.Dm().DelegateTable();
  ASSERT_TRUE(d.Locate(QStringLiteral("LastName"), QStringLiteral("Сидоров")));
  // "1,5" with a decimal comma is stored as 1.5.
  EXPECT_DOUBLE_EQ(d.Value(QStringLiteral("VoteWeight")).toDouble(), 1.5);
  // "1:30" is read as minutes and seconds and shown as 00:01:30.
  EXPECT_EQ(d.DisplayText(QStringLiteral("SpeakingTime")), "00:01:30");
  ASSERT_TRUE(d.Locate(QStringLiteral("LastName"), QStringLiteral("Петрова")));
  EXPECT_EQ(d.IntValue(QStringLiteral("FeeID")), hourly);
}

TEST_P(RegisterImportTest, BadRowsAreListedByLineAndNothingIsWrittenBeforeAcceptance) {
  f.AddDelegate("Олег", "Кузнецов");
  const QString text = QStringLiteral(
      "Фамилия;Имя;Тип оплаты;Номер ордера;Примечание\n"
      "Петрова;Анна;;1;\"две\nстроки\"\n"                  // lines 2 and 3
      ";Иван;;2;\n"                                        // line 4: no last name
      "\n"                                                 // line 5: empty, skipped
      "Очень-очень-длинная-фамилия-больше-32;Ирина;;3;\n"  // line 6
      "Смирнова;Светлана;Суточная;4;\n"                    // line 7: unknown fee type
      "Волков;Олег;;сорок;\n"                              // line 8: not a number
      "Егоров;Максим;;5;\n");                              // line 9
  const QStringList before = FolderDigest();
  const RegisterImportPlan plan = Plan(text.toUtf8());
  // "Примечание" matches no field and is mapped to an empty name, so its column is left out.
  EXPECT_EQ(plan.mappedFields,
            QStringList({"LastName", "FirstName", "FeeTypeLookup", "OrderNumber", ""}));
  ASSERT_EQ(plan.problems.size(), 4);
  EXPECT_EQ(plan.problems[0].line, 4);
  EXPECT_EQ(plan.problems[0].reason, "Не заполнено поле «Фамилия»");
  EXPECT_EQ(plan.problems[1].line, 6);
  EXPECT_EQ(plan.problems[1].reason, "Слишком длинный текст в поле «Фамилия»");
  EXPECT_EQ(plan.problems[2].line, 7);
  EXPECT_EQ(plan.problems[2].reason, "Неизвестный тип оплаты «Суточная»");
  EXPECT_EQ(plan.problems[3].line, 8);
  // rowLines gives each accepted row the line it starts on: 2 for the two-line row, 9 for the
  // last.
  EXPECT_EQ(plan.rowLines, QList<int>({2, 9}));
  // Planning (and then cancelling) leaves the database as it was, byte for byte in a folder.
  EXPECT_EQ(FolderDigest(), before);
  EXPECT_EQ(LastNames(), QStringList({"Кузнецов"}));

  ASSERT_TRUE(ApplyRegisterImport(f.Dm().DelegateTable(), plan));
  // Only the two accepted rows are added, after the delegate that was already there.
  EXPECT_EQ(LastNames(), QStringList({"Кузнецов", "Петрова", "Егоров"}));
}

TEST_P(RegisterImportTest, AFileWithoutAKnownHeaderIsRefused) {
  EXPECT_FALSE(Plan(QByteArray()).error.isEmpty());
  // Headers with no known column name are refused, even when the rows look well formed.
  EXPECT_FALSE(Plan("a,b,c\n1,2,3\n").error.isEmpty());
}

TEST_P(RegisterImportTest, ARefusedRowStoresNothing) {
  RegisterImportPlan plan =
      Plan(QStringLiteral("Фамилия,Имя\nПетрова,Анна\nСидоров,Иван\n").toUtf8());
  ASSERT_EQ(plan.rows.size(), 2u);
  // A row the database refuses (its required first name taken away) ends the whole import.
  plan.rows[1][DelegateTableDef().FieldIndex(QStringLiteral("FirstName"))] = QVariant();
  EXPECT_FALSE(ApplyRegisterImport(f.Dm().DelegateTable(), plan));
  // The valid first row is not left behind either: nothing from the plan is stored.
  EXPECT_EQ(LastNames(), QStringList());
}

// Each test runs once per engine and is named after it.
INSTANTIATE_TEST_SUITE_P(Engines, RegisterImportTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
