// Saves the seating view editor on the ready-made hall (drawing window and tool window) into the
// folder given as the argument.
#include "common/string_table.h"
#include "fake_editor_dialogs.h"
#include "rules/display/seating_view_demo_hall.h"
#include "wait_until.h"
#include "windows/seating_view_editor/edit_vr_seating_form.h"
#include "windows/seating_view_editor/edit_vr_seating_toolbar_form.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>

using namespace murmex;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir root;
  const int hall = StoreVrsDemoHall(root.path(), Str(6220), Str(20700), 40);
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> views;
  if (hall == 0 || !dm.Startup(root.path(), Str(6220), views, hall))
    return 1;
  testing::FakeEditorDialogs dialogs;
  TEditVRSeatingForm form(dm, views, hall, dialogs);
  form.show();
  if (!testing::WaitUntil([&form] { return form.Tools()->isVisible(); }))
    return 1;
  // Every seat with its number, seat 12 selected (framed), its Yes object chosen.
  TEditVRSeatingToolbarForm& tools = *form.Tools();
  tools.SelectSeatRzSpinEdit()->setValue(12);
  tools.ObjectButton(kVrsYes)->click();
  QApplication::processEvents();
  const bool ok = form.grab().save(out.filePath(QStringLiteral("seating-view-editor.png"))) &&
                  tools.grab().save(out.filePath(QStringLiteral("seating-view-editor-tools.png")));
  return ok ? 0 : 1;
}
