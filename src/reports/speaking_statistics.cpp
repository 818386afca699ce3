/*
 * Builds speaking statistics for a date range from the meeting journal in the database and turns
 * them into a banded report. ReadSpeakingStatistics runs four queries on one reused query object:
 * meeting times, agenda step labels, the delegates' current organisations and then the speeches.
 * It totals the speeches per delegate ID and name and per agenda step, then folds those totals
 * into per-delegate, per-organisation and per-matter tables ordered by Sorted. SpeakingReport and
 * ChartFigures only read the finished SpeakingStatistics, and Duration gives every time as hours,
 * minutes and seconds.
 */
#include "reports/speaking_statistics.h"

#include "common/string_table.h"
#include "reports/report_layouts.h"
#include "storage/db_connection.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace murmex {
namespace {

constexpr int kTitle = 22766;
constexpr int kDelegate = 22767;
constexpr int kOrganisation = 22768;
constexpr int kMatter = 22769;
constexpr int kSpeeches = 22770;
constexpr int kReplies = 22771;
constexpr int kTotal = 22772;
constexpr int kAverage = 22773;
constexpr int kShare = 22774;
constexpr int kPeriod = 22775;
constexpr int kMeetings = 22776;
constexpr int kMeetingTime = 22777;
constexpr int kPage = 22744;

// Seconds since an epoch of a journal time "yyyy-MM-ddTHH:mm:ss", read by hand: a long range
// holds hundreds of thousands of them. -1 when the text is not such a time.
qint64 JournalSeconds(const QString& t) {
  if (t.size() != 19)
    return -1;
  const auto number = [&t](int at, int length) {
    int value = 0;
    for (int i = at; i < at + length; ++i) {
      const int digit = t[i].digitValue();
      if (digit < 0)
        return -1;
      value = value * 10 + digit;
    }
    return value;
  };
  const QDate day(number(0, 4), number(5, 2), number(8, 2));
  if (!day.isValid())
    return -1;
  // Julian day times 86400 plus the clock gives a count of which only differences are used: a
  // clock of 10:15:30 adds 36930 seconds.
  return day.toJulianDay() * 86400 + number(11, 2) * 3600 + number(14, 2) * 60 + number(17, 2);
}

QString Duration(qint64 seconds) {
  // Hours do not wrap at a day: 3725 seconds read 1:02:05, and 90000 read 25:00:00.
  return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

QList<SpeakingFigures> Sorted(const QHash<QString, SpeakingFigures>& figures) {
  QList<SpeakingFigures> list = figures.values();
  // Equal times fall back to the name, ascending, so the order does not depend on the hash's
  // iteration order.
  std::sort(list.begin(), list.end(), [](const SpeakingFigures& a, const SpeakingFigures& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
  return list;
}

}  // namespace

qint64 SpeakingFigures::AverageSeconds() const {
  // Integer division: 125 seconds over two speeches give 62.
  const int count = speeches + replies;
  return count > 0 ? seconds / count : 0;
}

double SpeakingFigures::SharePercent(qint64 meetingSeconds) const {
  // With no meeting time the share is 0, not a division by zero; 600 of 3600 seconds give 16.67,
  // which the report shows as 16.7.
  return meetingSeconds > 0 ? 100.0 * static_cast<double>(seconds) / meetingSeconds : 0.0;
}

std::optional<SpeakingStatistics> ReadSpeakingStatistics(DbConnection& db, QDate from, QDate to) {
  SpeakingStatistics s;
  s.from = from;
  s.to = to;
  // The journal's times sort as texts: the range is the first second of from to the first of
  // the day after to.
  const QString low = from.toString(Qt::ISODate);
  const QString high = to.addDays(1).toString(Qt::ISODate);
  QSqlQuery query(db.Database());
  query.setForwardOnly(true);
  if (!query.prepare(QStringLiteral("SELECT \"StartedAt\", \"StoppedAt\" FROM \"Meeting\" WHERE "
                                    "\"StartedAt\" >= ? AND \"StartedAt\" < ?")))
    return std::nullopt;
  query.addBindValue(low);
  query.addBindValue(high);
  if (!query.exec())
    return std::nullopt;
  while (query.next()) {
    // A meeting counts even when its times cannot be read; only a readable stop after its start
    // adds to the total length.
    ++s.meetings;
    const qint64 start = JournalSeconds(query.value(0).toString());
    const qint64 stop = JournalSeconds(query.value(1).toString());
    if (start >= 0 && stop > start)
      s.meetingSeconds += stop - start;
  }
  // A long range holds hundreds of thousands of speeches: the rows carry numbers where they can,
  // the matters and organisations are looked up once, and each row meets one hash.
  QHash<qint64, QString> matterOf;  // by StepID
  if (!query.prepare(QStringLiteral(
          "SELECT st.\"StepID\", st.\"MatterOrderNumber\", st.\"Matter\" FROM \"MeetingStep\" st "
          "JOIN \"Meeting\" m ON m.\"MeetingID\" = st.\"MeetingID\" WHERE m.\"StartedAt\" >= ? "
          "AND m.\"StartedAt\" < ?")))
    return std::nullopt;
  query.addBindValue(low);
  query.addBindValue(high);
  if (!query.exec())
    return std::nullopt;
  while (query.next()) {
    const QString order = query.value(1).toString();
    const QString matter = query.value(2).toString();
    // A step is labelled "number. matter", so order 3 puts "3. " before the matter text; a step
    // without an order number is the matter text alone.
    matterOf.insert(query.value(0).toLongLong(),
                    order.isEmpty() ? matter : order + QStringLiteral(". ") + matter);
  }
  QHash<qint64, QString> organisationOf;  // by DelegateID
  if (!query.exec(QStringLiteral("SELECT \"DelegateID\", \"Organisation\" FROM \"Delegate\"")))
    return std::nullopt;
  while (query.next())
    organisationOf.insert(query.value(0).toLongLong(), query.value(1).toString());

  if (!query.prepare(QStringLiteral(
          "SELECT s.\"DelegateID\", s.\"DelegateName\", CASE WHEN s.\"Kind\" = 'reply' THEN 1 "
          "ELSE 0 END, s.\"StartedAt\", s.\"EndedAt\", s.\"StepID\" FROM \"MeetingSpeech\" s "
          "JOIN \"Meeting\" m ON m.\"MeetingID\" = s.\"MeetingID\" WHERE m.\"StartedAt\" >= ? "
          "AND m.\"StartedAt\" < ?")))
    return std::nullopt;
  query.addBindValue(low);
  query.addBindValue(high);
  if (!query.exec())
    return std::nullopt;
  // Per delegate and per agenda step first, by their numbers; a delegate's figures are kept per
  // name the journal gave him, so that two delegates of one name stay apart and a renamed one is
  // shown under each name.
  struct Named {
    QString name;
    SpeakingFigures figures;
  };
  QHash<qint64, QList<Named>> byDelegate;
  QHash<qint64, SpeakingFigures> byStep;
  while (query.next()) {
    const qint64 start = JournalSeconds(query.value(3).toString());
    const qint64 end = JournalSeconds(query.value(4).toString());
    // A speech whose times cannot be read or do not run forward still counts as a speech or reply,
    // but with 0 seconds.
    const qint64 seconds = start >= 0 && end > start ? end - start : 0;
    const bool reply = query.value(2).toInt() == 1;
    const QString name = query.value(1).toString();
    // The list holds one entry per distinct name seen for this delegate ID; a name not seen before
    // appends a fresh entry.
    QList<Named>& names = byDelegate[query.value(0).toLongLong()];
    auto named = std::find_if(names.begin(), names.end(),
                              [&name](const Named& n) { return n.name == name; });
    if (named == names.end())
      named = names.insert(names.end(), Named{name, {name, 0, 0, 0}});
    // A step ID not found among the range's steps still gets its own bucket, and its figures later
    // appear under an empty matter name.
    SpeakingFigures& step = byStep[query.value(5).toLongLong()];
    // The same speech counts once for its delegate-and-name entry and once for its step.
    for (SpeakingFigures* f : {&named->figures, &step}) {
      ++(reply ? f->replies : f->speeches);
      f->seconds += seconds;
    }
  }
  const auto add = [](QHash<QString, SpeakingFigures>& table, const QString& key,
                      const QString& name, const SpeakingFigures& figures) {
    SpeakingFigures& f = table[key];
    f.name = name;
    f.speeches += figures.speeches;
    f.replies += figures.replies;
    f.seconds += figures.seconds;
  };
  QHash<QString, SpeakingFigures> delegates;
  QHash<QString, SpeakingFigures> organisations;
  QHash<QString, SpeakingFigures> matters;
  for (auto it = byDelegate.cbegin(); it != byDelegate.cend(); ++it) {
    // The organisation comes from the delegate table as it stands now, not as it was at the time
    // of the speech; a delegate missing from that table falls under an empty organisation.
    const QString organisation = organisationOf.value(it.key());
    for (const Named& n : it.value()) {
      // The key joins name and ID with a NUL character, so two delegates of one name stay apart,
      // while the row still shows the plain name.
      add(delegates, n.name + QChar(0) + QString::number(it.key()), n.name, n.figures);
      // An organisation adds up every name of every one of its delegates.
      add(organisations, organisation, organisation, n.figures);
    }
  }
  for (auto it = byStep.cbegin(); it != byStep.cend(); ++it) {
    const QString matter = matterOf.value(it.key());
    // Steps with the same label merge into one row, so the same matter on two meetings shows once.
    add(matters, matter, matter, it.value());
  }
  s.delegates = Sorted(delegates);
  s.organisations = Sorted(organisations);
  s.matters = Sorted(matters);
  return s;
}

QString SpeakingTimeText(qint64 seconds) {
  return Duration(seconds);
}

QList<SpeakingFigures> ChartFigures(const QList<SpeakingFigures>& figures, int bars,
                                    const QString& restName) {
  // Zero or fewer bars give an empty list. With eight figures and five bars, the first four stay
  // and a fifth bar named restName sums figures five to eight; with one bar, that single bar sums
  // everything.
  if (bars <= 0)
    return {};
  if (figures.size() <= bars)
    return figures;
  QList<SpeakingFigures> shown = figures.first(bars - 1);
  SpeakingFigures rest;
  rest.name = restName;
  for (qsizetype i = bars - 1; i < figures.size(); ++i) {
    rest.speeches += figures[i].speeches;
    rest.replies += figures[i].replies;
    rest.seconds += figures[i].seconds;
  }
  shown.append(rest);
  return shown;
}

ReportDocument SpeakingReport(const SpeakingStatistics& s, const QString& reportHeader,
                              const QDateTime& printedAt) {
  ReportDocument doc;
  const QString title = Str(kTitle);
  // A report header, when set, goes before the title, joined by a hyphen.
  doc.heading = reportHeader.isEmpty() ? title : reportHeader + QStringLiteral(" - ") + title;
  doc.printedAt = ReportDateTimeText(printedAt);
  doc.pageCaption = Str(kPage);
  doc.headerFields = {
      {Str(kPeriod),
       s.from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
           s.to.toString(QStringLiteral("dd.MM.yyyy")),
       8, false, false},
      {Str(kMeetings), QString::number(s.meetings), 8, false, false},
      {Str(kMeetingTime), Duration(s.meetingSeconds), 8, false, false},
  };
  // Widths are in millimetres and add up to 180.
  doc.columns = {
      {Str(kDelegate), 64, CellAlign::Left, true},  {Str(kSpeeches), 26, CellAlign::Right, false},
      {Str(kReplies), 18, CellAlign::Right, false}, {Str(kTotal), 24, CellAlign::Right, false},
      {Str(kAverage), 24, CellAlign::Right, false}, {Str(kShare), 24, CellAlign::Right, false}};
  const struct {
    int caption;
    const QList<SpeakingFigures>& figures;
  } tables[] = {{kDelegate, s.delegates}, {kOrganisation, s.organisations}, {kMatter, s.matters}};
  // Each section starts with an underlined row that holds only its caption, in the first column,
  // followed by one row per figure. The share is taken of the whole meetings' length for all three
  // tables.
  for (const auto& t : tables) {
    doc.rows.append(
        {{Str(t.caption), QString(), QString(), QString(), QString(), QString()}, true});
    for (const SpeakingFigures& f : t.figures)
      doc.rows.append({{f.name, QString::number(f.speeches), QString::number(f.replies),
                        Duration(f.seconds), Duration(f.AverageSeconds()),
                        QString::number(f.SharePercent(s.meetingSeconds), 'f', 1)},
                       false});
  }
  return doc;
}

}  // namespace murmex
