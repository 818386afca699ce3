#pragma once

#include <QString>

#include <optional>

namespace murmex {

// A delegate's result of a completed vote as the register keeps it: a code, not words, so that
// a register written by a console in one language reads in any other. Registers written before
// the codes hold the words of the table the console spoke then; those are read back too.
// Closed: the delegate's seat took part in a closed vote, whose choices are never kept.
enum class VoteMark { NotVoted, Against, Abstain, For, Absent, Closed };

struct VoteResult {
  VoteMark mark = VoteMark::NotVoted;
  // Entered by hand by the operator and shown emphasised (in capitals).
  bool emphasized = false;

  bool operator==(const VoteResult&) const = default;
};

// The mark of a vote key (0 no vote, 1 against, 2 abstain, 3 for).
VoteMark VoteMarkOfKey(int key);

// The stored form: "for", "against", "abstain", "none", "absent", "closed", followed by "!" when
// emphasised.
QString VoteResultCode(const VoteResult& result);

// A stored value: a code, or the words of any language's table (capitals: emphasised).
// Nothing for an empty or unknown value.
std::optional<VoteResult> ParseVoteResult(const QString& stored);

// The words of a result in a language, in capitals when emphasised.
QString VoteResultWords(const VoteResult& result, const QString& language);

}  // namespace murmex
