#pragma once

#include <optional>

namespace murmex {

class MessageSink;
class DelegateDatabase;

// The MatterID of the agenda's current row; nothing when the agenda is empty.
std::optional<int> CurrentMatterID(DelegateDatabase& dm);

// Whether the agenda has a matter before its current one (Back is offered then).
bool HasPriorMatter(DelegateDatabase& dm);
// Moves the agenda back to the matter before the current one; false, with nothing moved, at
// the first matter or on an empty agenda.
bool PriorMatter(DelegateDatabase& dm);

// When the agenda editor closes during a running conference on another matter than the one it
// was opened on, the operator confirms the new current matter (11040). Yes keeps it and answers
// kResultYes; No moves the agenda back to the matter at show and answers kResultNo. Nothing is
// asked, and nothing answered, when the conference does not run or the matter is the same.
std::optional<int> ConfirmAgendaMatter(DelegateDatabase& dm, MessageSink& messages,
                                       bool conferenceRunning, std::optional<int> matterAtShow);

}  // namespace murmex
