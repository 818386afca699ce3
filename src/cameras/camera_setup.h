#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace murmex {

class SettingsStore;

inline constexpr int kMaxCameras = 8;
inline constexpr int kMaxCameraSeat = 999;
inline constexpr std::chrono::milliseconds kDefaultCameraHoldTime{2000};
inline constexpr std::chrono::milliseconds kMaxCameraHoldTime{60000};

// How a camera is reached: VISCA over IP (UDP to HOST:PORT) or VISCA on a serial device.
struct CameraEndpoint {
  enum class Kind { ViscaIp, ViscaSerial };
  Kind kind = Kind::ViscaIp;
  QString host;
  quint16 port = 0;
  QString device;
  friend bool operator==(const CameraEndpoint&, const CameraEndpoint&) = default;
};

struct CameraShot {
  int camera = 0;
  int preset = 0;
  friend bool operator==(const CameraShot&, const CameraShot&) = default;
};

// When several microphones on one camera's seats are on: the newest speaker, or the chairman.
enum class CameraPriority { NewestSpeaker, ChairmanFirst };

struct CameraSetup {
  bool enabled = false;
  std::map<int, CameraEndpoint> cameras;  // camera number 1..kMaxCameras
  std::map<int, CameraShot> seats;        // seat number -> camera and preset
  std::map<int, int> overview;            // camera number -> overview preset
  std::chrono::milliseconds holdTime = kDefaultCameraHoldTime;
  CameraPriority priority = CameraPriority::NewestSpeaker;
};

// A value that could not be read; the setting is left out of the set-up.
struct CameraSetupProblem {
  enum class Reason {
    NotANumber,     // a flag, hold time or preset that is no number
    OutOfRange,     // a number outside its range
    UnknownKind,    // a camera that is neither visca-ip nor visca-serial
    BadAddress,     // visca-ip without host and port 1..65535, visca-serial without device
    UnknownCamera,  // a seat or overview for a camera that is not set up
  };
  QString setting;
  QString value;
  Reason reason = Reason::NotANumber;
  friend bool operator==(const CameraSetupProblem&, const CameraSetupProblem&) = default;
};

struct CameraSetupReading {
  CameraSetup setup;
  std::vector<CameraSetupProblem> problems;
};

// The stored text of a setting, nothing when it is missing.
using CameraSettingLookup = std::function<std::optional<QString>(const QString& name)>;

// Reads CameraFollowEnabled, CameraChairmanFirst (0/1), Camera1..Camera8, CameraSeat<N>,
// CameraOverview<K> and CameraHoldTime (ms). Missing values take their defaults; malformed ones
// are reported and left out, never guessed.
CameraSetupReading ReadCameraSetup(const CameraSettingLookup& lookup);
// The same from the console's settings, without writing any value.
CameraSetupReading ReadCameraSetup(SettingsStore& store);

// A camera's setting as ReadCameraSetup reads it: "visca-ip HOST PORT" or "visca-serial DEVICE".
QString CameraEndpointText(const CameraEndpoint& endpoint);
// Stores the set-up in the settings ReadCameraSetup reads, and removes the cameras, seats and
// overview presets it no longer has, so that the settings say exactly this set-up.
void WriteCameraSetup(SettingsStore& store, const CameraSetup& setup);

}  // namespace murmex
