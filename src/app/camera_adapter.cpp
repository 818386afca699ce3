/*
 * Reads the camera set-up and reports each setting it could not take to the status message. Only
 * when following is enabled and at least one camera is set up does it build a follower, send its
 * silent and answering signals to the status message, and start it. A follower that fails to start
 * is reported and dropped, and after that ChannelChanged does nothing.
 */
#include "app/camera_adapter.h"

#include "cameras/camera_follower.h"
#include "cameras/camera_setup.h"
#include "common/string_table.h"

#include <QObject>

namespace murmex {

CameraAdapter::CameraAdapter(SettingsStore& settings, SeatOfUnit seatOfUnit,
                             StatusMessage statusMessage)
    : seatOfUnit_(std::move(seatOfUnit)) {
  const CameraSetupReading reading = ReadCameraSetup(settings);
  for (const auto& problem : reading.problems) {
    qCWarning(lcCameras) << "camera setting not taken:" << problem.setting << problem.value;
    // Problems are reported even when following turns out to be off.
    statusMessage(Str(22902).arg(problem.setting, problem.value));
  }
  if (!reading.setup.enabled || reading.setup.cameras.empty())
    return;
  follower_ = std::make_unique<CameraFollower>(reading.setup, ViscaIpTransport::Timing{});
  // The follower is the context object, so these connections end when the follower is destroyed.
  QObject::connect(follower_.get(), &CameraFollower::cameraSilent, follower_.get(),
                   [statusMessage](int camera) { statusMessage(Str(22900).arg(camera)); });
  QObject::connect(follower_.get(), &CameraFollower::cameraAnswering, follower_.get(),
                   [statusMessage](int camera) { statusMessage(Str(22901).arg(camera)); });
  if (!follower_->Start()) {
    statusMessage(Str(22903));
    follower_.reset();
  }
}

CameraAdapter::~CameraAdapter() = default;

void CameraAdapter::ChannelChanged(int channel, std::uint32_t unit, bool chairman) {
  // The seat is looked up only for a non-zero unit; a free channel passes no seat.
  if (follower_)
    follower_->ChannelChanged(channel, unit, unit != 0 ? seatOfUnit_(unit) : std::nullopt,
                              chairman);
}

}  // namespace murmex
