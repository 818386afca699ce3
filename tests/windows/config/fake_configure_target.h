/*
 * Implements ConfigureTarget and UserPrompts entirely in memory, so that configuration dialogs can
 * be driven from tests and their effects read back afterwards. Each numeric setter checks a fixed
 * range and stores the value only when checkOnly is false; the matching getter returns the public
 * field, which a test may also preset or inspect directly. Port, link, power-switch and sound
 * calls are answered from public sets and logged in call order. Main-window notifications are
 * appended to reactions as short text lines. FakePrompts logs every message and prompt and serves
 * text answers from a queue.
 */
#pragma once

#include "windows/config/configure_target.h"
#include "windows/config/user_prompts.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace murmex {

// The controller's ranges, an in-memory link and media player, and a record of what the dialog
// asked of the main window.
class FakeConfigureTarget : public ConfigureTarget {
 public:
  // Only 0 and 1 are accepted. On a check-only call neither field changes; otherwise privileged is
  // stored together with control.
  bool SetSpeakerListControl(int control, bool privileged, bool checkOnly) override {
    if (control < 0 || control > 1)
      return false;
    if (!checkOnly) {
      speakerListControl = control;
      privilegedAutomatic = privileged;
    }
    return true;
  }
  int GetSpeakerListControl() const override { return speakerListControl; }
  bool GetPriviligedSpeakersAutomatic() const override { return privilegedAutomatic; }
  bool SetChairmanMode(int mode, bool checkOnly) override {
    return Store(chairmanMode, mode, 0, 2, checkOnly);
  }
  int GetChairmanMode() const override { return chairmanMode; }
  // Units are accepted up to 0xFFFFFF; the check is shared with SetPriorityUnit through StoreUnit.
  bool SetChairmanUnit(std::uint32_t unit, bool checkOnly) override {
    return StoreUnit(chairmanUnit, unit, checkOnly);
  }
  std::uint32_t GetChairmanUnit() const override { return chairmanUnit; }
  bool SetPriorityUnit(std::uint32_t unit, bool checkOnly) override {
    return StoreUnit(priorityUnit, unit, checkOnly);
  }
  std::uint32_t GetPriorityUnit() const override { return priorityUnit; }
  bool SetVoteMode(int mode, bool checkOnly) override {
    return Store(voteMode, mode, 0, 1, checkOnly);
  }
  int GetVoteMode() const override { return voteMode; }
  bool SetVoteType(int type, bool checkOnly) override {
    return Store(voteType, type, 0, 1, checkOnly);
  }
  int GetVoteType() const override { return voteType; }
  // Accepts 0 to 511 inclusive, so 512 is rejected and the default of 256 stays.
  bool SetSpeakerListSize(int size, bool checkOnly) override {
    return Store(speakerListSize, size, 0, 511, checkOnly);
  }
  int GetSpeakerListSize() const override { return speakerListSize; }
  bool SetReplyListSize(int size, bool checkOnly) override {
    return Store(replyListSize, size, 0, 63, checkOnly);
  }
  int GetReplyListSize() const override { return replyListSize; }
  bool SetReplyFunction(int function, bool checkOnly) override {
    return Store(replyFunction, function, 0, 1, checkOnly);
  }
  int GetReplyFunction() const override { return replyFunction; }
  bool SetNumberOfConcSpeakers(int number, bool checkOnly) override {
    return Store(concSpeakers, number, 0, 2, checkOnly);
  }
  int GetNumberOfConcSpeakers() const override { return concSpeakers; }
  // Takes any number of seconds, negative ones included; only checkOnly decides whether the value
  // is stored.
  bool SetSpeakerTimeForewarning(int seconds, bool checkOnly) override {
    if (!checkOnly)
      forewarning = seconds;
    return true;
  }
  int GetSpeakerTimeForewarning() const override { return forewarning; }
  // Accepts 0 to 1800 seconds. For example, 1801 returns false and voteTime keeps 120.
  bool SetDelegateVoteTime(int seconds, bool checkOnly) override {
    return Store(voteTime, seconds, 0, 1800, checkOnly);
  }
  int GetDelegateVoteTime() const override { return voteTime; }
  void SetUseSpeakerTimeWarning(bool use) override { useWarning = use; }
  bool GetUseSpeakerTimeWarning() const override { return useWarning; }
  void SetSpeakerTimeWarningSound(const QString& file) override { warningSound = file; }
  QString GetSpeakerTimeWarningSound() const override { return warningSound; }
  void SetInterruptSpeakerAutomatically(bool on) override { interrupt = on; }
  bool GetInterruptSpeakerAutomatically() const override { return interrupt; }
  void SetLimitReplyTime(bool on) override { limitReplyTime = on; }
  bool GetLimitReplyTime() const override { return limitReplyTime; }

