#pragma once

#include <QSlider>

namespace murmex {

// A vertical slider that draws its own tick marks: at every tick index that is a multiple of the
// spacing, a short stroke 4 to 10 pixels in from each side. A spacing of 0 draws no ticks.
class TickedSlider : public QSlider {
  Q_OBJECT
 public:
  explicit TickedSlider(QWidget* parent = nullptr);

  void SetTickSpacing(int spacing);
  int TickSpacing() const { return spacing_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int spacing_ = 0;
};

}  // namespace murmex
