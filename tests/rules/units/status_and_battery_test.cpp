/*
 * Checks the text helpers of the status window, the latch that keeps a link error on view, and the
 * battery table model with its column sizing. FakeBatteryList fills a BatteryList the way reports
 * arrive, and the model reads the list only through the getter lambda, after EntryChanged tells it
 * which entries moved. The model keeps its own row count, so rows stay until Clear even when the
 * list underneath is emptied.
 */
#include "common/string_table.h"
#include "rules/units/battery_table_model.h"
#include "rules/units/status_texts.h"

#include <QBrush>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace murmex {
namespace {

TEST(StatusTextsTest, NumbersAsTheStatusWindowShowsThem) {
  // Serial numbers print in decimal, zero-padded to eight digits: 0x0A1B2C is 662316.
  EXPECT_EQ(SerialNumberText(0x0A1B2C), QStringLiteral("00662316"));
  EXPECT_EQ(SerialNumberText(7), QStringLiteral("00000007"));
  struct Version {
    int number;
    const char* text;
  };
  // Versions print as number / 100 with two decimals: 1234 gives 12.34 and 5 gives 0.05.
  for (const Version& v :
       {Version{206, "2.06"}, Version{124, "1.24"}, Version{5, "0.05"}, Version{1234, "12.34"}})
    EXPECT_EQ(VersionText(v.number), QLatin1String(v.text)) << v.number;
  // Levels scale 0 … 255 onto 0 … 5 V with two decimals: 100 × 5 / 255 = 1.96.
  EXPECT_EQ(LevelText(255), QStringLiteral("5.00 В"));
  EXPECT_EQ(LevelText(0), QStringLiteral("0.00 В"));
  EXPECT_EQ(LevelText(100), QStringLiteral("1.96 В"));
  EXPECT_EQ(ChannelStateText(true, false), Str(9600));
  EXPECT_EQ(ChannelStateText(false, false), Str(9601));
  // When the second argument is true, the dashes show whatever the first one says.
  EXPECT_EQ(ChannelStateText(false, true), QStringLiteral("- - - -"));
  EXPECT_EQ(ChannelStateText(true, true), QStringLiteral("- - - -"));
}

TEST(StatusTextsTest, AnErrorStaysOnViewUntilCleared) {
  LinkErrorDisplay display;
  // Update returns true when it takes the code; code 5 is an error and freezes the display, so a
  // later code 4 is refused and the error text stays until Unfreeze.
  ASSERT_TRUE(display.Update(0));
  EXPECT_EQ(display.Text(), Str(9650));
  EXPECT_FALSE(display.IsError());
  ASSERT_TRUE(display.Update(5));
  EXPECT_EQ(display.Text(), Str(9655));
  EXPECT_TRUE(display.IsError());
  EXPECT_FALSE(display.Update(4));
  EXPECT_EQ(display.Text(), Str(9655));
  display.Unfreeze();
  ASSERT_TRUE(display.Update(0));
  EXPECT_EQ(display.Text(), Str(9650));
}

class FakeBatteryList {
 public:
  void Report(std::uint32_t unit, std::uint8_t level, const char* name) {
    // Slots start at index 1, and a unit that is already listed is updated in place instead of
    // being added again.
    for (int i = 1; i < list_.Count(); ++i) {
      batteryentry e;
      list_.Get(i, e);
      if (e.unit == unit) {
        e.level = level;
        list_.Put(i, e);
        return;
      }
    }
    batteryentry e;
    e.unit = unit;
    e.level = level;
    // Copies at most size − 1 bytes into each char array.
    std::strncpy(e.name, name, sizeof e.name - 1);
    // 187 is the mark: 186 counts as low and 187 does not.
    std::strncpy(e.status, level >= 187 ? "Норм" : "Низк", sizeof e.status - 1);
    // Putting at Count() appends a new slot.
    list_.Put(list_.Count(), e);
  }
  BatteryList list_;
};

TEST(BatteryTableModelTest, RowsFollowTheListAndLowUnitsStandOut) {
  FakeBatteryList list;
  BatteryTableModel model(
      [&](int index, batteryentry& entry) { return list.list_.Get(index, entry); });
  EXPECT_EQ(model.rowCount(), 0);
  list.Report(101, 186, "Иванов");
  model.EntryChanged(1, 2);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Иванов"));
  // A unit below the mark gets a foreground colour in the name column and counts in LowCount; the
  // unit at 187 gets neither.
  EXPECT_TRUE(model.data(model.index(0, 1), Qt::ForegroundRole).isValid());
  EXPECT_EQ(model.LowCount(), 1);
  list.Report(102, 187, "Петров");
  model.EntryChanged(2, 3);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_FALSE(model.data(model.index(1, 1), Qt::ForegroundRole).isValid());
  EXPECT_EQ(model.LowCount(), 1);
  // A second report of the first unit rewrites its row.
  list.Report(101, 200, "Иванов");
  model.EntryChanged(1, 3);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.LowCount(), 0);
  // The controller emptied its list: the old rows stay, blank, until the next report.
  list.list_.Reset();
  EXPECT_FALSE(model.data(model.index(1, 1), Qt::DisplayRole).isValid());
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), Str(1760));
}

TEST(BatteryTableModelTest, ColumnsFitTheirTextAndShareWhatIsLeft) {
  struct Case {
    const char* name;
    int room;
    std::array<int, 4> content;
    std::array<int, 4> widths;
  };
  const Case cases[] = {
      // 90 to spare: two ninths (20) to seat, verdict and time, the rest (30) to the name.
      {"room to spare", 390, {200, 30, 40, 30}, {230, 50, 60, 50}},
      {"exactly full", 300, {200, 30, 40, 30}, {200, 30, 40, 30}},
      // A long name is never cut to make the table fit: the table scrolls instead.
      {"too narrow", 250, {200, 30, 40, 30}, {200, 30, 40, 30}},
  };
  // With no width to spare, or less room than the content needs, each column keeps its content
  // width.
  for (const Case& c : cases)
    EXPECT_EQ(BatteryColumnWidths(c.room, c.content), c.widths) << c.name;
}

}  // namespace
}  // namespace murmex
