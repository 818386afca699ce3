/*
 * Paces the serial line with absolute times. Receive stamps each console byte with the moment its
 * last bit would arrive. Service feeds bytes whose time has come to the frame parser and hands out
 * due reply bytes. OnFrame asks the model for a reply, passes it through the fault injector and
 * queues its bytes. rxFreeAt_ and txFreeAt_ keep bytes from overlapping on each side, and
 * NextDeadline tells the host when Service next has work.
 */
#include "cusim/simulator_wire.h"

#include "cusim/frame_trace.h"

#include <algorithm>

namespace murmex {
namespace {

// Rebuilds a frame for the trace from a reply whose payload starts with the type byte; the payload
// must not be empty and its remainder must fit rx.data.
rxframe ToRxFrame(const SimFrame& frame) {
  rxframe rx;
  rx.address = frame.address;
  rx.type = frame.payload.front();
  rx.length = static_cast<std::uint8_t>(frame.payload.size() - 1);
  std::copy(frame.payload.begin() + 1, frame.payload.end(), rx.data.begin());
  return rx;
}

}  // namespace

SimulatorWire::SimulatorWire(const WireConfig& config, CentralUnitModel& model, const Clock& clock)
    : config_(config),
      model_(model),
      clock_(clock),
      byteTime_(config.ByteTime()),
      faults_(config.seed) {}

void SimulatorWire::Trace(const std::string& line) {
  if (trace_)
    trace_(line);
}

void SimulatorWire::Receive(std::span<const std::uint8_t> bytes) {
  const SimTime now = clock_.Now();
  for (std::uint8_t byte : bytes) {
    // Example: with a byte time of 1 ms, three bytes arriving at 5 ms on an idle line are due at
    // 6, 7 and 8 ms; a byte arriving later at 20 ms is due at 21 ms.
    rxFreeAt_ = std::max(rxFreeAt_, now) + byteTime_;
    incoming_.push_back({rxFreeAt_, byte});
  }
}

void SimulatorWire::Service(std::vector<std::uint8_t>& out) {
  const SimTime now = clock_.Now();
  while (!incoming_.empty() && incoming_.front().at <= now) {
    const TimedByte in = incoming_.front();
    incoming_.pop_front();
    switch (parser_.Feed(in.byte)) {
      case FrameParser::Result::Frame:
        OnFrame(parser_.frame(), in.at);
        break;
      case FrameParser::Result::LengthError:
        Trace(FormatTraceNote(in.at, "frame with a bad length byte dropped"));
        break;
      case FrameParser::Result::ChecksumError:
        Trace(FormatTraceNote(in.at, "frame with a bad checksum dropped"));
        break;
      case FrameParser::Result::Pending:
        break;
    }
  }
  while (!outgoing_.empty() && outgoing_.front().at <= now) {
    out.push_back(outgoing_.front().byte);
    outgoing_.pop_front();
  }
}

void SimulatorWire::OnFrame(const rxframe& frame, SimTime receivedAt) {
  Trace(FormatTraceFrame(receivedAt, TraceDirection::FromConsole, frame));
  const std::optional<SimFrame> reply = model_.Handle(frame);
  if (!reply) {
    Trace(FormatTraceNote(receivedAt, "no answer"));
    return;
  }
  const FaultInjector::Outcome outcome = faults_.Apply(config_.faults, *reply);
  // The reply goes out after the turnaround, and never over a reply still being sent.
  SimTime at = std::max(receivedAt + config_.turnaround, txFreeAt_);
  if (!outcome.note.empty())
    Trace(FormatTraceNote(at, outcome.note));
  // A fault that swallows the reply leaves txFreeAt_ unchanged, so the next reply is not held
  // back.
  if (outcome.bytes.empty())
    return;
  Trace(FormatTraceFrame(at, TraceDirection::ToConsole, ToRxFrame(outcome.frame)));
  for (std::uint8_t byte : outcome.bytes) {
    // Each byte is due when its last bit leaves: a reply starting at 15 ms with a 1 ms byte time
    // hands out its bytes at 16, 17, 18 ms and so on.
    at += byteTime_;
    outgoing_.push_back({at, byte});
  }
  txFreeAt_ = at;
}

std::optional<SimTime> SimulatorWire::NextDeadline() const {
  std::optional<SimTime> next;
  if (!incoming_.empty())
    next = incoming_.front().at;
  if (!outgoing_.empty())
    next = next ? std::min(*next, outgoing_.front().at) : outgoing_.front().at;
  return next;
}

}  // namespace murmex
