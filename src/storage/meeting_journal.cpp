/*
 * Defines the journal tables of a meeting and writes, seals and checks them. MeetingJournal
 * records a meeting's events (start, agenda steps, speeches, votes, roll calls, stop), each in a
 * transaction of its own. It keeps the open meeting's id, the current step and each channel's open
 * speech in memory so later events can refer to them. Event rows go through DbConnection::Write as
 * PendingStatements. Sealing renders the meeting's rows, headed by the previous meeting's digest,
 * as a canonical text and stores its SHA-256 digest, so meetings form a chain that
 * VerifyJournalChain recomputes from the first meeting on.
 */
#include "storage/meeting_journal.h"

#include "storage/db_connection.h"
#include "storage/pending_writes.h"
#include "storage/table_def.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcJournal, "murmex.data")

const QString kMeetingID = QStringLiteral("MeetingID");
const QString kDigest = QStringLiteral("Digest");
// Names the version of the canonical form; a later form gets a new tag.
constexpr char kCanonicalTag[] = "murmex-journal-1";

// The key column every journal table starts with: auto-increment, marked hidden and read-only.
FieldDef JKey(const char* name) {
  FieldDef f;
  f.name = QString::fromLatin1(name);
  f.type = FieldType::AutoInc;
  f.hidden = true;
  f.readOnly = true;
  return f;
}

FieldDef JInt(const char* name, bool required = false) {
  FieldDef f;
  f.name = QString::fromLatin1(name);
  f.type = FieldType::Integer;
  f.required = required;
  return f;
}

// size is the column width in characters; the inserts below cut their texts to these same widths
// with left() before writing.
FieldDef JText(const char* name, int size, bool required = false) {
  FieldDef f;
  f.name = QString::fromLatin1(name);
  f.type = FieldType::String;
  f.size = size;
  f.required = required;
  return f;
}

// The exact width of JournalTimeText's "yyyy-MM-ddTHH:mm:ss".
constexpr int kTimeChars = 19;
constexpr int kNameChars = 65;
constexpr int kMatterChars = 140;
// A SHA-256 digest is 32 bytes, written by DigestOf as 64 hex characters.
constexpr int kDigestChars = 64;
constexpr int kNumberChars = 24;

// Every table but Meeting has the same shape: its key first, then a nullable MeetingID, then its
// own fields, plus an index on MeetingID named after the table, such as "MeetingStepMeeting". The
// field order is also the column order of the canonical text, so reordering fields changes every
// digest computed from then on.
TableDef Journal(const char* name, const char* key, std::vector<FieldDef> fields) {
  TableDef t;
  t.name = QString::fromLatin1(name);
  t.keyField = QString::fromLatin1(key);
  t.fields.push_back(JKey(key));
  // Rows of a roll call taken before the meeting opened wait without a meeting.
  t.fields.push_back(JInt("MeetingID"));
  for (FieldDef& f : fields)
    t.fields.push_back(std::move(f));
  t.indexes = {
      IndexDef{QString::fromLatin1(name) + QStringLiteral("Meeting"), {kMeetingID}, false}};
  return t;
}

// Built by hand because its key is MeetingID itself; PreviousDigest links a meeting to the one
// before it and Digest seals it.
TableDef MakeMeeting() {
  TableDef t;
  t.name = QStringLiteral("Meeting");
  t.keyField = kMeetingID;
  t.fields = {JKey("MeetingID"),
              JText("StartedAt", kTimeChars, true),
              JText("StoppedAt", kTimeChars),
              JText("DatabaseName", 128),
              JText("HallName", 128),
              JText("PreviousDigest", kDigestChars),
              JText("Digest", kDigestChars)};
  return t;
}

// Always two decimals: 12.5 becomes "12.50" and 3 becomes "3.00", so stored weights and fees hash
// the same whatever double produced them.
QString VoteNumber(double value) {
  return QString::number(value, 'f', 2);
}

