/*
 * A simulated central unit behind a FakePort. The constructor makes OnWritten the port's peer, and
 * OnWritten parses each byte the transport writes. Every complete frame goes to the simulation
 * model, and any answer is fed back to the port as received bytes. Tests can advance the model's
 * clock, withhold or replace the answer to a message type, route answers through a Line function,
 * and read the recorded commands. The mutex guards the model and these settings.
 */
#include "model_peer.h"

#include <algorithm>

namespace murmex::testing {

ModelPeer::ModelPeer(FakePort& port, const ModelConfig& config)
    : port_(port), model_(config, clock_) {
  port_.SetPeer([this](std::span<const std::uint8_t> bytes) { OnWritten(bytes); });
}

ModelPeer::~ModelPeer() {
  // Unhooked here, so the port no longer calls into this object once it is gone.
  port_.SetPeer(nullptr);
}

void ModelPeer::Advance(SimTime step) {
  const std::lock_guard lock(mutex_);
  clock_.Advance(step);
  model_.Update();
}

void ModelPeer::Withhold(std::uint8_t type, bool withhold) {
  const std::lock_guard lock(mutex_);
  if (withhold)
    withheld_.insert(type);
  else
    withheld_.erase(type);
}

void ModelPeer::Replace(std::uint8_t type, std::vector<std::uint8_t> payload) {
  const std::lock_guard lock(mutex_);
  replaced_[type] = std::move(payload);
}

void ModelPeer::SetLine(Line line) {
  const std::lock_guard lock(mutex_);
  line_ = std::move(line);
}

void ModelPeer::RecordCommands(bool record) {
  const std::lock_guard lock(mutex_);
  record_ = record;
  if (!record)
    commands_.clear();
}

std::vector<ModelPeer::Command> ModelPeer::Commands() const {
  const std::lock_guard lock(mutex_);
  return commands_;
}

std::vector<ModelPeer::Command> ModelPeer::Sent(std::uint8_t type) const {
  std::vector<Command> out;
  for (Command& c : Commands())
    if (c.payload[0] == type)
      out.push_back(std::move(c));
  return out;
}

void ModelPeer::ClearCommands() {
  const std::lock_guard lock(mutex_);
  commands_.clear();
}

void ModelPeer::OnWritten(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    // Bytes that do not complete a frame are skipped; the parser keeps its state across writes, so
    // a frame may span several writes.
    if (parser_.Feed(b) != FrameParser::Result::Frame)
      continue;
    const rxframe& frame = parser_.frame();
    std::vector<std::uint8_t> answer;
    {
      const std::lock_guard lock(mutex_);
      Command command{frame.address, std::vector<std::uint8_t>(1 + frame.length)};
      command.payload[0] = frame.type;
      std::copy_n(frame.data.begin(), frame.length, command.payload.begin() + 1);
      // The model handles every frame, including withheld ones, so its state moves on as if it had
      // answered.
      const std::optional<SimFrame> reply = model_.Handle(frame);
      // A withheld type gets no answer. A replacement payload goes to the frame's own address even
      // when the model has no reply. Otherwise the model's reply is sent, through line_ when one
      // is set.
      if (withheld_.count(frame.type) == 0) {
        if (const auto it = replaced_.find(frame.type); it != replaced_.end())
          answer = EncodeFrame(frame.address, it->second);
        else if (reply && line_)
          answer = line_(command, *reply);
        else if (reply)
          answer = EncodeFrame(reply->address, reply->payload);
      }
      if (record_)
        commands_.push_back(std::move(command));
    }
    // Fed after the lock is released, since Feed takes the port's mutex and wakes the transport.
    if (!answer.empty())
      port_.Feed(answer);
  }
}

}  // namespace murmex::testing
