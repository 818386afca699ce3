/*
 * Renders every ToolIcons icon to an image and checks the pixels. At 32 and 48 pixels each icon
 * must be partly but not mostly opaque, and its bytes must differ from every other icon's. The
 * vote icon's disabled mode must be grey and no more opaque than its normal mode. The list lock
 * must draw its off and on states differently, while the vote icon draws both the same.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSet>

#include "app/tool_icons.h"

namespace murmex {
namespace {

// Share of the square covered by the drawing.
double Coverage(const QImage& image) {
  // Only pixels with alpha above 128 count, so faint antialiased edges are left out. For a 32 by
  // 32 image with 300 such pixels the result is 300 / 1024, about 0.29.
  int covered = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      covered += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  return double(covered) / (image.width() * image.height());
}

TEST(ToolIconsTest, EveryIconIsADistinctDrawingAtToolBarSizes) {
  const std::vector<ToolIcons::Named> icons = ToolIcons::All();
  ASSERT_EQ(icons.size(), 22u);
  for (const int side : {32, 48}) {
    QSet<QByteArray> drawings;
    for (const ToolIcons::Named& named : icons) {
      const QImage image = named.icon.pixmap(side, side).toImage();
      ASSERT_EQ(image.size(), QSize(side, side)) << named.name.toStdString();
      const double coverage = Coverage(image);
      EXPECT_GT(coverage, 0.15) << named.name.toStdString() << " at " << side;
      EXPECT_LT(coverage, 0.85) << named.name.toStdString() << " at " << side;
      // The raw pixel bytes are the set key, so two icons merge only when their images are
      // identical at this size.
      drawings.insert(
          QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(drawings.size(), qsizetype(icons.size())) << "two icons look the same";
  }
}

TEST(ToolIconsTest, TheDisabledLookIsGreyAndFainter) {
  const QIcon icon = ToolIcons::Vote();
  const QImage normal = icon.pixmap(QSize(48, 48), QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(QSize(48, 48), QIcon::Disabled).toImage();
  bool hasColour = false;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const QRgb d = disabled.pixel(x, y);
      EXPECT_LE(qAlpha(d), qAlpha(normal.pixel(x, y)));
      // A disabled pixel passes only when its three channels are equal. One normal pixel with red
      // unlike blue is enough to show that the greying changed something.
      EXPECT_TRUE(qRed(d) == qGreen(d) && qGreen(d) == qBlue(d)) << x << "," << y;
      const QRgb n = normal.pixel(x, y);
      hasColour = hasColour || qRed(n) != qBlue(n);
    }
  }
  EXPECT_TRUE(hasColour);
}

TEST(ToolIconsTest, TheLockShowsWhetherTheListIsLocked) {
  const QIcon lock = ToolIcons::ListLock();
  const QImage open = lock.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
  const QImage closed = lock.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage();
  EXPECT_NE(open, closed);
  const QIcon vote = ToolIcons::Vote();
  EXPECT_EQ(vote.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage(),
            vote.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage());
}

}  // namespace
}  // namespace murmex
