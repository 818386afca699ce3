// The console started in English on an English-speaking council: no Cyrillic letter in any
// window, menu, tooltip, message or Qt dialog reachable from the main window; and a hall that
// speaks Russian while the console speaks English; and in either language every caption fits.

#include "app/demo_profile.h"
#include "app/display_adapter.h"
#include "app/prompt_message_sink.h"
#include "app/qt_translations.h"
#include "app/vote_dash_adapter.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "main_form_fixture.h"
#include "rules/meeting/vote_session.h"
#include "web/display_snapshot.h"
#include "windows/display/display_form.h"
#include "windows/meeting/vote_dash_form.h"
#include "windows/units/handle_bad_readings_form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <set>

namespace murmex::testing {
namespace {

const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Every text a widget and its children show or tell: captions, titles, tooltips, accessible
// names, menu and combo items and table headings. Where, then the text, for each one with a
// Cyrillic letter.
class CyrillicFinder {
 public:
  void Walk(QWidget* top) {
    if (top == nullptr)
      return;
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
      const QString where = Where(w);
      Check(where, w->windowTitle());
      Check(where, w->toolTip());
      Check(where, w->statusTip());
      Check(where, w->accessibleName());
      Check(where, w->accessibleDescription());
      if (auto* label = qobject_cast<QLabel*>(w))
        Check(where, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w))
        Check(where, button->text());
      if (auto* box = qobject_cast<QGroupBox*>(w))
        Check(where, box->title());
      if (auto* edit = qobject_cast<QLineEdit*>(w))
        Check(where, edit->placeholderText());
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
          Check(where, tabs->tabText(i));
          Check(where, tabs->tabToolTip(i));
        }
      }
      if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < combo->count(); ++i)
          Check(where, combo->itemText(i));
      if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c)
          Check(where, model->headerData(c, Qt::Horizontal).toString());
      }
      for (QAction* action : w->actions())
        WalkAction(where, action);
    }
  }

  void Check(const QString& where, const QString& text) {
    if (text.contains(kCyrillic))
      found.insert((where + QStringLiteral(": ") + text).toStdString());
  }

  std::set<std::string> found;

 private:
  static QString Where(QWidget* w) {
    const QWidget* window = w->window();
    return QStringLiteral("%1/%2 %3")
        .arg(window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                            : window->objectName(),
             QString::fromLatin1(w->metaObject()->className()), w->objectName());
  }

  void WalkAction(const QString& where, QAction* action) {
    Check(where, action->text());
    Check(where, action->toolTip());
    Check(where, action->statusTip());
    if (QMenu* menu = action->menu())
      for (QAction* item : menu->actions())
        WalkAction(where, item);
  }
};

// Every caption that needs more room than its control has at the window's designed size:
// labels that do not wrap, buttons, check boxes, radio buttons and group box titles. Each tab
// of a tab widget is shown in turn, so that the pages behind the first are measured too.
class ClippedTextFinder {
 public:
  void Walk(QWidget* top) {
    if (top == nullptr || !top->isVisible())
      return;
    for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
      const int shown = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        Measure(top);
      }
      tabs->setCurrentIndex(shown);
    }
    Measure(top);
  }

  std::set<std::string> found;
  int measured = 0;

 private:
  void Measure(QWidget* top) {
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
      if (!w->isVisible() || w->width() <= 1)
        continue;
      if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->wordWrap() && !label->text().isEmpty() && label->textFormat() != Qt::RichText)
          Report(w, label->text(), label->sizeHint().width());
      } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        if (!push->text().isEmpty())
          Report(w, push->text(), TextWidth(push, push->text()) + 8);
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (!button->text().isEmpty() && qobject_cast<QToolButton*>(w) == nullptr)
          Report(w, button->text(), button->sizeHint().width());
      } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (!box->title().isEmpty())
          Report(w, box->title(), TextWidth(box, box->title()) + 16);
      }
    }
  }

  static int TextWidth(const QWidget* w, QString text) {
    text.remove(QLatin1Char('&'));
    return w->fontMetrics().horizontalAdvance(text);
  }

  void Report(QWidget* w, const QString& text, int needed) {
    ++measured;
    // One pixel of rounding is not a clipped letter.
    if (needed <= w->width() + 1)
      return;
    const QWidget* window = w->window();
    found.insert(QStringLiteral("%1/%2 %3 \"%4\": needs %5, has %6")
                     .arg(window->objectName().isEmpty()
                              ? QString::fromLatin1(window->metaObject()->className())
                              : window->objectName(),
                          QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
                     .arg(needed)
                     .arg(w->width())
                     .toStdString());
  }
};

