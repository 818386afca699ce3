/*
 * Checks how simulator options are parsed and how they are read from the settings store.
 * ParseUnitList takes comma-separated numbers and ranges and returns them sorted without
 * duplicates, or nothing. ParseFirmware takes central and delegate versions as a pair of
 * major.minor values. SimulatorConfigFromSettings reads three settings, writes the defaults into a
 * store that lacks them, and falls back to those defaults when a stored value does not parse.
 */
#include "cusim/sim_config.h"
#include "cusim/embedded_central_unit.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using Units = std::vector<std::uint32_t>;

TEST(SimConfigTest, UnitLists) {
  EXPECT_EQ(ParseUnitList("101-103"), (Units{101, 102, 103}));
  // Spaces are trimmed, the list is sorted and the repeated 3 is kept once, so " 7, 3-4 ,3" gives
  // 3, 4, 7.
  EXPECT_EQ(ParseUnitList(" 7, 3-4 ,3"), (Units{3, 4, 7}));
  // 16777215, which is 0xFFFFFF, is the largest address accepted and one more is refused. Zero, a
  // descending range, empty items and 1-20000 are refused as well.
  EXPECT_EQ(ParseUnitList("16777215"), (Units{16777215}));
  EXPECT_EQ(ParseUnitList("101-140")->size(), 40u);
  for (const char* bad : {"", "0", "5-3", "1-", "a", "1,,2", "16777216", "1-20000", "-5"})
    EXPECT_FALSE(ParseUnitList(bad)) << bad;
}

TEST(SimConfigTest, FirmwareVersions) {
  const auto fw = ParseFirmware("2.06/1.30");
  ASSERT_TRUE(fw);
  // A version is the major times 100 plus the minor, with a one-digit minor read as tens, so 1.3
  // is 130 and a bare 2 is 200.
  EXPECT_EQ(fw->cu, 206);
  EXPECT_EQ(fw->du, 130);
  EXPECT_EQ(ParseFirmware("1.99/1.3")->du, 130);
  EXPECT_EQ(ParseFirmware("2/1.24")->cu, 200);
  // A version missing either half, a three-digit minor or a non-numeric major is refused.
  for (const char* bad : {"2.06", "2.061/1.30", "x/1.30", "2.06/", "/1.30"})
    EXPECT_FALSE(ParseFirmware(bad)) << bad;
}

TEST(SimConfigTest, SettingsAreReadOrCreatedAndBadValuesFallBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("settings.ini"));
  {
    // A fresh file has none of the settings, so the defaults are used and written back.
    auto store = SettingsStore::OpenFile(path);
    const SimulatorConfig config = SimulatorConfigFromSettings(*store);
    EXPECT_EQ(config.model.units.size(), 40u);
    EXPECT_EQ(config.model.units.front(), 101u);
    EXPECT_EQ(config.model.cuVersion, 206);
    EXPECT_EQ(config.model.duVersion, 130);
    EXPECT_TRUE(config.demoActivity);
    EXPECT_EQ(store->ReadStringSetting(QStringLiteral("SimulatorUnits"), {}), "101-140");
    EXPECT_EQ(store->ReadStringSetting(QStringLiteral("SimulatorFirmware"), {}), "2.06/1.30");
    // The fallback 7 differs from the expected 1, so the check proves the value was written to the
    // file.
    EXPECT_EQ(store->ReadIntSetting(QStringLiteral("SimulatorActivity"), 7), 1);
    store->WriteStringSetting(QStringLiteral("SimulatorUnits"), QStringLiteral("5-6,9"));
    store->WriteStringSetting(QStringLiteral("SimulatorFirmware"), QStringLiteral("2.05/1.24"));
    store->WriteIntSetting(QStringLiteral("SimulatorActivity"), 0);
    // Sync flushes the writes, so the second store opened on the same path reads them.
    store->Sync();
  }
  {
    auto store = SettingsStore::OpenFile(path);
    const SimulatorConfig config = SimulatorConfigFromSettings(*store);
    EXPECT_EQ(config.model.units, (Units{5, 6, 9}));
    EXPECT_EQ(config.model.cuVersion, 205);
    EXPECT_FALSE(config.demoActivity);
    store->WriteStringSetting(QStringLiteral("SimulatorUnits"), QStringLiteral("nonsense"));
    store->WriteStringSetting(QStringLiteral("SimulatorFirmware"), QStringLiteral("new"));
    // Units and firmware that do not parse fall back to 101-140 and 2.06 instead of failing.
    const SimulatorConfig fallback = SimulatorConfigFromSettings(*store);
    EXPECT_EQ(fallback.model.units.size(), 40u);
    EXPECT_EQ(fallback.model.cuVersion, 206);
  }
}

}  // namespace
}  // namespace murmex
