#pragma once

#include <atomic>
#include <cstdint>

namespace murmex {

// The central unit's identity and audio settings. For each setting: the value to send, the value
// read when the connection was made (restored at quit), the limits the central unit reported
// and a dirty flag. The audio windows and the connection procedure write values on the
// user-interface thread and then set the dirty flag (release); the controller clears the flag
// (acquire) before it reads the value and sends it.
struct central_unit_information {
  using Byte = std::atomic<std::uint8_t>;
  using Flag = std::atomic<bool>;

  std::atomic<std::uint16_t> cuVersion{0};  // firmware × 100 (206 = 2.06)
  std::atomic<std::uint16_t> duVersion{0};
  std::atomic<std::uint32_t> serialNumber{0};

  Byte eqLowLevel{0}, eqLowInitial{0}, eqLowMax{0}, eqLowMin{0};
  Byte eqHighLevel{0}, eqHighInitial{0}, eqHighMax{0}, eqHighMin{0};
  Flag eqDirty{false};

  Byte volumeLevel{0}, volumeInitial{0}, volumeMin{0}, volumeMax{0};
  Flag volumeDirty{false};

  Byte lineInLevel{0}, lineInInitial{0}, lineInMin{0}, lineInMax{0};
  Flag lineInEnabled{true}, lineInDirty{false};

  Byte lineInToLineOutLevel{0}, lineInToLineOutInitial{0}, lineInToLineOutMin{0},
      lineInToLineOutMax{0};
  Flag lineInToLineOutEnabled{true}, lineInToLineOutDirty{false};

  Byte teleInLevel{0}, teleInInitial{0}, teleInMin{0}, teleInMax{0};
  Flag teleInEnabled{true}, teleInDirty{false};

  Byte lineInToTeleOutLevel{0}, lineInToTeleOutInitial{0}, lineInToTeleOutMin{0},
      lineInToTeleOutMax{0};
  Flag lineInToTeleOutEnabled{true}, lineInToTeleOutDirty{false};

  Byte delegateSpeakerBaseLevel{0}, delegateSpeakerBaseInitial{0}, delegateSpeakerTopLevel{0},
      delegateSpeakerTopInitial{0}, delegateSpeakerMax{0}, delegateSpeakerMin{0};
  Byte delegateSpeakerStore{1};
  Flag delegateSpeakerDirty{false};

  Byte delegateHeadphonesBaseLevel{0}, delegateHeadphonesBaseInitial{0},
      delegateHeadphonesTopLevel{0}, delegateHeadphonesTopInitial{0}, delegateHeadphonesMax{0},
      delegateHeadphonesMin{0};
  Byte delegateHeadphonesStore{1};
  Flag delegateHeadphonesDirty{false};

  Byte delegateLooseTalkTime{0}, delegateLooseTalkInitial{0}, delegateLooseTalkMax{0},
      delegateLooseTalkMin{0};
  Byte delegateLooseTalkStore{1};
  Flag delegateLooseTalkDirty{false};

  Byte roomType{0}, roomTypeInitial{0};
  Flag roomTypeDirty{false};

  Byte micCompLevel2Mics{0}, micCompLevel2MicsInitial{0}, micCompLevel3Mics{0},
      micCompLevel3MicsInitial{0};
  Flag micCompDirty{false};
};

// Firmware from which line in to line out uses 4D/4E and the microphone compensation 4B/4C
// replaces the room type.
inline constexpr std::uint16_t kFirmwareWithMicComp = 206;
// Oldest firmware the console works with.
inline constexpr std::uint16_t kMinCentralUnitFirmware = 200;
inline constexpr std::uint16_t kMinDelegateUnitFirmware = 124;

}  // namespace murmex
