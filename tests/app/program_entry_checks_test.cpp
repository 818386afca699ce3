/*
 * Tests RunProgramEntryChecks against an environment built in the fixture. That environment holds
 * a supported OS class, a settings opener that counts its calls, a Russian locale, a
 * single-instance lock inside a temporary folder, and a message sink that collects every shown
 * text in order. Each test changes one input, then checks whether the start proceeds, which
 * messages appeared in which order, whether settings were opened and whether the lock ended up
 * held. The last test drives ShowPlainMessage through a timer that finds the box and presses its
 * OK button, because showing the box blocks until it is answered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/language_check.h"
#include "app/os_check.h"
#include "app/plain_message.h"
#include "app/program_entry_checks.h"
#include "app/single_instance_lock.h"
#include "common/string_table.h"
#include "settings/settings_store.h"

namespace murmex {
namespace {

// A program entry with working parts; each test breaks one of them.
class ProgramEntryChecksTest : public ::testing::Test {
 protected:
  // ASSERT inside SetUp ends the test at once if the temporary folder could not be made, before
  // any path in it is used.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    environment_.osClass = OsClass::WindowsNt5OrLater;
    // The lambda reads settingsPath_ when it is called, not when it is stored, so a test can still
    // point it elsewhere after SetUp.
    environment_.openSettings = [this] {
      ++settingsOpened_;
      return SettingsStore::OpenFile(settingsPath_);
    };
    // With Russian no language notice is shown, which keeps the silent case silent; tests switch
    // to Ukrainian to get the notice.
    environment_.userLocale = QLocale(QLocale::Russian);
    environment_.instanceLock = &lock_;
    environment_.showMessage = [this](const QString& text) { messages_ << text; };
  }

  QTemporaryDir dir_;
  // Members are built in declaration order, so dir_ must stay above settingsPath_ and lock_, which
  // both ask it for paths.
  QString settingsPath_ = dir_.filePath(QStringLiteral("settings.ini"));
  SingleInstanceLock lock_{dir_.filePath(QStringLiteral("console.lock"))};
  ProgramEntryEnvironment environment_;
  QStringList messages_;
  int settingsOpened_ = 0;
};

TEST_F(ProgramEntryChecksTest, ProceedsSilentlyWithTheOpenKeyAndTheLock) {
  const ProgramEntryResult result = RunProgramEntryChecks(environment_);
  EXPECT_TRUE(result.proceed);
  EXPECT_EQ(result.osClass, OsClass::WindowsNt5OrLater);
  ASSERT_NE(result.settings, nullptr);
  EXPECT_TRUE(result.settings->IsWritable());
  EXPECT_TRUE(lock_.IsHeld());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_F(ProgramEntryChecksTest, AnUnsupportedSystemEndsBeforeTheKeyIsOpened) {
  // No OS class is how an unsupported system is given to the checks.
  environment_.osClass = std::nullopt;
  const ProgramEntryResult result = RunProgramEntryChecks(environment_);
  EXPECT_FALSE(result.proceed);
  EXPECT_EQ(messages_, QStringList{QStringLiteral("Invalid OS version, terminating!")});
  // The OS check runs first: the settings opener was never called and the lock was never tried.
  EXPECT_EQ(settingsOpened_, 0);
  EXPECT_FALSE(lock_.IsHeld());
}

TEST_F(ProgramEntryChecksTest, AKeyThatCannotBeWrittenEndsTheProgram) {
  // A regular file where the key's folder should be: not writable, even for root.
  QFile blocker(dir_.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The folder part of this path is a regular file, so the settings file cannot be created there.
  settingsPath_ = blocker.fileName() + QStringLiteral("/settings.ini");

  const ProgramEntryResult result = RunProgramEntryChecks(environment_);
  EXPECT_FALSE(result.proceed);
  EXPECT_EQ(result.settings, nullptr);
  EXPECT_EQ(messages_, QStringList{QStringLiteral("Registry error, terminating!")});
  // A settings failure ends the start before the lock is tried.
  EXPECT_FALSE(lock_.IsHeld());
}

TEST_F(ProgramEntryChecksTest, AnUnsupportedLanguageIsReportedAndTheStartGoesOn) {
  environment_.userLocale = QLocale(QLocale::Ukrainian);
  const ProgramEntryResult result = RunProgramEntryChecks(environment_);
  EXPECT_TRUE(result.proceed);
  EXPECT_EQ(messages_, QStringList{UnsupportedLanguageText()});
  EXPECT_TRUE(lock_.IsHeld());
}

TEST_F(ProgramEntryChecksTest, ASecondConsoleShowsStringOneAndEndsWithoutWindows) {
  // A second lock object on the same path takes the lock first and stands for the console that is
  // already running.
  SingleInstanceLock first(lock_.Path());
  ASSERT_EQ(first.TryAcquire(), SingleInstanceLock::Result::Acquired);
  environment_.userLocale = QLocale(QLocale::Ukrainian);

  const ProgramEntryResult result = RunProgramEntryChecks(environment_);
  EXPECT_FALSE(result.proceed);
  // The language notice comes before the single-instance check.
  EXPECT_EQ(messages_, (QStringList{UnsupportedLanguageText(), Str(1)}));
  EXPECT_FALSE(lock_.IsHeld());
  // The refused start creates no top-level window.
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Answers the first message box that appears by pressing its OK button.
void AnswerMessageBox(QString* text, QStringList* buttons) {
  // Only a visible QMessageBox counts. If none is up yet, the function schedules itself again in
  // 10 ms and keeps polling until one appears.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box || !box->isVisible())
      continue;
    *text = box->text();
    for (QAbstractButton* button : box->buttons())
      *buttons << button->text();
    // Pressing OK closes the box, which lets the blocked ShowPlainMessage call return.
    box->button(QMessageBox::Ok)->click();
    return;
  }
  // The pointers are copied into the lambda. The strings they point to stay alive because the test
  // is still blocked inside ShowPlainMessage.
  QTimer::singleShot(10, [=] { AnswerMessageBox(text, buttons); });
}

TEST(PlainMessageTest, ShowsTheTextWithOnlyAnOkButton) {
  QString shownText;
  QStringList buttons;
  // The zero-delay timer only fires once the message box's event loop is running.
  QTimer::singleShot(0, [&] { AnswerMessageBox(&shownText, &buttons); });
  ShowPlainMessage(Str(1));
  EXPECT_EQ(shownText, QStringLiteral("Murmex Control уже работает!"));
  EXPECT_EQ(buttons.size(), 1);
}

}  // namespace
}  // namespace murmex
