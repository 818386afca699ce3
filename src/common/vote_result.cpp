/*
 * Converts a delegate's vote result to and from its stored code, and to words in a language.
 * kMarks links each VoteMark to its code and text id. The codes are what VoteResultCode writes and
 * what ParseVoteResult tries first; the text ids serve VoteResultWords and the reading of older
 * registers.
 */
#include "common/vote_result.h"

#include "common/languages.h"
#include "common/string_table.h"

#include <array>

namespace murmex {
namespace {

struct MarkEntry {
  VoteMark mark;
  const char* code;
  int textId;
};

constexpr std::array<MarkEntry, 6> kMarks{{
    {VoteMark::NotVoted, "none", 50},
    {VoteMark::Against, "against", 53},
    {VoteMark::Abstain, "abstain", 52},
    {VoteMark::For, "for", 51},
    {VoteMark::Absent, "absent", 3360},
    {VoteMark::Closed, "closed", 3361},
}};

// Every VoteMark is listed, so the fallback to NotVoted applies only to a value outside the
// enumeration.
const MarkEntry& Entry(VoteMark mark) {
  for (const MarkEntry& entry : kMarks)
    if (entry.mark == mark)
      return entry;
  return kMarks.front();
}

}  // namespace

VoteMark VoteMarkOfKey(int key) {
  // Any key other than 1, 2 or 3 reads as no vote.
  switch (key) {
    case 1:
      return VoteMark::Against;
    case 2:
      return VoteMark::Abstain;
    case 3:
      return VoteMark::For;
    default:
      return VoteMark::NotVoted;
  }
}

QString VoteResultCode(const VoteResult& result) {
  QString code = QLatin1String(Entry(result.mark).code);
  if (result.emphasized)
    code += u'!';
  return code;
}

std::optional<VoteResult> ParseVoteResult(const QString& stored) {
  const QString value = stored.trimmed();
  if (value.isEmpty())
    return std::nullopt;
  // Codes are case-sensitive: "for!" is For emphasised, while "FOR!" matches no code and is left
  // to the word search below.
  const bool bang = value.endsWith(u'!');
  const QString code = bang ? value.chopped(1) : value;
  for (const MarkEntry& entry : kMarks)
    if (code == QLatin1String(entry.code))
      return VoteResult{entry.mark, bang};
  // Words of an older register: any language, capitals for an emphasised result.
  const bool capitals = value == value.toUpper() && value != value.toLower();
  // capitals needs at least one letter and none in lower case. A result is emphasised only when it
  // also differs from the table's own spelling, so a text the table itself writes in capitals is
  // not taken as emphasised. The source language is searched first.
  for (const QString& language : TableLanguages()) {
    for (const MarkEntry& entry : kMarks) {
      if (value.compare(StrIn(language, entry.textId), Qt::CaseInsensitive) == 0)
        return VoteResult{entry.mark, capitals && value != StrIn(language, entry.textId)};
    }
  }
  return std::nullopt;
}

QString VoteResultWords(const VoteResult& result, const QString& language) {
  const QString words = StrIn(language, Entry(result.mark).textId);
  return result.emphasized ? words.toUpper() : words;
}

}  // namespace murmex
