// Saves pictures of the main window against the simulated central unit:
//   main_window_snapshots OUTPUT_FOLDER
// main-window-idle.png: just started on the demo profile; main-window-speakers.png: speakers on
// the channels with their times and waiting in the speaker and reply lists; main-window-1024.png
// and main-window-minimum.png: the same at 1024 pixels and at the window's minimum size.
#include "app/list_table_model.h"
#include "app/main_form.h"
#include "snapshot_console.h"
#include "wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>

#include <cstdio>

using namespace murmex;
using namespace murmex::testing;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::optional<QDir> folder = SnapshotFolder(argc, argv, "main_window_snapshots");
  if (!folder)
    return 2;
  const QDir& out = *folder;
  QuietPrompts prompts;
  SnapshotConsole console(prompts);
  if (!console.Start())
    return 1;
  SettingsStore* settings = &console.Settings();
  EmbeddedCentralUnit* simulator = &console.Simulator();
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);

  bool ok = true;
  {
    murmex::TMainForm form(console.Environment());
    form.resize(murmex::TMainForm::kDesignWidth, murmex::TMainForm::kDesignHeight);
    form.show();
    QApplication::processEvents();
    ok &= SaveSnapshot(form, out.filePath(QStringLiteral("main-window-idle.png")));

    // A running conference: delegates press their request and reply keys; the controller
    // fills the lists and gives the first speakers the channels.
    form.SetConferenceState(1);
    for (int unit : {103, 117, 125, 111, 129, 104, 136, 120, 132, 109})
      simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    for (int unit : {122, 114})
      simulator->PostScriptLine(QStringLiteral("reply %1").arg(unit));
    ok &= murmex::testing::WaitUntil([&form] {
      return form.ListModel(murmex::ListKind::Speaker)->Count() == 7 &&
             form.ListModel(murmex::ListKind::Reply)->Count() == 2 &&
             form.FreeButton(3)->isEnabled();
    });
    // The speakers' running times and the time left: a few ticks of the call queue.
    const QString before = form.SpeakingTime(1)->text();
    ok &= murmex::testing::WaitUntil([&form, &before] {
      return !form.SpeakingTime(1)->text().isEmpty() && form.SpeakingTime(1)->text() != before;
    });
    ok &= SaveSnapshot(form, out.filePath(QStringLiteral("main-window-speakers.png")));
    // A 1024-pixel screen, then the smallest size the window allows.
    form.resize(1024, 700);
    QApplication::processEvents();
    ok &= SaveSnapshot(form, out.filePath(QStringLiteral("main-window-1024.png")));
    form.resize(form.minimumSize());
    QApplication::processEvents();
    ok &= SaveSnapshot(form, out.filePath(QStringLiteral("main-window-minimum.png")));
  }
  return ok ? 0 : 1;
}
