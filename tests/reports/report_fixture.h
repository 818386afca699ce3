#pragma once

#include "data_test_support.h"

namespace murmex::test {

// A small register with Cyrillic names: Анна Петрова sits in her own seat 1 and came twice;
// Иван Иванов is the ordinary delegate of seat 2, where Олег Сидоров sits in for him; seat 3 is
// empty; two agenda matters stored out of order.
struct ReportData {
  int anna = 0;
  int ivan = 0;
  int oleg = 0;
};
ReportData FillReportData(DataFixture& f);

// Writes a meeting into the database in the folder databaseDir (of a data root), as a console
// would have left it: every present seat arrives at from and leaves at to. The fee type of the
// register's first delegate gets a full-meeting tier (23:59) of fullMeetingAmount.
bool LogMeeting(const QString& databaseDir, const QString& from, const QString& to,
                double fullMeetingAmount);

}  // namespace murmex::test
