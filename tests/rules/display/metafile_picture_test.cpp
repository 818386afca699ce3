/*
 * Writes sample and damaged EMF and WMF files into a temporary directory, loads them as
 * backgrounds and checks the pixels the seating view renderer and seating page paint from them. A
 * good picture keeps its size within a couple of pixels and lands centred in a larger white area.
 * A damaged or absent file yields a null image with a non-empty error, and loading the same path
 * again gives the same error. The page test stores each path in the current view record, opens a
 * fresh page and checks its background error and its middle pixel. main builds a QGuiApplication
 * before running the tests.
 */
#include "metafile_samples.h"
#include "rules/display/metafile_pictures.h"
#include "rules/display/seating_view_page.h"
#include "rules/display/seating_view_renderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The path comes back even when the file cannot be opened, so a failed write shows up later as a
// load error rather than here.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
  return path;
}

struct MetafileCase {
  const char* name;
  QByteArray bytes;
  QColor color;
};

// A view with a metafile background, drawn into a larger area on white: the picture lies
// centred and its colour shows there, the white stays around it.
TEST(MetafileBackgroundTest, ViewsDrawTheirMetafileBackgrounds) {
  QTemporaryDir dir;
  // The colour argument follows the metafile's own byte order, so 0x0000FF is expected to come out
  // red and 0x00FF00 green.
  const MetafileCase cases[] = {
      {"hall.emf", test::EmfFilledRectangle(120, 80, 0x0000FF), QColor(255, 0, 0)},
      {"HALL2.WMF", test::WmfFilledRectangle(120, 80, 0x00FF00), QColor(0, 255, 0)},
  };
  for (const MetafileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile(dir, c.name, c.bytes);
    QString error;
    const QImage picture = LoadVrsBackgroundPicture(path, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // Metafile frames may round, so the loaded size only has to be within 2 pixels of 120 × 80.
    EXPECT_NEAR(picture.width(), 120, 2);
    EXPECT_NEAR(picture.height(), 80, 2);

    QImage area(400, 300, QImage::Format_RGB32);
    {
      QPainter painter(&area);
      DrawVrsView(painter, area.size(), VrsBackground{0xFFFFFF, picture}, VrsSeatMap(), false);
    }
    // (200, 150) is the centre of the 400 × 300 area and lies inside the centred 120 × 80 picture;
    // (5, 5) lies outside it.
    EXPECT_EQ(area.pixelColor(200, 150), c.color);
    EXPECT_EQ(area.pixelColor(5, 5), QColor(Qt::white));
  }
}

TEST(MetafileBackgroundTest, DamagedFilesAreRefusedWithAReasonAndRemembered) {
  QTemporaryDir dir;
  // A well-formed EMF cut after 100 bytes, so its header may look right while the records are
  // missing.
  QByteArray truncated = test::EmfFilledRectangle(50, 50, 0);
  truncated.truncate(100);
  const QString paths[] = {
      WriteFile(dir, "junk.emf", QByteArray(4000, '\x7f')),
      WriteFile(dir, "cut.emf", truncated),
      WriteFile(dir, "junk.wmf", QByteArray("\xd7\xcd\xc6\x9a") + QByteArray(200, '\xff')),
      dir.filePath(QStringLiteral("missing.wmf")),
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const MetafilePicture first = LoadMetafilePicture(path);
    EXPECT_TRUE(first.image.isNull());
    EXPECT_FALSE(first.error.isEmpty());
    // A second load of the same path must give the same error text.
    EXPECT_EQ(LoadMetafilePicture(path).error, first.error);
  }
}

// The display's seating page draws the view with its metafile background, and says why when a
// background cannot be drawn (the display tells the operator that file's name).
TEST(MetafileBackgroundTest, TheSeatingPageDrawsItOrSaysWhyNot) {
  QTemporaryDir dir;
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> views;
  // Startup works in the temporary directory, and CreateView must return a positive id for the
  // page to open below.
  ASSERT_TRUE(dm.Startup(dir.path(), QStringLiteral("Стандарт"), views, 0));
  const int id = dm.CreateView(QStringLiteral("Зал"), false);
  ASSERT_GT(id, 0);
  const QString good = WriteFile(dir, "hall.emf", test::EmfFilledRectangle(100, 100, 0xFF0000));
  const QString bad = WriteFile(dir, "hall.wmf", QByteArray(64, '\x02'));
  for (const QString& path : {good, bad}) {
    SCOPED_TRACE(path.toStdString());
    // Each pass copies the current record, changes its size and background, writes it back and
    // opens a new page, so the page reads the path just stored.
    SeatingViewRecord record = *dm.CurrentView();
    record.width = 300;
    record.height = 200;
    record.backgroundImage = path;
    ASSERT_TRUE(dm.WriteCurrentView(record));
    VrsSeatingPage page;
    ASSERT_TRUE(page.Open(dm, id, {}, QSize(300, 200)));
    EXPECT_EQ(page.BackgroundPath(), path);
    QImage drawn(300, 200, QImage::Format_RGB32);
    {
      QPainter painter(&drawn);
      page.Paint(painter, drawn.size());
    }
    if (path == good) {
      EXPECT_TRUE(page.BackgroundError().isEmpty());
      // The EMF colour 0xFF0000 is expected as blue, the same byte order as above.
      EXPECT_EQ(drawn.pixelColor(150, 100), QColor(0, 0, 255));
    } else {
      EXPECT_FALSE(page.BackgroundError().isEmpty());
      // A background that cannot be drawn leaves the middle white and sets the page's error.
      EXPECT_EQ(drawn.pixelColor(150, 100), QColor(Qt::white));
    }
  }
}

}  // namespace
}  // namespace murmex

// A QGuiApplication is created before InitGoogleTest and lives until RUN_ALL_TESTS returns.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
