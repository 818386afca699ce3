/*
 * Holds the seating view of a running vote. Open loads one stored view's seats and background
 * through SeatingViewTables, links each seating-list position to its seat, and centres the seats.
 * After that, ApplyVote and ResetVotes change seat states, BlinkTick reports when a repaint is
 * due, and Paint or PaintFitted draw through the renderer. Until Open succeeds, the paint calls
 * draw nothing. The position table holds raw pointers into seats_, so Close clears it before the
 * map that owns those seats.
 */
#include "rules/display/seating_view_page.h"

#include <QPainter>

#include <algorithm>

namespace murmex {

bool VrsSeatingPage::Open(SeatingViewTables& dm, int selectedViewId,
                          const std::vector<quint32>& seatNumbersByPosition,
                          const QSize& areaSize) {
  // Closing first means a failed open leaves the page closed, and no pointer into an earlier view
  // survives.
  Close();
  // SelectView answers 0 for a missing id, even though it then falls back to the first view, so
  // this comparison refuses the open instead of showing some other view.
  if (selectedViewId == 0 || dm.SelectView(selectedViewId) != selectedViewId)
    return false;
  const std::optional<SeatingViewRecord> view = dm.CurrentView();
  if (!view || !dm.LoadSeats(seats_, false))
    return false;
  background_.color = view->backgroundColor;
  backgroundPath_ = view->backgroundImage;
  backgroundError_.clear();
  if (!backgroundPath_.isEmpty()) {
    background_.picture = LoadVrsBackgroundPicture(backgroundPath_, &backgroundError_);
    // An unknown extension also returns a null image without a reason, so this fallback keeps
    // BackgroundError non-empty whenever a named picture is missing.
    if (background_.picture.isNull() && backgroundError_.isEmpty())
      backgroundError_ = QStringLiteral("not a picture the display can draw");
  }
  seatsByListPosition_.reserve(seatNumbersByPosition.size());
  for (quint32 number : seatNumbersByPosition) {
    const auto it = seats_.find(number);
    // Null marks a list position whose seat number the view does not draw; SeatAt callers and
    // ApplyVote skip it.
    seatsByListPosition_.push_back(it == seats_.end() ? nullptr : it->second.get());
  }
  blink_.Reset();
  open_ = true;
  Recenter(areaSize);
  return true;
}

void VrsSeatingPage::Close() {
  seatsByListPosition_.clear();
  seats_.clear();
  background_ = VrsBackground();
  backgroundPath_.clear();
  backgroundError_.clear();
  area_ = QSize();
  shift_ = QPoint();
  open_ = false;
}

GEVrsSeat* VrsSeatingPage::SeatAt(int position) const {
  // Negative positions and positions past the list answer null, like seatless ones.
  if (position < 0 || position >= static_cast<int>(seatsByListPosition_.size()))
    return nullptr;
  return seatsByListPosition_[static_cast<std::size_t>(position)];
}

void VrsSeatingPage::ApplyVote(int position, int voteCode, bool badReading, bool nonVotingAbsent) {
  GEVrsSeat* seat = SeatAt(position);
  if (seat != nullptr)
    ApplyVrsVoteState(*seat, voteCode, badReading, nonVotingAbsent);
}

void VrsSeatingPage::ResetVotes() {
  ResetVrsVoteStates(seats_);
}

bool VrsSeatingPage::BlinkTick() {
  if (!blink_.Tick())
    return false;
  // A phase flip asks for a repaint only when some object of some seat blinks, because otherwise
  // the picture would not change.
  return std::any_of(seats_.begin(), seats_.end(), [](const auto& entry) {
    for (int i = 0; i < kVrsObjectCount; ++i) {
      if (entry.second->Object(i).blink)
        return true;
    }
    return false;
  });
}

void VrsSeatingPage::Recenter(const QSize& areaSize) {
  area_ = areaSize;
  // area_ is kept because PaintFitted scales from the area the seats were centred in, and both
  // paint calls use the same shift_.
  shift_ = CenterVrsSeats(seats_, areaSize.width(), areaSize.height());
}

void VrsSeatingPage::Paint(QPainter& painter, const QSize& size) const {
  if (!open_)
    return;
  painter.setRenderHint(QPainter::Antialiasing);
  DrawVrsView(painter, size, background_, seats_, blink_.Phase(), 0, shift_);
}

void VrsSeatingPage::PaintFitted(QPainter& painter, const QSize& target) const {
  if (!open_)
    return;
  painter.setRenderHint(QPainter::Antialiasing);
  DrawVrsViewFitted(painter, target, area_, background_, seats_, blink_.Phase(), shift_);
}

}  // namespace murmex
