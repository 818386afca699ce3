/*
 * Implements the fake serial device: FakeBackend is the SerialPortBackend the transport drives,
 * and each of its calls reads or changes FakePort's state under that port's mutex. Tests feed
 * bytes into rx_, which Read drains. StartWrite records what was written and hands it to the peer
 * callback outside the lock. Feed, StallWrites and LoseDevice call the wake hook that a live
 * backend installs, which runs its NotifyActivity; once the backend is destroyed the hook is empty
 * and wakes do nothing. WaitDrained compares the fed_ counter with drainedAt_, which Read sets.
 */
#include "fake_serial_port.h"

namespace murmex::testing {

class FakeBackend final : public SerialPortBackend {
 public:
  explicit FakeBackend(FakePort& port) : port_(port) {
    const std::lock_guard lock(port_.mutex_);
    // Installs the wake hook; the most recently built backend owns it.
    port_.wake_ = [this] { NotifyActivity(); };
  }
  ~FakeBackend() override {
    const std::lock_guard lock(port_.mutex_);
    // The hook is cleared, so later wakes find nothing to call.
    port_.wake_ = nullptr;
  }

  bool Open(const QString& device) override {
    const std::lock_guard lock(port_.mutex_);
    port_.device_ = device;
    ++port_.openCount_;
    // A failing open still counts and still records the device. failOpen_ makes every try fail,
    // while failNextOpens_ is used up one per try: after FailNextOpens(2), two opens fail and the
    // third succeeds.
    const bool fail = port_.failOpen_ || port_.failNextOpens_ > 0;
    if (port_.failNextOpens_ > 0)
      --port_.failNextOpens_;
    port_.open_ = !fail;
    // A successful open drops any write left pending by a stall.
    if (port_.open_)
      port_.writePending_ = false;
    return port_.open_;
  }
  void Close() override {
    const std::lock_guard lock(port_.mutex_);
    port_.open_ = false;
  }
  bool IsOpen() const override {
    const std::lock_guard lock(port_.mutex_);
    return port_.open_;
  }
  void Purge() override {
    const std::lock_guard lock(port_.mutex_);
    port_.rx_.clear();
    port_.writePending_ = false;
  }
  bool WritePending() override {
    const std::lock_guard lock(port_.mutex_);
    return port_.writePending_;
  }
  void StartWrite(const std::uint8_t* bytes, int n) override {
    FakePort::Peer peer;
    {
      const std::lock_guard lock(port_.mutex_);
      if (port_.recordWrites_)
        port_.written_.insert(port_.written_.end(), bytes, bytes + n);
      // While stalled, the write stays pending until StallWrites(false), a Purge or a new open
      // clears it.
      port_.writePending_ = port_.stall_;
      // The peer is copied under the lock and called after the lock is released, because a peer
      // that answers calls Feed, which takes the same non-recursive mutex.
      peer = port_.peer_;
    }
    if (peer)
      peer(std::span(bytes, static_cast<std::size_t>(n)));
  }
  int Read(std::uint8_t* out, int max) override {
    std::unique_lock lock(port_.mutex_);
    int n = 0;
    while (n < max && !port_.rx_.empty()) {
      out[n++] = port_.rx_.front();
      port_.rx_.pop_front();
    }
    // Only a read that finds rx_ empty marks everything fed so far as consumed, setting drainedAt_
    // to fed_ and waking WaitDrained. A read that returns bytes does not, so draining needs one
    // more read after the last byte.
    if (n == 0) {
      port_.drainedAt_ = port_.fed_;
      lock.unlock();
      port_.drained_.notify_all();
    }
    return n;
  }

 private:
  FakePort& port_;
};

// Each backend keeps a reference to this port, so the port must outlive the Sercomm using the
// factory.
SerialPortBackendFactory FakePort::Factory() {
  return [this] { return std::make_unique<FakeBackend>(*this); };
}

// The hook is copied under the lock and run outside it, so it runs without the port's mutex held.
void FakePort::Wake() const {
  std::function<void()> wake;
  {
    const std::lock_guard lock(mutex_);
    wake = wake_;
  }
  if (wake)
    wake();
}

void FakePort::Feed(std::span<const std::uint8_t> bytes) {
  {
    const std::lock_guard lock(mutex_);
    rx_.insert(rx_.end(), bytes.begin(), bytes.end());
    // fed_ counts Feed calls, not bytes.
    ++fed_;
  }
  Wake();
}

bool FakePort::WaitDrained(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns false on time-out; right after construction both counters are zero, so it returns true
  // at once.
  return drained_.wait_for(lock, timeout, [this] { return drainedAt_ == fed_; });
}

void FakePort::StallWrites(bool stall) {
  {
    const std::lock_guard lock(mutex_);
    stall_ = stall;
    // Unstalling also completes a write that is already pending.
    if (!stall)
      writePending_ = false;
  }
  Wake();
}

void FakePort::FailOpen(bool fail) {
  const std::lock_guard lock(mutex_);
  failOpen_ = fail;
}

void FakePort::FailNextOpens(int n) {
  const std::lock_guard lock(mutex_);
  failNextOpens_ = n;
}

// Only the open flag changes; bytes already queued in rx_ stay.
void FakePort::LoseDevice() {
  {
    const std::lock_guard lock(mutex_);
    open_ = false;
  }
  Wake();
}

int FakePort::OpenCount() const {
  const std::lock_guard lock(mutex_);
  return openCount_;
}

void FakePort::SetPeer(Peer peer) {
  const std::lock_guard lock(mutex_);
  peer_ = std::move(peer);
}

void FakePort::RecordWrites(bool record) {
  const std::lock_guard lock(mutex_);
  recordWrites_ = record;
  // Turning recording off also discards what was already recorded.
  if (!record)
    written_.clear();
}

std::vector<std::uint8_t> FakePort::Written() const {
  const std::lock_guard lock(mutex_);
  return written_;
}

QString FakePort::OpenedDevice() const {
  const std::lock_guard lock(mutex_);
  return device_;
}

bool FakePort::IsOpen() const {
  const std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace murmex::testing
