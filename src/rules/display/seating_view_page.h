#pragma once

#include "rules/display/seat_look.h"
#include "rules/display/seating_view_renderer.h"
#include "rules/display/seating_view_tables.h"

#include <vector>

class QPainter;

namespace murmex {

// The seating view of a running vote, as the public display's seating page and the vote
// dashboard's graphic view hold it: the view's seats (SeatMap), the seat of every position of
// the seating list (SeatsByListPosition, null where the view has no such seat), the background
// and the blink phase. The vote dashboard opens it when it opens and closes it when it closes.
class VrsSeatingPage {
 public:
  // Loads the view selectedViewId (nothing when it is 0 or does not exist) for the seating
  // list's seat numbers in list order, centred in an area of areaSize. True when a view is shown.
  bool Open(SeatingViewTables& dm, int selectedViewId,
            const std::vector<quint32>& seatNumbersByPosition, const QSize& areaSize);
  // Frees the seats and the picture.
  void Close();
  bool IsOpen() const { return open_; }

  // A vote result change of list position: the seat's vote code, whether its final reading
  // failed, and NonVotingVotersAreAbsent. Positions without a seat are skipped.
  void ApplyVote(int position, int voteCode, bool badReading, bool nonVotingAbsent);
  // A vote reset: everything off.
  void ResetVotes();
  // The 500 ms tick; true when the blink phase flipped while some object blinks (a repaint is
  // needed).
  bool BlinkTick();
  // Centres the seats again after the area changed size.
  void Recenter(const QSize& areaSize);

  // Paints the page into an area of size (the display's paint box) ...
  void Paint(QPainter& painter, const QSize& size) const;
  // ... or scaled to fit a smaller panel (the dashboard), keeping the proportions of the area
  // the seats were centred in.
  void PaintFitted(QPainter& painter, const QSize& target) const;

  const VrsSeatMap& SeatMap() const { return seats_; }
  GEVrsSeat* SeatAt(int position) const;
  const VrsBackground& Background() const { return background_; }
  // The view's background picture file and, when it could not be drawn, why (empty otherwise).
  const QString& BackgroundPath() const { return backgroundPath_; }
  const QString& BackgroundError() const { return backgroundError_; }

 private:
  VrsSeatMap seats_;
  std::vector<GEVrsSeat*> seatsByListPosition_;
  VrsBackground background_;
  QString backgroundPath_;
  QString backgroundError_;
  VrsBlinkClock blink_;
  QSize area_;
  QPoint shift_;  // how far a hall larger than the area is drawn beyond its top-left corner
  bool open_ = false;
};

}  // namespace murmex
