#pragma once

#include "cameras/camera_follow.h"
#include "cameras/camera_setup.h"
#include "cameras/visca_ip_transport.h"
#include "cameras/visca_serial_transport.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace murmex {

// Turns the channels' microphone reports into camera recalls: a unit on a channel has its
// microphone on, a channel set free turns the previous unit's microphone off. Recalls go out
// before ChannelChanged returns, over UDP or the camera's serial line; the hold time runs on a
// timer of the calling thread.
class CameraFollower : public QObject {
  Q_OBJECT
 public:
  CameraFollower(CameraSetup setup, ViscaIpTransport::Timing timing, QObject* parent = nullptr);
  ~CameraFollower() override;

  // Opens the UDP socket and sends every camera to its overview; false when no socket is free.
  [[nodiscard]] bool Start();
  // A channel's unit changed (0: free); seat is the unit's seat number, nothing when it has none.
  void ChannelChanged(int channel, std::uint32_t unit, std::optional<int> seat, bool chairman);

 signals:
  // Once per silence of a camera, and when it answers again.
  void cameraSilent(int camera);
  void cameraAnswering(int camera);

 private:
  void Send(const std::vector<CameraShot>& recalls);
  void Rearm();

  CameraFollowRules rules_;
  ViscaIpTransport* transport_ = nullptr;
  ViscaSerialTransport* serial_ = nullptr;
  std::map<int, CameraEndpoint::Kind> kinds_;  // camera -> how it is reached
  QTimer* timer_ = nullptr;
  std::map<int, std::optional<int>> channels_;  // channel -> seat whose microphone is on
  std::map<int, int> seatsOn_;                  // seat -> number of channels it is on
};

}  // namespace murmex
