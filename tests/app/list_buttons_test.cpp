/*
 * Table-driven tests for small helpers behind the main window: list button state, following a pick
 * across list changes, per-channel speaking clocks, kept printer settings, channel unit texts and
 * the vote start check. Each helper takes plain values (row counts, row vectors, a seat snapshot,
 * a lookup function) and returns a value, so the cases compare results without building a window.
 * Only the printer test drives a QPrinter, through a callback that stands in for the print dialog.
 */
#include "app/list_buttons.h"
#include "app/channel_texts.h"
#include "app/list_selection.h"
#include "app/printer_choice.h"
#include "app/speaking_clocks.h"
#include "app/vote_start_check.h"
#include "common/string_table.h"
#include "storage/seat_info.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// rows is the list length, selection holds the rows the view reports in its order, and active is
// the current row or -1. talkAllowed says whether manual talk is permitted. talk, range and
// selected are the expected results.
struct ButtonCase {
  const char* name;
  int rows;
  std::vector<int> selection;
  int active;
  bool talkAllowed;
  bool talk;
  bool range;
  std::vector<int> selected;
};

TEST(ListButtonsTest, FollowTheListTheSelectionAndTheControl) {
  // Talk needs exactly one resulting row and talkAllowed; range actions need at least one row. An
  // empty selection falls back to the active row, and with neither the result is empty. Repeated
  // rows are dropped in first-seen order, so {4, 5, 1, 4} gives {4, 5, 1}, and row 7 of a 2-row
  // list is discarded.
  const ButtonCase cases[] = {
      {"empty list", 0, {}, 0, true, false, false, {}},
      {"active row, manual", 3, {}, 2, true, true, true, {2}},
      {"active row, automatic", 3, {}, 2, false, false, true, {2}},
      {"one clicked row is the active row", 3, {1}, 1, true, true, true, {1}},
      {"a dragged range", 5, {1, 2, 3}, 3, true, false, true, {1, 2, 3}},
      {"ranges in reported order, each row once", 6, {4, 5, 1, 4}, 1, true, false, true, {4, 5, 1}},
      {"rows past the list are dropped", 2, {0, 1, 7}, 0, true, false, true, {0, 1}},
      {"no active row and nothing selected: nothing", 2, {}, -1, true, false, false, {}},
      {"one selected row other than the active row", 4, {3}, -1, true, true, true, {3}},
  };
  for (const ButtonCase& c : cases) {
    const ListButtonState state = EvaluateListButtons(c.rows, c.selection, c.active, c.talkAllowed);
    EXPECT_EQ(state.talk, c.talk) << c.name;
    EXPECT_EQ(state.rangeActions, c.range) << c.name;
    EXPECT_EQ(state.selectedRows, c.selected) << c.name;
  }
}

TEST(ListSelectionTest, ThePickFollowsItsDelegatesOrIsDropped) {
  // Each character becomes one delegate named by that character, with the same organisation and
  // function. "abcde" spells a five-row list, and a repeated letter makes rows that cannot be told
  // apart.
  auto rows = [](const char* names) {
    std::vector<showdelegateintable> list;
    for (const char* c = names; *c != 0; ++c)
      list.push_back(showdelegateintable::Make(std::string(1, *c), "org", "fn"));
    return list;
  };
  // before and after are the lists around a change, and pick holds the rows and current row chosen
  // in before. rows and current are the expected pick in after.
  struct Case {
    const char* name;
    const char* before;
    ListPick pick;
    const char* after;
    std::vector<int> rows;
    int current;
  };
  // Trace of "moved up": rows {2, 3} of "abcde" are c and d, with c current. In "acdbe" they sit
  // at 1 and 2, so the pick becomes {1, 2} with current 1. When the current delegate leaves but
  // another picked one stays, current moves to the survivor. A letter that appears twice, or row
  // numbers beyond the list, drop the pick.
  const Case cases[] = {
      {"moved up", "abcde", {{2, 3}, 2}, "acdbe", {1, 2}, 1},
      {"first row left, one added", "abcde", {{3}, 3}, "bcdef", {2}, 2},
      {"picked delegate left", "abcde", {{3}, 3}, "abce", {}, -1},
      {"active one left, another picked remains", "abcde", {{1, 2}, 1}, "acde", {1}, 1},
      {"same texts twice are not guessed", "abbc", {{1}, 1}, "bbac", {}, -1},
      {"nothing picked", "abc", {{}, -1}, "cba", {}, -1},
      {"row numbers past the list", "ab", {{5}, 7}, "ab", {}, -1},
  };
  for (const Case& c : cases) {
    const ListPick followed = FollowPick(rows(c.before), c.pick, rows(c.after));
    EXPECT_EQ(followed.rows, c.rows) << c.name;
    EXPECT_EQ(followed.current, c.current) << c.name;
  }
  // Organisation and function count too.
  const std::vector<showdelegateintable> twoIvanovs = {
      showdelegateintable::Make("Иванов", "Дума", "Депутат"),
      showdelegateintable::Make("Иванов", "Совет", "Депутат")};
  const std::vector<showdelegateintable> swapped = {twoIvanovs[1], twoIvanovs[0]};
  // The two rows differ only in organisation. After the swap, the pick on row 0 is found at row 1,
  // so identity does not rest on the name alone.
  EXPECT_EQ(FollowPick(twoIvanovs, ListPick{{0}, 0}, swapped).current, 1);
}