// The console started in one language on a council of that language.
class ConsoleInLanguageTest : public MainFormTest {
 protected:
  void StartIn(const QString& language, const QString& locale) {
    SetConsoleLanguage(language);
    SetHallLanguage(language);
    QLocale::setDefault(QLocale(locale));
    translators_ = InstallQtTranslations(*QCoreApplication::instance());
    PromptMessageSink sink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, sink, language).ok);
    StartSimulator();
    CreateForm();
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    for (QTranslator* translator : translators_) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    SetConsoleLanguage(QString(kSourceLanguage));
    SetHallLanguage(QString(kSourceLanguage));
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
  }

  // Walks every window on screen, then closes all but the main window (modal ones first).
  void WalkAndCloseWindows(CyrillicFinder& finder) {
    for (int round = 0; round < 10; ++round) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
          finder.Walk(top);
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr)
        break;
      modal->close();
      QApplication::processEvents();
    }
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top != form.get())
        top->close();
    QApplication::processEvents();
  }

  std::vector<QTranslator*> translators_;
};

class EnglishConsoleTest : public ConsoleInLanguageTest {
 protected:
  void SetUp() override { StartIn(QStringLiteral("en"), QStringLiteral("en_GB")); }
};

class TextsFitTest : public ConsoleInLanguageTest,
                     public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    const QString language = QString::fromLatin1(GetParam());
    StartIn(language,
            language == QLatin1String("en") ? QStringLiteral("en_GB") : QStringLiteral("ru_RU"));
  }
};

TEST_F(EnglishConsoleTest, NoCyrillicInAnyWindowReachableFromTheMainWindow) {
  CyrillicFinder finder;
  finder.Walk(form.get());

  // Every command of the menus, but Exit: each window it opens is walked and closed again,
  // modal ones from inside their own loop.
  QList<QAction*> commands;
  const std::function<void(QMenu*)> collect = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->menu() != nullptr)
        collect(action->menu());
      else if (!action->isSeparator() && action->objectName() != QLatin1String("ExitMenu"))
        commands << action;
    }
  };
  for (QAction* action : form->menuBar()->actions())
    if (action->menu() != nullptr)
      collect(action->menu());
  ASSERT_GT(commands.size(), 15);
  for (QAction* command : commands) {
    if (!command->isEnabled())
      continue;
    SCOPED_TRACE(command->text().toStdString());
    QTimer::singleShot(300, form.get(), [&] { WalkAndCloseWindows(finder); });
    command->trigger();
    QApplication::processEvents();
    WalkAndCloseWindows(finder);
    // A toggled view item is put back, so the next command starts from the same main window.
    if (command->isCheckable() && command->isChecked())
      command->trigger();
  }

  // Qt's own dialogs.
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  colours.show();
  finder.Walk(&colours);
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.show();
  finder.Walk(&files);

  for (const QString& message : prompts.messages)
    finder.Check(QStringLiteral("message"), message);
  std::string list;
  for (const std::string& text : finder.found)
    list += "\n  " + text;
  EXPECT_TRUE(finder.found.empty()) << finder.found.size() << " texts with Cyrillic:" << list;
}

// The texts of each language fit the controls they stand in, at each window's designed size:
// the main window, the three dashboards and every page of the configuration dialog.
TEST_P(TextsFitTest, TextsFitTheirControls) {
  ClippedTextFinder finder;
  form->SetConferenceState(1);
  finder.Walk(form.get());
  // The conference and roll call dashboards and the configuration dialog run modal: each is
  // measured and closed from inside its own loop.
  const auto measureModal = [&](const std::function<void()>& open) {
    QTimer::singleShot(300, form.get(), [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      finder.Walk(modal);
      modal->close();
    });
    open();
    QApplication::processEvents();
  };
  measureModal([&] { form->ControlConferenceMenuClick(); });
  measureModal(
      [&] { form->findChild<QAction*>(QStringLiteral("ControlRollCallMenu"))->trigger(); });
  measureModal([&] { form->ConfigureMenuClick(); });
  ASSERT_TRUE(form->VoteMenuClick());
  QApplication::processEvents();
  finder.Walk(&form->VoteHost()->Dashboard());
  form->VoteHost()->Dashboard().ExitVoteButton()->click();
  ASSERT_GT(finder.measured, 200) << "the windows were not measured";
  std::string list;
  for (const std::string& text : finder.found)
    list += "\n  " + text;
  EXPECT_TRUE(finder.found.empty()) << finder.found.size() << " texts clipped:" << list;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFitTest, ::testing::Values("ru", "en"));

