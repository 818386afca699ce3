/*
 * Checks the start-up advice dialog: its title and OK caption, that its three tips come in a fixed
 * order a blank line apart with no carriage returns, and that pressing OK accepts it.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "app/main_advice_and_help.h"
#include "common/string_table.h"

namespace murmex {
namespace {

TEST(MainAdviceAndHelpTest, ShowsTheThreeTipsInOrderAndClosesOnOk) {
  TMainAdviceAndHelp advice;
  EXPECT_EQ(advice.windowTitle(), Str(1700));
  EXPECT_EQ(advice.OkButton()->text(), QStringLiteral("ОК"));

  const QString text = advice.AdviceText();
  const qsizetype cable = text.indexOf(QStringLiteral("нуль-модемным кабелем"));
  const qsizetype power = text.indexOf(QStringLiteral("центральный пульт включен"));
  const qsizetype setup = text.indexOf(QStringLiteral("('Файл', 'Настройки...')"));
  EXPECT_GE(cable, 0);
  EXPECT_GT(power, cable);
  EXPECT_GT(setup, power);
  EXPECT_FALSE(text.contains(u'\r'));
  EXPECT_TRUE(text.contains(QStringLiteral("кабелем\n\nУбедитесь")))
      << "tips are a blank line apart";

  // exec() runs its own blocking event loop. The zero-delay timer fires inside that loop, clicks
  // OK and ends it with Accepted.
  QTimer::singleShot(0, advice.OkButton(), &QPushButton::click);
  EXPECT_EQ(advice.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace murmex
