#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <optional>

namespace murmex {

class DbConnection;
struct TableDef;

// What a journal operation did: stored, or what failed (nothing of that event was kept).
struct [[nodiscard]] JournalResult {
  bool ok = true;
  QString failure;

  static JournalResult Done() { return {}; }
  static JournalResult Failed(QString what) { return {false, std::move(what)}; }
};

// The tables of the meeting journal, in the order the sealed form lists them. The first one
// holds the meetings themselves; every other one has a MeetingID column.
const TableDef& MeetingTableDef();
const TableDef& MeetingStepTableDef();
const TableDef& MeetingSpeechTableDef();
const TableDef& MeetingVoteTableDef();
const TableDef& MeetingVoteKeyTableDef();
const TableDef& MeetingRollCallTableDef();
const TableDef& MeetingPresenceTableDef();
const TableDef& MeetingStayTableDef();
const TableDef& MeetingFeeTableDef();
// Last: meetings sealed before it existed have no rows in it, so their sealed form is unchanged.
const TableDef& MeetingVoteDecisionTableDef();
QList<const TableDef*> JournalTableDefs();

// The text form of a journal time: local time to the second, "yyyy-MM-ddTHH:mm:ss".
QString JournalTimeText(const QDateTime& time);

struct JournalMeetingStart {
  QDateTime startedAt;
  QString databaseName;
  QString hallName;
};

struct JournalSpeech {
  int channel = 0;  // 1 to 3, 4 = platform
  bool reply = false;
  int delegateId = 0;
  QString delegateName;
  int seatNumber = 0;
  int unitId = 0;
  QDateTime startedAt;
};

// The keys a delegate pressed in an open vote: "yes", "no", "abstain" or "none".
struct JournalVoteKey {
  int delegateId = 0;
  QString delegateName;
  int seatNumber = 0;
  QString key;
};

struct JournalVote {
  int serialNumber = 0;
  QString matter;
  QString yesText;
  QString noText;
  bool open = true;
  QDateTime takenAt;
  int yesCount = 0;
  int noCount = 0;
  int abstainCount = 0;
  int notVotedCount = 0;
  double yesWeight = 0;
  double noWeight = 0;
  double abstainWeight = 0;
  QString result;
  // The decision under the vote's rule: "ПРИНЯТО" or "НЕ ПРИНЯТО" and the rule that decided it;
  // none without a verdict.
  QString verdict;
  QString decisionRule;
  // Ignored for a closed vote: it is never written.
  QList<JournalVoteKey> keys;
};

struct JournalPresence {
  int delegateId = 0;
  int seatNumber = 0;
};

struct JournalRollCall {
  QString method;
  QDateTime takenAt;
  QList<JournalPresence> present;
};

// A visit of a delegate; a seated delegate who never came has a stay without times.
struct JournalStay {
  int delegateId = 0;
  QString delegateName;
  int seatNumber = 0;
  QString arrivedAt;   // clock text as the attendance log has it
  QString departedAt;  // clock text
  int minutes = 0;
};

struct JournalFeeLine {
  int delegateId = 0;
  int seatNumber = 0;
  int minutes = 0;
  std::optional<double> fee;
};

// The journal of the meetings held on one delegate database, written while the meeting runs:
// every event is one transaction, so that a crash loses at most the event in flight. A meeting
// is sealed when it is closed (see SealOpenMeeting) and never written again. Roll calls are
// taken before a meeting: one waits for the next meeting, which takes it in when it starts.
class MeetingJournal {
 public:
  explicit MeetingJournal(DbConnection& db);

  // The open meeting, if any (also one a crash left open).
  std::optional<qint64> OpenMeetingId();

  // Seals a meeting a crash left open, then opens a new one with the waiting roll calls.
  JournalResult BeginMeeting(const JournalMeetingStart& start);
  JournalResult StepMatter(const QString& orderNumber, const QString& matter, const QDateTime& at);
  // A speaker on a channel: the speech before on that channel ends first.
  JournalResult SpeechStarted(const JournalSpeech& speech);
  JournalResult SpeechEnded(int channel, const QDateTime& at, bool interrupted);
  JournalResult RecordVote(const JournalVote& vote);
  JournalResult RecordRollCall(const JournalRollCall& rollCall);
  // The stop: open speeches end at stoppedAt; stays and fee lines are written with it.
  JournalResult StopMeeting(const QDateTime& stoppedAt, const QList<JournalStay>& stays,
                            const QList<JournalFeeLine>& fees);
  // Freezes the open meeting under its digest; nothing to do when none is open.
  JournalResult SealOpenMeeting();

  bool HasSpeechOn(int channel) const { return openSpeeches_.count(channel) != 0; }

  // What the journal remembers between events. A batch of events written in one transaction
  // that was rolled back puts it back as it was before the batch.
  struct Memory {
    bool meetingKnown = false;
    std::optional<qint64> meeting;
    std::optional<qint64> stepId;
    std::map<int, qint64> openSpeeches;
  };
  Memory Remembered() const { return {meetingKnown_, meeting_, stepId_, openSpeeches_}; }
  void Restore(Memory memory);

 private:
  // Writes an update of the rows of def that key names (the meeting, for a statement over its
  // rows): on a server that is away it waits with the event's other writes.
  bool Update(const TableDef& def, const QString& sql, const QVariantList& values, qint64 key);
  std::optional<qint64> Insert(const TableDef& def, const QStringList& fields,
                               const QVariantList& values);
  JournalResult CloseSpeech(int channel, const QString& at, bool interrupted);
  JournalResult Seal(qint64 meetingId);

  DbConnection& db_;
  bool meetingKnown_ = false;
  std::optional<qint64> meeting_;
  std::optional<qint64> stepId_;
  std::map<int, qint64> openSpeeches_;  // channel -> speech row
};

// The canonical text of a sealed meeting (see README: "The sealed record") and its digest.
std::optional<QByteArray> CanonicalMeetingText(DbConnection& db, qint64 meetingId,
                                               const QString& previousDigest);
QString DigestOf(const QByteArray& canonical);

// A meeting as the archive lists it.
struct ArchivedMeeting {
  qint64 id = 0;
  QString startedAt;
  QString stoppedAt;
  QString hallName;
  QStringList matters;  // "order. matter" in the order taken
  int votes = 0;
  bool sealed = false;
};
// Every meeting of the journal, newest first; empty when the journal cannot be read.
std::optional<QList<ArchivedMeeting>> ListArchivedMeetings(DbConnection& db);

struct ChainCheck {
  bool readable = true;
  int sealedMeetings = 0;
  std::optional<qint64> openMeeting;
  std::optional<qint64> firstBroken;  // the first meeting whose rows no longer match
};
ChainCheck VerifyJournalChain(DbConnection& db);

}  // namespace murmex
