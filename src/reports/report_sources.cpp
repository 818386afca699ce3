/*
 * Reads the rows the report builders take from the open DelegateDatabase's delegate, seating and
 * agenda tables. Every walk runs under a HeldTable, which records the table's bookmark, index and
 * filter and disables its controls, then puts them all back when it goes out of scope; so a reader
 * may switch index or filter during its walk. Vote results are parsed and put into the hall's
 * words, attendance and fees come from the conference figures joined to delegate details by
 * DelegateID, and the seating-by-name list joins seats to delegates by the ordinary delegate's ID.
 */
#include "reports/report_sources.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "common/vote_result.h"
#include "rules/meeting/conference_figures.h"
#include "storage/delegate_database.h"

#include <QHash>

#include <algorithm>

namespace murmex {
namespace {

// Keeps a table's position, order, filter and views for the length of a walk.
class HeldTable {
 public:
  // Controls stay disabled for the whole walk, so bound views do not follow each record the reader
  // visits.
  explicit HeldTable(Table& table)
      : table_(table),
        position_(table.GetBookmark()),
        index_(table.IndexName()),
        filtered_(table.Filtered()) {
    table_.DisableControls();
  }
  ~HeldTable() {
    // Index and filter come back before the bookmark, so the saved position is found in the
    // restored order and filter; each is set only if a reader changed it.
    if (table_.IndexName() != index_)
      table_.SetIndexName(index_);
    if (table_.Filtered() != filtered_)
      table_.SetFiltered(filtered_);
    table_.GotoBookmark(position_);
    table_.EnableControls();
  }
  HeldTable(const HeldTable&) = delete;
  HeldTable& operator=(const HeldTable&) = delete;