// SpeakerChanged(channel, unit) gives a channel a speaker, and Tick advances the running clocks;
// three ticks reach one second here. A limit of 0 shows only the running time. A non-zero limit
// fills the two placeholders of Str(20004) with the running time and the time left.
TEST(SpeakingClocksTest, RunningTimeAndTimeLeftPerChannel) {
  SpeakingClocks clocks;
  // Before any speaker the channel has no clock and its text is empty.
  EXPECT_EQ(clocks.Text(1, 0), QString());
  clocks.SpeakerChanged(1, 105);
  clocks.SpeakerChanged(4, 107);
  EXPECT_EQ(clocks.Text(1, 0), QStringLiteral("00:00"));
  for (int tick = 0; tick < 3; ++tick)
    clocks.Tick();
  EXPECT_EQ(clocks.Text(1, 0), QStringLiteral("00:01"));
  // With a limit: the time left, rounded up to whole seconds.
  EXPECT_EQ(clocks.Text(1, 371), Str(20004).arg(QStringLiteral("00:01"), QStringLiteral("00:38")));
  EXPECT_EQ(clocks.Text(4, 0), QStringLiteral("00:01"));
  EXPECT_EQ(clocks.Text(2, 50), QString()) << "no speaker, no time";
  // The same speaker again keeps his time; another speaker starts from zero; none clears it.
  clocks.SpeakerChanged(1, 105);
  EXPECT_EQ(clocks.Text(1, 0), QStringLiteral("00:01"));
  clocks.SpeakerChanged(1, 106);
  EXPECT_EQ(clocks.Text(1, 0), QStringLiteral("00:00"));
  // Unit 0 stops the channel: Running reports false and the text is empty again.
  clocks.SpeakerChanged(4, 0);
  EXPECT_FALSE(clocks.Running(4));
  EXPECT_EQ(clocks.Text(4, 0), QString());

  // Minutes and seconds are padded to two digits. An unpadded hour field appears only from 3600 s
  // up, so 3662 s gives 1:01:02.
  EXPECT_EQ(SpeakingClocks::FormatSeconds(59), QStringLiteral("00:59"));
  EXPECT_EQ(SpeakingClocks::FormatSeconds(754), QStringLiteral("12:34"));
  EXPECT_EQ(SpeakingClocks::FormatSeconds(3600 + 62), QStringLiteral("1:01:02"));
}

// ChoosePrinter loads the kept settings into a printer and hands it to the callback. It stores the
// printer's settings back only when the callback returns true, so the cancelled five copies leave
// kept unchanged.
TEST(PrintSettingsTest, TheConfirmedChoiceIsKeptAndOfferedAgain) {
  PrintSettings kept;
  // Cancelled: nothing changes.
  EXPECT_FALSE(ChoosePrinter(kept, [](QPrinter& printer) {
    printer.setCopyCount(5);
    return false;
  }));
  EXPECT_EQ(kept, PrintSettings{});

  EXPECT_TRUE(ChoosePrinter(kept, [](QPrinter& printer) {
    printer.setCopyCount(3);
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  }));
  EXPECT_EQ(kept.copies, 3);
  EXPECT_EQ(kept.orientation, QPageLayout::Landscape);
  // The next time the dialog starts from the kept choice, and a print uses it.
  ChoosePrinter(kept, [](QPrinter& printer) {
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    return false;
  });
  QPrinter forReport;
  ApplyPrintSettings(kept, forReport);
  // Applying the kept choice to a fresh printer and reading it back gives an equal value, so the
  // round trip loses neither copies nor orientation.
  EXPECT_EQ(ReadPrintSettings(forReport), kept);
}

TEST(ChannelTextsTest, NamesTheUnitAndListsTheBusyChannels) {
  // The lookup knows only unit 101. Any other unit yields no name.
  const SeatNameLookup seats = [](std::uint32_t unit) -> std::optional<QString> {
    if (unit == 101)
      return QStringLiteral("Иванов Иван");
    return std::nullopt;
  };
  // The third and fourth arguments name special units. Unit 0 gives Str(142), and a unit equal to
  // the fourth argument gives Str(141). A unit equal to the third gives its seat name when one
  // exists, else Str(140). An unknown unit with an empty lookup falls back to its number in eight
  // zero-padded decimal digits.
  EXPECT_EQ(ChannelUnitText(0, seats, 101, 102), Str(142));
  EXPECT_EQ(ChannelUnitText(101, seats, 101, 102), QStringLiteral("Иванов Иван"));
  EXPECT_EQ(ChannelUnitText(102, seats, 101, 102), Str(141));
  EXPECT_EQ(ChannelUnitText(103, seats, 103, 102), Str(140));
  EXPECT_EQ(ChannelUnitText(4711, {}, 0, 0), QStringLiteral("00004711"));

  ChannelDisplay display;
  display.texts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                   QStringLiteral("P")};
  display.busy = {true, false, true, true};
  // Only channels whose busy flag is set are joined, with ", " and in channel order, so B is
  // skipped.
  EXPECT_EQ(display.CurrentSpeakers(), QStringLiteral("A, C, P"));
}

TEST(VoteStartCheckTest, NamesTheFirstReasonAVoteCannotStart) {
  struct Case {
    const char* name;
    bool unitMissing;
    int voters;
    int present;
    QString expected;
  };
  // An empty string means the vote may start; otherwise the text names the first failing
  // condition. The conditions are checked as unit missing, then no voters, then nobody present.
  // The third case proves this order because all three conditions fail at once.
  const Case cases[] = {
      {"ready", false, 10, 3, QString()},
      {"a present voter without a unit", true, 10, 3, Str(1903)},
      {"unit missing comes first", true, 0, 0, Str(1903)},
      {"no voters", false, 0, 0, Str(165)},
      {"nobody present", false, 10, 0, Str(166)},
  };
  for (const Case& c : cases) {
    SeatInfoSnapshot seats;
    seats.UnitMissing = c.unitMissing;
    seats.VoterTotal = c.voters;
    seats.PresentVoterTotal = c.present;
    EXPECT_EQ(VoteStartCheck(seats), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace murmex
