/*
 * Builds and opens the tables of the delegate database and attaches the rules that keep them
 * consistent. The constructor creates every table on the one connection and wires calculated
 * fields, lookups, filters and post hooks to them. It then converts the fee tables of the
 * catalog's local databases, and only after that opens the current database. OpenTables follows
 * the catalog's current directory and checks the store and its schema before the tables open; on
 * any failure it closes everything again. The hooks call back into this object: pick-list tables
 * refill the register editor's lists, and the delegate filter reads the selections and the
 * vote-result flag held here.
 */
#include "storage/delegate_database.h"

#include "common/register_words.h"
#include "common/string_table.h"
#include "storage/database_catalog.h"
#include "storage/message_sink.h"
#include "storage/migration.h"
#include "storage/schema.h"
#include "storage/sqlite_store.h"
#include "storage/store.h"

#include <QDir>
#include <QLoggingCategory>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcDelegateDatabase, "murmex.data")

bool IsNull(const QVariant& v) {
  // A value counts as empty both when the variant holds nothing and when it holds a typed null.
  return !v.isValid() || v.isNull();
}

void CalcFullName(const Table& table, QList<QVariant>& row) {
  // The indices are read once from the delegate definition. The delegate and lookup tables share
  // that definition, so the same positions serve either table.
  static const int first = DelegateTableDef().FieldIndex(QStringLiteral("FirstName"));
  static const int last = DelegateTableDef().FieldIndex(QStringLiteral("LastName"));
  static const int full = DelegateTableDef().FieldIndex(QStringLiteral("FirstLastNameCalculated"));
  Q_UNUSED(table);
  row[full] = FullName(row[first], row[last]);
}

}  // namespace

// Worked cases: ("Ann", "Lee") gives "Ann Lee" and ("Ann", null) gives "Ann". (null, "Lee") gives
// "Lee", and so does ("", "Lee"), because the space is added only after a non-empty first part.
// (null, null) gives an invalid QVariant, not an empty string.
QVariant FullName(const QVariant& firstName, const QVariant& lastName) {
  if (IsNull(firstName) && IsNull(lastName))
    return {};
  QString text = IsNull(firstName) ? QString() : firstName.toString();
  if (!IsNull(lastName)) {
    if (!text.isEmpty())
      text += u' ';
    text += lastName.toString();
  }
  return text;
}

DelegateDatabase::DelegateDatabase(DatabaseCatalog& catalog, MessageSink& messages)
    : catalog_(catalog), messages_(messages) {
  // Every table shares connection_, which is still closed here; the tables are only built and
  // wired now and are opened later in OpenTables.
  delegate_ = std::make_unique<Table>(connection_, DelegateTableDef(), "DelegateTable");
  delegateLookup_ = std::make_unique<Table>(connection_, DelegateTableDef(), "DelegateLookupTable");
  organisation_ = std::make_unique<Table>(connection_, OrganisationTableDef(), "OrganisationTable");
  function_ = std::make_unique<Table>(connection_, FunctionTableDef(), "FunctionTable");
  speakingTime_ = std::make_unique<Table>(connection_, SpeakingTimeTableDef(), "SpeakingTimeTable");
  feeType_ = std::make_unique<Table>(connection_, FeeTypeTableDef(), "FeeTypeTable");
  fee_ = std::make_unique<Table>(connection_, FeeTableDef(), "FeeTable");
  seating_ = std::make_unique<Table>(connection_, SeatingTableDef(), "SeatingTable");
  agenda_ = std::make_unique<Table>(connection_, AgendaTableDef(), "AgendaTable");
  region_ = std::make_unique<Table>(connection_, RegionTableDef(), "RegionTable");
  log_ = std::make_unique<Table>(connection_, DelegateLogTableDef(), "DelegateLogTable");
  WireTables();

  // The fee method texts must be read before UpgradeFeeTables, which hands the hour text to the
  // migration.
  feeMethodHourText_ = StoredWord(RegisterWord::FeeByHour);
  feeMethodPeriodText_ = StoredWord(RegisterWord::FeeByPeriod);
  yesText_ = StoredWord(RegisterWord::Yes);
  noText_ = StoredWord(RegisterWord::No);
  // New seats start as not present and voting, until SetNewSeatPresent or SetNewSeatVoting changes
  // these defaults.
  newSeatPresentText_ = noText_;
  newSeatVotingText_ = yesText_;
  UpgradeFeeTables();
  checkSeating_ = true;
  voteResultFilter_ = false;
  // -1 leaves the log unfiltered: the log filter passes every row while the ID is negative.
  logFilterDelegateID_ = -1;
  // The console asks TablesOpen() when it starts; a database another program holds is named
  // in its status bar.
  if (!OpenTables())
    qCWarning(lcDelegateDatabase) << "the current database could not be opened";
}

