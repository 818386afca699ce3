#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

namespace murmex {

// The splash artwork: a conference hall seen from above with the rostrum and the program's name.
QImage PaintSplashPicture(const QSize& size, qreal devicePixelRatio = 1.0);

// Shows the artwork and reports clicks on it.
class SplashPicture : public QWidget {
  Q_OBJECT
 public:
  explicit SplashPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage cache_;
};

}  // namespace murmex
