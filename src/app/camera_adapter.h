#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace murmex {

class CameraFollower;
class SettingsStore;

// Lets the cameras follow the channels when the settings turn following on. What the operator
// has to know (a value of the set-up not taken, a camera that stops or starts answering) goes to
// the status message, once per event.
class CameraAdapter {
 public:
  using SeatOfUnit = std::function<std::optional<int>(std::uint32_t unit)>;
  using StatusMessage = std::function<void(const QString& text)>;

  CameraAdapter(SettingsStore& settings, SeatOfUnit seatOfUnit, StatusMessage statusMessage);
  ~CameraAdapter();

  // A channel's unit changed (0: free); chairman says whether the unit is the chairman's.
  void ChannelChanged(int channel, std::uint32_t unit, bool chairman);

 private:
  SeatOfUnit seatOfUnit_;
  std::unique_ptr<CameraFollower> follower_;
};

}  // namespace murmex
