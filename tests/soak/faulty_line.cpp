/*
 * Stands between the model peer and the console. Each answer either goes out intact or, with
 * probability faultRate, is damaged by the fault injector in one randomly chosen way. While the
 * central unit is switched silent, every answer is handled as silenced instead. Answer runs on the
 * transport thread while the test reads counts from its own thread, so every member function holds
 * the mutex. Injected faults and intact polls pile up until TakeInjected and TakeIntactPolls hand
 * them over and reset them; the answered and fault counts only grow.
 */
#include "faulty_line.h"

#include "link/frame.h"

#include <utility>

namespace murmex::testing {

namespace {
constexpr std::uint8_t kStatusPollType = 0x27;
constexpr std::uint8_t kRequestPollType = 0x29;

// The fault injector's settings that damage an answer in exactly one way.
FaultSettings SettingsFor(AnswerFault fault) {
  // Probabilities of 1.0 make the chosen damage certain; every other field keeps its default from
  // the value-initialized settings.
  FaultSettings settings;
  switch (fault) {
    case AnswerFault::Dropped:
      settings.dropReplies = 1.0;
      break;
    case AnswerFault::Checksum:
      settings.corruptChecksum = 1.0;
      break;
    case AnswerFault::Length:
      settings.badLength = 1.0;
      break;
    case AnswerFault::WrongType:
      settings.wrongType = 1.0;
      break;
    case AnswerFault::Garbage:
      settings.garbage = 1.0;
      break;
    case AnswerFault::Silenced:
      settings.silent = true;
      break;
  }
  return settings;
}
}  // namespace

const char* AnswerFaultName(AnswerFault fault) {
  switch (fault) {
    case AnswerFault::Dropped:
      return "dropped";
    case AnswerFault::Checksum:
      return "checksum";
    case AnswerFault::Length:
      return "length";
    case AnswerFault::WrongType:
      return "wrong type";
    case AnswerFault::Garbage:
      return "garbage";
    case AnswerFault::Silenced:
      return "silenced";
  }
  return "?";
}

// The injector's seed is one above rng_'s, so the two streams are seeded apart while one seed
// still repeats a whole run.
FaultyLine::FaultyLine(std::uint32_t seed, double faultRate)
    : rng_(seed), injector_(seed + 1), faultRate_(faultRate) {}

std::vector<std::uint8_t> FaultyLine::Answer(const ModelPeer::Command& command,
                                             const SimFrame& answer) {
  const std::lock_guard lock(mutex_);
  // front() needs a non-empty payload; its first byte is taken as the command type and indexes
  // answered_, which has one slot per byte value.
  const std::uint8_t type = command.payload.front();
  ++answered_[type];
  AnswerFault fault = AnswerFault::Silenced;
  if (!silent_) {
    // A draw below faultRate_ damages the answer: with faultRate_ 0.05, about one answer in
    // twenty.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) >= faultRate_) {
      if (type == kStatusPollType || type == kRequestPollType)
        ++intactPolls_;
      // Only intact status and request poll answers count here; the soak uses them to tell when
      // polling is normal again.
      return EncodeFrame(answer.address, answer.payload);
    }
    // Every kind but silence, equally often.
    fault = static_cast<AnswerFault>(
        std::uniform_int_distribution<int>(0, kAnswerFaultKinds - 2)(rng_));
  }
  // While silent_, nothing is drawn from rng_ and the answer is counted as Silenced.
  ++faults_[static_cast<std::size_t>(fault)];
  injected_.push_back({fault, command.address, type});
  // Silenced answers go through the injector too, with only its silent setting on.
  return injector_.Apply(SettingsFor(fault), answer).bytes;
}

void FaultyLine::SetCentralUnitSilent(bool silent) {
  const std::lock_guard lock(mutex_);
  silent_ = silent;
}

std::vector<InjectedFault> FaultyLine::TakeInjected() {
  const std::lock_guard lock(mutex_);
  std::vector<InjectedFault> taken;
  // Swapping hands the collected faults to the caller and leaves injected_ empty for the next
  // pass.
  taken.swap(injected_);
  return taken;
}

int FaultyLine::TakeIntactPolls() {
  const std::lock_guard lock(mutex_);
  // Returns the count and resets it within the same lock, so no poll is counted twice or lost
  // between the two.
  return std::exchange(intactPolls_, 0);
}

long long FaultyLine::Answered(std::uint8_t type) const {
  const std::lock_guard lock(mutex_);
  return answered_[type];
}

long long FaultyLine::FaultCount(AnswerFault fault) const {
  const std::lock_guard lock(mutex_);
  return faults_[static_cast<std::size_t>(fault)];
}

}  // namespace murmex::testing
