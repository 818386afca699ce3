/*
 * Copies tables of the open delegate database into plain lists and passes them to the row-based
 * fee and attendance functions, leaving each walked table where it was. HeldPosition bookmarks a
 * table and disables its controls for the length of a scope; its destructor goes back to the
 * bookmark and re-enables the controls. ConferenceReportFigures reads the whole log once, then
 * walks the delegate register and builds each delegate's visits, attendance columns and fee lines
 * from that delegate's log rows.
 */
#include "rules/meeting/conference_figures.h"

#include "storage/delegate_database.h"

namespace murmex {
namespace {

// Keeps a table's position and views still for a walk.
class HeldPosition {
 public:
  // The bookmark is taken before the controls are disabled. Because the restore is in the
  // destructor, any way out of the scope returns the table to its row.
  explicit HeldPosition(Table& table) : table_(table), position_(table.GetBookmark()) {
    table_.DisableControls();
  }
  ~HeldPosition() {
    table_.GotoBookmark(position_);
    table_.EnableControls();
  }
  HeldPosition(const HeldPosition&) = delete;
  HeldPosition& operator=(const HeldPosition&) = delete;

 private:
  Table& table_;
  Table::Bookmark position_;
};

}  // namespace

QList<feecache> RebuildFeeCache(DelegateDatabase& dm) {
  Table& types = dm.FeeTypeTable();
  Table& steps = dm.FeeTable();
  QList<FeeTypeRow> typeRows;
  QList<FeeRow> stepRows;
  {
    // This scope ends before steps.First() below. The fee type position is therefore restored
    // before the fee steps are moved to their first row.
    HeldPosition heldTypes(types);
    steps.DisableControls();
    // With the link cleared, the walk over steps sees the Fee rows of every fee type, not only
    // those of the current one. The link is put back before the scope closes.
    const Table::MasterLink link = steps.ClearMasterLink();
    for (types.First(); !types.Eof(); types.Next())
      typeRows.append({types.IntValue(QStringLiteral("FeeTypeID")),
                       types.Value(QStringLiteral("FeeMethod")).toString()});
    for (steps.First(); !steps.Eof(); steps.Next())
      stepRows.append({steps.IntValue(QStringLiteral("FeeTypeID")),
                       steps.Value(QStringLiteral("FeeAmount")).toDouble(),
                       steps.Value(QStringLiteral("FeeTime")).toTime()});
    steps.SetMasterLink(link);
    steps.EnableControls();
  }
  // Runs after the link and the fee type position are back, so the fee steps start on their first
  // row under the restored fee type.
  steps.First();
  return RebuildFeeCache(typeRows, stepRows);
}

QList<DelegateLogRow> ReadDelegateLog(DelegateDatabase& dm) {
  Table& log = dm.DelegateLogTable();
  QList<DelegateLogRow> rows;
  HeldPosition held(log);
  // The filter is lifted so that rows of every delegate are read, then set back. HeldPosition's
  // destructor runs after that, so the position is restored on the filtered table.
  const bool filtered = log.Filtered();
  log.SetFiltered(false);
  // Sized from RecordCount taken while the filter is off, which is the count the loop walks.
  rows.reserve(log.RecordCount());
  for (log.First(); !log.Eof(); log.Next())
    rows.append({log.IntValue(QStringLiteral("DelegateID")),
                 log.IntValue(QStringLiteral("SeatNumber")),
                 log.Value(QStringLiteral("EventType")).toString(),
                 log.Value(QStringLiteral("EventTime")).toString()});
  log.SetFiltered(filtered);
  return rows;
}

QList<AttendeeFigures> ConferenceReportFigures(DelegateDatabase& dm, const QList<feecache>& cache,
                                               int feeMethod, int conferenceMinutes) {
  // The log is read once and split per delegate in memory, so the log table is not moved for each
  // delegate.
  const QList<DelegateLogRow> log = ReadDelegateLog(dm);
  Table& delegates = dm.DelegateTable();
  QList<AttendeeFigures> figures;
  HeldPosition held(delegates);
  for (delegates.First(); !delegates.Eof(); delegates.Next()) {
    AttendeeFigures f;
    f.delegateId = delegates.IntValue(QStringLiteral("DelegateID"));
    f.fullName = delegates.Value(QStringLiteral("FirstLastNameCalculated")).toString();
    const QList<DelegateLogRow> rows = LogRowsOfDelegate(log, f.delegateId);
    f.visits = PairLogRows(rows);
    f.attendance = AttendanceReportColumns(f.visits);
    // The fee lines are computed from the delegate's raw log rows, not from the paired visits,
    // together with the delegate's own FeeID.
    f.feeLines = ComputeFeeLines(rows, delegates.IntValue(QStringLiteral("FeeID")), cache,
                                 feeMethod, conferenceMinutes);
    f.fees = FeeReportColumns(f.feeLines);
    figures.append(std::move(f));
  }
  return figures;
}

// For example, header "Council" and title "Attendance" give "Council - Attendance". An empty
// header gives "Attendance".
QString ReportHeading(const QString& reportHeader, const QString& title) {
  if (reportHeader.isEmpty())
    return title;
  return reportHeader + QStringLiteral(" - ") + title;
}

}  // namespace murmex
