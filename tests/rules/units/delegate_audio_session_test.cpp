/*
 * Checks the delegate unit audio session, which turns the central unit's speaker and headphone
 * level ranges into slider positions through a scale factor per range, keeps each low and high
 * slider pair in order, parses the loose-talk time, and raises the record's dirty and store flags
 * for the controller. UseLimits(true) followed by Show loads the current limits and levels; until
 * a connection has supplied limits, the session marks nothing dirty and writes no settings. Commit
 * asks the controller to keep the changed groups and writes them to the SettingsStore, while
 * Restore rebuilds the levels from the slider grid without counting as a change.
 */
#include "rules/units/delegate_audio_session.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Limits 0 … 255 (k = 8), the default levels 160/177, loose talk 5 minutes within 1 … 30.
void Connected(central_unit_information& cu) {
  // With these limits the speaker scale is 8 and the headphone scale 4; the speaker initial values
  // 100 and 203 lie off the grid of 8, which lets a test show that ReadFromCentralUnit takes them
  // exactly.
  cu.delegateSpeakerMin = 0;
  cu.delegateSpeakerMax = 255;
  cu.delegateHeadphonesMin = 0;
  cu.delegateHeadphonesMax = 127;
  cu.delegateSpeakerBaseLevel = 160;
  cu.delegateSpeakerTopLevel = 177;
  cu.delegateSpeakerBaseInitial = 100;
  cu.delegateSpeakerTopInitial = 203;
  cu.delegateHeadphonesBaseLevel = 80;
  cu.delegateHeadphonesTopLevel = 90;
  // The loose-talk time starts at 5 minutes, its initial value is 7 and the allowed range is 1 …
  // 30; the rejected entries below check that the 5 stays.
  cu.delegateLooseTalkTime = 5;
  cu.delegateLooseTalkInitial = 7;
  cu.delegateLooseTalkMin = 1;
  cu.delegateLooseTalkMax = 30;
}

TEST(DelegateAudioSessionTest, ScaleAndRoundingRules) {
  // A range of 0 … 255 scales by 8 and 0 … 127 by 4, so a slider position times the factor gives
  // the level.
  EXPECT_FLOAT_EQ(DelegateAudioSession::ScaleFactor(0, 255), 8.0f);
  EXPECT_FLOAT_EQ(DelegateAudioSession::ScaleFactor(0, 127), 4.0f);
  struct Case {
    int seconds;
    int rounded;
  };
  // Seconds round to the nearest whole minute with the half minute going up: 149 gives 120, 150
  // gives 180 and 29 gives 0.
  for (const Case& c : {Case{149, 120}, Case{150, 180}, Case{60, 60}, Case{29, 0}, Case{0, 0}})
    EXPECT_EQ(DelegateAudioSession::RoundToMinute(c.seconds), c.rounded) << c.seconds;
}

TEST(DelegateAudioSessionTest, ShowPutsTheDefaultsOnTheSliderGrid) {
  central_unit_information cu;
  Connected(cu);
  DelegateAudioSession session(cu);
  session.UseLimits(true);
  session.Show();
  // Show divides by 8 and drops the remainder: base 160 sits at 20 and top 177 at 22, since 177 /
  // 8 = 22.125.
  EXPECT_EQ(session.LowPosition(DelegateGroup::Speaker), 20);
  EXPECT_EQ(session.HighPosition(DelegateGroup::Speaker), 22);
  // Show leaves the store flag at 0; only Commit asks for a keep.
  EXPECT_EQ(cu.delegateSpeakerStore.load(), 0);
  session.MoveHigh(DelegateGroup::Speaker, 30);
  // A moved slider gives an exact grid level, 30 × 8 = 240, and marks only the speaker group
  // dirty; the base keeps 160.
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 240);
  EXPECT_EQ(cu.delegateSpeakerBaseLevel.load(), 160);
  EXPECT_TRUE(cu.delegateSpeakerDirty.load());
  EXPECT_FALSE(cu.delegateHeadphonesDirty.load());
}

