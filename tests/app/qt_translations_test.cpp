/*
 * Tests InstallQtTranslations, which loads Qt's own catalogs for the console's language and
 * returns translators the caller must remove and delete. Russian in this run gives Russian button
 * texts, an English console gives Qt's English texts, and a folder without catalogs installs
 * nothing. The first assertion needs the system's Qt translation package.
 */
#include "app/qt_translations.h"

#include "common/languages.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Each translator is uninstalled before it is deleted, so Qt never holds a freed one.
void Remove(const std::vector<QTranslator*>& installed) {
  for (QTranslator* translator : installed) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

TEST(QtTranslationsTest, QtsOwnButtonsSpeakTheConsolesLanguage) {
  const std::vector<QTranslator*> installed = InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_FALSE(installed.empty()) << "qt6-translations-l10n is not installed";
  {
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
  }
  Remove(installed);

  // An English console: Qt's English, whatever the system speaks.
  SetConsoleLanguage(QStringLiteral("en"));
  {
    const std::vector<QTranslator*> english = InstallQtTranslations(*QCoreApplication::instance());
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&No"));
    Remove(english);
  }
  // Russian is restored so later installs and checks see the starting language again.
  SetConsoleLanguage(QStringLiteral("ru"));

  // A folder without catalogs installs nothing and leaves Qt's own texts.
  QTemporaryDir empty;
  EXPECT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), empty.path()).empty());
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace murmex
