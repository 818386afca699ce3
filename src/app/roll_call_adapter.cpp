/*
 * Connects the roll-call dashboard to the main window. It builds the dashboard, wires up its
 * quorum text and the roll-call commands, and forwards requests and ticks to it. It answers the
 * dashboard's host questions from the main window's program settings, display, commands, API link
 * and conference dashboard.
 */
#include "app/roll_call_adapter.h"

#include "app/api_adapter.h"
#include "app/display_adapter.h"
#include "app/main_form.h"
#include "rules/meeting/meeting_clock.h"
#include "rules/meeting/vote_decision.h"
#include "storage/seat_info.h"
#include "windows/config/ask_password.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/roll_call_dash_form.h"

#include <QAction>
#include <QTime>

namespace murmex {

RollCallAdapter::RollCallAdapter(TMainForm& form, MessageSink& messages) : form_(form) {
  dash_ = std::make_unique<TRollCallDashForm>(form.DataModule(), messages, *this, &form);
  // While a roll call runs, the quorum is judged on the heads present against the voter total.
  // Otherwise it is judged on the hall's voter figures. The seat reader is held only while the
  // text is computed.
  dash_->SetQuorumSource([&form](int present, bool running) {
    const QString& rule = form.Program().QuorumRule;
    const SeatInformation::Reader seats = form.Seats().Read();
    return running ? QuorumByHeads(rule, present, seats->VoterTotal).text
                   : QuorumOfHall(rule, VoterFiguresOf(*seats)).text;
  });
  // Every action bound to the roll-call command opens the dashboard. The dashboard is the
  // connection's context, so the actions stop reaching it once it is destroyed.
  for (QAction* command : form.Commands().Actions(MainCommand::RollCall))
    QObject::connect(command, &QAction::triggered, dash_.get(),
                     [this] { ControlRollCallMenuClick(); });
  form.Commands().SetAvailable(MainCommand::RollCall, true);
}

RollCallAdapter::~RollCallAdapter() = default;

void RollCallAdapter::ControlRollCallMenuClick() {
  dash_->exec();
}

void RollCallAdapter::RequestReceived(std::uint32_t unit) {
  dash_->RequestReceived(unit);
}

void RollCallAdapter::Tick() {
  dash_->TickHandler();
}

bool RollCallAdapter::ProtectConnectIDRollCall() const {
  return form_.Program().ProtectConnectIDRollCall;
}

bool RollCallAdapter::AskPassword() {
  return murmex::AskPassword(form_.Program(), form_.Prompts());
}

bool RollCallAdapter::ShowNamesAtFreeArrival() const {
  return form_.Program().ShowNamesAtFreeArrival;
}

void RollCallAdapter::SetDisplayWelcomeText(const QString& text) {
  form_.Display().State().SetWelcomeText(text);
}

void RollCallAdapter::SetRollCallRunning(bool running) {
  form_.Commands().SetRollCallRunning(running);
  // The API link may be absent. The command state is updated either way.
  if (form_.Api() != nullptr)
    form_.Api()->RollCallRunning(running, dash_->Core());
}

void RollCallAdapter::RebuildSeatInfo() {
  form_.RebuildSeatInformation();
}

bool RollCallAdapter::ConferenceRunning() const {
  // A conference state of 1 counts as running.
  return form_.ConferenceState() == 1;
}

QString RollCallAdapter::ConferenceClockText() const {
  // The clock follows the conference session when its dashboard exists, and the wall clock
  // otherwise.
  if (TConferenceDashForm* conference = form_.ConferenceDashboard())
    return conference->Session().CurrentClockText();
  return ClockText(QTime::currentTime());
}

}  // namespace murmex
