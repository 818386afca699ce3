/*
 * Checks the conversion between stored colour values and QColor, then the seating view renderer.
 * The renderer tests cover drawing the background, picture and seats, loading background pictures
 * by extension, and fitting a view into a panel. Square builds an active seat with a 20-wide
 * Present square. Render paints a seat map into a fresh RGB32 image, and each test compares single
 * pixels.
 */
#include "rules/display/seating_view_renderer.h"
#include "rules/display/win_color.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

std::unique_ptr<GEVrsSeat> Square(int x, int y, quint32 on, quint32 off) {
  auto seat = std::make_unique<GEVrsSeat>(false);
  seat->SetShape(kVrsPresent, kVrsSquare);
  seat->SetXSize(kVrsPresent, 20);
  seat->SetXPos(kVrsPresent, x);
  seat->SetYPos(kVrsPresent, y);
  seat->SetONColor(kVrsPresent, on);
  seat->SetOFFColor(kVrsPresent, off);
  seat->Active = true;
  return seat;
}

QImage Render(const QSize& size, const VrsBackground& background, const VrsSeatMap& seats,
              bool phase, quint32 shownSeat = 0) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawVrsView(painter, size, background, seats, phase, shownSeat);
  return image;
}

TEST(WinColorTest, ConvertsBgrValuesAndSystemColours) {
  // Stored values keep red in the low byte and blue in the high byte, so 0x0000FF is red and
  // 0xFF0000 is blue. WinFromColor packs (1, 2, 3) back as 0x030201.
  EXPECT_EQ(ColorFromWin(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorFromWin(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ColorFromWin(0x8000000F), QColor(0xF0, 0xF0, 0xF0)) << "button face";
  EXPECT_EQ(ColorFromWin(0x800000FF), QColor(0, 0, 0)) << "unknown system colour";
  EXPECT_EQ(WinFromColor(QColor(1, 2, 3)), 0x030201u);
}

TEST(VrsRendererTest, DrawsBackgroundPictureCentredAndSeatsInTheirState) {
  VrsBackground background;
  background.color = 0x0000FF;  // red
  background.picture = QImage(20, 10, QImage::Format_RGB32);
  background.picture.fill(Qt::blue);
  VrsSeatMap seats;
  seats.emplace(1u, Square(0, 0, 0x00FF00, 0x000000));
  seats.emplace(2u, Square(60, 0, 0x00FF00, 0x000000));
  seats.at(1)->SetObjectState(kVrsPresent, true);
  seats.at(2)->SetObjectBlink(kVrsPresent, true);

  // The 20 x 10 picture is centred in 100 x 50: (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20.
  const QImage off = Render(QSize(100, 50), background, seats, false);
  EXPECT_EQ(off.pixelColor(90, 45), QColor(Qt::red));
  EXPECT_EQ(off.pixelColor(40, 20), QColor(Qt::blue)) << "picture at (40, 20)";
  EXPECT_EQ(off.pixelColor(39, 20), QColor(Qt::red));
  EXPECT_EQ(off.pixelColor(10, 10), QColor(Qt::green)) << "seat 1 on";
  // A blinking object follows the phase: it shows the off colour while the phase is false and the
  // on colour while it is true.
  EXPECT_EQ(off.pixelColor(70, 10), QColor(Qt::black)) << "seat 2 blinking, phase off";

  const QImage on = Render(QSize(100, 50), background, seats, true);
  EXPECT_EQ(on.pixelColor(70, 10), QColor(Qt::green)) << "seat 2 blinking, phase on";

  const QImage one = Render(QSize(100, 50), background, seats, true, 2);
  EXPECT_EQ(one.pixelColor(10, 10), QColor(Qt::red)) << "only seat 2 is shown";
  EXPECT_EQ(one.pixelColor(70, 10), QColor(Qt::green));
}

TEST(VrsRendererTest, PictureTypesFollowTheExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  const QString png = dir.filePath(QStringLiteral("hall.PNG"));
  const QString bmp = dir.filePath(QStringLiteral("hall.bmp"));
  const QString jpg = dir.filePath(QStringLiteral("hall.jpg"));
  const QString gif = dir.filePath(QStringLiteral("hall.gif"));
  const QString emf = dir.filePath(QStringLiteral("hall.emf"));
  const QString fake = dir.filePath(QStringLiteral("fake.bmp"));
  ASSERT_TRUE(image.save(png, "PNG"));
  ASSERT_TRUE(image.save(bmp, "BMP"));
  ASSERT_TRUE(image.save(jpg, "JPEG"));
  ASSERT_TRUE(image.save(gif, "PNG"));  // a readable picture under a refused name
  ASSERT_TRUE(image.save(emf, "PNG"));
  ASSERT_TRUE(image.save(fake, "PNG"));  // content that does not match its extension

  struct Case {
    const QString& path;
    bool loads;
  };
  // Only PNG, BMP and JPEG names load, and the extension is matched in any letter case. GIF and
  // EMF names are refused even though their content is a readable PNG. A BMP name over PNG content
  // is refused as well.
  const Case cases[] = {{png, true},  {bmp, true},  {jpg, true},
                        {gif, false}, {emf, false}, {fake, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const QImage loaded = LoadVrsBackgroundPicture(c.path);
    EXPECT_EQ(!loaded.isNull(), c.loads);
    if (c.loads) {
      EXPECT_EQ(loaded.size(), QSize(8, 6));
    }
  }
  EXPECT_TRUE(LoadVrsBackgroundPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(VrsRendererTest, FitScalesUniformlyAndCentres) {
  // The scale is min(400 / 800, 400 / 400) = 0.5. The resulting 400 x 200 view is centred, leaving
  // (400 - 200) / 2 = 100 pixels above it.
  const QTransform t = FitVrsView(QSize(800, 400), QSize(400, 400));
  EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(0, 100));
  EXPECT_EQ(t.map(QPointF(800, 400)), QPointF(400, 300));
  // An empty view size gives no transform.
  EXPECT_TRUE(FitVrsView(QSize(), QSize(10, 10)).isIdentity());

  // A 40 x 10 view in a 40 x 40 panel lies 15 pixels down at its own size; the seat (20 x 20 at
  // the origin) covers 15 ... 34 and the margins show the background colour.
  VrsSeatMap seats;
  seats.emplace(1u, Square(0, 0, 0x00FF00, 0x000000));
  seats.at(1)->SetObjectState(kVrsPresent, true);
  QImage panel(40, 40, QImage::Format_RGB32);
  panel.fill(Qt::white);
  {
    QPainter painter(&panel);
    DrawVrsViewFitted(painter, panel.size(), QSize(40, 10), VrsBackground{0x0000FF, {}}, seats,
                      false);
  }
  EXPECT_EQ(panel.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(panel.pixelColor(5, 20), QColor(Qt::green));
  EXPECT_EQ(panel.pixelColor(5, 38), QColor(Qt::red));
}

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  // The tests paint with QPainter and load pictures, so a QGuiApplication exists for the whole
  // run.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
