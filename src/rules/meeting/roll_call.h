#pragma once

#include "rules/meeting/roll_call_dash_host.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace murmex {

class MessageSink;
class DelegateDatabase;
class MeetingRecorder;

// The three ways of taking attendance through the delegate units.
enum class RollCallMethod : int {
  // The answering unit is bound to the current seat.
  ConnectUnitIdentity = 0,
  // The current seat is marked present when its own unit answers.
  VerifyUnitIdentity = 1,
  // The seat of the answering unit is marked present, whichever seat is current.
  FreeArrival = 2
};

// One seat as it was before the roll call started, put back by Cancel. The seat is found again
// by its key, so the restore does not depend on the table's order.
struct seatinfohold {
  qint64 seatNumberID = 0;
  QVariant delegateUnitID;
  QVariant present;
};

// The answers of units that were not the current seat's during the verify method, gathered
// until the operator has seen them, so that a busy roll call shows one notice instead of a box
// per answer.
struct RollCallWrongAnswers {
  // Each unit with its number of answers, in the order of its first answer.
  std::vector<std::pair<std::uint32_t, int>> units;
  int answers = 0;

  bool Empty() const { return answers == 0; }
};

// The notice of wrong answers: 12639, the units (with their number of answers when more than one)
// and the number of answers.
QString WrongAnswersText(const RollCallWrongAnswers& wrong);

// What a finished roll call left: the seats marked present out of all seats of the list.
struct RollCallResult {
  int present = 0;
  int seats = 0;
};

// "Присутствует: 31 из 40".
QString RollCallResultText(const RollCallResult& result);

// A roll call over the seating list: Start saves every seat and resets it to absent (and to no
// unit for the connect method), the units' answers arrive through RequestReceived and are judged
// on the periodic Tick, Finish keeps the new presence and Cancel restores every saved seat. The
// current seat is the seating table's cursor, which the dashboard's navigator moves. Lives on
// the user-interface thread.
class RollCall {
 public:
  // Ticks a free arrival's name stays on the public display (1.5 seconds of 500 ms ticks).
  static constexpr int kDisplayHoldTicks = 3;

  RollCall(DelegateDatabase& dm, MessageSink& messages, RollCallDashHost& host);
  ~RollCall();
  RollCall(const RollCall&) = delete;
  RollCall& operator=(const RollCall&) = delete;

  // 0 idle, else 1 + the method's index.
  int State() const { return state_; }
  bool Running() const { return state_ != 0; }
  RollCallMethod Method() const { return method_; }
  // True while Start or Cancel walks the seating list.
  bool Busy() const { return busy_; }
  // Told when such a walk begins (after the password) and when it ends.
  void SetBusyObserver(std::function<void(bool busy)> observer) {
    busyObserver_ = std::move(observer);
  }
  // Told whenever a wrong answer joined the gathered ones (the first one opens the notice).
  void SetWrongAnswersObserver(std::function<void(const RollCallWrongAnswers&)> observer) {
    wrongAnswersObserver_ = std::move(observer);
  }

  // Where a finished roll call is journaled with the seats it found present; none by default.
  void SetRecorder(MeetingRecorder* recorder) { recorder_ = recorder; }

  // Starts a roll call; false, with nothing changed, when the password is refused or the
  // database refuses the seats' reset (the operator is told).
  bool Start(RollCallMethod method);
  // Ends the roll call keeping the seats as they are; its result stays until the next Start.
  void Finish();
  // Puts every seat back as it was saved and ends the roll call. When the database refuses,
  // the operator is told and the roll call goes on with the seats as they were.
  void Cancel();

  // The dashboard's buttons on the current seat.
  void MarkPresent();
  void MarkAbsent();
  // The navigator moved to another seat: the connect and verify methods call it on the display.
  void CurrentSeatChanged();

  // A unit's request key, from the controller.
  void RequestReceived(std::uint32_t unit);
  // The periodic processing of the answers (every 500 ms).
  void Tick();

  int NumberPresent() const { return numberPresent_; }
  // The result of the last roll call that finished (not of one cancelled), until the next Start.
  const std::optional<RollCallResult>& LastResult() const { return lastResult_; }
  // The wrong answers gathered since the operator last saw them.
  const RollCallWrongAnswers& WrongAnswers() const { return wrongAnswers_; }
  // The operator closed the notice: the next wrong answer starts a new one.
  void AcknowledgeWrongAnswers() { wrongAnswers_ = {}; }
  const std::vector<seatinfohold>& SavedSeats() const { return saved_; }
  std::size_t QueuedArrivals() const { return arrivals_.size(); }
  int DisplayHold() const { return displayHold_; }
  // What the roll call last put on the display's welcome label.
  const QString& WelcomeText() const { return welcomeText_; }

 private:
  // Ends the roll call; Finish and Cancel differ in what they leave.
  void End();
  void AddWrongAnswer(std::uint32_t unit);
  RollCallResult CountPresentSeats() const;
  void ConnectUnit(std::uint32_t unit);
  void VerifyUnit(std::uint32_t unit);
  void FreeArrivals();
  bool FreeArrival(std::uint32_t unit, bool showName);
  // Sets the current seat's presence (and its unit, when given) and posts it with its attendance
  // line in one transaction; true when the presence changed and was stored. A refusal is told
  // and leaves the seat and the log as they were.
  bool PostCurrentSeat(std::optional<std::uint32_t> unit, bool present);
  bool CurrentSeatPresent() const;
  // Whether the log took the entry (true with no conference running, which keeps no log).
  [[nodiscard]] bool WriteAttendance(int delegateID, int seatNumber, bool arrived);
  void ReloadAfterFailure();
  void RecordPresence();
  void SetWelcomeText(const QString& text);
  QString SeatDescription() const;
  void ResetQueues();
  void SetBusy(bool busy);

  DelegateDatabase& dm_;
  MessageSink& messages_;
  RollCallDashHost& host_;
  int state_ = 0;
  MeetingRecorder* recorder_ = nullptr;
  RollCallMethod method_ = RollCallMethod::FreeArrival;
  bool busy_ = false;
  std::function<void(bool)> busyObserver_;
  std::function<void(const RollCallWrongAnswers&)> wrongAnswersObserver_;
  bool processing_ = false;
  std::vector<seatinfohold> saved_;
  std::unordered_set<std::uint32_t> connected_;
  std::deque<std::uint32_t> arrivals_;
  int numberPresent_ = 0;
  std::optional<RollCallResult> lastResult_;
  RollCallWrongAnswers wrongAnswers_;
  int displayHold_ = 0;
  QString welcomeText_;
};

}  // namespace murmex
