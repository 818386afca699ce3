#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <vector>

namespace murmex {

// One row of a list mirror as the tables show it.
struct ListRow {
  QString name;
  QString organisation;
  QString function;
};

// The two row buffers of one list and their toggle. The writer fills the buffer that is not
// shown and posts its event; the user-interface thread flips the toggle when the event arrives,
// so a table never shows a half-written buffer.
class ListRowBuffers {
 public:
  // The buffer the tables read (user-interface thread).
  const std::vector<ListRow>& Shown() const {
    return buffers_[toggle_.load(std::memory_order_acquire)];
  }
  // The buffer the writer fills before posting.
  std::vector<ListRow>& Hidden() { return buffers_[1 - toggle_.load(std::memory_order_acquire)]; }
  void Flip() {
    toggle_.store(1 - toggle_.load(std::memory_order_relaxed), std::memory_order_release);
  }
  int Toggle() const { return toggle_.load(std::memory_order_acquire); }

 private:
  std::array<std::vector<ListRow>, 2> buffers_;
  std::atomic<int> toggle_{0};
};

}  // namespace murmex