TEST(DelegateAudioSessionTest, LowAndHighStayInOrder) {
  struct Case {
    const char* name;
    bool lowMoved;
    int position;
    int low, high;
    int base, top;
  };
  // Low dragged to 25 past high 22 takes high along and gives base 199 and top 200 (25 × 8, with
  // the base one below); high dragged to 10 below low 20 gives 79 and 80; moving low alone sets
  // the base to position × 8 (21 gives 168) and leaves the off-grid top 177 alone.
  const Case cases[] = {
      {"low above high drags high", true, 25, 25, 25, 199, 200},
      {"high below low drags low", false, 10, 10, 10, 79, 80},
      {"both at zero", true, 0, 0, 22, 0, 177},
      {"low between", true, 21, 21, 22, 168, 177},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    central_unit_information cu;
    Connected(cu);
    DelegateAudioSession session(cu);
    session.UseLimits(true);
    session.Show();
    if (c.lowMoved)
      session.MoveLow(DelegateGroup::Speaker, c.position);
    else
      session.MoveHigh(DelegateGroup::Speaker, c.position);
    EXPECT_EQ(session.LowPosition(DelegateGroup::Speaker), c.low);
    EXPECT_EQ(session.HighPosition(DelegateGroup::Speaker), c.high);
    EXPECT_EQ(cu.delegateSpeakerBaseLevel.load(), c.base);
    EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), c.top);
  }
  // Both at position 0: the top is at least 1 and the base one below.
  central_unit_information cu;
  Connected(cu);
  DelegateAudioSession session(cu);
  session.UseLimits(true);
  session.Show();
  session.MoveHigh(DelegateGroup::Speaker, 0);
  EXPECT_EQ(cu.delegateSpeakerBaseLevel.load(), 0);
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 1);
}

TEST(DelegateAudioSessionTest, LooseTalkTextIsRoundedAndChecked) {
  using Result = DelegateAudioSession::LooseTalkResult;
  struct Case {
    const char* text;
    Result result;
    int minutes;
  };
  // "0:02:29" rounds down to 2 and "0:02:30" up to 3; "0:00:20" rounds to 0, below the minimum of
  // 1, and "0:31:00" is above 30, so both are out of range; "0:30:29" rounds to 30 and is
  // accepted, while "12:61" and "abc" fail as text.
  const Case cases[] = {
      {"0:02:29", Result::Accepted, 2},   {"0:02:30", Result::Accepted, 3},
      {"12:61", Result::InvalidText, 5},  {"abc", Result::InvalidText, 5},
      {"0:00:20", Result::OutOfRange, 5}, {"0:31:00", Result::OutOfRange, 5},
      {"0:30:29", Result::Accepted, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    central_unit_information cu;
    Connected(cu);
    DelegateAudioSession session(cu);
    session.UseLimits(true);
    session.Show();
    EXPECT_EQ(session.EnterLooseTalk(QString::fromLatin1(c.text)), c.result);
    EXPECT_EQ(session.LooseTalkMinutes(), c.minutes);
    // Only an accepted entry raises the loose-talk flag; a rejected one keeps the minutes at 5.
    EXPECT_EQ(cu.delegateLooseTalkDirty.load(), c.result == Result::Accepted);
  }
}

TEST(DelegateAudioSessionTest, CommitSendsChangedGroupsToBeKeptAndWritesThem) {
  QTemporaryDir dir;
  auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("s.ini")));
  central_unit_information cu;
  Connected(cu);
  DelegateAudioSession session(cu);
  session.UseLimits(true);
  session.Show();
  session.MoveLow(DelegateGroup::Headphones, 10);
  // Clearing the flag stands for the controller having sent the group with store 0, so Commit has
  // to raise it again with store 1 to get the keep request sent as well.
  cu.delegateHeadphonesDirty = false;  // the controller sent it with store 0
  session.Commit(*settings);
  EXPECT_EQ(cu.delegateHeadphonesStore.load(), 1);
  EXPECT_TRUE(cu.delegateHeadphonesDirty.load());
  EXPECT_FALSE(cu.delegateSpeakerDirty.load());
  // Headphone low position 10 × scale 4 = 40; the unmoved speaker group is neither flagged nor
  // written.
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DelegateHeadphonesBaseLevel"), -1), 40);
  EXPECT_FALSE(settings->Contains(QStringLiteral("DelegateSpeakerBaseLevel")));
  // Shown again before the controller sent it: the pending keep stays a keep.
  session.Show();
  EXPECT_EQ(cu.delegateHeadphonesStore.load(), 1);
}

