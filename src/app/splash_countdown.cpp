/*
 * Counts the splash down from six to zero, one step per Tick, and reports true only on the step
 * that reaches zero.
 */
#include "app/splash_countdown.h"

namespace murmex {

void SplashCountdown::Start() {
  count_ = kStartCount;
  running_ = true;
}

void SplashCountdown::Stop() {
  running_ = false;
}

bool SplashCountdown::Tick() {
  if (!running_)
    return false;
  --count_;
  if (count_ > 0)
    return false;
  count_ = 0;
  running_ = false;
  return true;
}

}  // namespace murmex
