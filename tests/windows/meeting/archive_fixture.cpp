/*
 * Fills db with a council archive through MeetingJournal. For each of count meetings on
 * consecutive days it records a roll call, begins the meeting and steps through three matters with
 * their speeches. The first two matters also get a vote each. The meeting is then stopped with
 * every delegate's stay and sealed. The first failed journal call returns false, and the meetings
 * already written stay in db.
 */
#include "archive_fixture.h"

#include "storage/meeting_journal.h"

#include <QStringList>

namespace murmex::test {

bool WriteCouncilArchive(DbConnection& db, int count, int speechesPerMatter) {
  // Six names, but only the first five speak, vote and stay. The sixth is recorded as absent.
  const QStringList names = {QStringLiteral("Анна Зорина"),   QStringLiteral("Борис Арбатов"),
                             QStringLiteral("Вера Миронова"), QStringLiteral("Глеб Белов"),
                             QStringLiteral("Дарья Орлова"),  QStringLiteral("Егор Павлов")};
  const QStringList matters = {QStringLiteral("Об утверждении бюджета города"),
                               QStringLiteral("О ремонте дорог"), QStringLiteral("Разное")};
  MeetingJournal journal(db);
  for (int m = 0; m < count; ++m) {
    // Meeting m falls m days after the first meeting's day.
    const QDate day = QDate(2026, 12, 10).addDays(m);
    const auto at = [&day](int h, int min, int s = 0) { return QDateTime(day, QTime(h, min, s)); };
    JournalRollCall rollCall{QStringLiteral("free arrival"), at(9, 55), {}};
    // Delegates 1 to 5 are present, each with the same number in both fields.
    for (int d = 0; d < 5; ++d)
      rollCall.present.append({d + 1, d + 1});
    bool ok =
        journal.RecordRollCall(rollCall).ok &&
        journal
            .BeginMeeting({at(10, 0), QStringLiteral("Совет"),
                           m % 2 ? QStringLiteral("Малый зал") : QStringLiteral("Большой зал")})
            .ok;
    for (int step = 0; ok && step < 3; ++step) {
      ok = journal.StepMatter(QString::number(step + 1), matters[step], at(10, step * 20)).ok;
      // Each matter takes 20 minutes; its speeches share them.
      const int slot = 1200 / (speechesPerMatter + 1);
      for (int s = 0; ok && s < speechesPerMatter; ++s) {
        // Speakers rotate with the matter: delegate (step + s) % 5 + 1. The channel alternates
        // between 1 and 2, and every third speech (s % 3 == 2) carries the true flag.
        const int d = (step + s) % 5;
        const QDateTime start = at(10, 0).addSecs(step * 1200 + s * slot + 70);
        ok = journal.SpeechStarted({1 + s % 2, s % 3 == 2, d + 1, names[d], d + 1, 101 + d, start})
                 .ok &&
             journal.SpeechEnded(1 + s % 2, start.addSecs(slot * 3 / 5 + s), s % 3 == 1).ok;
      }
      if (ok && step < 2) {
        JournalVote vote;
        vote.serialNumber = step + 1;
        vote.matter = matters[step];
        vote.yesText = QStringLiteral("принять");
        vote.noText = QStringLiteral("отклонить");
        // The first vote is open and the second is not. In both, delegate 4 votes no, delegate 5
        // abstains and the rest vote yes, which matches the counts 3 / 1 / 1.
        vote.open = step == 0;
        vote.takenAt = at(10, step * 20 + 15);
        vote.yesCount = 3;
        vote.noCount = 1;
        vote.abstainCount = 1;
        vote.yesWeight = 3;
        vote.noWeight = 1;
        vote.abstainWeight = 1;
        vote.result = QStringLiteral("complete");
        vote.verdict = step == 0 ? QStringLiteral("ПРИНЯТО") : QStringLiteral("НЕ ПРИНЯТО");
        vote.decisionRule = step == 0
                                ? QStringLiteral("больше половины от присутствующих: нужно 3, за 3")
                                : QStringLiteral("две трети от всех: нужно 4, за 3");
        for (int d = 0; d < 5; ++d)
          vote.keys.append({d + 1, names[d], d + 1,
                            d == 3   ? QStringLiteral("no")
                            : d == 4 ? QStringLiteral("abstain")
                                     : QStringLiteral("yes")});
        ok = journal.RecordVote(vote).ok;
      }
    }
    QList<JournalStay> stays;
    for (int d = 0; d < 5; ++d)
      stays.append({d + 1, names[d], d + 1,
                    d == 4 ? QStringLiteral("10:12:00") : QStringLiteral("10:00:00"),
                    d == 2 ? QStringLiteral("10:35:00") : QStringLiteral("11:00:00"),
                    d == 2   ? 35
                    : d == 4 ? 48
                             : 60});
    // Stays in minutes: 60, except 35 for delegate 3, who left at 10:35, and 48 for delegate 5,
    // who came at 10:12. The sixth delegate has empty times and 0.
    stays.append({6, names[5], 6, QString(), QString(), 0});
    // The meeting is sealed only after StopMeeting succeeds.
    ok = ok && journal.StopMeeting(at(11, 0), stays, {{1, 1, 60, 500.0}}).ok &&
         journal.SealOpenMeeting().ok;
    if (!ok)
      return false;
  }
  return true;
}

}  // namespace murmex::test
