#pragma once

#include "storage/write_result.h"

#include <QHash>
#include <QString>

namespace murmex {

class MessageSink;
class DelegateDatabase;
struct SeatInfoSnapshot;

// The vote's marks and results in the delegate register: while the vote dashboard is open the
// register shows only the delegates at voter seats (sorted by last name) and holds their seat
// numbers; after a completed vote each of them holds his result text for the reports.
class VoteRegister {
 public:
  VoteRegister(DelegateDatabase& dm, MessageSink& messages) : dm_(dm), messages_(messages) {}

  // Marks every delegate at a voter seat with the seat's number and an empty result. Then narrows
  // the register to the marked delegates in last-name order, remembering the index and filter it
  // had. Each write is whole or not at all: on a failure the register holds what it held.
  WriteResult MarkVoters(const SeatInfoSnapshot& seats);
  // Result text per DelegateID, written into the marked records.
  WriteResult WriteResults(const QHash<int, QString>& results);
  // Clears mark and result of every marked delegate and gives the register back its index and
  // filter.
  WriteResult ClearMarks();

 private:
  // Walks every record of the register with its filter off; change edits the current record
  // and answers whether it changed it.
  template <typename Change>
  bool Walk(Change change, bool progress);

  DelegateDatabase& dm_;
  MessageSink& messages_;
  bool marked_ = false;
  QString savedIndex_;
  bool savedFiltered_ = false;
};

}  // namespace murmex
