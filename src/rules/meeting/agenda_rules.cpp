#include "rules/meeting/agenda_rules.h"

#include "storage/delegate_database.h"
#include "storage/message_sink.h"

namespace murmex {

std::optional<int> CurrentMatterID(DelegateDatabase& dm) {
  Table& agenda = dm.AgendaTable();
  if (!agenda.IsOpen() || agenda.IsEmpty())
    return std::nullopt;
  return agenda.IntValue(QStringLiteral("MatterID"));
}

bool HasPriorMatter(DelegateDatabase& dm) {
  Table& agenda = dm.AgendaTable();
  return agenda.IsOpen() && agenda.Position() > 0;
}

bool PriorMatter(DelegateDatabase& dm) {
  if (!HasPriorMatter(dm))
    return false;
  dm.AgendaTable().Prior();
  return true;
}

std::optional<int> ConfirmAgendaMatter(DelegateDatabase& dm, MessageSink& messages,
                                       bool conferenceRunning, std::optional<int> matterAtShow) {
  if (!conferenceRunning || CurrentMatterID(dm) == matterAtShow)
    return std::nullopt;
  if (messages.Ask(11040, {}, MessageIcon::Warning, MessageButtons::YesNo) == kResultYes)
    return kResultYes;
  // An agenda that was empty at show has no matter to go back to: the cursor ends past the end.
  dm.LocateMatter(matterAtShow.value_or(0));
  return kResultNo;
}

}  // namespace murmex
