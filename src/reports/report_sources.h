#pragma once

#include "reports/report_layouts.h"

namespace murmex {

class DelegateDatabase;

// Readers that fill the layouts' inputs from the open database. Each walks its table in the
// order and with the filter the caller has set (unless said otherwise) and gives the table back
// at the record it stood on, with its views told nothing of the walk — also when a read throws.

// The full vote report's rows from the delegate table.
QList<VoteDelegateRow> ReadVoteRows(DelegateDatabase& dm);

// The names (FirstLastNameCalculated) of the delegates whose stored result is for, and of those
// whose result is against, in table order; codes and the words of older registers alike.
struct VoterNames {
  QStringList yes;
  QStringList no;
};
VoterNames ReadVoterNames(DelegateDatabase& dm);

// Attendance and fee rows for every delegate the register shows (after a stop: those who
// attended), with the fee lines of the conference fee computation.
QList<AttendanceRow> ReadAttendanceRows(DelegateDatabase& dm, int feeMethod, int conferenceMinutes);

// Seats in seat order with their ordinary and present delegates.
QList<SeatingRow> ReadSeatingBySeat(DelegateDatabase& dm);
// Every ordinary delegate of a seat, by last name, with the seat and the delegate who replaces
// them there. Reads only: the register's order, filter and position are as before afterwards.
QList<SeatingRow> ReadSeatingByName(DelegateDatabase& dm);

QList<DelegateListRow> ReadDelegateList(DelegateDatabase& dm);
// The agenda in matter-number order, whatever order the agenda table shows.
QList<AgendaRow> ReadAgenda(DelegateDatabase& dm);

// The units of the seating list (seats with a unit, in seat order) as the unit test lists them
// before a test: every result "- - - -" and the counts 0.
QList<UnitTestRow> ReadUntestedUnits(DelegateDatabase& dm);

}  // namespace murmex
