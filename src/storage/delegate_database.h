#pragma once

// DelegateDatabase is the data module older documents call TDM1.

#include "storage/db_connection.h"
#include "storage/table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace murmex {

class DatabaseCatalog;
class MessageSink;

// Full name of a delegate: first name, a space when both are there, last name; null when both
// are null.
QVariant FullName(const QVariant& firstName, const QVariant& lastName);

// A note the seating editor leaves for the post that follows its command.
struct SeatNote {
  bool set = false;
  int oldDelegateID = 0;
  int newDelegateID = 0;
};

// What the seating editor notes of its last seat command; the seating posting rules read it to
// write the attendance log (a conflicting choice goes back to the seat as stored).
struct SeatCommandMemory {
  SeatNote delegateChanged;
  SeatNote delegateReplaced;
};

// What the data module needs of the delegate register editor: its grid's columns and its three
// filter lists.
class RegisterEditorHooks {
 public:
  enum class FilterList { Organisation, Function, Region };
  virtual ~RegisterEditorHooks() = default;
  virtual bool HasRegisterColumn(const QString& field) const = 0;
  virtual void SetColumnPickList(const QString& field, const QStringList& items) = 0;
  virtual void SetFilterList(FilterList list, const QStringList& items) = 0;
};

// What the seat verification needs of the seating view editor.
class SeatingViewEditor {
 public:
  virtual ~SeatingViewEditor() = default;
  virtual void CreateSeatObject(int seatNumber) = 0;
  virtual void DeleteSeatObject(int seatNumber) = 0;
  virtual void RefreshView() = 0;
};

// The data module of the delegate database: the tables of the open database with their
// cursors, and the rules attached to them. Lives on the user-interface thread.
class DelegateDatabase {
 public:
  // Creation: fee method texts, conversion of old fee tables in every database of the
  // catalog, and the tables of the current database opened.
  DelegateDatabase(DatabaseCatalog& catalog, MessageSink& messages);
  ~DelegateDatabase();
  DelegateDatabase(const DelegateDatabase&) = delete;
  DelegateDatabase& operator=(const DelegateDatabase&) = delete;

  void SetDatabaseDirectory(const QString& dir);
  QString DatabaseDirectory() const { return directory_; }
  // Opens every table of the current database exclusively; false (and every table closed)
  // when one cannot be opened, for instance because another program holds the database.
  // The writes below answer false when the database refused them; their callers tell the
  // operator (the answers cannot be dropped).
  [[nodiscard]] bool OpenTables();
  void CloseTables();
  bool TablesOpen() const;

  int DelegateCount() const;
  int AgendaCount() const;
  int SeatCount() const;

  void SetNewSeatPresent(const QString& text) { newSeatPresentText_ = text; }
  void SetNewSeatVoting(const QString& text) { newSeatVotingText_ = text; }

  // The display texts of field in every row of table, first to last, with an empty entry first
  // when withEmpty is set. The table's position is kept.
  static QStringList FillPickList(Table& table, bool withEmpty, const QString& field);

  [[nodiscard]] bool ResetSeatsToOrdinary();
  [[nodiscard]] bool SetVotingOfAllSeats(const QString& text);
  void LocateMatter(int matterID);

  [[nodiscard]] bool EmptyDelegateLog();
  [[nodiscard]] bool LogArrival(int delegateID, int seatNumber, const QString& timeText);
  [[nodiscard]] bool LogDeparture(int delegateID, int seatNumber, const QString& timeText);
  // An arrival (or a departure) for the delegate of every present seat, at the start (or the
  // stop) of a conference; steps the progress when one is open. The seats' position is kept.
  // A departure of oldDelegateID and an arrival of newDelegateID on a seat, both or neither; a
  // delegate 0 (nobody) gets no entry.
  [[nodiscard]] bool LogSeatChange(int oldDelegateID, int newDelegateID, int seatNumber,
                                   const QString& timeText);
  [[nodiscard]] bool LogPresentSeats(bool arrival, const QString& timeText);
  [[nodiscard]] bool ReassignLogDelegate(int fromDelegateID, int toDelegateID);
  [[nodiscard]] bool DeleteLogOfDelegate(int delegateID);
  void CollectLoggedDelegates(QList<int>& delegateIDs);
  [[nodiscard]] bool MarkDelegates(const QList<int>& delegateIDs);
  [[nodiscard]] bool ClearVoteResultMarks();

  // viewSeatNumbers: the seat numbers of the view's seat objects, ascending.
  bool VerifySeatingView(bool ask, const std::vector<int>& viewSeatNumbers,
                         SeatingViewEditor& view);

