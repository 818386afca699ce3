/*
 * Builds the content of each report as a ReportDocument: heading, print date, page caption, header
 * and summary fields, table columns and rows. Captions and titles come from the hall's string
 * table by number, and texts arrive already formatted except for dates, vote counts and durations,
 * which the helpers here format. No builder paints anything or touches a table. The vote report
 * picks one of three arrangements from closed and full, and the seating reports share one column
 * layout.
 */
#include "reports/report_layouts.h"

#include "common/languages.h"
#include "common/string_table.h"

#include <QLocale>

#include <cmath>

namespace murmex {
namespace {

// Caption gaps: values start 8 screen pixels after their caption, the vote counts 16.
constexpr int kValueGap = 8;
// Both gaps are screen pixels; the renderer scales them by the device's dpi over 96, so 16 px
// becomes 50 device units at 300 dpi.
constexpr int kCountGap = 16;

// An empty report header leaves the title alone; otherwise the result is "header - title".
QString Heading(const QString& reportHeader, int titleId) {
  const QString title = HallStr(titleId);
  return reportHeader.isEmpty() ? title : reportHeader + QStringLiteral(" - ") + title;
}

// Widths are millimetres of the printed page; wrapping is on unless a caller turns it off.
ReportColumn Column(int titleId, double widthMm, CellAlign align = CellAlign::Left,
                    bool wrap = true) {
  return {HallStr(titleId), widthMm, align, wrap};
}

// The field is shown and wraps its value; the caption is followed by gap screen pixels before the
// value.
ReportField Field(int captionId, const QString& value, int gap = kValueGap) {
  return {HallStr(captionId), value, gap, false, true};
}

// Hours are not wrapped at 24: 125 minutes gives "02:05", and 1500 gives "25:00".
QString DurationText(int minutes) {
  return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

// The three captions sit at consecutive string numbers, so startId names start, startId + 1 stop
// and startId + 2 duration.
QList<ReportField> ConferenceTimeFields(const ConferenceTimesText& t, int startId) {
  return {Field(startId, t.start), Field(startId + 1, t.stop),
          Field(startId + 2, DurationText(t.durationMinutes))};
}

// The hall's short date with the year in full (a report outlives its century's two digits).
QString HallDateFormat() {
  // The hall's language picks the locale, with the system locale as the fallback.
  QString format =
      LocaleForLanguage(HallLanguage(), QLocale::system()).dateFormat(QLocale::ShortFormat);
  // A format that already has "yyyy" is left alone, because widening "yyyy" would give eight y's;
  // "dd.MM.yy" becomes "dd.MM.yyyy".
  if (!format.contains(QLatin1String("yyyy")))
    format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return format;
}

}  // namespace

QString ReportDateText(const QDateTime& at) {
  return at.toString(HallDateFormat());
}

QString ReportDateTimeText(const QDateTime& at) {
  return at.toString(HallDateFormat() + QStringLiteral(" HH:mm:ss"));
}

QString VoteCountText(double value, bool wholeWeights) {
  // Seven significant digits first, then the fixed decimals.
  double rounded = value;
  // Zero and infinite or NaN values skip the rounding, since log10 of zero is minus infinity and
  // the scale would be meaningless.
  if (value != 0 && std::isfinite(value)) {
    // The magnitude is the count of digits before the point: 1234.5678 gives floor(3.09) + 1 = 4.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // With magnitude 4 the scale is 10^3, so 1234.5678 rounds to 1234.568; 12345678.9 has
    // magnitude 8, scale 0.1, and rounds to 12345680.
    const double scale = std::pow(10.0, 7 - magnitude);
    rounded = std::round(value * scale) / scale;
  }
  // Whole weights drop the decimals after the significant-digit rounding: 1234.568 prints as
  // "1235", otherwise as "1234.568".
  return QString::number(rounded, 'f', wholeWeights ? 0 : 3);
}

int AbsentVoterCount(int absentVoters, int notVoted, bool nonVotingVotersAreAbsent) {
  return absentVoters + (nonVotingVotersAreAbsent ? notVoted : 0);
}

ReportDocument VoteReport(const VoteReportInput& in) {
  ReportDocument doc;
  // The vote report prints its date with the time, unlike the other listings, which print the date
  // only.
  doc.heading = Heading(in.reportHeader, 12205);
  doc.printedAt = ReportDateTimeText(in.printedAt);
  doc.pageCaption = HallStr(12204);

  QList<ReportField> subject;
  // A closed vote gets an extra caption-only line, with no value, ahead of the matter.
  if (in.closed)
    subject.append({HallStr(187), QString(), 0, false, false});
  subject.append(Field(181, in.matter));
  ReportField yesDescription = Field(182, in.yesDescription);
  // An empty yes or no description is kept in the list but hidden, so the renderer skips its line.
  yesDescription.hidden = in.yesDescription.isEmpty();
  ReportField noDescription = Field(183, in.noDescription);
  noDescription.hidden = in.noDescription.isEmpty();
  subject.append(yesDescription);
  subject.append(noDescription);
  subject.append(Field(199, QString::number(in.serialNumber)));

  // The decision heads the figures in every form, the closed ones included: it names nobody.
  ReportField decision = Field(22502, in.decision);
  decision.hidden = in.decision.isEmpty();
  // The figures are the decision line, then yes, no and abstain totals and the absent count, all
  // but the decision with the wider count gap.
  const QList<ReportField> counts = {
      decision, Field(194, VoteCountText(in.yes, in.wholeWeights), kCountGap),
      Field(195, VoteCountText(in.no, in.wholeWeights), kCountGap),
      Field(196, VoteCountText(in.abstain, in.wholeWeights), kCountGap),
      Field(193, QString::number(in.absent), kCountGap)};

  // The full open form puts the subject above a delegate table and the figures below it.
  if (in.full && !in.closed) {
    doc.headerFields = subject;
    doc.columns = {Column(12201, 15, CellAlign::Center), Column(12200, 40), Column(12206, 35),
                   Column(12202, 55), Column(12203, 35)};
    for (const VoteDelegateRow& r : in.delegates)
      doc.rows.append({{r.seatNumber > 0 ? QString::number(r.seatNumber) : QString(), r.lastName,
                        r.firstName, r.function, r.result},
                       false});
    doc.summaryFields = counts;
    return doc;
  }
  // Both closed forms, short and full, end up here with no columns or rows, so full has no effect
  // once closed is set.
  if (in.closed) {
    // The closed forms have their summary band only: nothing names a voter.
    doc.summaryFields = subject + counts;
    return doc;
  }
  // The short open form has no table: subject and figures head the page, and the summary lists the
  // yes and no voters joined by ", ".
  doc.headerFields = subject + counts;
  doc.summaryFields = {Field(188, in.yesVoters.join(QStringLiteral(", "))),
                       Field(189, in.noVoters.join(QStringLiteral(", ")))};
  return doc;
}

ReportDocument AttendanceReport(const QString& reportHeader, const QDateTime& printedAt,
                                const ConferenceTimesText& times,
                                const QList<AttendanceRow>& rows) {
  ReportDocument doc;
  doc.heading = Heading(reportHeader, 12503);
  // Attendance and fee reports print the date only; each cell text may hold several lines, one per
  // visit or fee line.
  doc.printedAt = ReportDateText(printedAt);
  doc.pageCaption = HallStr(12502);
  doc.headerFields = ConferenceTimeFields(times, 12508);
  doc.columns = {Column(12500, 15, CellAlign::Center), Column(12501, 60), Column(12507, 45),
                 Column(12504, 30), Column(12505, 30)};
  for (const AttendanceRow& r : rows)
    doc.rows.append({{r.seats, r.name, r.function, r.arrived, r.departed}, false});
  return doc;
}

ReportDocument FeeReport(const QString& reportHeader, const QDateTime& printedAt,
                         const ConferenceTimesText& times, const QList<AttendanceRow>& rows,
                         int feeMethod) {
  ReportDocument doc;
  doc.heading = Heading(reportHeader, 12703);
  doc.printedAt = ReportDateText(printedAt);
  doc.pageCaption = HallStr(12702);
  // The header shows start, stop and duration from the conference times, with captions from 12708
  // onwards.
  doc.headerFields = ConferenceTimeFields(times, 12708);
  doc.columns = {Column(12700, 15, CellAlign::Center),
                 Column(12701, 48),
                 Column(12711, 33),
                 Column(12707, 34),
                 Column(12704, 25, CellAlign::Right),
                 Column(12705, 25, CellAlign::Right)};
  // For any fee method other than 0 or 1 the report keeps its heading, times and columns but gets
  // no rows.
  if (feeMethod != 0 && feeMethod != 1)
    return doc;
  for (const AttendanceRow& r : rows)
    doc.rows.append({{r.feeSeats, r.name, r.socSecNumber, r.function, r.times, r.fees}, false});
  return doc;
}

namespace {

// Both seating reports share this heading, caption and three-column layout and differ only in
// their rows.
ReportDocument SeatingReport(const QString& reportHeader, const QDateTime& printedAt) {
  ReportDocument doc;
  doc.heading = Heading(reportHeader, 12004);
  doc.printedAt = ReportDateText(printedAt);
  doc.pageCaption = HallStr(12003);
  doc.columns = {Column(12000, 20, CellAlign::Center), Column(12001, 80), Column(12002, 80)};
  return doc;
}

}  // namespace

ReportDocument SeatingBySeatReport(const QString& reportHeader, const QDateTime& printedAt,
                                   const QList<SeatingRow>& rows) {
  ReportDocument doc = SeatingReport(reportHeader, printedAt);
  for (const SeatingRow& r : rows) {
    // A seat with neither an ordinary nor a present delegate name gives no row.
    if (r.ordinaryName.isEmpty() && r.presentName.isEmpty())
      continue;
    // The row is underlined when its seat is taken by someone other than the ordinary delegate.
    doc.rows.append({{QString::number(r.seatNumber), r.ordinaryName, r.presentName}, r.replaced});
  }
  return doc;
}

ReportDocument SeatingByNameReport(const QString& reportHeader, const QDateTime& printedAt,
                                   const QList<SeatingRow>& rows) {
  ReportDocument doc = SeatingReport(reportHeader, printedAt);
  for (const SeatingRow& r : rows)
    doc.rows.append({{r.seatNumber > 0 ? QString::number(r.seatNumber) : QString(), r.ordinaryName,
                      r.replaced ? r.presentName : QString()},
                     r.replaced});
  return doc;
}

ReportDocument DelegateListReport(const QString& reportHeader, const QDateTime& printedAt,
                                  const QList<DelegateListRow>& rows) {
  ReportDocument doc;
  doc.heading = Heading(reportHeader, 12105);
  doc.printedAt = ReportDateText(printedAt);
  doc.pageCaption = HallStr(12104);
  doc.columns = {Column(12100, 35), Column(12106, 30), Column(12101, 45), Column(12102, 40),
                 Column(12103, 30)};
  // Exactly one document row per input row, so the space is reserved up front.
  doc.rows.reserve(rows.size());
  for (const DelegateListRow& r : rows)
    doc.rows.append({{r.lastName, r.firstName, r.organisation, r.function, r.socSecNumber}, false});
  return doc;
}

ReportDocument AgendaReport(const QString& reportHeader, const QDateTime& printedAt,
                            const QList<AgendaRow>& rows) {
  ReportDocument doc;
  doc.heading = Heading(reportHeader, 12303);
  doc.printedAt = ReportDateText(printedAt);
  doc.pageCaption = HallStr(12302);
  doc.columns = {Column(12300, 20, CellAlign::Center), Column(12301, 160)};
  for (const AgendaRow& r : rows)
    doc.rows.append({{r.orderNumber, r.matter}, false});
  return doc;
}

ReportDocument UnitTestReport(const UnitTestReportInput& in) {
  ReportDocument doc;
  doc.heading = Heading(in.reportHeader, 17100);
  doc.printedAt = ReportDateTimeText(in.printedAt);
  doc.pageCaption = HallStr(17101);
  // The header fields follow this fixed order regardless of the order of the caption numbers.
  doc.headerFields = {Field(17108, in.testWhat),
                      Field(17109, in.testHow),
                      Field(17106, in.testTime),
                      Field(17107, in.runningTime),
                      Field(17103, QString::number(in.retryCount)),
                      Field(17110, QString::number(in.timeoutSeconds)),
                      Field(17104, QString::number(in.unitCount)),
                      Field(17105, QString::number(in.deadCount)),
                      Field(17102, in.summary)};
  doc.columns = {Column(17040, 15, CellAlign::Center),
                 Column(17041, 25),
                 Column(17042, 45),
                 Column(17043, 20),
                 Column(17044, 22),
                 Column(17045, 25, CellAlign::Center),
                 Column(17046, 28, CellAlign::Center)};
  // Every cell is passed through as text, so the untested placeholders and counts print as the
  // reader set them.
  for (const UnitTestRow& r : in.rows)
    doc.rows.append({{r.seatNumber, r.unitId, r.status, r.runningTime, r.batteryLevel, r.goodCount,
                      r.failedCount},
                     false});
  return doc;
}

}  // namespace murmex