  QString PortInForce() const override { return portInForce; }
  // The call is logged before the check, so failed attempts also appear in portCalls. portInForce
  // changes only when the name is in existingPorts. A failed replace keeps the old name in force
  // but leaves portOpen false.
  bool ReplacePort(const QString& name) override {
    portCalls << QStringLiteral("replace ") + name;
    portOpen = existingPorts.contains(name);
    if (portOpen)
      portInForce = name;
    return portOpen;
  }
  // Reopens whatever portInForce holds, so removing that name from existingPorts makes every
  // reopen fail.
  bool ReopenPort() override {
    portCalls << QStringLiteral("reopen ") + portInForce;
    portOpen = existingPorts.contains(portInForce);
    return portOpen;
  }
  bool IsLinkUp() const override { return linkUp; }
  // Records each requested state in order and always reports success.
  bool SendPowerSwitch(bool enabled) override {
    powerSwitchSent.push_back(enabled);
    return true;
  }

  int WaveOutputCount() const override { return waveOutputs; }
  // Every path tried is logged. Only paths in playableSounds succeed, and that set starts empty,
  // so every sound fails until a test adds its path.
  bool OpenWarningSound(const QString& path) override {
    soundTests << path;
    return playableSounds.contains(path);
  }

  // Each notification appends one fixed line, so a test can compare the whole reactions list to
  // see both which notifications came and in what order.
  void SpeakerListControlChanged() override { reactions << QStringLiteral("speaker buttons"); }
  void ReplyFunctionChanged(bool visible) override {
    reactions << QStringLiteral("reply list %1").arg(visible ? "shown" : "hidden");
  }
  void ShowReplyListChanged() override { reactions << QStringLiteral("display re-laid out"); }
  void OnlyShowMainDisplayDuringVoteChanged(bool on) override {
    reactions << QStringLiteral("only main display %1").arg(on ? "on" : "off");
  }
  void WebDisplayChanged() override { reactions << QStringLiteral("web display"); }
  void CamerasChanged() override { reactions << QStringLiteral("cameras"); }
  void HallLanguageChanged() override { reactions << QStringLiteral("hall language"); }
  void RestartConsole() override { reactions << QStringLiteral("restart"); }

  // These defaults are what a dialog reads back before a test changes them.
  int speakerListControl = 0;
  bool privilegedAutomatic = true;
  int chairmanMode = 0;
  std::uint32_t chairmanUnit = 0;
  std::uint32_t priorityUnit = 0;
  int voteMode = 0;
  int voteType = 0;
  int speakerListSize = 256;
  int replyListSize = 16;
  int replyFunction = 1;
  int concSpeakers = 2;
  int forewarning = 60;
  int voteTime = 120;
  bool useWarning = false;
  QString warningSound;
  bool interrupt = true;
  bool limitReplyTime = true;

  // COM1 starts in force and open; COM2 and SIM also exist, so replacing the port with any of the
  // three succeeds.
  QString portInForce = QStringLiteral("COM1");
  bool portOpen = true;
  QSet<QString> existingPorts{QStringLiteral("COM1"), QStringLiteral("COM2"),
                              QStringLiteral("SIM")};
  QStringList portCalls;
  bool linkUp = true;
  std::vector<bool> powerSwitchSent;
  int waveOutputs = 1;
  QSet<QString> playableSounds;
  QStringList soundTests;
  QStringList reactions;

 private:
  // Bounds are inclusive. For example, Store(replyListSize, 64, 0, 63, false) returns false and
  // leaves 16.
  static bool Store(int& field, int value, int low, int high, bool checkOnly) {
    if (value < low || value > high)
      return false;
    if (!checkOnly)
      field = value;
    return true;
  }
  // The value is unsigned, so only the upper bound needs checking.
  static bool StoreUnit(std::uint32_t& field, std::uint32_t value, bool checkOnly) {
    if (value > 0xFFFFFF)
      return false;
    if (!checkOnly)
      field = value;
    return true;
  }
};

// Records every message and answers text prompts from a script (nothing left: Cancel).
class FakePrompts : public UserPrompts {
 public:
  // The text and icon are kept; the default-button argument is ignored. A Yes/No button set
  // returns yesNoAnswer, and any other set returns kResultOk.
  int ShowMessage(const QString& text, int icon, int, int buttons) override {
    messages.emplace_back(text, icon);
    return buttons == kButtonsYesNo ? yesNoAnswer : kResultOk;
  }
  // The prompt and mask are recorded even when no answers remain. An exhausted queue returns
  // nullopt, and a queued nullopt is returned the same way, so both read as Cancel.
  std::optional<QString> AskText(const QString& prompt, const QString&, const QString&,
                                 QChar mask) override {
    prompts << prompt;
    masks << mask;
    if (answers.empty())
      return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Message texts come back in the order they were shown, without their icons.
  QStringList Texts() const {
    QStringList texts;
    for (const auto& message : messages)
      texts << message.first;
    return texts;
  }

  std::vector<std::pair<QString, int>> messages;
  QStringList prompts;
  QList<QChar> masks;
  std::deque<std::optional<QString>> answers;
  int yesNoAnswer = kResultOk;  // neither Yes nor No unless a test says
};

}  // namespace murmex