DelegateDatabase::~DelegateDatabase() {
  CloseTables();
}

void DelegateDatabase::WireTables() {
  // The delegate and lookup tables get the same calculated full name, so seat lookups show the
  // same name as the register.
  delegate_->SetCalcFields(CalcFullName);
  delegateLookup_->SetCalcFields(CalcFullName);
  delegate_->SetLookupSource(QStringLiteral("FeeTypeLookup"), feeType_.get());
  delegate_->SetFilter([this](const RowView& row) { return DelegateFilterRecord(row); });
  delegate_->afterPost = [this](Table& table) {
    // The seats show the delegates' names through lookups; their views must repaint. Walks
    // over all delegates change no looked-up value and leave the seats alone.
    if (!table.ControlsDisabled())
      seating_->NotifyChanged();
  };

  // The seating table reads all of these lookups from delegateLookup_, a second table over the
  // delegate definition that has no filter set. The seats therefore resolve names without using
  // the register's cursor or its filter.
  for (const char* field :
       {"OrdinaryDelegateNameLookup", "OrdinaryDelegateOrganisationLookup", "DelegateNameLookup",
        "DelegateOrganisationLookup", "DelegateFunctionLookup", "VoteWeightLookup",
        "SpeakingTimeLookup", "ReplyTimeLookup"})
    seating_->SetLookupSource(QString::fromLatin1(field), delegateLookup_.get());

  const struct {
    Table* table;
    const char* field;
  } pickLists[] = {{organisation_.get(), "Organisation"},
                   {function_.get(), "Function"},
                   {region_.get(), "Region"},
                   {speakingTime_.get(), "SpeakingTime"}};
  // Posting or deleting a row in any of these four tables refills the register editor's column
  // list and filter list for that field.
  for (const auto& pick : pickLists) {
    const QString field = QString::fromLatin1(pick.field);
    pick.table->afterPost = [this, field](Table&) { PickListChanged(field); };
    pick.table->afterDelete = [this, field](Table&) { PickListChanged(field); };
  }

  delegate_->afterInsert = [this](Table& table) { DelegateAfterInsert(table); };
  feeType_->beforePost = [this](Table& table) { return FeeTypeBeforePost(table); };
  // Fee rows follow the current fee type through the FeeTypeID link.
  fee_->SetMasterLink({feeType_.get(), QStringLiteral("FeeTypeID"), QStringLiteral("FeeTypeID")});

  seating_->afterInsert = [this](Table& table) { SeatingAfterInsert(table); };
  seating_->beforePost = [this](Table& table) { return SeatingBeforePost(table); };
  seating_->afterPost = [this](Table& table) { SeatingAfterPost(table); };

  log_->SetFilter([this](const RowView& row) {
    return logFilterDelegateID_ < 0 ||
           row.Value(QStringLiteral("DelegateID")).toInt() == logFilterDelegateID_;
  });
  // Filtering is on from the start, so once SetLogFilterDelegateID names a delegate, the log shows
  // only that delegate's entries.
  log_->SetFiltered(true);
}

// log_ comes last; TablesOpen relies on it being open only after every table before it has opened.
std::vector<Table*> DelegateDatabase::TablesInOpenOrder() const {
  return {delegate_.get(),     delegateLookup_.get(),
          organisation_.get(), function_.get(),
          speakingTime_.get(), fee_.get(),
          feeType_.get(),      seating_.get(),
          agenda_.get(),       region_.get(),
          log_.get()};
}

void DelegateDatabase::SetDatabaseDirectory(const QString& dir) {
  // Setting the same directory again keeps an open connection. A different directory closes every
  // table and the connection, so OpenTables reopens on the new path.
  if (dir == directory_)
    return;
  CloseTables();
  directory_ = dir;
}

