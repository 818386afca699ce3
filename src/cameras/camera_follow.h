#pragma once

#include "cameras/camera_setup.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace murmex {

// Which presets the cameras recall as microphones go on and off. Each camera follows the seats
// mapped to it on its own:
//  - a microphone on while the camera shows no one who is still speaking: the seat's preset at
//    once;
//  - a camera showing a speaker who still speaks moves to another seat only when that seat has
//    been the one to show for the hold time, so a cough does not swing it;
//  - the last microphone of its seats off: the overview preset after the hold time, unless a
//    microphone comes on before.
// A camera is left where it points until Overview() or the first microphone of its seats.
// Time comes from the clock given; Tick() is to be called at NextDue().
class CameraFollowRules {
 public:
  using Clock = std::function<std::chrono::milliseconds()>;

  CameraFollowRules(CameraSetup setup, Clock clock);

  // Each returns the recalls to send now, in camera order.
  std::vector<CameraShot> MicrophoneOn(int seat, bool chairman);
  std::vector<CameraShot> MicrophoneOff(int seat);
  std::vector<CameraShot> Tick();
  // The recalls that bring every camera to its overview now (start-up).
  std::vector<CameraShot> Overview();

  // When Tick() has a decision to make next; nothing while no change waits.
  std::optional<std::chrono::milliseconds> NextDue() const;

 private:
  // What a camera shows: a speaker's seat, the overview, or nothing known yet.
  struct Shown {
    enum class Kind { Unknown, Overview, Seat };
    Kind kind = Kind::Unknown;
    int seat = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  struct CameraState {
    Shown shown;
    std::optional<Shown> waiting;  // the shot that should follow, and since when
    std::chrono::milliseconds waitingSince{0};
  };
  struct OpenMicrophone {
    long long order = 0;
    bool chairman = false;
  };

  std::vector<CameraShot> Decide();
  Shown Wanted(int camera) const;
  bool Speaking(const Shown& shown) const;
  std::optional<CameraShot> Move(int camera, CameraState& state, const Shown& to);

  CameraSetup setup_;
  Clock clock_;
  std::map<int, CameraState> states_;
  std::map<int, OpenMicrophone> open_;  // seat -> microphone
  long long nextOrder_ = 0;
};

}  // namespace murmex
