// Saves pictures of the roll-call dashboard, the delegate units answering through the simulated
// central unit: during a free-arrival roll call, after it finished with its result in view, and
// the notice that gathers the wrong answers of a verify roll call:
//   roll_call_snapshots OUTPUT_FOLDER
#include "app/main_form.h"
#include "snapshot_console.h"
#include "wait_until.h"
#include "windows/meeting/roll_call_dash_form.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstdio>

using namespace murmex;
using namespace murmex::testing;

namespace {

bool Save(QWidget& window, const QDir& out, const char* name) {
  const QString path = out.filePath(QString::fromLatin1(name));
  const bool saved = window.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::optional<QDir> folder = SnapshotFolder(argc, argv, "roll_call_snapshots");
  if (!folder)
    return 2;
  const QDir& out = *folder;
  QuietPrompts prompts;
  SnapshotConsole console(prompts);
  if (!console.Start())
    return 1;
  EmbeddedCentralUnit* simulator = &console.Simulator();

  murmex::TMainForm form(console.Environment());
  murmex::TRollCallDashForm& dash = *form.RollCallDashboard();
  dash.show();
  dash.MethodButton(murmex::RollCallMethod::FreeArrival)->setChecked(true);
  dash.StartButton()->click();
  for (int i = 0; i < 4; ++i)
    dash.Navigator(murmex::TRollCallDashForm::kNext)->click();
  for (int unit : {103, 117, 105})
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  // The second arrival's name is on the public display.
  const bool arrived = murmex::testing::WaitUntil(
      [&dash] { return dash.NumberOfPresentEdit()->text() == QLatin1String("2"); });
  std::printf("display: %s\n", qPrintable(dash.Core().WelcomeText()));
  bool saved = arrived && Save(dash, out, "roll-call-free-arrival.png");

  murmex::testing::WaitUntil(
      [&dash] { return dash.NumberOfPresentEdit()->text() == QLatin1String("3"); });
  dash.StartButton()->click();
  saved = Save(dash, out, "roll-call-finished.png") && saved;

  dash.MethodButton(murmex::RollCallMethod::VerifyUnitIdentity)->setChecked(true);
  dash.StartButton()->click();
  // One after another: a unit answers again only once its request was taken.
  bool gathered = true;
  int answers = 0;
  for (int unit : {112, 118, 112, 131}) {
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    ++answers;
    gathered = gathered && murmex::testing::WaitUntil(
                               [&] { return dash.Core().WrongAnswers().answers == answers; });
  }
  saved = gathered && Save(*dash.WrongAnswersNotice(), out, "roll-call-wrong-answers.png") && saved;
  return saved ? 0 : 1;
}
