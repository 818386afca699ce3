#pragma once

#include <QColor>
#include <QWidget>

namespace murmex {

// A vertical bar filled from the bottom to a whole percentage, in a filled and an unfilled
// colour.
class VoteMeter : public QWidget {
  Q_OBJECT
 public:
  explicit VoteMeter(QWidget* parent = nullptr);

  void SetPercent(int percent);
  int Percent() const { return percent_; }
  void SetColors(const QColor& filled, const QColor& unfilled);
  QColor FilledColor() const { return filled_; }
  QColor UnfilledColor() const { return unfilled_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int percent_ = 0;
  QColor filled_ = Qt::green;
  QColor unfilled_ = Qt::white;
};

}  // namespace murmex