bool DelegateDatabase::OpenTables() {
  SetDatabaseDirectory(catalog_.CurrentDatabaseDir());
  // When the connection is already open, the store checks are skipped and only the tables are
  // opened again.
  if (!connection_.IsOpen()) {
    // The checks run in order and stop at the first failure: no directory, no store there, a
    // failed migration, a refused connection, or a schema version other than exactly
    // kSchemaVersion. An older and a newer version both fail.
    if (directory_.isEmpty() || !store::DatabaseExists(directory_) ||
        !MigrateDatabase(directory_, feeMethodHourText_) || !connection_.Open(directory_, false) ||
        ReadSchemaVersion(connection_) != kSchemaVersion) {
      qCInfo(lcDelegateDatabase) << "the database in" << directory_ << "cannot be opened";
      CloseTables();
      // A local database that cannot be opened is held by another program on this computer; a
      // server may also be out of reach, which the operator has to hear about.
      if (store::IsServerLocation(directory_))
        messages_.ShowMessage(21090, {}, MessageIcon::Warning);
      return false;
    }
  }
  // If any one table fails to open, all of them are closed, so the module is either fully open or
  // fully closed.
  for (Table* table : TablesInOpenOrder()) {
    if (!table->Open()) {
      CloseTables();
      return false;
    }
  }
  return true;
}

void DelegateDatabase::CloseTables() {
  for (Table* table : {delegate_.get(), delegateLookup_.get(), organisation_.get(), function_.get(),
                       speakingTime_.get(), feeType_.get(), fee_.get(), seating_.get(),
                       agenda_.get(), region_.get(), log_.get()})
    table->Close();
  connection_.Close();
}

bool DelegateDatabase::TablesOpen() const {
  // Because log_ opens last and any failure closes everything, its open state stands for the whole
  // set.
  return connection_.IsOpen() && log_->IsOpen();
}

int DelegateDatabase::DelegateCount() const {
  return delegate_->RecordCount();
}
int DelegateDatabase::AgendaCount() const {
  return agenda_->RecordCount();
}
int DelegateDatabase::SeatCount() const {
  return seating_->RecordCount();
}

QStringList DelegateDatabase::FillPickList(Table& table, bool withEmpty, const QString& field) {
  QStringList list;
  if (withEmpty)
    list << QString();
  // Controls are disabled so that views bound to the table do not follow the walk; the bookmark
  // then returns the cursor to the row it stood on.
  table.DisableControls();
  const Table::Bookmark position = table.GetBookmark();
  for (table.First(); !table.Eof(); table.Next())
    list << table.DisplayText(field);
  table.GotoBookmark(position);
  table.EnableControls();
  return list;
}

void DelegateDatabase::PickListChanged(const QString& field) {
  // Without a register editor, the change is dropped.
  if (registerEditor_ == nullptr)
    return;
  // Speaking times feed two columns, SpeakingTime and ReplyTime, with the same list of
  // SpeakingTimeData texts; they have no filter list.
  if (field == QStringLiteral("SpeakingTime")) {
    for (const char* column : {"SpeakingTime", "ReplyTime"}) {
      const QString name = QString::fromLatin1(column);
      if (registerEditor_->HasRegisterColumn(name))
        registerEditor_->SetColumnPickList(
            name, FillPickList(*speakingTime_, false, QStringLiteral("SpeakingTimeData")));
    }
    return;
  }
  // Organisation is the default: any field other than Function or Region refills from the
  // organisation table.
  Table* table = organisation_.get();
  QString source = QStringLiteral("OrganisationName");
  RegisterEditorHooks::FilterList list = RegisterEditorHooks::FilterList::Organisation;
  if (field == QStringLiteral("Function")) {
    table = function_.get();
    source = QStringLiteral("FunctionName");
    list = RegisterEditorHooks::FilterList::Function;
  } else if (field == QStringLiteral("Region")) {
    table = region_.get();
    source = QStringLiteral("RegionName");
    list = RegisterEditorHooks::FilterList::Region;
  }
  // The field name is also the register column's name; a grid without that column gets neither
  // list refilled.
  if (!registerEditor_->HasRegisterColumn(field))
    return;
  // The column's pick list has no empty entry, while the filter list starts with one that stands
  // for no selection.
  registerEditor_->SetColumnPickList(field, FillPickList(*table, false, source));
  // The editor keeps its choice while the refilled list offers it and filters the register
  // again by what its lists show, so the screen and the printout never disagree.
  registerEditor_->SetFilterList(list, FillPickList(*table, true, source));
}