// One value in the canonical text: NULL as \N, integers in decimal, texts with backslash, tab,
// line feed and carriage return escaped.
void AppendCanonical(QByteArray& out, const FieldDef& field, const QVariant& value) {
  // NULL is written as \N, so it differs from an empty text, which writes nothing between the
  // tabs.
  if (value.isNull()) {
    out += "\\N";
    return;
  }
  // Every field that is not a String is printed as a decimal integer through toLongLong.
  if (field.type != FieldType::String) {
    out += QByteArray::number(value.toLongLong());
    return;
  }
  // Escaping tab and line feed keeps a text from faking a field or row break. The backslash is
  // doubled as well, so a text holding a backslash followed by t writes \\t, which differs from a
  // real tab written as \t.
  const QByteArray text = value.toString().toUtf8();
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

bool AppendRows(DbConnection& db, const TableDef& def, qint64 meetingId, QByteArray& out) {
  QStringList columns;
  for (const FieldDef& f : def.fields)
    columns << QuotedIdentifier(f.name);
  QSqlQuery query(db.Database());
  query.setForwardOnly(true);
  if (!query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                         .arg(columns.join(QStringLiteral(", ")), QuotedIdentifier(def.name),
                              QuotedIdentifier(kMeetingID), QuotedIdentifier(def.keyField))))
    return false;
  query.addBindValue(meetingId);
  if (!query.exec()) {
    qCWarning(lcJournal) << "cannot read" << def.name << query.lastError().text();
    return false;
  }
  // Compared by name because the Meeting definition goes through the same loop as the other
  // tables.
  const bool meetingTable = def.name == MeetingTableDef().name;
  // Each row becomes one line: the table name, then a tab before each field value in def.fields
  // order, key first, ending in a line feed.
  while (query.next()) {
    out += def.name.toUtf8();
    // Values are read by position, which matches def.fields because the SELECT lists the columns
    // in that same order.
    for (size_t i = 0; i < def.fields.size(); ++i) {
      // The digest seals the row it sits in, so it cannot be part of it.
      if (meetingTable && def.fields[i].name == kDigest)
        continue;
      out += '\t';
      AppendCanonical(out, def.fields[i], query.value(static_cast<int>(i)));
    }
    out += '\n';
  }
  return true;
}

struct MeetingHead {
  qint64 id = 0;
  QString digest;
};

// Every meeting's id and digest in id order; a NULL digest reads as an empty text, which
// VerifyJournalChain takes as unsealed.
std::optional<QList<MeetingHead>> ReadMeetingHeads(DbConnection& db) {
  QSqlQuery query(db.Database());
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT \"MeetingID\", \"Digest\" FROM \"Meeting\" ORDER BY "
                                 "\"MeetingID\"")))
    return std::nullopt;
  QList<MeetingHead> heads;
  while (query.next())
    heads.append({query.value(0).toLongLong(), query.value(1).toString()});
  return heads;
}

}  // namespace

// Built once on first use and kept for the life of the program, so the pointers JournalTableDefs
// hands out stay valid.
const TableDef& MeetingTableDef() {
  static const TableDef def = MakeMeeting();
  return def;
}
const TableDef& MeetingStepTableDef() {
  static const TableDef def = Journal("MeetingStep", "StepID",
                                      {JText("MatterOrderNumber", 8), JText("Matter", kMatterChars),
                                       JText("StartedAt", kTimeChars, true)});
  return def;
}
const TableDef& MeetingSpeechTableDef() {
  static const TableDef def =
      Journal("MeetingSpeech", "SpeechID",
              {JInt("StepID"), JText("Kind", 8, true), JInt("DelegateID"),
               JText("DelegateName", kNameChars), JInt("SeatNumber"), JInt("UnitID", true),
               JInt("Channel", true), JText("StartedAt", kTimeChars, true),
               JText("EndedAt", kTimeChars), JInt("Interrupted")});
  return def;
}
const TableDef& MeetingVoteTableDef() {
  static const TableDef def = Journal(
      "MeetingVote", "VoteID",
      {JInt("StepID"), JInt("SerialNumber", true), JText("Matter", kMatterChars),
       JText("YesText", 16), JText("NoText", 16), JInt("OpenVote", true),
       JText("TakenAt", kTimeChars, true), JInt("YesCount"), JInt("NoCount"), JInt("AbstainCount"),
       JInt("NotVotedCount"), JText("YesWeight", kNumberChars), JText("NoWeight", kNumberChars),
       JText("AbstainWeight", kNumberChars), JText("Result", 64)});
  return def;
}
const TableDef& MeetingVoteKeyTableDef() {
  static const TableDef def =
      Journal("MeetingVoteKey", "VoteKeyID",
              {JInt("VoteID", true), JInt("DelegateID"), JText("DelegateName", kNameChars),
               JInt("SeatNumber"), JText("VoteKey", 8, true)});
  return def;
}
const TableDef& MeetingRollCallTableDef() {
  static const TableDef def = Journal("MeetingRollCall", "RollCallID",
                                      {JInt("StepID"), JText("Method", 64),
                                       JText("TakenAt", kTimeChars, true), JInt("PresentCount")});
  return def;
}
const TableDef& MeetingPresenceTableDef() {
  static const TableDef def =
      Journal("MeetingPresence", "PresenceID",
              {JInt("RollCallID", true), JInt("DelegateID"), JInt("SeatNumber")});
  return def;
}
const TableDef& MeetingStayTableDef() {
  static const TableDef def =
      Journal("MeetingStay", "StayID",
              {JInt("DelegateID"), JText("DelegateName", kNameChars), JInt("SeatNumber"),
               JText("ArrivedAt", 16), JText("DepartedAt", 16), JInt("Minutes")});
  return def;
}
const TableDef& MeetingFeeTableDef() {
  static const TableDef def = Journal(
      "MeetingFee", "FeeLineID",
      {JInt("DelegateID"), JInt("SeatNumber"), JInt("Minutes"), JText("Fee", kNumberChars)});
  return def;
}

