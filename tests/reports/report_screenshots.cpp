// Renders the first page of every report layout from the demo database, with a conference's
// visits, a replaced seat and a finished vote added, as PNG pictures into <folder>/reports; and
// the print progress window.
#include "app/demo_profile.h"
#include "data_test_support.h"
#include "reports/database_reports.h"
#include "reports/report_renderer.h"
#include "reports/vote_reports.h"
#include "settings/data_root.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "windows/reports/print_progress_form.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace murmex {
namespace {

// A meeting on the demo register: the first twelve seats came at 9:00, seat 3 left for a while,
// everyone left at 11:30; seat 5 is taken by the delegate of seat 20; votes by seat parity.
void AddMeeting(DelegateDatabase& dm) {
  // Seat and delegate pairs are copied out in table order before any write, and both loops below
  // walk this copy.
  Table& seats = dm.SeatingTable();
  Table& delegates = dm.DelegateTable();
  QList<std::pair<int, int>> seated;  // seat, delegate
  bool stored = true;
  for (seats.First(); !seats.Eof(); seats.Next())
    seated.append({seats.IntValue(QStringLiteral("SeatNumber")),
                   seats.IntValue(QStringLiteral("DelegateID"))});
  for (const auto& [seat, delegate] : seated) {
    // Stops at the first seat number above 12 in table order, so only seats listed before it get
    // visits.
    if (seat > 12)
      break;
    // The call sits left of &&, so every write still runs after an earlier failure; stored ends
    // false if any write failed.
    stored = dm.LogArrival(delegate, seat, QStringLiteral("09:00:00")) && stored;
    // Seat 3 gets a second visit: out at 09:40:00, back at 10:15:00, then out with the rest at
    // 11:30:00.
    if (seat == 3) {
      stored = dm.LogDeparture(delegate, seat, QStringLiteral("09:40:00")) && stored;
      stored = dm.LogArrival(delegate, seat, QStringLiteral("10:15:00")) && stored;
    }
    stored = dm.LogDeparture(delegate, seat, QStringLiteral("11:30:00")) && stored;
  }
  // Every seated delegate found in the delegate table gets a result. Seats divisible by three vote
  // Против and the rest За, so seat 6 votes against and seat 7 for.
  for (const auto& [seat, delegate] : seated) {
    if (!delegates.Locate(QStringLiteral("DelegateID"), delegate))
      continue;
    delegates.SetValue(QStringLiteral("VoteResultSeatNumber"), seat);
    delegates.SetValue(QStringLiteral("VoteResult"),
                       seat % 3 == 0 ? QStringLiteral("Против") : QStringLiteral("За"));
    stored = delegates.Post() && stored;
  }
  // Seating checks are off only while seat 5 is given the delegate of the twentieth pair, and they
  // are switched back on right after.
  dm.SetCheckSeating(false);
  if (seats.Locate(QStringLiteral("SeatNumber"), 5) && seated.size() >= 20) {
    seats.SetValue(QStringLiteral("DelegateID"), seated[19].second);
    stored = seats.Post() && stored;
  }
  dm.SetCheckSeating(true);
  // Any failed write aborts the program instead of rendering the pictures.
  if (!stored)
    qFatal("the sample meeting was not stored");
}

// Writes the report as a PDF in a temporary folder, then has pdftoppm render page 1 alone at 70
// dpi into dir/name.png. Returns true only when the PDF is written and pdftoppm exits with 0; the
// PDF goes when work leaves scope.
bool SavePage(const ReportDocument& doc, const QString& dir, const QString& name) {
  QTemporaryDir work;
  const QString pdf = work.filePath(QStringLiteral("r.pdf"));
  QString error;
  if (!WritePdfReport(doc, pdf, &error)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
    return false;
  }
  return QProcess::execute(
             QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
              QStringLiteral("-l"), QStringLiteral("1"), pdf, QDir(dir).filePath(name)}) == 0;
}

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  using namespace murmex;
  // The offscreen platform is set before QApplication exists, unless the caller chose one, so no
  // display is needed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Exit code 2 means the folder argument is missing; 1 means the demo data or a picture failed.
  if (argc < 2) {
    std::fprintf(stderr, "usage: report_screenshots FOLDER\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("reports"));
  QDir().mkpath(out);
  // The demo profile lives in a temporary folder, so every run starts from fresh demo data.
  QTemporaryDir profile;
  test::RecordingSink sink;
  if (!CreateDemoProfile(profile.path(), sink).ok)
    return 1;
  const QString root = DataRootFromBase(profile.path());
  DatabaseCatalog catalog(root);
  // Loads the profile's database list and selects its first entry.
  catalog.UseList(
      DatabaseCatalog::LoadListFile(QDir(root).filePath(DatabaseCatalog::ListFileName())), 0);
  DelegateDatabase dm(catalog, sink);
  if (!dm.TablesOpen())
    return 1;
  AddMeeting(dm);

  const QString header = QStringLiteral("Городской совет");
  const QDateTime at(QDate(2026, 12, 13), QTime(11, 45, 10));
  bool ok = true;
  DatabaseReportOptions options{header, 0, at};
  // ok sits right of &&, so every layout is rendered even after one fails.
  for (const QString& name : DatabaseReportNames())
    ok = SavePage(*DatabaseReport(name, dm, options), out, name) && ok;

  FinishedVote vote;
  vote.matter = QStringLiteral("Об утверждении бюджета города на 2007 год");
  vote.yesDescription = QStringLiteral("утвердить в первом чтении");
  vote.serialNumber = 1;
  vote.yes = 27;
  vote.no = 13;
  // Each tuple gives closed, full and the picture name; the same FinishedVote is reused with only
  // closed changed.
  for (const auto& [closed, full, name] :
       {std::tuple{false, false, "vote-short"}, std::tuple{false, true, "vote-full"},
        std::tuple{true, false, "vote-short-closed"}, std::tuple{true, true, "vote-full-closed"}}) {
    vote.closed = closed;
    ok = SavePage(VoteReportFromDatabase(dm, vote, full, header, at), out,
                  QString::fromLatin1(name)) &&
         ok;
  }

  // The progress window is shown and advanced to 40 before its widget is grabbed to a PNG.
  TQRPrintProgressForm progress;
  progress.show();
  progress.Step(40);
  ok = progress.grab().save(QDir(out).filePath(QStringLiteral("print-progress.png"))) && ok;
  return ok ? 0 : 1;
}
