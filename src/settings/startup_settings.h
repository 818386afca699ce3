#pragma once

#include "settings/program_settings.h"

#include <QString>

#include <array>
#include <functional>

namespace murmex {

class SettingsStore;

// The conference-system values the main window loads at start-up and hands to the conference
// controller once it runs.
struct ConferenceStartupSettings {
  QString ComPort;
  int ChairmanUnit{};
  int PriorityUnit{};
  int SpeakerListControl{};
  bool PriviligedSpeakersAutomatic{};
  int ChairmanMode{};
  int VoteMode{};
  int VoteType{};
  int SpeakerListSize{};
  int DelegateVoteTime{};
  // Read only when the computer has a wave output device; empty otherwise.
  QString SpeakerTimeWarningSound;
  // False without reading when the warning sound file could not be opened.
  bool UseSpeakerTimeWarning{};
  bool InterruptSpeakerAutomatically{};
  int SpeakerTimeForewarning{};
  bool LimitReplyTime{};
  int ReplyFunction{};
  int ReplyListSize{};
  int NumberOfConcSpeakers{};
};

struct WindowPlacement {
  int left{};
  int top{};
  int width{};
  int height{};
};

// What the start-up load needs from the machine, so that it runs without windows or sound.
struct StartupEnvironment {
  // At least one wave output device exists.
  bool waveOutputAvailable = false;
  // Opens the warning sound file in the media player; false when it cannot be used.
  std::function<bool(const QString& path)> openWarningSound;
  // The main window's designed placement, the default of MainFormLeft ... MainFormHeight.
  WindowPlacement mainFormDesign;
  // The per-user application data folder; ApplicationDataBase() when not set.
  std::function<QString()> applicationDataBase;
};

struct StartupSettings {
  ConferenceStartupSettings conference;
  ProgramSettings program;
  WindowPlacement mainForm;
  QString dataRoot;
};

// Loads the start-up values in their fixed order with read-or-create, so that after the first
// start the settings hold every one of them with its default.
StartupSettings LoadStartupSettings(SettingsStore& store, const StartupEnvironment& environment);

// The blocked audio channels 1 to 3: a BlockChannel_n value that exists and is not zero. These
// values are set by hand and never created or written by the program.
std::array<bool, 3> ReadBlockedChannels(const SettingsStore& store);

}  // namespace murmex