void DelegateDatabase::SetDelegateFilterSelection(const QString& organisation,
                                                  const QString& function, const QString& region) {
  filterOrganisation_ = organisation;
  filterFunction_ = function;
  filterRegion_ = region;
  // Refilter applies the new selections at once through DelegateFilterRecord.
  delegate_->Refilter();
}

void DelegateDatabase::SetVoteResultFilter(bool on) {
  voteResultFilter_ = on;
  delegate_->Refilter();
}

bool DelegateDatabase::DelegateFilterRecord(const RowView& row) const {
  // The vote-result filter overrides the three selections: only delegates with a
  // VoteResultSeatNumber pass.
  if (voteResultFilter_)
    return !row.IsNull(QStringLiteral("VoteResultSeatNumber"));
  const struct {
    const QString& selected;
    const char* field;
  } tests[] = {{filterOrganisation_, "Organisation"},
               {filterFunction_, "Function"},
               {filterRegion_, "Region"}};
  // An empty selection passes every row. A set selection must equal the row's text exactly, and
  // all three tests must pass; for example, Organisation "A" with an empty Region passes the rows
  // of organisation A in any region.
  for (const auto& test : tests)
    if (!test.selected.isEmpty() &&
        test.selected != row.Value(QString::fromLatin1(test.field)).toString())
      return false;
  return true;
}

// A new delegate votes with a weight of one and is paid by the first fee type (the oldest one):
// a delegate without them would count nothing in a vote and get no fee.
void DelegateDatabase::DelegateAfterInsert(Table& table) {
  table.SetValue(QStringLiteral("VoteWeight"), 1.0);
  // The smallest FeeTypeID is taken as the first fee type; when there are no fee types, FeeID is
  // left as it is.
  const int key = feeType_->FieldIndex(QStringLiteral("FeeTypeID"));
  QVariant first;
  for (int row = 0; row < feeType_->RecordCount(); ++row) {
    const QVariant id = feeType_->ValueAt(row, key);
    if (!first.isValid() || id.toLongLong() < first.toLongLong())
      first = id;
  }
  if (first.isValid())
    table.SetValue(QStringLiteral("FeeID"), first);
}

bool DelegateDatabase::FeeTypeBeforePost(Table& table) {
  const QString method = table.Value(QStringLiteral("FeeMethod")).toString();
  // An empty method is filled in with the hour text and accepted.
  if (method.isEmpty()) {
    table.SetValue(QStringLiteral("FeeMethod"), feeMethodHourText_);
    return true;
  }
  if (method == feeMethodHourText_ || method == feeMethodPeriodText_)
    return true;
  // Any text other than the hour or period word refuses the post.
  messages_.ShowMessage(10265, {}, MessageIcon::Stop);
  return false;
}

void DelegateDatabase::SetConferenceProbe(std::function<bool()> running,
                                          std::function<QString()> clockText) {
  conferenceRunning_ = std::move(running);
  clockText_ = std::move(clockText);
}

void DelegateDatabase::UpgradeFeeTables() {
  for (int i = 0; i < catalog_.Count(); ++i) {
    QString dir = catalog_.Directory(i);
    // A server database may be in use in another hall and is converted when it is opened.
    if (catalog_.IsServerDatabase(i))
      continue;
    // The walk goes from the database down to Backup, then Backup/Backup and so on, stopping at
    // the first folder without a database. A failed migration is logged and the walk goes on.
    while (!dir.isEmpty() && sqlite_store::DatabaseExists(dir)) {
      if (!MigrateDatabase(dir, feeMethodHourText_))
        qCWarning(lcDelegateDatabase) << "the database in" << dir << "was left as it is";
      dir = QDir(dir).filePath(QStringLiteral("Backup"));
    }
  }
}

// Leaves the agenda cursor on the first row whose MatterID matches; when none does, the cursor
// ends past the last row.
void DelegateDatabase::LocateMatter(int matterID) {
  for (agenda_->First(); !agenda_->Eof(); agenda_->Next())
    if (agenda_->IntValue(QStringLiteral("MatterID")) == matterID)
      return;
}

}  // namespace murmex