 private:
  Table& table_;
  Table::Bookmark position_;
  QString index_;
  bool filtered_;
};

QString Text(const Table& table, const char* field) {
  return table.Value(QString::fromLatin1(field)).toString();
}

// The placeholder the untested-unit rows show for status, running time and battery level.
const QString kUntested = QStringLiteral("- - - -");

// A stored vote result in the hall's words; a value that is no result is shown as it stands.
QString ResultWords(const QString& stored) {
  const std::optional<VoteResult> result = ParseVoteResult(stored);
  // A value that does not parse prints as stored instead of being dropped.
  return result ? VoteResultWords(*result, HallLanguage()) : stored;
}

}  // namespace

QList<VoteDelegateRow> ReadVoteRows(DelegateDatabase& dm) {
  Table& t = dm.DelegateTable();
  HeldTable held(t);
  QList<VoteDelegateRow> rows;
  // The walk keeps the table's current index and filter, so the rows follow whatever order and
  // filter the delegate table has.
  for (t.First(); !t.Eof(); t.Next())
    rows.append({t.IntValue(QStringLiteral("VoteResultSeatNumber")), Text(t, "LastName"),
                 Text(t, "FirstName"), Text(t, "Function"), ResultWords(Text(t, "VoteResult"))});
  return rows;
}

VoterNames ReadVoterNames(DelegateDatabase& dm) {
  Table& t = dm.DelegateTable();
  HeldTable held(t);
  VoterNames names;
  for (t.First(); !t.Eof(); t.Next()) {
    const std::optional<VoteResult> result = ParseVoteResult(Text(t, "VoteResult"));
    // Rows without a parsable result, and results marked neither for nor against, add no name.
    if (!result)
      continue;
    if (result->mark == VoteMark::For)
      names.yes.append(Text(t, "FirstLastNameCalculated"));
    else if (result->mark == VoteMark::Against)
      names.no.append(Text(t, "FirstLastNameCalculated"));
  }
  return names;
}

QList<AttendanceRow> ReadAttendanceRows(DelegateDatabase& dm, int feeMethod,
                                        int conferenceMinutes) {
  Table& t = dm.DelegateTable();
  QHash<int, std::pair<QString, QString>> details;
  {
    HeldTable held(t);
    for (t.First(); !t.Eof(); t.Next())
      details.insert(t.IntValue(QStringLiteral("DelegateID")),
                     {Text(t, "Function"), Text(t, "SocSecNumber")});
  }
  const QList<feecache> cache = RebuildFeeCache(dm);
  QList<AttendanceRow> rows;
  for (const AttendeeFigures& f :
       ConferenceReportFigures(dm, cache, feeMethod, conferenceMinutes)) {
    // A figure whose delegate is missing from the details gets an empty function and social
    // security number.
    const auto detail = details.value(f.delegateId);
    rows.append({f.fullName, detail.first, detail.second, f.attendance.seats, f.attendance.arrived,
                 f.attendance.departed, f.fees.seats, f.fees.times, f.fees.fees});
  }
  return rows;
}

QList<SeatingRow> ReadSeatingBySeat(DelegateDatabase& dm) {
  Table& t = dm.SeatingTable();
  HeldTable held(t);
  // The index is switched only when needed; HeldTable puts the caller's index back afterwards.
  if (t.IndexName() != QLatin1String("bySeatNumber"))
    t.SetIndexName(QStringLiteral("bySeatNumber"));
  QList<SeatingRow> rows;
  for (t.First(); !t.Eof(); t.Next()) {
    const int ordinary = t.IntValue(QStringLiteral("OrdinaryDelegateID"));
    const int present = t.IntValue(QStringLiteral("DelegateID"));
    SeatingRow r;
    r.seatNumber = t.IntValue(QStringLiteral("SeatNumber"));
    r.ordinaryName = Text(t, "OrdinaryDelegateNameLookup");
    // The ordinary delegate in their own seat leaves the present column empty.
    if (present != 0 && present != ordinary) {
      r.presentName = Text(t, "DelegateNameLookup");
      r.replaced = true;
    }
    rows.append(r);
  }
  return rows;
}

QList<SeatingRow> ReadSeatingByName(DelegateDatabase& dm) {
  // The seats of the ordinary delegates and the replacements (replacementinfo) by ordinary
  // delegate.
  QHash<int, SeatingRow> byOrdinary;
  {
    Table& seats = dm.SeatingTable();
    HeldTable held(seats);
    for (seats.First(); !seats.Eof(); seats.Next()) {
      const int ordinary = seats.IntValue(QStringLiteral("OrdinaryDelegateID"));
      // Seats without an ordinary delegate have nobody to list by name.
      if (ordinary == 0)
        continue;
      SeatingRow r;
      r.seatNumber = seats.IntValue(QStringLiteral("SeatNumber"));
      const int present = seats.IntValue(QStringLiteral("DelegateID"));
      if (present != 0 && present != ordinary) {
        r.presentName = Text(seats, "DelegateNameLookup");
        r.replaced = true;
      }
      // Should two seats carry the same ordinary delegate, the later seat in the walk replaces the
      // earlier.
      byOrdinary.insert(ordinary, r);
    }
  }
  Table& t = dm.DelegateTable();
  HeldTable held(t);
  // Filter off and the last-name index make the walk visit every delegate in last-name order; the
  // second HeldTable restores both.
  t.SetFiltered(false);
  t.SetIndexName(QStringLiteral("byLastName"));
  QList<SeatingRow> rows;
  for (t.First(); !t.Eof(); t.Next()) {
    const auto it = byOrdinary.constFind(t.IntValue(QStringLiteral("DelegateID")));
    // Delegates with no seat of their own are left out.
    if (it == byOrdinary.constEnd())
      continue;
    SeatingRow r = *it;
    // The name comes from the delegate table, not the seat's lookup.
    r.ordinaryName = Text(t, "FirstLastNameCalculated");
    rows.append(r);
  }
  return rows;
}

QList<DelegateListRow> ReadDelegateList(DelegateDatabase& dm) {
  Table& t = dm.DelegateTable();
  HeldTable held(t);
  QList<DelegateListRow> rows;
  // One row per record of the current walk, so the table's record count is reserved.
  rows.reserve(t.RecordCount());
  for (t.First(); !t.Eof(); t.Next())
    rows.append({Text(t, "LastName"), Text(t, "FirstName"), Text(t, "Organisation"),
                 Text(t, "Function"), Text(t, "SocSecNumber")});
  return rows;
}

QList<AgendaRow> ReadAgenda(DelegateDatabase& dm) {
  Table& t = dm.AgendaTable();
  HeldTable held(t);
  // Agenda rows always come out in matter-number order, whatever index the caller had.
  if (t.IndexName() != QLatin1String("byMatterNumber"))
    t.SetIndexName(QStringLiteral("byMatterNumber"));
  QList<AgendaRow> rows;
  for (t.First(); !t.Eof(); t.Next())
    rows.append({Text(t, "MatterOrderNumber"), Text(t, "Matter")});
  return rows;
}

QList<UnitTestRow> ReadUntestedUnits(DelegateDatabase& dm) {
  Table& t = dm.SeatingTable();
  HeldTable held(t);
  QList<UnitTestRow> rows;
  for (t.First(); !t.Eof(); t.Next()) {
    const int unit = t.IntValue(QStringLiteral("DelegateUnitID"));
    // Seats with no delegate unit are skipped.
    if (unit == 0)
      continue;
    rows.append({QString::number(t.IntValue(QStringLiteral("SeatNumber"))), QString::number(unit),
                 kUntested, kUntested, kUntested, QStringLiteral("0"), QStringLiteral("0")});
  }
  // Sorting by the number's value puts seat 9 before seat 10; equal seats keep their table order,
  // and a seat text that is no number counts as 0.
  std::stable_sort(rows.begin(), rows.end(), [](const UnitTestRow& a, const UnitTestRow& b) {
    return a.seatNumber.toInt() < b.seatNumber.toInt();
  });
  return rows;
}

}  // namespace murmex