TEST(DelegateAudioSessionTest, RestoreRebuildsFromTheGridAndCommitsNothing) {
  QTemporaryDir dir;
  auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("s.ini")));
  central_unit_information cu;
  Connected(cu);
  DelegateAudioSession session(cu);
  session.UseLimits(true);
  session.Show();
  session.MoveHigh(DelegateGroup::Speaker, 30);
  // Restore recomputes each level as its grid position × 8 and flags the group for sending, but
  // takes the result as the new baseline, so AnyChanged is false and Commit writes nothing.
  session.Restore();
  // 177 was off the grid: it comes back as 22 × 8.
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 176);
  // Base 160 already lies on the grid (20 × 8) and comes back unchanged.
  EXPECT_EQ(cu.delegateSpeakerBaseLevel.load(), 160);
  EXPECT_TRUE(cu.delegateSpeakerDirty.load());
  EXPECT_FALSE(session.AnyChanged());
  session.Commit(*settings);
  EXPECT_FALSE(settings->Contains(QStringLiteral("DelegateSpeakerTopLevel")));
}

TEST(DelegateAudioSessionTest, ReadFromCentralUnitTakesTheExactInitialLevels) {
  central_unit_information cu;
  Connected(cu);
  DelegateAudioSession session(cu);
  session.UseLimits(true);
  session.Show();
  // Initial levels are taken exactly, even off the grid, and the positions are then their
  // quotients by 8: 100 gives 12 and 203 gives 25.
  session.ReadFromCentralUnit();
  EXPECT_EQ(cu.delegateSpeakerBaseLevel.load(), 100);
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 203);
  EXPECT_EQ(session.LowPosition(DelegateGroup::Speaker), 12);
  EXPECT_EQ(session.HighPosition(DelegateGroup::Speaker), 25);
  EXPECT_EQ(session.LooseTalkMinutes(), 7);
  // The loose-talk time moves from 5 to its initial 7, and the headphones count as changed as
  // well.
  EXPECT_TRUE(session.Changed(DelegateGroup::LooseTalk));
  EXPECT_TRUE(session.Changed(DelegateGroup::Headphones));
}

TEST(DelegateAudioSessionTest, NothingIsSentOrStoredUntilAConnectionGivesTheLimits) {
  QTemporaryDir dir;
  auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("s.ini")));
  // Built while no central unit answered: the record still holds zeros.
  central_unit_information cu;
  // Built on the zeroed record, the session takes every move, read, restore, entry and commit
  // below without raising a flag or writing a setting.
  DelegateAudioSession session(cu);
  session.Show();
  session.MoveHigh(DelegateGroup::Speaker, 22);
  session.MoveLow(DelegateGroup::Headphones, 5);
  session.ReadFromCentralUnit();
  session.Restore();
  // With the limits still at zero, three minutes cannot fall inside them.
  EXPECT_EQ(session.EnterLooseTalk(u"0:03:00"), DelegateAudioSession::LooseTalkResult::OutOfRange);
  session.Commit(*settings);
  EXPECT_FALSE(cu.delegateSpeakerDirty.load());
  EXPECT_FALSE(cu.delegateHeadphonesDirty.load());
  EXPECT_FALSE(cu.delegateLooseTalkDirty.load());
  EXPECT_FALSE(session.AnyChanged());
  for (const char* key :
       {"DelegateSpeakerBaseLevel", "DelegateSpeakerTopLevel", "DelegateHeadphonesBaseLevel",
        "DelegateHeadphonesTopLevel", "DelegateLooseTalkTime"})
    EXPECT_FALSE(settings->Contains(QLatin1String(key))) << key;

  // A later connection reports the limits: the sliders stand for the levels it sent.
  Connected(cu);
  // UseLimits(true) and then Show pick up scale 8, so top 177 again shows at 22.
  session.UseLimits(true);
  session.Show();
  EXPECT_EQ(session.HighPosition(DelegateGroup::Speaker), 22);
  session.MoveHigh(DelegateGroup::Speaker, 30);
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 240);

  // Another central unit with other limits: the same position gives its own level.
  cu.delegateSpeakerMax = 63;
  cu.delegateSpeakerTopLevel = 44;
  session.UseLimits(true);
  session.Show();
  EXPECT_EQ(session.HighPosition(DelegateGroup::Speaker), 22);
  session.MoveHigh(DelegateGroup::Speaker, 30);
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 60);

  // The connection ends: moving a slider sends nothing.
  session.UseLimits(false);
  cu.delegateSpeakerDirty = false;
  session.MoveHigh(DelegateGroup::Speaker, 10);
  EXPECT_FALSE(cu.delegateSpeakerDirty.load());
  EXPECT_EQ(cu.delegateSpeakerTopLevel.load(), 60);
}

}  // namespace
}  // namespace murmex
