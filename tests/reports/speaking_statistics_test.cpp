#include "reports/speaking_statistics.h"

#include "data_test_support.h"
#include "storage/delegate_database.h"
#include "storage/meeting_journal.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

QDateTime At(int day, const char* time) {
  return QDateTime(QDate(2026, 12, day), QTime::fromString(QString::fromLatin1(time)));
}

// "name speeches/replies seconds" per figure, in the order given.
QStringList Lines(const QList<SpeakingFigures>& figures) {
  QStringList lines;
  for (const SpeakingFigures& f : figures)
    lines
        << QStringLiteral("%1 %2/%3 %4").arg(f.name).arg(f.speeches).arg(f.replies).arg(f.seconds);
  return lines;
}

// Speaking statistics over the archive's meetings of a date range: per delegate (two of one name
// apart), per organisation and per matter; a speech over midnight counts whole, one without an
// end counts nothing, and meetings outside the range are left out.
class SpeakingStatisticsTest : public test::EngineTest {
 protected:
  DbConnection& db() { return f.Dm().Connection(); }
};

TEST_P(SpeakingStatisticsTest, CountsSpeechesRepliesAndTimeOfTheMeetingsInTheRange) {
  const int anna =
      f.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Berg"), 1.0, QStringLiteral("Greens"));
  const int boris =
      f.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Volk"), 1.0, QStringLiteral("Reds"));
  const int twin =
      f.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Berg"), 1.0, QStringLiteral("Reds"));
  MeetingJournal journal(db());
  const QString annaName = QStringLiteral("Anna Berg");
  const QString borisName = QStringLiteral("Boris Volk");
  // Before the range.
  ASSERT_TRUE(journal.BeginMeeting({At(1, "10:00:00"), {}, {}}).ok);
  ASSERT_TRUE(
      journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), At(1, "10:00:00")).ok);
  ASSERT_TRUE(journal.SpeechStarted({1, false, anna, annaName, 1, 101, At(1, "10:01:00")}).ok);
  ASSERT_TRUE(journal.StopMeeting(At(1, "11:00:00"), {}, {}).ok);
  ASSERT_TRUE(journal.SealOpenMeeting().ok);
  // In the range: an evening meeting into the night.
  ASSERT_TRUE(journal.BeginMeeting({At(10, "22:00:00"), {}, {}}).ok);
  ASSERT_TRUE(
      journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), At(10, "22:00:00")).ok);
  ASSERT_TRUE(journal.SpeechStarted({1, false, anna, annaName, 1, 101, At(10, "22:01:00")}).ok);
  ASSERT_TRUE(journal.SpeechEnded(1, At(10, "22:03:30"), false).ok);
  ASSERT_TRUE(journal.SpeechStarted({2, true, boris, borisName, 2, 102, At(10, "22:02:00")}).ok);
  ASSERT_TRUE(journal.SpeechEnded(2, At(10, "22:02:40"), false).ok);
  ASSERT_TRUE(
      journal.StepMatter(QStringLiteral("2"), QStringLiteral("Roads"), At(10, "23:50:00")).ok);
  ASSERT_TRUE(journal.SpeechStarted({1, false, twin, annaName, 3, 103, At(10, "23:59:00")}).ok);
  ASSERT_TRUE(journal.SpeechEnded(1, At(11, "00:01:00"), false).ok);
  // A unit without a delegate.
  ASSERT_TRUE(journal.SpeechStarted({3, false, 0, QString(), 0, 140, At(11, "00:02:00")}).ok);
  ASSERT_TRUE(journal.SpeechEnded(3, At(11, "00:02:10"), false).ok);
  ASSERT_TRUE(journal.StopMeeting(At(11, "00:30:00"), {}, {}).ok);
  ASSERT_TRUE(journal.SealOpenMeeting().ok);
  // In the range, still open: the speech running has no end yet.
  ASSERT_TRUE(journal.BeginMeeting({At(12, "09:00:00"), {}, {}}).ok);
  ASSERT_TRUE(
      journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), At(12, "09:00:00")).ok);
  ASSERT_TRUE(journal.SpeechStarted({2, false, boris, borisName, 2, 102, At(12, "09:10:00")}).ok);

  const std::optional<SpeakingStatistics> s =
      ReadSpeakingStatistics(db(), QDate(2026, 12, 10), QDate(2026, 12, 12));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->meetings, 2);
  EXPECT_EQ(s->meetingSeconds, 2 * 3600 + 30 * 60);
  EXPECT_EQ(Lines(s->delegates),
            (QStringList{QStringLiteral("Anna Berg 1/0 150"), QStringLiteral("Anna Berg 1/0 120"),
                         QStringLiteral("Boris Volk 1/1 40"), QStringLiteral(" 1/0 10")}));
  EXPECT_EQ(Lines(s->organisations),
            (QStringList{QStringLiteral("Reds 2/1 160"), QStringLiteral("Greens 1/0 150"),
                         QStringLiteral(" 1/0 10")}));
  EXPECT_EQ(Lines(s->matters),
            (QStringList{QStringLiteral("1. Budget 2/1 190"), QStringLiteral("2. Roads 2/0 130")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SpeakingStatisticsTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
