#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace murmex {

// Carries calls from worker threads to the user-interface thread: a poster queues a function with
// its object and two integer arguments; the queue's worker thread has the user-interface thread
// run every waiting call in posting order, then the 500 ms ticks that piled up. Create it on the
// user-interface thread; it starts suspended.
class VCLSynchThread : public QObject {
  Q_OBJECT

 public:
  using Function = void (*)(void* object, std::int32_t first, std::int32_t second);
  static constexpr std::uint32_t kSlots = 1024;
  static constexpr int kTickIntervalMs = 500;

  VCLSynchThread();
  ~VCLSynchThread() override;

  // The main window's tick handler; set before Resume.
  void SetTickHandler(std::function<void()> handler) { tickHandler_ = std::move(handler); }
  // Starts the worker thread.
  void Resume();
  // Tells the worker to end and waits for it; later posts are accepted and dropped.
  void Terminate();

  // Any thread. Stores the call in the next slot; false when 1023 calls already wait. After
  // Terminate: true, and nothing is queued.
  bool PostCall(Function function, void* object, std::int32_t first, std::int32_t second);

  // The 500 ms user-interface timer (created disabled) and its handler.
  void SetTickTimerEnabled(bool enabled);
  void AddTick();

 signals:
  void DrainRequested();

 private:
  struct Slot {
    Function function = nullptr;
    void* object = nullptr;
    std::int32_t first = 0;
    std::int32_t second = 0;
  };

  void Run();
  void Drain();
  bool HasWork() const;
  void WakeWorker();

  std::array<Slot, kSlots> slots_{};
  std::atomic<std::uint32_t> write_{0};
  std::atomic<std::uint32_t> read_{0};
  std::atomic<std::uint32_t> ticks_{0};
  std::atomic<bool> terminated_{false};
  std::function<void()> tickHandler_;
  QTimer tickTimer_;

  std::mutex postMutex_;  // posters take turns; the drain never waits for it
  std::mutex workerMutex_;
  std::condition_variable workerCondition_;
  bool drainDone_ = false;  // guarded by workerMutex_
  std::thread worker_;
};

}  // namespace murmex
