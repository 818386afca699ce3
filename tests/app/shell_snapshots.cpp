// Saves pictures of the shell's windows and icons: app_shell_snapshots OUTPUT_FOLDER

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

#include "app/main_advice_and_help.h"
#include "app/qt_translations.h"
#include "app/splash_form.h"
#include "app/tool_icons.h"

namespace {

// Draws one row per tool icon, with six columns for three sizes, two disabled sizes and a checked
// state.
QImage ContactSheet() {
  const std::vector<murmex::ToolIcons::Named> icons = murmex::ToolIcons::All();
  const int rowHeight = 56;
  const int nameWidth = 170;
  const int columnWidth = 80;
  // The width is 170 + 6 × 80 = 650. The height is a 30-pixel header plus 56 per icon, so 10 icons
  // give 590.
  QImage sheet(nameWidth + 6 * columnWidth, 30 + rowHeight * int(icons.size()),
               QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0xf0, 0xf0, 0xf0));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::TextAntialiasing);
  const char* headings[] = {"16", "32", "48", "32 disabled", "48 disabled", "48 checked"};
  for (int c = 0; c < 6; ++c)
    p.drawText(QRect(nameWidth + c * columnWidth, 0, columnWidth, 28), Qt::AlignCenter,
               QString::fromLatin1(headings[c]));
  const struct {
    int side;
    QIcon::Mode mode;
    QIcon::State state;
  } columns[] = {{16, QIcon::Normal, QIcon::Off},   {32, QIcon::Normal, QIcon::Off},
                 {48, QIcon::Normal, QIcon::Off},   {32, QIcon::Disabled, QIcon::Off},
                 {48, QIcon::Disabled, QIcon::Off}, {48, QIcon::Normal, QIcon::On}};
  for (int r = 0; r < int(icons.size()); ++r) {
    const int top = 30 + r * rowHeight;
    // Every second row gets a darker band to make rows easier to follow.
    if (r % 2 == 1)
      p.fillRect(0, top, sheet.width(), rowHeight, QColor(0xe4, 0xe4, 0xe4));
    p.setPen(Qt::black);
    p.drawText(QRect(8, top, nameWidth - 8, rowHeight), Qt::AlignVCenter, icons[r].name);
    for (int c = 0; c < 6; ++c) {
      const int side = columns[c].side;
      const QPixmap picture =
          icons[r].icon.pixmap(QSize(side, side), columns[c].mode, columns[c].state);
      // Each pixmap is centred in its cell: a 16-pixel icon in an 80-wide column starts (80 − 16)
      // / 2 = 32 pixels in.
      p.drawPixmap(nameWidth + c * columnWidth + (columnWidth - side) / 2,
                   top + (rowHeight - side) / 2, picture);
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The usage text goes out only after QApplication is built; wrong argument counts exit with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: app_shell_snapshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // The output folder is created with any missing parents.
  QDir().mkpath(out.path());

  murmex::TSplashForm splash;
  // Twelve advances put visible progress into the picture of the splash.
  for (int part = 0; part < 12; ++part)
    splash.AdvanceProgress();
  splash.show();
  bool ok = splash.grab().save(out.filePath(QStringLiteral("splash.png")));

  murmex::TMainAdviceAndHelp advice;
  advice.show();
  // save runs before && ok, so every picture is attempted even after an earlier one failed; ok
  // then records whether all succeeded.
  ok = advice.grab().save(out.filePath(QStringLiteral("advice.png"))) && ok;

  ok = ContactSheet().save(out.filePath(QStringLiteral("tool-icons.png"))) && ok;

  // Qt's own dialogs in the console's language: the colour and file dialogs.
  murmex::InstallQtTranslations(app);
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  colours.show();
  ok = colours.grab().save(out.filePath(QStringLiteral("qt-colour-dialog.png"))) && ok;
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.show();
  ok = files.grab().save(out.filePath(QStringLiteral("qt-file-dialog.png"))) && ok;
  return ok ? 0 : 1;
}
