/*
 * Feeds channel changes into CameraFollowRules and sends the recalls it returns as VISCA preset
 * packets over each camera's IP or serial transport. After every send the single-shot timer is
 * rearmed to the rules' next due time, and its timeout runs Tick and sends again. Seats are
 * counted across channels, so a seat's microphone goes off only when no channel still carries it.
 */
#include "cameras/camera_follower.h"

#include "cameras/visca.h"

#include <QTimer>

#include <chrono>

namespace murmex {

namespace {

// VISCA over IP speaks to one camera per address, and a serial line here carries one camera:
// either way it is camera 1 of its own chain.
constexpr int kCameraAddress = 1;

std::chrono::milliseconds SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

CameraFollower::CameraFollower(CameraSetup setup, ViscaIpTransport::Timing timing, QObject* parent)
    : QObject(parent),
      rules_(setup, SteadyNow),
      transport_(new ViscaIpTransport(timing, this)),
      serial_(new ViscaSerialTransport(timing, this)),
      timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, [this] { Send(rules_.Tick()); });
  connect(transport_, &ViscaIpTransport::cameraSilent, this, &CameraFollower::cameraSilent);
  connect(transport_, &ViscaIpTransport::cameraAnswering, this, &CameraFollower::cameraAnswering);
  connect(serial_, &ViscaSerialTransport::cameraSilent, this, &CameraFollower::cameraSilent);
  connect(serial_, &ViscaSerialTransport::cameraAnswering, this, &CameraFollower::cameraAnswering);
  for (const auto& [camera, endpoint] : setup.cameras) {
    kinds_[camera] = endpoint.kind;
    if (endpoint.kind == CameraEndpoint::Kind::ViscaIp)
      transport_->AddCamera(camera, endpoint.host, endpoint.port);
    else
      serial_->AddCamera(camera, endpoint.device);
  }
}

CameraFollower::~CameraFollower() = default;

bool CameraFollower::Start() {
  if (!transport_->Open())
    return false;
  Send(rules_.Overview());
  return true;
}

void CameraFollower::ChannelChanged(int channel, std::uint32_t unit, std::optional<int> seat,
                                    bool chairman) {
  const std::optional<int> before = channels_[channel];
  // A zero unit frees the channel; a unit without a seat counts as no microphone for the cameras.
  const std::optional<int> after = unit != 0 ? seat : std::nullopt;
  if (before == after)
    return;
  channels_[channel] = after;
  // Example: seat 5 on channels 2 and 3 has a count of 2; freeing channel 2 leaves 1 and sends
  // nothing, and freeing channel 3 afterwards turns it off.
  if (before && --seatsOn_[*before] == 0) {
    seatsOn_.erase(*before);
    Send(rules_.MicrophoneOff(*before));
  }
  // Only the first channel to carry a seat opens its microphone, and the chairman flag is taken
  // from that call.
  if (after && seatsOn_[*after]++ == 0)
    Send(rules_.MicrophoneOn(*after, chairman));
}

void CameraFollower::Send(const std::vector<CameraShot>& recalls) {
  for (const auto& recall : recalls) {
    const QByteArray packet = ViscaRecallPreset(kCameraAddress, recall.preset);
    if (kinds_[recall.camera] == CameraEndpoint::Kind::ViscaSerial)
      serial_->Send(recall.camera, packet);
    else
      transport_->Send(recall.camera, packet);
  }
  Rearm();
}

void CameraFollower::Rearm() {
  const auto due = rules_.NextDue();
  if (!due) {
    timer_->stop();
    return;
  }
  // A due time already past starts the timer at zero, so Tick runs on the next pass of the event
  // loop.
  const auto wait = std::max(std::chrono::milliseconds(0), *due - SteadyNow());
  timer_->start(wait);
}

}  // namespace murmex
