#pragma once

#include "app/speaker_operations.h"

namespace murmex {

class SpeakerQueues;

// The list action panels' operations carried out by the controller's speaker work. The tables
// count rows from 0, the lists from 1.
class QueueOperations : public SpeakerOperations {
 public:
  explicit QueueOperations(SpeakerQueues& queues) : queues_(queues) {}
  void TalkFromList(ListKind list, int row, int platform) override;
  bool MoveRange(ListKind list, RangeOperation operation, const std::vector<int>& rows) override;
  void InterruptChannel(int channel) override;
  void EndPlatformSpeaker() override;

 private:
  SpeakerQueues& queues_;
};

}  // namespace murmex