const TableDef& MeetingVoteDecisionTableDef() {
  static const TableDef def =
      Journal("MeetingVoteDecision", "DecisionID",
              {JInt("VoteID", true), JText("Verdict", 16, true), JText("DecisionRule", 255)});
  return def;
}

// This order is the table order of the canonical text; changing it changes the text of every
// meeting, and meetings sealed before would no longer match their digests.
QList<const TableDef*> JournalTableDefs() {
  return {&MeetingTableDef(),         &MeetingStepTableDef(),
          &MeetingSpeechTableDef(),   &MeetingVoteTableDef(),
          &MeetingVoteKeyTableDef(),  &MeetingRollCallTableDef(),
          &MeetingPresenceTableDef(), &MeetingStayTableDef(),
          &MeetingFeeTableDef(),      &MeetingVoteDecisionTableDef()};
}

// Local time at second precision with no zone; texts in this form sort in time order, and their
// first ten characters are the day the archive filter compares.
QString JournalTimeText(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

MeetingJournal::MeetingJournal(DbConnection& db) : db_(db) {}

// Puts back a remembered state so that a rolled-back batch can be replayed from it; memory is
// taken by value, so its open speeches are moved in.
void MeetingJournal::Restore(Memory memory) {
  meetingKnown_ = memory.meetingKnown;
  meeting_ = memory.meeting;
  stepId_ = memory.stepId;
  openSpeeches_ = std::move(memory.openSpeeches);
}

std::optional<qint64> MeetingJournal::OpenMeetingId() {
  // Known once read: a server that went away meanwhile keeps the meeting's events waiting.
  if (meetingKnown_)
    return meeting_;
  // The open meeting is the highest one without a digest; MAX over no rows yields NULL, so
  // meeting_ becomes none while meetingKnown_ still turns true.
  QSqlQuery query(db_.Database());
  // A failed query returns none and leaves meetingKnown_ unset, so the next call asks the database
  // again.
  if (!query.exec(
          QStringLiteral("SELECT MAX(\"MeetingID\") FROM \"Meeting\" WHERE \"Digest\" IS NULL")) ||
      !query.next())
    return std::nullopt;
  meetingKnown_ = true;
  meeting_ = query.value(0).isNull() ? std::nullopt : std::optional(query.value(0).toLongLong());
  return meeting_;
}

// Runs one statement through the connection's Write, naming the table and the key it touches, and
// marks the table changed with Touch only when the write succeeded.
bool MeetingJournal::Update(const TableDef& def, const QString& sql, const QVariantList& values,
                            qint64 key) {
  PendingStatement statement;
  statement.sql = sql;
  statement.values = values;
  statement.table = def.name;
  statement.key = key;
  if (!db_.Write(statement))
    return false;
  db_.Touch(def.name);
  return true;
}

// When the connection hands out keys, the key is fetched first and put in front of the columns and
// values; otherwise the database assigns it and LastInsertId reads it back after the write.
// Example: fields MeetingID and Matter, with keys handed out, give INSERT INTO "MeetingStep"
// ("StepID", "MeetingID", "Matter") VALUES (?, ?, ?).
std::optional<qint64> MeetingJournal::Insert(const TableDef& def, const QStringList& fields,
                                             const QVariantList& values) {
  QStringList columns;
  for (const QString& f : fields)
    columns << QuotedIdentifier(f);
  QVariantList bound = values;
  std::optional<qint64> key;
  if (db_.HandsOutKeys()) {
    key = db_.NewKey(def.name, def.keyField);
    if (!key)
      return std::nullopt;
    columns.prepend(QuotedIdentifier(def.keyField));
    bound.prepend(*key);
  }
  QStringList marks;
  for (qsizetype i = 0; i < bound.size(); ++i)
    marks << QStringLiteral("?");
  PendingStatement statement;
  statement.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuotedIdentifier(def.name), columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
  statement.values = bound;
  statement.table = def.name;
  statement.change = PendingStatement::Change::Insert;
  // 0 when the database assigns the key, which is only known after the write.
  statement.key = key.value_or(0);
  if (!db_.Write(statement))
    return std::nullopt;
  if (!key)
    key = db_.LastInsertId().toLongLong();
  db_.Touch(def.name);
  return key;
}

JournalResult MeetingJournal::BeginMeeting(const JournalMeetingStart& start) {
  // Read again: the database may have changed since, and may hold a meeting a crash left open.
  // A server that is away cannot tell: such a meeting is sealed at a later start.
  meetingKnown_ = false;
  // A meeting still without a digest is sealed before the new one is inserted, so each meeting's
  // PreviousDigest can come from a sealed predecessor; when the database cannot be read, this step
  // is skipped.
  if (db_.CanRead() && OpenMeetingId()) {
    JournalResult sealed = SealOpenMeeting();
    if (!sealed.ok)
      return sealed;
  }
  // A new meeting starts with no current step and no open speech on any channel.
  openSpeeches_.clear();
  stepId_.reset();
  // The meeting row and the adoption of the roll calls taken before it are committed in one
  // transaction.
  DbConnection::Transaction tx(db_);
  const std::optional<qint64> id = Insert(
      MeetingTableDef(),
      {QStringLiteral("StartedAt"), QStringLiteral("DatabaseName"), QStringLiteral("HallName")},
      {JournalTimeText(start.startedAt), start.databaseName, start.hallName});
  if (!id)
    return JournalResult::Failed(QStringLiteral("meeting start"));
  // Roll calls taken before the start belong to this meeting.
  for (const TableDef* def : {&MeetingRollCallTableDef(), &MeetingPresenceTableDef()}) {
    // Each roll call and presence row still without a meeting takes the new meeting's id.
    if (!Update(*def,
                QStringLiteral("UPDATE %1 SET \"MeetingID\" = ? WHERE \"MeetingID\" IS NULL")
                    .arg(QuotedIdentifier(def->name)),
                {*id}, *id))
      return JournalResult::Failed(QStringLiteral("meeting start"));
  }
  if (!tx.Commit())
    return JournalResult::Failed(QStringLiteral("meeting start"));
  // Only after the commit is the new id remembered as the open meeting.
  meetingKnown_ = true;
  meeting_ = id;
  return JournalResult::Done();
}

JournalResult MeetingJournal::StepMatter(const QString& orderNumber, const QString& matter,
                                         const QDateTime& at) {
  const std::optional<qint64> meeting = OpenMeetingId();
  if (!meeting)
    return JournalResult::Failed(QStringLiteral("agenda step: no meeting is open"));
  DbConnection::Transaction tx(db_);
  const std::optional<qint64> id =
      Insert(MeetingStepTableDef(),
             {kMeetingID, QStringLiteral("MatterOrderNumber"), QStringLiteral("Matter"),
              QStringLiteral("StartedAt")},
             {*meeting, orderNumber.left(8), matter.left(kMatterChars), JournalTimeText(at)});
  if (!id || !tx.Commit())
    return JournalResult::Failed(QStringLiteral("agenda step"));
  // Speeches and votes that follow refer to this step until the next step or the next meeting
  // start.
  stepId_ = id;
  return JournalResult::Done();
}

// Closes only a speech this journal opened and still remembers; a channel with none is a success
// with nothing written. The caller owns the transaction and the commit.
JournalResult MeetingJournal::CloseSpeech(int channel, const QString& at, bool interrupted) {
  const auto it = openSpeeches_.find(channel);
  if (it == openSpeeches_.end())
    return JournalResult::Done();
  PendingStatement statement;
  statement.sql = QStringLiteral(
      "UPDATE \"MeetingSpeech\" SET \"EndedAt\" = ?, \"Interrupted\" = ? WHERE \"SpeechID\" = ?");
  // Interrupted is stored as 0 or 1.
  statement.values = {at, interrupted ? 1 : 0, it->second};
  statement.table = MeetingSpeechTableDef().name;
  statement.key = it->second;
  if (!db_.Write(statement))
    return JournalResult::Failed(QStringLiteral("end of a speech"));
  // The speech is forgotten only after the write succeeded, so a failed close leaves it open in
  // memory.
  openSpeeches_.erase(it);
  return JournalResult::Done();
}

JournalResult MeetingJournal::SpeechStarted(const JournalSpeech& speech) {
  const std::optional<qint64> meeting = OpenMeetingId();
  if (!meeting)
    return JournalResult::Failed(QStringLiteral("speech: no meeting is open"));
  const QString at = JournalTimeText(speech.startedAt);
  DbConnection::Transaction tx(db_);
  // A new speech on a busy channel ends the previous one at the new one's start time, not
  // interrupted, within the same transaction.
  JournalResult closed = CloseSpeech(speech.channel, at, false);
  if (!closed.ok)
    return closed;
  // A delegate id or seat number of 0, and a missing step, are stored as NULL; the typed NULL
  // variants keep the bound types of their columns.
  const std::optional<qint64> id = Insert(
      MeetingSpeechTableDef(),
      {kMeetingID, QStringLiteral("StepID"), QStringLiteral("Kind"), QStringLiteral("DelegateID"),
       QStringLiteral("DelegateName"), QStringLiteral("SeatNumber"), QStringLiteral("UnitID"),
       QStringLiteral("Channel"), QStringLiteral("StartedAt")},
      {*meeting, stepId_ ? QVariant(*stepId_) : QVariant(QMetaType(QMetaType::LongLong)),
       speech.reply ? QStringLiteral("reply") : QStringLiteral("speech"),
       speech.delegateId != 0 ? QVariant(speech.delegateId) : QVariant(QMetaType(QMetaType::Int)),
       speech.delegateName.left(kNameChars),
       speech.seatNumber != 0 ? QVariant(speech.seatNumber) : QVariant(QMetaType(QMetaType::Int)),
       speech.unitId, speech.channel, at});
  if (!id || !tx.Commit())
    return JournalResult::Failed(QStringLiteral("speech"));
  // Remembered by channel so that SpeechEnded, a later speech on the channel and the stop can
  // close it.
  openSpeeches_[speech.channel] = *id;
  return JournalResult::Done();
}

// Ending a channel that has no open speech succeeds without writing anything.
JournalResult MeetingJournal::SpeechEnded(int channel, const QDateTime& at, bool interrupted) {
  DbConnection::Transaction tx(db_);
  JournalResult closed = CloseSpeech(channel, JournalTimeText(at), interrupted);
  if (!closed.ok)
    return closed;
  if (!tx.Commit())
    return JournalResult::Failed(QStringLiteral("end of a speech"));
  return JournalResult::Done();
}

JournalResult MeetingJournal::RecordVote(const JournalVote& vote) {
  const std::optional<qint64> meeting = OpenMeetingId();
  if (!meeting)
    return JournalResult::Failed(QStringLiteral("vote: no meeting is open"));
  DbConnection::Transaction tx(db_);
  const std::optional<qint64> id = Insert(
      MeetingVoteTableDef(),
      {kMeetingID, QStringLiteral("StepID"), QStringLiteral("SerialNumber"),
       QStringLiteral("Matter"), QStringLiteral("YesText"), QStringLiteral("NoText"),
       QStringLiteral("OpenVote"), QStringLiteral("TakenAt"), QStringLiteral("YesCount"),
       QStringLiteral("NoCount"), QStringLiteral("AbstainCount"), QStringLiteral("NotVotedCount"),
       QStringLiteral("YesWeight"), QStringLiteral("NoWeight"), QStringLiteral("AbstainWeight"),
       QStringLiteral("Result")},
      {*meeting, stepId_ ? QVariant(*stepId_) : QVariant(QMetaType(QMetaType::LongLong)),
       vote.serialNumber, vote.matter.left(kMatterChars), vote.yesText.left(16),
       vote.noText.left(16), vote.open ? 1 : 0, JournalTimeText(vote.takenAt), vote.yesCount,
       vote.noCount, vote.abstainCount, vote.notVotedCount, VoteNumber(vote.yesWeight),
       VoteNumber(vote.noWeight), VoteNumber(vote.abstainWeight), vote.result.left(64)});
  if (!id)
    return JournalResult::Failed(QStringLiteral("vote"));
  // A decision row is written only when the vote carries a verdict; otherwise the vote is stored
  // without one.
  if (!vote.verdict.isEmpty() &&
      !Insert(MeetingVoteDecisionTableDef(),
              {kMeetingID, QStringLiteral("VoteID"), QStringLiteral("Verdict"),
               QStringLiteral("DecisionRule")},
              {*meeting, *id, vote.verdict.left(16), vote.decisionRule.left(255)}))
    return JournalResult::Failed(QStringLiteral("vote"));
  // A closed vote is secret: who pressed what is never written, only the totals above.
  if (vote.open) {
    // One key row per delegate in the order given; any failed insert fails the whole vote.
    for (const JournalVoteKey& key : vote.keys) {
      if (!Insert(MeetingVoteKeyTableDef(),
                  {kMeetingID, QStringLiteral("VoteID"), QStringLiteral("DelegateID"),
                   QStringLiteral("DelegateName"), QStringLiteral("SeatNumber"),
                   QStringLiteral("VoteKey")},
                  {*meeting, *id, key.delegateId, key.delegateName.left(kNameChars), key.seatNumber,
                   key.key}))
        return JournalResult::Failed(QStringLiteral("vote"));
    }
  }
  if (!tx.Commit())
    return JournalResult::Failed(QStringLiteral("vote"));
  return JournalResult::Done();
}

JournalResult MeetingJournal::RecordRollCall(const JournalRollCall& rollCall) {
  // Roll calls are taken before a meeting starts; the next start takes them in, so even one
  // taken after a crash left a meeting open belongs to the meeting that follows.
  const QVariant meetingValue = QVariant(QMetaType(QMetaType::LongLong));
  DbConnection::Transaction tx(db_);
  const std::optional<qint64> id =
      Insert(MeetingRollCallTableDef(),
             {kMeetingID, QStringLiteral("StepID"), QStringLiteral("Method"),
              QStringLiteral("TakenAt"), QStringLiteral("PresentCount")},
             {meetingValue, QVariant(QMetaType(QMetaType::LongLong)), rollCall.method.left(64),
              JournalTimeText(rollCall.takenAt), static_cast<int>(rollCall.present.size())});
  if (!id)
    return JournalResult::Failed(QStringLiteral("roll call"));
  // Each present delegate gets one presence row tied to the new roll call's key.
  for (const JournalPresence& p : rollCall.present)
    if (!Insert(MeetingPresenceTableDef(),
                {kMeetingID, QStringLiteral("RollCallID"), QStringLiteral("DelegateID"),
                 QStringLiteral("SeatNumber")},
                {meetingValue, *id, p.delegateId, p.seatNumber}))
      return JournalResult::Failed(QStringLiteral("roll call"));
  if (!tx.Commit())
    return JournalResult::Failed(QStringLiteral("roll call"));
  return JournalResult::Done();
}

JournalResult MeetingJournal::StopMeeting(const QDateTime& stoppedAt,
                                          const QList<JournalStay>& stays,
                                          const QList<JournalFeeLine>& fees) {
  const std::optional<qint64> meeting = OpenMeetingId();
  if (!meeting)
    return JournalResult::Failed(QStringLiteral("meeting stop: no meeting is open"));
  const QString at = JournalTimeText(stoppedAt);
  const auto failed = [] { return JournalResult::Failed(QStringLiteral("meeting stop")); };
  DbConnection::Transaction tx(db_);
  // CloseSpeech erases its channel, so the loop ends once every remembered speech is closed, and a
  // failed close returns at once.
  while (!openSpeeches_.empty()) {
    JournalResult closed = CloseSpeech(openSpeeches_.begin()->first, at, false);
    if (!closed.ok)
      return closed;
  }
  // A crash may have left speeches without an end; the stop ends them.
  if (!Update(MeetingSpeechTableDef(),
              QStringLiteral("UPDATE \"MeetingSpeech\" SET \"EndedAt\" = ?, \"Interrupted\" = 0 "
                             "WHERE \"MeetingID\" = ? AND \"EndedAt\" IS NULL"),
              {at, *meeting}, *meeting) ||
      !Update(MeetingTableDef(),
              QStringLiteral("UPDATE \"Meeting\" SET \"StoppedAt\" = ? WHERE \"MeetingID\" = ?"),
              {at, *meeting}, *meeting))
    return failed();
  // Attendance and fee lines are written only at the stop, in the same transaction as StoppedAt.
  for (const JournalStay& s : stays)
    if (!Insert(MeetingStayTableDef(),
                {kMeetingID, QStringLiteral("DelegateID"), QStringLiteral("DelegateName"),
                 QStringLiteral("SeatNumber"), QStringLiteral("ArrivedAt"),
                 QStringLiteral("DepartedAt"), QStringLiteral("Minutes")},
                {*meeting, s.delegateId, s.delegateName.left(kNameChars), s.seatNumber,
                 s.arrivedAt.left(16), s.departedAt.left(16), s.minutes}))
      return failed();
  // A fee line without a fee stores NULL, which reads back as an empty text.
  for (const JournalFeeLine& f : fees)
    if (!Insert(MeetingFeeTableDef(),
                {kMeetingID, QStringLiteral("DelegateID"), QStringLiteral("SeatNumber"),
                 QStringLiteral("Minutes"), QStringLiteral("Fee")},
                {*meeting, f.delegateId, f.seatNumber, f.minutes,
                 f.fee ? QVariant(VoteNumber(*f.fee)) : QVariant(QMetaType(QMetaType::QString))}))
      return failed();
  if (!tx.Commit())
    return failed();
  return JournalResult::Done();
}

// Seals whatever meeting is still open and forgets its step and speeches; with no open meeting
// there is nothing to do.
JournalResult MeetingJournal::SealOpenMeeting() {
  const std::optional<qint64> meeting = OpenMeetingId();
  if (!meeting)
    return JournalResult::Done();
  openSpeeches_.clear();
  stepId_.reset();
  return Seal(*meeting);
}

JournalResult MeetingJournal::Seal(qint64 meetingId) {
  const auto failed = [] { return JournalResult::Failed(QStringLiteral("sealing the meeting")); };
  DbConnection::Transaction tx(db_);
  QString previous;
  {
    QSqlQuery query(db_.Database());
    // The first row of the descending order is the nearest earlier meeting; when there is none,
    // previous stays empty, so the first meeting's chain starts from an empty digest.
    if (!query.prepare(QStringLiteral("SELECT \"Digest\" FROM \"Meeting\" WHERE \"MeetingID\" < ? "
                                      "ORDER BY \"MeetingID\" DESC")))
      return failed();
    query.addBindValue(meetingId);
    if (!query.exec())
      return failed();
    if (query.next())
      previous = query.value(0).toString();
  }
  // The previous digest is written first: it is part of what the digest seals.
  if (!db_.Exec(
          QStringLiteral("UPDATE \"Meeting\" SET \"PreviousDigest\" = ? WHERE \"MeetingID\" = ?"),
          {previous, meetingId}))
    return failed();
  // Read inside the same transaction after PreviousDigest was set, so the canonical text holds the
  // new value.
  const std::optional<QByteArray> canonical = CanonicalMeetingText(db_, meetingId, previous);
  if (!canonical)
    return failed();
  if (!db_.Exec(QStringLiteral("UPDATE \"Meeting\" SET \"Digest\" = ? WHERE \"MeetingID\" = ?"),
                {DigestOf(*canonical), meetingId}) ||
      !tx.Commit())
    return failed();
  // After the seal no meeting is open, and that is known without another query.
  meetingKnown_ = true;
  meeting_.reset();
  return JournalResult::Done();
}

std::optional<QByteArray> CanonicalMeetingText(DbConnection& db, qint64 meetingId,
                                               const QString& previousDigest) {
  // The text is the tag line, the previous digest line, then every row of this meeting from every
  // journal table, in JournalTableDefs order.
  QByteArray out = kCanonicalTag;
  out += '\n';
  out += previousDigest.toUtf8();
  out += '\n';
  for (const TableDef* def : JournalTableDefs())
    if (!AppendRows(db, *def, meetingId, out))
      return std::nullopt;
  return out;
}

// SHA-256 of the canonical bytes as 64 lowercase hex characters.
QString DigestOf(const QByteArray& canonical) {
  return QString::fromLatin1(
      QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex());
}

// Newest meeting first. Each meeting's matters are gathered from its steps as "order. matter", or
// as the matter alone when the step has no order number: order "3" and matter "Budget" give "3.
// Budget".
std::optional<QList<ArchivedMeeting>> ListArchivedMeetings(DbConnection& db) {
  QList<ArchivedMeeting> meetings;
  QHash<qint64, qsizetype> byId;
  QSqlQuery query(db.Database());
  query.setForwardOnly(true);
  // The correlated subquery counts each meeting's votes in the same pass.
  if (!query.exec(QStringLiteral(
          "SELECT \"MeetingID\", \"StartedAt\", \"StoppedAt\", \"HallName\", \"Digest\", "
          "(SELECT COUNT(*) FROM \"MeetingVote\" v WHERE v.\"MeetingID\" = m.\"MeetingID\") "
          "FROM \"Meeting\" m ORDER BY \"MeetingID\" DESC")))
    return std::nullopt;
  while (query.next()) {
    ArchivedMeeting m;
    m.id = query.value(0).toLongLong();
    m.startedAt = query.value(1).toString();
    m.stoppedAt = query.value(2).toString();
    m.hallName = query.value(3).toString();
    // A meeting counts as sealed whenever its Digest is not NULL.
    m.sealed = !query.value(4).isNull();
    m.votes = query.value(5).toInt();
    byId.insert(m.id, meetings.size());
    meetings.append(m);
  }
  if (!query.exec(QStringLiteral("SELECT \"MeetingID\", \"MatterOrderNumber\", \"Matter\" FROM "
                                 "\"MeetingStep\" ORDER BY \"StepID\"")))
    return std::nullopt;
  while (query.next()) {
    const auto it = byId.constFind(query.value(0).toLongLong());
    // Steps whose MeetingID matches no listed meeting are skipped.
    if (it == byId.cend())
      continue;
    const QString order = query.value(1).toString();
    const QString matter = query.value(2).toString();
    meetings[*it].matters.append(order.isEmpty() ? matter : order + QStringLiteral(". ") + matter);
  }
  return meetings;
}

// Walks the meetings in id order, rebuilding each canonical text from the digest verified before
// it, and stops at the first problem: an unreadable table, an earlier meeting without a digest, or
// a digest that differs.
ChainCheck VerifyJournalChain(DbConnection& db) {
  ChainCheck check;
  const std::optional<QList<MeetingHead>> heads = ReadMeetingHeads(db);
  if (!heads) {
    check.readable = false;
    return check;
  }
  QString previous;
  for (qsizetype i = 0; i < heads->size(); ++i) {
    const MeetingHead& head = (*heads)[i];
    if (head.digest.isEmpty()) {
      // Only the last meeting may still be open; an earlier one without digest lost its seal.
      if (i + 1 == heads->size()) {
        // An unsealed last meeting is reported as open, not broken; the meetings before it were
        // already counted as sealed.
        check.openMeeting = head.id;
        return check;
      }
      check.firstBroken = head.id;
      return check;
    }
    // previous is the stored digest of the meeting before, already checked, so a changed row shows
    // up at its own meeting.
    const std::optional<QByteArray> canonical = CanonicalMeetingText(db, head.id, previous);
    if (!canonical) {
      check.readable = false;
      return check;
    }
    if (DigestOf(*canonical) != head.digest) {
      check.firstBroken = head.id;
      return check;
    }
    ++check.sealedMeetings;
    // Each meeting's digest becomes the previous digest for the next one.
    previous = head.digest;
  }
  return check;
}

}  // namespace murmex
