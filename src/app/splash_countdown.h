#pragma once

namespace murmex {

// The splash window's countdown: six 500 ms steps, then the window closes itself. A click
// closes it early once fewer than five steps remain, or at any time while the countdown is
// stopped (the "about" use).
class SplashCountdown {
 public:
  static constexpr int kStartCount = 6;
  static constexpr int kClickableBelow = 5;

  void Start();
  void Stop();
  // One step; true when the count has reached 0 and the window must close now.
  bool Tick();
  bool ClickCloses() const { return !running_ || count_ < kClickableBelow; }

  int Count() const { return count_; }
  bool Running() const { return running_; }

 private:
  int count_ = kStartCount;
  bool running_ = false;
};

}  // namespace murmex
