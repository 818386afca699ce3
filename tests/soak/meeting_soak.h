#pragma once

#include "data_test_support.h"
#include "fake_serial_port.h"
#include "faulty_line.h"
#include "link/conference_controller.h"
#include "link/conference_hooks.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "memory_seats.h"
#include "model_peer.h"
#include "rules/meeting/roll_call.h"
#include "soak_events.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace murmex::testing {

// The meeting a soak plays; the defaults are the short form.
struct SoakPlan {
  double hours = 0.4;
  int units = 40;
  std::uint32_t seed = 19;
  double answerFaultRate = 0.01;
  // Real time an exchange waits for its answer; short, since dropped answers cost it each time.
  int replyTimeoutMs = 25;
  int voteSeconds = 60;

  // MURMEX_SOAK_HOURS, MURMEX_SOAK_UNITS, MURMEX_SOAK_SEED and MURMEX_SOAK_REPLY_MS override
  // the defaults.
  static SoakPlan FromEnvironment(SoakPlan defaults);
};

// What a soak measured.
struct SoakFigures {
  double hours = 0;
  int units = 0;
  long long steps = 0;
  double realSeconds = 0;
  long long requestsPressed = 0;
  long long requestsSeen = 0;
  long long grants = 0;
  long long releases = 0;
  long long statusPolls = 0;
  long long votePolls = 0;
  int votes = 0;
  long long keysCounted = 0;  // voters with a key, over all votes
  int voteRepeats = 0;        // a vote ended by a failed open or close and held again
  int prepareRepeats = 0;  // a preparation stopped by a failed vote-mode command and started again
  int retriedReadings = 0;
  int manualVotes = 0;
  int rollCalls = 0;
  int silentUnitHours = 0;
  std::array<long long, kAnswerFaultKinds> faults{};
  int centralUnitSilences = 0;
  int lineLosses = 0;
  int errorStepsWithoutFault = 0;  // follow-on errors, such as a frame swallowed after a bad length
  std::vector<double> answerRecovery;  // seconds, per damaged answer
  std::vector<double> silenceRecovery;
  std::vector<double> lineRecovery;
  std::vector<std::size_t> heapBytes;          // after each period, between votes and roll calls
  std::vector<std::size_t> controllerEntries;  // lists, batteries and waiting requests per period
  double periodMinutes = 60;
  std::vector<std::string> problems;

  std::string Report() const;
};

// An eight-hour meeting (or a short one) on the deterministic harness: the simulator's model
// behind the fake port on a stepped clock, the controller's passes run by hand, a roll call over
// a delegate database, requests, grants and releases, votes every 20 minutes, damaged answers,
// silent units, an hourly silence of the central unit and a serial device that goes away and
// comes back. Every check that fails is written into the figures' problems.
class MeetingSoak {
 public:
  explicit MeetingSoak(const SoakPlan& plan);
  ~MeetingSoak();

  SoakFigures Run();

 private:
  enum class VotePhase { Idle, Preparing, Voting, Settling, Ending };
  struct VotePress {
    long long step;
    std::uint32_t unit;
    std::uint8_t key;
  };
  // A fault that has ended, waiting for the console's normal polling.
  struct Pending {
    long long step;
    std::vector<double>* recoveries;
    const char* what;
  };

  static ModelConfig Model(const SoakPlan& plan);
  long long Steps(double seconds) const { return static_cast<long long>(seconds * 10.0 + 0.5); }
  double Seconds(long long steps) const { return static_cast<double>(steps) / 10.0; }
  double Uniform(double low, double high);
  std::uint32_t AnyLiveUnit();
  bool Silent(std::uint32_t unit) const { return silentUnits_.count(unit) != 0; }
  void Problem(const std::string& text);

  void SetUpSeats();
  void Step();
  void DrainEvents();
  void Account();
  void PlanHour(int hour);
  void Schedule();

  void Speakers();
  void BeginVote();
  void Votes();
  void StartVoting();
  void Operator();
  void VoteFinished();
  void CheckTally();
  void BeginRollCall();
  void RollCalls();
  void CentralUnitSilence();
  void LineLoss();
  void Sample();

  SoakPlan plan_;
  std::mt19937 rng_;
  std::vector<std::uint32_t> units_;

  FakePort port_;
  ModelPeer peer_;
  Sercomm link_;
  VCLSynchThread queue_;
  SoakEvents events_;
  ConferenceController controller_;
  ConferenceHooks hooks_;
  MemorySeats seats_;
  FaultyLine line_;
  test::DataFixture data_;
  SoakRollCallHost rollCallHost_;
  std::unique_ptr<RollCall> rollCall_;

  SoakFigures figures_;
  long long step_ = 0;
  long long endStep_ = 0;
  std::vector<Pending> pending_;

  // The hour's plan.
  std::set<std::uint32_t> silentUnits_;
  long long silenceStart_ = -1;
  long long lossStart_ = -1;
  long long lossReturn_ = -1;
  std::deque<long long> voteTimes_;
  std::deque<long long> rollCallTimes_;
  bool centralUnitSilent_ = false;
  bool lineLost_ = false;
  int outageErrors_ = 0;  // passes with a link error during the silence or the loss

  // Speakers.
  long long nextRequest_ = 0;
  std::map<std::uint32_t, long long> waiting_;   // unit → step it pressed
  std::map<std::uint32_t, long long> speaking_;  // unit → step it stops
  std::set<std::uint32_t> lastSpeakers_;

  // The vote.
  VotePhase votePhase_ = VotePhase::Idle;
  long long voteBegan_ = 0;
  std::vector<VotePress> presses_;
  std::map<std::uint32_t, std::uint8_t> pressed_;   // unit → key the unit took
  std::map<std::uint32_t, std::uint8_t> intended_;  // silent unit → key shown by hand
  std::deque<int> badQueue_;                        // voters the operator still has to settle
  std::set<int> manualDone_;
  bool finishAsked_ = false;
  bool settling_ = false;
  bool repeatVote_ = false;
  int settleSteps_ = 0;
  std::atomic<bool> drained_{false};

  // The roll call.
  bool rollCallRunning_ = false;
  long long rollCallBegan_ = 0;
  std::map<std::uint32_t, long long> rollCallPress_;  // unit → step it presses (again)
};

}  // namespace murmex::testing
