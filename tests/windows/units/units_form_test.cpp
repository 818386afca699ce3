// The windows on a host without main window, where the test decides what the link reports.
#include "common/string_table.h"
#include "fake_units_host.h"
#include "windows/units/status_box.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace murmex::testing {
namespace {

TEST(StatusBoxTest, TheFirstLinkErrorStaysInRedUntilDoubleClicked) {
  FakeUnitsHost host;
  host.cu.serialNumber = 12345;
  host.cu.cuVersion = 206;
  host.cu.duVersion = 124;
  TStatusBox status(host);
  status.show();
  EXPECT_EQ(status.SerialNumberField()->text(), QStringLiteral("00012345"));
  EXPECT_EQ(status.DelegateVersionField()->text(), QStringLiteral("1.24"));
  EXPECT_EQ(status.ErrorField()->text(), Str(9650));
  const QColor normal = status.ErrorField()->palette().color(QPalette::Text);

  // A checksum error, then a length error before the next refresh: the transport keeps the
  // first, the window shows it and stays on it.
  host.errors = {5, 4, 0};
  status.UpdateTimerTimer();
  EXPECT_EQ(status.ErrorField()->text(), Str(9655));
  EXPECT_EQ(status.ErrorField()->palette().color(QPalette::Text), QColor(Qt::red));
  status.UpdateTimerTimer();
  status.UpdateTimerTimer();
  EXPECT_EQ(status.ErrorField()->text(), Str(9655));
  EXPECT_EQ(host.errors.size(), 2u);

  QTest::mouseDClick(status.ErrorField(), Qt::LeftButton);
  status.UpdateTimerTimer();
  EXPECT_EQ(status.ErrorField()->text(), Str(9654));
  QTest::mouseDClick(status.ErrorField(), Qt::LeftButton);
  status.UpdateTimerTimer();
  status.UpdateTimerTimer();
  EXPECT_EQ(status.ErrorField()->text(), Str(9650));
  EXPECT_EQ(status.ErrorField()->palette().color(QPalette::Text), normal);
}

TEST(StatusBoxTest, ChannelStatesAndLevels) {
  FakeUnitsHost host;
  // busy 1, level 1, blocked 1, busy 2, level 2, blocked 2, busy 3, level 3, data, blocked 3.
  host.status = {1, 255, 0, 1, 51, 1, 0, 0, 102, 0};
  host.muteLevels = {24, 25, 26, 16};
  TStatusBox status(host);
  status.show();
  EXPECT_EQ(status.ChannelStatusField(1)->text(), Str(9600));
  EXPECT_EQ(status.ChannelStatusField(2)->text(), QStringLiteral("- - - -"));
  EXPECT_EQ(status.ChannelStatusField(3)->text(), Str(9601));
  EXPECT_EQ(status.LevelField(1)->text(), QStringLiteral("5.00 В"));
  EXPECT_EQ(status.LevelField(2)->text(), QStringLiteral("1.00 В"));
  EXPECT_EQ(status.LevelField(4)->text(), QStringLiteral("2.00 В"));
  EXPECT_EQ(status.MuteLevelField(3)->text(), QStringLiteral("0.51 В"));
}

}  // namespace
}  // namespace murmex::testing
