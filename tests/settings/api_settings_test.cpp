/*
 * Checks that API clients are read from and written to a SettingsStore as one ApiKey<name> setting
 * per client, next to an ApiEnabled flag.
 */
#include "settings/api_settings.h"
#include "settings/settings_store.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(ApiSettingsTest, EachClientIsAKeySettingAndAWithdrawnClientLeavesNoKeyBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("key.ini"));
  {
    // As a technician rolls a hall's set-up out: plain values, one per client.
    QSettings raw(path, QSettings::IniFormat);
    raw.setValue(QStringLiteral("ApiEnabled"), 1);
    raw.setValue(QStringLiteral("ApiKeyStream"), QStringLiteral("one"));
    raw.setValue(QStringLiteral("ApiKeyRoom-Control_2"), QStringLiteral("two"));
    raw.setValue(QStringLiteral("ApiKeyEmpty"), QString());                 // withdrawn
    raw.setValue(QStringLiteral("ApiKeyBad%20Name"), QStringLiteral("x"));  // no valid name
    raw.setValue(QStringLiteral("ApiKey"), QStringLiteral("nameless"));
  }
  auto store = SettingsStore::OpenFile(path);
  ApiSettings values = ReadApiSettings(*store);
  EXPECT_TRUE(values.enabled);
  // Only Room-Control_2 and Stream survive: the empty value, the name with %20 in it and the bare
  // ApiKey are skipped, and clients come back sorted by name.
  ASSERT_EQ(values.clients.size(), 2u);
  EXPECT_EQ(values.clients[0].name, QStringLiteral("Room-Control_2"));
  EXPECT_EQ(values.clients[0].key, QStringLiteral("two"));
  EXPECT_EQ(values.clients[1].name, QStringLiteral("Stream"));

  values.clients.erase(values.clients.begin());
  values.clients.push_back({QStringLiteral("Minutes"), QStringLiteral("three")});
  values.enabled = false;
  // Writing removes every ApiKey setting that is not in the list, so the dropped client and the
  // skipped entries leave no key behind.
  WriteApiSettings(*store, values);
  store->Sync();
  EXPECT_EQ(store->NamesStartingWith(QStringLiteral("ApiKey")),
            (QStringList{"ApiKeyMinutes", "ApiKeyStream"}));
  // Minutes sorts before Stream, so its key comes first.
  const ApiSettings again = ReadApiSettings(*store);
  EXPECT_FALSE(again.enabled);
  ASSERT_EQ(again.clients.size(), 2u);
  EXPECT_EQ(again.clients[0].key, QStringLiteral("three"));
}

}  // namespace
}  // namespace murmex
