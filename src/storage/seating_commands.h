#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace murmex {

class MessageSink;
class DelegateDatabase;

// The seat commands of the seating list editor and their enabling, on the Seating table's
// current seat. No windows: the editor wires its menu items and its grid to these.
class SeatingCommands {
 public:
  // The grid column a command acts on.
  enum class Column { Ordinary, Delegate, Other };

  struct Enabling {
    bool select = false;
    bool makeOrdinary = false;
    bool replace = false;
    bool notPresent = false;
    bool noDelegate = false;
    bool allOrdinary = false;
    bool allVote = false;
    bool newSeat = false;
    bool eraseSeat = false;
  };

  struct EnablingInput {
    int delegateCount = 0;
    int seatCount = 0;
    bool running = false;  // a conference runs
    // The conference session took the clearing commands away (from its start to its reset).
    bool clearingLocked = false;
    Column column = Column::Other;
    bool ordinarySet = false;  // the seat has an ordinary delegate
    bool delegateSet = false;  // the seat has a delegate
  };

  struct Hit {
    int row = 0;  // visible row of the Seating table
    Column column = Column::Delegate;
  };

  // running and clockText: the conference session's state and its clock ("hh:mm:ss").
  SeatingCommands(DelegateDatabase& dm, MessageSink& messages, std::function<bool()> running,
                  std::function<QString()> clockText);

  static Column ColumnOf(const QString& field);
  static Enabling Decide(const EnablingInput& input);
  // The enabling for the current seat.
  Enabling Current(Column column, bool clearingLocked) const;

  // Each command answers whether it changed the seating.
  // Seats the delegate chosen (a DelegateID) in column.
  bool SelectDelegate(Column column, const QVariant& chosen);
  bool MakeOrdinary();
  bool ReplaceDelegate();
  bool DelegateNotPresent();
  bool NoDelegate(Column column);
  bool AllOrdinary();
  bool AllVote();
  bool NewSeat();
  bool EraseSeat();
  // Double click on Present or Voting.
  bool TogglePresent();
  bool ToggleVoting();
  // Posts a seat that is being edited or inserted (the Return key, leaving the editor).
  void PostPending();

  // From the seat after the current one, wrapping, up to the current one (not tested itself):
  // the first seat whose delegate's name (the ordinary one's first when withOrdinary) contains
  // text. Without a hit, tells so (11222) and leaves the position alone.
  std::optional<Hit> FindByName(const QString& text, bool matchCase, bool withOrdinary);

 private:
  // The register's current delegate: the row the register grid stands on.
  QVariant RegisterDelegateID() const;
  bool Running() const { return running_ && running_(); }
  bool PostOrCancel();
  // Posts the seat in editing and writes the attendance log in one transaction; tells the
  // operator and answers false when either is refused (the seat and the log stay as stored).
  bool StoreWithLog(int seatNumber, const std::function<bool()>& writeLog);

  DelegateDatabase& dm_;
  MessageSink& messages_;
  std::function<bool()> running_;
  std::function<QString()> clockText_;
};

}  // namespace murmex
