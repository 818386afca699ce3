#pragma once

#include "rules/display/seating_view_page.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace murmex {

// The paint box of the display's graphic vote page: draws the seating view of the running vote,
// keeps its seats centred when the box changes size and lets bad readings blink on a 500 ms
// tick while a view is open. Without a view the empty box shows.
class SeatingPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit SeatingPaintBox(QWidget* parent = nullptr);

  // Opens the view viewId for the voters' seat numbers in list order; true when it is shown.
  bool Open(SeatingViewTables& dm, int viewId, const std::vector<quint32>& seatNumbersByPosition);
  void Close();
  // The vote state of list position; see VrsSeatingPage::ApplyVote. Repaints once after a batch
  // through Refresh.
  void ApplyVote(int position, int voteCode, bool badReading, bool nonVotingAbsent) {
    page_.ApplyVote(position, voteCode, badReading, nonVotingAbsent);
  }
  void ResetVotes();
  void Refresh() { Repaint(); }
  void Recenter();

  const VrsSeatingPage& Page() const { return page_; }
  // What the box draws now, as an image of its size; null without a view or without a size.
  QImage Picture() const;

 signals:
  // What the box draws changed: a view opened or closed, seat looks after a batch of votes, a
  // reset, blinking, or the box's size.
  void Changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BlinkTick();
  void Repaint();

  VrsSeatingPage page_;
  QTimer blink_;
};

}  // namespace murmex
