#pragma once

#include <vector>

namespace murmex {

enum class ListKind { Speaker, Reply };

// Range operations of the list action panels.
enum class RangeOperation : int { First = 0, Up = 1, Down = 2, Last = 3, Delete = 4 };

// The list and channel operations of the controller that the main window's buttons call. The
// controller performs each on its next pass and reports the result as an event.
class SpeakerOperations {
 public:
  virtual ~SpeakerOperations() = default;
  // row: index into the list (0 = first entry); platform 0 talk from the seat, 1 from the
  // platform.
  virtual void TalkFromList(ListKind list, int row, int platform) = 0;
  // rows: indices into the list. True when performed (its list event follows).
  virtual bool MoveRange(ListKind list, RangeOperation operation, const std::vector<int>& rows) = 0;
  // channel 0 to 2.
  virtual void InterruptChannel(int channel) = 0;
  virtual void EndPlatformSpeaker() = 0;
};

}  // namespace murmex