// The operator reads English while the hall reads Russian: the display window, the browser
// display and the vote report; a change of the hall's language shows at once.
TEST_F(EnglishConsoleTest, TheHallSpeaksItsOwnLanguage) {
  SetHallLanguage(QStringLiteral("ru"));
  form->Display().HallLanguageChanged();
  TDisplayForm& display = form->Display().Form();
  EXPECT_EQ(display.Label("QueueHeaderLabel1")->text(), QStringLiteral("Список спикера:"));
  EXPECT_EQ(display.Label("SummaryYesVoteCaption")->text(), QStringLiteral("За:"));
  const QByteArray json = DisplaySnapshotJson(form->Display().State());
  EXPECT_TRUE(json.contains(QStringLiteral("Сейчас говорит:").toUtf8())) << json.toStdString();
  EXPECT_FALSE(json.contains("Now speaking:"));
  EXPECT_EQ(Str(3424), QStringLiteral("Now speaking:"));  // the console stays English

  SetHallLanguage(QStringLiteral("en"));
  form->Display().HallLanguageChanged();
  EXPECT_EQ(display.Label("QueueHeaderLabel1")->text(), QStringLiteral("Speakers:"));
  EXPECT_TRUE(DisplaySnapshotJson(form->Display().State()).contains("Now speaking:"));
}

// Pictures for the documentation (docs/screenshots/en), saved only when MURMEX_SNAPSHOT_DIR
// names a folder: the vote dashboard during an English council's vote and the display beside it.
TEST_F(EnglishConsoleTest, Snapshots) {
  const QString folder = qEnvironmentVariable("MURMEX_SNAPSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "MURMEX_SNAPSHOT_DIR not set";
  settings->WriteIntSetting(QStringLiteral("VoteResultDisplayDelayTime"), 0);
  form->SetConferenceState(1);
  ASSERT_TRUE(form->VoteMenuClick());
  TVoteDashForm& dash = form->VoteHost()->Dashboard();
  ASSERT_TRUE(WaitUntil([&] { return dash.StartVoteButton()->isEnabled(); }));
  dash.YesVoteDescriptionEdit()->setText(QStringLiteral("Adopt the budget"));
  dash.NoVoteDescriptionEdit()->setText(QStringLiteral("Reject the budget"));
  dash.StartVoteButton()->click();
  // The units are prepared for the vote before their keys count.
  QTest::qWait(2000);
  EXPECT_TRUE(dash.grab().save(folder + QStringLiteral("/vote-dash-started.png")));
  for (int unit = 101; unit <= 125; ++unit) {
    const char* key = unit % 4 == 0 ? "no" : unit % 7 == 0 ? "abstain" : "yes";
    simulator->PostScriptLine(QStringLiteral("vote %1 %2").arg(unit).arg(QLatin1String(key)));
  }
  ASSERT_TRUE(WaitUntil([&] { return dash.NumberOfVotesMadeShow()->text().toInt() == 25; }));
  EXPECT_TRUE(dash.grab().save(folder + QStringLiteral("/vote-dash-voting.png")));
  dash.VoteDoneButton()->click();
  ASSERT_TRUE(WaitUntil(
      [&] { return form->VoteHost()->Session().View().state == VoteDashState::Finished; }));
  QApplication::processEvents();
  EXPECT_TRUE(dash.grab().save(folder + QStringLiteral("/vote-dash-result.png")));
  // The hall's result pages with the decision line.
  TDisplayForm& display = form->Display().Form();
  display.resize(1100, 718);
  for (const auto& [page, file] :
       {std::pair{1, "display-vote-decision.png"}, std::pair{3, "display-summary-decision.png"}}) {
    form->Display().State().SelectVoteResultPage(page);
    display.ResizeAllPanels();
    EXPECT_TRUE(display.grab().save(folder + u'/' + QLatin1String(file)));
  }
}

}  // namespace
}  // namespace murmex::testing
