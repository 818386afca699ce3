/*
 * Forwards the list panels' actions to SpeakerQueues. The tables' 0-based rows become the lists'
 * 1-based ones, and the int platform flag becomes a bool.
 */
#include "app/queue_operations.h"

#include "link/speaker_queues.h"

#include <algorithm>

namespace murmex {

void QueueOperations::TalkFromList(ListKind list, int row, int platform) {
  // Any nonzero platform means talking from the platform. Zero means talking from the seat.
  if (list == ListKind::Speaker)
    queues_.TalkFromSpeakerList(row + 1, platform != 0);
  else
    queues_.TalkFromReplyList(row + 1, platform != 0);
}

bool QueueOperations::MoveRange(ListKind list, RangeOperation operation,
                                const std::vector<int>& rows) {
  // The tables report their ranges in their own order; the lists take rows in increasing order.
  std::vector<int> listRows;
  listRows.reserve(rows.size());
  for (int row : rows)
    listRows.push_back(row + 1);
  std::sort(listRows.begin(), listRows.end());
  // The enum's values (First 0 to Delete 4) pass through unchanged as the operation number.
  const int op = static_cast<int>(operation);
  return list == ListKind::Speaker ? queues_.MoveSpeakerRange(op, listRows)
                                   : queues_.MoveReplyRange(op, listRows);
}

void QueueOperations::InterruptChannel(int channel) {
  queues_.InterruptChannel(channel);
}

void QueueOperations::EndPlatformSpeaker() {
  queues_.EndPlatformSpeaker();
}

}  // namespace murmex
