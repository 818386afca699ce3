/*
 * Serves the configuration dialog. Controller settings pass straight to the console link's
 * conference controller, and port, link and power commands go to the console link itself. Wave
 * outputs and the warning sound go to WarningSound. Changes that affect what is shown are handed
 * to the main window or its display. The adapter holds only these three references and adds no
 * checks, so every result the dialog sees comes unchanged from the object called.
 */
#include "app/configure_adapter.h"

#include "app/console_link.h"
#include "app/display_adapter.h"
#include "app/main_form.h"
#include "app/warning_sound.h"
#include "app/web_display_adapter.h"

namespace murmex {

ConfigureAdapter::ConfigureAdapter(ConsoleLink& link, WarningSound& sound, TMainForm& mainForm)
    : link_(link), sound_(sound), mainForm_(mainForm) {}

// The control and the automatic flag for privileged speakers reach the controller in one call; the
// result is the controller's answer.
bool ConfigureAdapter::SetSpeakerListControl(int control, bool privilegedAutomatic,
                                             bool checkOnly) {
  return link_.controller().SetSpeakerListControl(control, privilegedAutomatic, checkOnly);
}
int ConfigureAdapter::GetSpeakerListControl() const {
  return link_.controller().GetSpeakerListControl();
}
bool ConfigureAdapter::GetPriviligedSpeakersAutomatic() const {
  return link_.controller().GetPriviligedSpeakersAutomatic();
}
bool ConfigureAdapter::SetChairmanMode(int mode, bool checkOnly) {
  return link_.controller().SetChairmanMode(mode, checkOnly);
}
int ConfigureAdapter::GetChairmanMode() const {
  return link_.controller().GetChairmanMode();
}
// The unit is passed as given; any range check is the controller's.
bool ConfigureAdapter::SetChairmanUnit(std::uint32_t unit, bool checkOnly) {
  return link_.controller().SetChairmanUnit(unit, checkOnly);
}
std::uint32_t ConfigureAdapter::GetChairmanUnit() const {
  return link_.controller().GetChairmanUnit();
}
bool ConfigureAdapter::SetPriorityUnit(std::uint32_t unit, bool checkOnly) {
  return link_.controller().SetPriorityUnit(unit, checkOnly);
}
std::uint32_t ConfigureAdapter::GetPriorityUnit() const {
  return link_.controller().GetPriorityUnit();
}
bool ConfigureAdapter::SetVoteMode(int mode, bool checkOnly) {
  return link_.controller().SetVoteMode(mode, checkOnly);
}
int ConfigureAdapter::GetVoteMode() const {
  return link_.controller().GetVoteMode();
}
bool ConfigureAdapter::SetVoteType(int type, bool checkOnly) {
  return link_.controller().SetVoteType(type, checkOnly);
}
int ConfigureAdapter::GetVoteType() const {
  return link_.controller().GetVoteType();
}
bool ConfigureAdapter::SetSpeakerListSize(int size, bool checkOnly) {
  return link_.controller().SetSpeakerListSize(size, checkOnly);
}
int ConfigureAdapter::GetSpeakerListSize() const {
  return link_.controller().GetSpeakerListSize();
}
bool ConfigureAdapter::SetReplyListSize(int size, bool checkOnly) {
  return link_.controller().SetReplyListSize(size, checkOnly);
}
int ConfigureAdapter::GetReplyListSize() const {
  return link_.controller().GetReplyListSize();
}
bool ConfigureAdapter::SetReplyFunction(int function, bool checkOnly) {
  return link_.controller().SetReplyFunction(function, checkOnly);
}
int ConfigureAdapter::GetReplyFunction() const {
  return link_.controller().GetReplyFunction();
}
bool ConfigureAdapter::SetNumberOfConcSpeakers(int number, bool checkOnly) {
  return link_.controller().SetNumberOfConcSpeakers(number, checkOnly);
}
int ConfigureAdapter::GetNumberOfConcSpeakers() const {
  return link_.controller().GetNumberOfConcSpeakers();
}
// The seconds are passed through unconverted.
bool ConfigureAdapter::SetSpeakerTimeForewarning(int seconds, bool checkOnly) {
  return link_.controller().SetSpeakerTimeForewarning(seconds, checkOnly);
}
int ConfigureAdapter::GetSpeakerTimeForewarning() const {
  return link_.controller().GetSpeakerTimeForewarning();
}
bool ConfigureAdapter::SetDelegateVoteTime(int seconds, bool checkOnly) {
  return link_.controller().SetDelegateVoteTime(seconds, checkOnly);
}
int ConfigureAdapter::GetDelegateVoteTime() const {
  return link_.controller().GetDelegateVoteTime();
}
// This setter and the other three without checkOnly return nothing, so the dialog cannot learn
// here whether the value was taken.
void ConfigureAdapter::SetUseSpeakerTimeWarning(bool use) {
  link_.controller().SetUseSpeakerTimeWarning(use);
}
bool ConfigureAdapter::GetUseSpeakerTimeWarning() const {
  return link_.controller().GetUseSpeakerTimeWarning();
}
void ConfigureAdapter::SetSpeakerTimeWarningSound(const QString& file) {
  link_.controller().SetSpeakerTimeWarningSound(file);
}
QString ConfigureAdapter::GetSpeakerTimeWarningSound() const {
  return link_.controller().GetSpeakerTimeWarningSound();
}
void ConfigureAdapter::SetInterruptSpeakerAutomatically(bool on) {
  link_.controller().SetInterruptSpeakerAutomatically(on);
}
bool ConfigureAdapter::GetInterruptSpeakerAutomatically() const {
  return link_.controller().GetInterruptSpeakerAutomatically();
}
void ConfigureAdapter::SetLimitReplyTime(bool on) {
  link_.controller().SetLimitReplyTime(on);
}
bool ConfigureAdapter::GetLimitReplyTime() const {
  return link_.controller().GetLimitReplyTime();
}

// The port calls go to the console link itself, not its controller, and return the link's own
// answers.
QString ConfigureAdapter::PortInForce() const {
  return link_.PortInForce();
}
bool ConfigureAdapter::ReplacePort(const QString& name) {
  return link_.ReplacePort(name);
}
bool ConfigureAdapter::ReopenPort() {
  return link_.ReopenPort();
}
bool ConfigureAdapter::IsLinkUp() const {
  // The link counts as up only when the central unit has answered and the port is open; an open
  // port without an answer yet reads as down.
  return link_.CentralUnitAnswered() && link_.link().IsLinkOpen();
}
// The flag is passed unchanged; the result is the link's answer.
bool ConfigureAdapter::SendPowerSwitch(bool delegateUnitPowerOffEnabled) {
  return link_.SendPowerSwitch(delegateUnitPowerOffEnabled);
}

int ConfigureAdapter::WaveOutputCount() const {
  return sound_.WaveOutputCount();
}
// The result tells the dialog whether the file was taken for the warning.
bool ConfigureAdapter::OpenWarningSound(const QString& path) {
  return sound_.Open(path);
}

void ConfigureAdapter::SpeakerListControlChanged() {
  mainForm_.SpeakerListControlChanged();
}
// The dialog works out visibility and passes it in; the main window does not work it out again.
void ConfigureAdapter::ReplyFunctionChanged(bool replyListVisible) {
  mainForm_.SetReplyListVisible(replyListVisible);
}
// Reads ShowReplyList from the main window's program settings at call time, so this must be called
// after that setting has been written.
void ConfigureAdapter::ShowReplyListChanged() {
  mainForm_.Display().SetShowReplyList(mainForm_.Program().ShowReplyList);
}
void ConfigureAdapter::OnlyShowMainDisplayDuringVoteChanged(bool on) {
  mainForm_.Display().SetOnlyShowDuringVote(on);
}

// The web display applies its current settings again.
void ConfigureAdapter::WebDisplayChanged() {
  mainForm_.Display().Web().Apply();
}

// Any camera change is handled by the main window's StartCameras.
void ConfigureAdapter::CamerasChanged() {
  mainForm_.StartCameras();
}

void ConfigureAdapter::HallLanguageChanged() {
  mainForm_.Display().HallLanguageChanged();
}

// The restart is only requested here; it follows when the main window closes.
void ConfigureAdapter::RestartConsole() {
  mainForm_.RestartWhenClosed();
}

}  // namespace murmex
