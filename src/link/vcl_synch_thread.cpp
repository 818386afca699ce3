/*
 * Runs a worker thread that sleeps on a condition variable until calls are queued or timer ticks
 * pile up, then emits a queued signal so Drain runs on this object's own thread while the worker
 * blocks until Drain reports done. Posters fill a 1024-slot ring under postMutex_. Drain empties
 * the ring in order, then runs the tick handler once per pending tick. Terminate stops the timer,
 * then wakes and joins the worker.
 */
#include "link/vcl_synch_thread.h"

#include <chrono>

namespace murmex {

VCLSynchThread::VCLSynchThread() {
  tickTimer_.setInterval(kTickIntervalMs);
  connect(&tickTimer_, &QTimer::timeout, this, &VCLSynchThread::AddTick);
  // Queued, so Drain runs on the thread that owns this object, not on the worker that emits the
  // signal.
  connect(this, &VCLSynchThread::DrainRequested, this, &VCLSynchThread::Drain,
          Qt::QueuedConnection);
}

VCLSynchThread::~VCLSynchThread() {
  Terminate();
}

void VCLSynchThread::Resume() {
  if (!worker_.joinable() && !terminated_.load(std::memory_order_acquire))
    worker_ = std::thread([this] { Run(); });
}

void VCLSynchThread::Terminate() {
  tickTimer_.stop();
  terminated_.store(true, std::memory_order_release);
  WakeWorker();
  if (worker_.joinable())
    worker_.join();
  disconnect(&tickTimer_, &QTimer::timeout, this, &VCLSynchThread::AddTick);
}

bool VCLSynchThread::PostCall(Function function, void* object, std::int32_t first,
                              std::int32_t second) {
  if (terminated_.load(std::memory_order_acquire))
    return true;
  {
    const std::lock_guard lock(postMutex_);
    // write_ names the last filled slot and one slot always stays empty, so full differs from
    // empty: with read_ 0 and write_ 1023, next is 0 and the post fails.
    const std::uint32_t next = (write_.load(std::memory_order_relaxed) + 1) % kSlots;
    if (next == read_.load(std::memory_order_acquire))
      return false;
    slots_[next] = Slot{function, object, first, second};
    write_.store(next, std::memory_order_release);
  }
  WakeWorker();
  return true;
}

void VCLSynchThread::SetTickTimerEnabled(bool enabled) {
  if (enabled)
    tickTimer_.start();
  else
    tickTimer_.stop();
}

void VCLSynchThread::AddTick() {
  ticks_.fetch_add(1, std::memory_order_acq_rel);
  WakeWorker();
}

bool VCLSynchThread::HasWork() const {
  return write_.load(std::memory_order_acquire) != read_.load(std::memory_order_acquire) ||
         ticks_.load(std::memory_order_acquire) != 0;
}

void VCLSynchThread::WakeWorker() {
  { const std::lock_guard lock(workerMutex_); }
  workerCondition_.notify_all();
}

void VCLSynchThread::Run() {
  std::unique_lock lock(workerMutex_);
  while (!terminated_.load(std::memory_order_acquire)) {
    workerCondition_.wait_for(lock, std::chrono::milliseconds(10), [this] {
      return terminated_.load(std::memory_order_acquire) || HasWork();
    });
    if (terminated_.load(std::memory_order_acquire) || !HasWork())
      continue;
    // Hand the drain to the user-interface thread and wait until it has run.
    drainDone_ = false;
    lock.unlock();
    emit DrainRequested();
    lock.lock();
    workerCondition_.wait(
        lock, [this] { return drainDone_ || terminated_.load(std::memory_order_acquire); });
  }
}

void VCLSynchThread::Drain() {
  std::uint32_t read = read_.load(std::memory_order_relaxed);
  while (read != write_.load(std::memory_order_acquire)) {
    read = (read + 1) % kSlots;
    const Slot slot = slots_[read];
    // The slot is copied first, so posters may reuse it while the function runs.
    read_.store(read, std::memory_order_release);
    slot.function(slot.object, slot.first, slot.second);
  }
  while (ticks_.load(std::memory_order_acquire) != 0) {
    if (tickHandler_)
      tickHandler_();
    // Decremented only after the handler, so ticks added meanwhile also run in this loop.
    ticks_.fetch_sub(1, std::memory_order_acq_rel);
  }
  {
    const std::lock_guard lock(workerMutex_);
    drainDone_ = true;
  }
  workerCondition_.notify_all();
}

}  // namespace murmex
