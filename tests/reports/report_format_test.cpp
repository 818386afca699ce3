/*
 * Checks the names and paths given to automatic vote exports, and the mapping from a file's
 * extension to a ReportFormat and back to a file-dialog filter.
 */
#include "reports/report_format.h"

#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(AutomaticVoteExportTest, NamesTheFileAfterMatterKindAndSerialNumber) {
  struct Case {
    const char* matter;
    bool shortReport;
    int serial;
    const char* name;
  };
  const Case cases[] = {
      {"Budget: 2005/06", true, 1, "Budget_ 2005_06 - Short_1.rtf"},
      {"", false, 12, "Murmex Control - Full_12.rtf"},
      {"a\\b*c?d<e>f|g", true, 3, "a_b_c_d_e_f_g - Short_3.rtf"},
      {"Бюджет на 2007 год", false, 2, "Бюджет на 2007 год - Full_2.rtf"},
      {"../../etc/x", true, 4, ".._.._etc_x - Short_4.rtf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutomaticVoteExportName(QString::fromUtf8(c.matter), c.shortReport, c.serial),
              QString::fromUtf8(c.name))
        << c.matter;
}

TEST(AutomaticVoteExportTest, PathPutsOneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(AutomaticVoteExportPath(QStringLiteral("/home/op/Reports"),
                                    QStringLiteral("Budget: 2005/06"), true, 1),
            QStringLiteral("/home/op/Reports/Budget_ 2005_06 - Short_1.rtf"));
  // A folder given with a trailing slash still gets exactly one separator before the name.
  EXPECT_EQ(AutomaticVoteExportPath(QStringLiteral("/home/op/Reports/"), QString(), false, 2),
            QStringLiteral("/home/op/Reports/Murmex Control - Full_2.rtf"));
}

TEST(ReportFormatTest, FormatFollowsTheExtensionAndFiltersReadAsOffered) {
  // The extension is matched regardless of case. An unknown extension, or no extension at all,
  // gives an empty result.
  EXPECT_EQ(ReportFormatFromFileName(QStringLiteral("a.PDF")), ReportFormat::Pdf);
  EXPECT_EQ(ReportFormatFromFileName(QStringLiteral("/x/b.rtf")), ReportFormat::Rtf);
  EXPECT_EQ(ReportFormatFromFileName(QStringLiteral("c.Csv")), ReportFormat::Csv);
  EXPECT_EQ(ReportFormatFromFileName(QStringLiteral("d.xlsx")), ReportFormat::Xlsx);
  EXPECT_FALSE(ReportFormatFromFileName(QStringLiteral("e.xls")));
  EXPECT_FALSE(ReportFormatFromFileName(QStringLiteral("noext")));
  // Russian names and the lower-case extensions the files are written with.
  EXPECT_EQ(ReportFormatFilter(ReportFormat::Rtf), Str(22408) + QStringLiteral(" (*.rtf)|*.rtf"));
  EXPECT_EQ(ReportFormatFilter(ReportFormat::Csv), Str(22409) + QStringLiteral(" (*.csv)|*.csv"));
  EXPECT_EQ(ReportFormatFilter(ReportFormat::Xlsx),
            Str(22410) + QStringLiteral(" (*.xlsx)|*.xlsx"));
  EXPECT_EQ(ReportFormatFilter(ReportFormat::Pdf), Str(22407) + QStringLiteral(" (*.pdf)|*.pdf"));
}

}  // namespace
}  // namespace murmex