  void UpgradeFeeTables();

  // State. While CheckSeating is off (bulk operations, the editor's own toggles) the seating
  // posting rules stand aside.
  bool CheckSeating() const { return checkSeating_; }
  void SetCheckSeating(bool on) { checkSeating_ = on; }
  bool VoteResultFilter() const { return voteResultFilter_; }
  void SetVoteResultFilter(bool on);
  int LogFilterDelegateID() const { return logFilterDelegateID_; }
  void SetLogFilterDelegateID(int delegateID);
  int PostedSeatNumberID() const { return postedSeatNumberID_; }
  const QString& NewSeatPresentText() const { return newSeatPresentText_; }
  const QString& NewSeatVotingText() const { return newSeatVotingText_; }
  const QString& FeeMethodHourText() const { return feeMethodHourText_; }
  const QString& FeeMethodPeriodText() const { return feeMethodPeriodText_; }
  const QString& YesText() const { return yesText_; }
  const QString& NoText() const { return noText_; }
  SeatCommandMemory& SeatMemory() { return seatMemory_; }

  // The register's three filter lists: their selected entries (empty = the empty entry).
  void SetDelegateFilterSelection(const QString& organisation, const QString& function,
                                  const QString& region);
  void SetRegisterEditor(RegisterEditorHooks* hooks) { registerEditor_ = hooks; }
  // The conference session: whether it runs, and its clock text.
  void SetConferenceProbe(std::function<bool()> running, std::function<QString()> clockText);

  Table& DelegateTable() { return *delegate_; }
  Table& DelegateLookupTable() { return *delegateLookup_; }
  Table& OrganisationTable() { return *organisation_; }
  Table& FunctionTable() { return *function_; }
  Table& SpeakingTimeTable() { return *speakingTime_; }
  Table& FeeTypeTable() { return *feeType_; }
  Table& FeeTable() { return *fee_; }
  Table& SeatingTable() { return *seating_; }
  Table& AgendaTable() { return *agenda_; }
  Table& RegionTable() { return *region_; }
  Table& DelegateLogTable() { return *log_; }
  // The connection of the open database: its link to a server and the posts waiting for it.
  DbConnection& Connection() { return connection_; }

 private:
  std::vector<Table*> TablesInOpenOrder() const;
  void WireTables();
  bool DelegateFilterRecord(const RowView& row) const;
  void DelegateAfterInsert(Table& table);
  bool FeeTypeBeforePost(Table& table);
  void PickListChanged(const QString& field);
  void SeatingAfterInsert(Table& table);
  bool SeatingBeforePost(Table& table);
  void RememberStoredSeat(Table& table);
  void TakeBackSeatPost(Table& table, std::optional<qint64> postedKey);
  void SeatingAfterPost(Table& table);
  bool RewriteEverySeat(const std::function<bool(Table&)>& change);
  bool WriteLog(int delegateID, int seatNumber, const char* eventType, const QString& timeText);
  bool ConferenceRunning() const { return conferenceRunning_ && conferenceRunning_(); }
  QString ClockText() const { return clockText_ ? clockText_() : QString(); }

  DatabaseCatalog& catalog_;
  MessageSink& messages_;
  DbConnection connection_;
  QString directory_;
  std::unique_ptr<Table> delegate_;
  std::unique_ptr<Table> delegateLookup_;
  std::unique_ptr<Table> organisation_;
  std::unique_ptr<Table> function_;
  std::unique_ptr<Table> speakingTime_;
  std::unique_ptr<Table> feeType_;
  std::unique_ptr<Table> fee_;
  std::unique_ptr<Table> seating_;
  std::unique_ptr<Table> agenda_;
  std::unique_ptr<Table> region_;
  std::unique_ptr<Table> log_;

  bool checkSeating_ = true;
  bool voteResultFilter_ = false;
  int logFilterDelegateID_ = -1;
  int postedSeatNumberID_ = 0;
  QString newSeatPresentText_;
  QString newSeatVotingText_;
  QString feeMethodHourText_;
  QString feeMethodPeriodText_;
  QString yesText_;
  QString noText_;
  SeatCommandMemory seatMemory_;
  // The seat being posted as the database holds it, or that it is a new seat.
  QList<QVariant> storedSeat_;
  bool postedNewSeat_ = false;
  QString filterOrganisation_;
  QString filterFunction_;
  QString filterRegion_;
  RegisterEditorHooks* registerEditor_ = nullptr;
  std::function<bool()> conferenceRunning_;
  std::function<QString()> clockText_;
};

}  // namespace murmex
