/*
 * Runs the serial link on its own thread. Caller-side methods pass commands to the transport
 * thread through atomic request words and rings, wake it with a queued signal, and block on one
 * condition variable until the step is marked done. On the transport thread, Service first carries
 * out a pending port open or close and notices a lost device, which the worker then tries to
 * reopen on a timer. Unless the link is suspended, Service then applies a link request, drains the
 * transmit ring to the port, and parses received bytes into the receive ring.
 */
#include "link/sercomm.h"

#include "link/link_log.h"
#include "link/port_names.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <future>

namespace murmex {

// Carries wake-ups into the transport thread's event loop. The signal has no arguments: every
// piece of data crosses threads through the transport's own atomics and rings.
class WakeEmitter : public QObject {
  Q_OBJECT
 signals:
  void WakeRequested();
};

// Lives on the transport thread; owns the serial device there.
class TransportWorker : public QObject {
  Q_OBJECT
 public:
  TransportWorker(Sercomm& link, std::unique_ptr<SerialPortBackend> port)
      : link_(link), port_(std::move(port)) {
    // Port activity (bytes read or written) wakes the transport so that Service runs again.
    port_->SetActivityCallback([this] { link_.Wake(); });
    reopenTimer_.setSingleShot(true);
    connect(&reopenTimer_, &QTimer::timeout, this, &TransportWorker::Reopen);
  }
  ~TransportWorker() override { port_->Close(); }

  void Pump() {
    // Clearing the flag before servicing means a Wake that arrives during Service queues another
    // Pump, so its work is not lost.
    link_.wakePending_.store(false, std::memory_order_release);
    link_.Service(*port_);
    ScheduleReopen();
  }

 private:
  void Reopen() {
    // A successful reopen runs a Pump at once, so requests that arrived meanwhile are served
    // without waiting for a wake.
    if (link_.Reopening() && link_.TryReopen(*port_))
      Pump();
    else
      ScheduleReopen();
  }
  void ScheduleReopen() {
    // The timer stops once reopening ends, for example after an open or close command resets it.
    if (!link_.Reopening())
      reopenTimer_.stop();
    else if (!reopenTimer_.isActive())
      reopenTimer_.start(link_.ReopenInterval());
  }

  Sercomm& link_;
  std::unique_ptr<SerialPortBackend> port_;
  QTimer reopenTimer_;
};

class TransportThread : public QThread {
 public:
  TransportThread(Sercomm& link, SerialPortBackendFactory factory)
      : link_(link), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("sercomm"));
  }

  // Starts the thread and returns once its worker can take wake-ups.
  void StartAndWait() {
    std::future<void> ready = ready_.get_future();
    start();
    // Returns only after run has connected the emitter to a live worker; before that, a Wake would
    // have no receiver.
    ready.wait();
  }

  // Ends the event loop and waits until the worker and its device are gone. The future makes
  // the end of the thread's work visible to ThreadSanitizer, which does not see QThread::wait.
  void StopAndWait() {
    std::future<void> finished = finished_.get_future();
    quit();
    finished.wait();
    wait();
  }

  WakeEmitter emitter;

 protected:
  void run() override {
    {
      // The worker, and the backend the factory makes, are created on this thread, so their Qt
      // objects belong to its event loop.
      TransportWorker worker(link_, factory_());
      connect(&emitter, &WakeEmitter::WakeRequested, &worker, &TransportWorker::Pump,
              Qt::QueuedConnection);
      ready_.set_value();
      exec();
    }
    // This is set after the block, so the worker's destructor, which closes the port, has run
    // before StopAndWait returns.
    finished_.set_value();
  }

 private:
  Sercomm& link_;
  SerialPortBackendFactory factory_;
  std::promise<void> ready_;
  std::promise<void> finished_;
};

Sercomm::Sercomm(SerialPortBackendFactory factory)
    : thread_(std::make_unique<TransportThread>(*this, std::move(factory))) {
  thread_->StartAndWait();
}

Sercomm::~Sercomm() {
  // Resume comes first, because RequestClose returns at once while suspended.
  Resume();
  RequestClose();
  thread_->StopAndWait();
}

void Sercomm::Wake() {
  // Only the caller that turns the flag from false to true emits, so a burst of Wake calls queues
  // one Pump.
  if (!wakePending_.exchange(true, std::memory_order_acq_rel))
    emit thread_->emitter.WakeRequested();
}

void Sercomm::NotifyWaiters() {
  { const std::lock_guard lock(waitMutex_); }
  waitCondition_.notify_all();
}

void Sercomm::RunHandshake(std::atomic<int>& word, int request) {
  word.store(request, std::memory_order_release);
  Wake();
  std::unique_lock lock(waitMutex_);
  // Waits without a timeout for the transport thread to set kDone.
  waitCondition_.wait(lock, [&] { return word.load(std::memory_order_acquire) == kDone; });
  word.store(kIdle, std::memory_order_release);
}

bool Sercomm::OpenSerialPort(const QString& name) {
  const QString device = ResolvePortName(name);
  if (device.isEmpty()) {
    qCWarning(lcLink) << "unknown serial port" << name;
    return false;
  }
  // Stored before the handshake; the release and acquire on the command word order it, and
  // portResult_, between the threads.
  portDevice_ = device;
  RunHandshake(portCommand_, kOpen);
  return portResult_;
}

void Sercomm::ClosePort() {
  RunHandshake(portCommand_, kClose);
}

void Sercomm::Resume() {
  suspended_.store(false, std::memory_order_release);
  Wake();
}

void Sercomm::Suspend() {
  suspended_.store(true, std::memory_order_release);
  // Wakes every ReceiveFrame waiter, so it stops waiting.
  NotifyWaiters();
}

void Sercomm::RequestOpen() {
  // While suspended, Service skips link requests, so the handshake would not complete until
  // Resume.
  if (IsSuspended() || IsLinkOpen())
    return;
  RunHandshake(linkRequest_, kOpen);
}

void Sercomm::RequestClose() {
  if (IsSuspended() || !IsLinkOpen())
    return;
  RunHandshake(linkRequest_, kClose);
}

bool Sercomm::SendFrame(std::uint32_t address, std::span<const std::uint8_t> payload) {
  std::uint8_t frame[kMaxFrameLength];
  // EncodeFrame returns 0 for a bad payload size or address, so the send fails without touching
  // the ring.
  const int length = EncodeFrame(address, payload, frame);
  return length > 0 && PutBytes(frame, length);
}

bool Sercomm::PutBytes(const std::uint8_t* bytes, int n) {
  // Sends are refused while suspended, with the link closed, or while the device is lost.
  if (IsSuspended() || !IsLinkOpen() || IsDeviceLost())
    return false;
  // Put is all or nothing, so a full ring never holds half a frame.
  if (!transmit_.Put(bytes, n))
    return false;
  Wake();
  return true;
}

bool Sercomm::ReceiveFrame(rxframe& frame, int timeoutMs, std::uint8_t expectedType) {
  if (IsSuspended())
    return false;
  {
    std::unique_lock lock(waitMutex_);
    const auto ready = [this] { return !receive_.Empty() || IsSuspended(); };
    // A timeout of zero or less waits without limit.
    if (timeoutMs <= 0) {
      waitCondition_.wait(lock, ready);
    } else if (!waitCondition_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
      return false;
    }
  }
  // The ring can be empty when the wait ended through suspension.
  if (!receive_.TryTake(frame))
    return false;
  // A frame of another type has still been taken, so it cannot answer a later request.
  return expectedType == kAnyType || frame.type == expectedType;
}

void Sercomm::RecordError(std::uint8_t code) {
  std::uint8_t none = kNoError;
  // Only kNoError is replaced, so later errors do not overwrite the first one.
  error_.compare_exchange_strong(none, code, std::memory_order_acq_rel);
}

// ---- transport thread ----

void Sercomm::Service(SerialPortBackend& port) {
  ServicePortCommand(port);
  // A port that was opened on request but is now closed counts as lost; reopening_ keeps the loss
  // from being reported again.
  if (portWanted_ && !reopening_ && !port.IsOpen())
    DeviceLost(port);
  // Port commands and loss detection run even while suspended, but link requests and data transfer
  // do not.
  if (IsSuspended())
    return;
  ServiceLinkRequest(port);
  if (IsLinkOpen() && port.IsOpen())
    Transfer(port);
}

void Sercomm::ServicePortCommand(SerialPortBackend& port) {
  const int command = portCommand_.load(std::memory_order_acquire);
  if (command == kOpen) {
    // Closing first makes an open on an already open port start fresh.
    port.Close();
    portResult_ = port.Open(portDevice_);
    if (!portResult_)
      qCWarning(lcLink) << "cannot open" << portDevice_ << port.ErrorText();
    // Only a successful open is watched for loss; a failed open is not retried.
    portWanted_ = portResult_;
    openedDevice_ = portDevice_;
  } else if (command == kClose) {
    port.Close();
    portWanted_ = false;
  } else {
    return;
  }
  // Either command ends a reopen cycle and clears the lost flag.
  reopening_ = false;
  deviceLost_.store(false, std::memory_order_release);
  portCommand_.store(kDone, std::memory_order_release);
  NotifyWaiters();
}

void Sercomm::ServiceLinkRequest(SerialPortBackend& port) {
  const int request = linkRequest_.load(std::memory_order_acquire);
  if (request == kOpen) {
    linkOpen_.store(true, std::memory_order_release);
  } else if (request == kClose) {
    if (port.IsOpen())
      port.Purge();
    linkOpen_.store(false, std::memory_order_release);
  } else {
    return;
  }
  linkRequest_.store(kDone, std::memory_order_release);
  NotifyWaiters();
}

void Sercomm::DeviceLost(SerialPortBackend& port) {
  reopening_ = true;
  deviceLost_.store(true, std::memory_order_release);
  // Commands waiting to be sent belong to exchanges that fail meanwhile; sent later, they would
  // be answered out of turn.
  transmit_.Discard();
  qCWarning(lcLink).noquote().nospace()
      << "serial device " << openedDevice_ << " lost (" << port.ErrorText()
      << "), opening it again every " << ReopenInterval().count() << " ms";
}

bool Sercomm::TryReopen(SerialPortBackend& port) {
  if (!port.Open(openedDevice_))
    return false;
  // Drops anything put between the loss and now.
  transmit_.Discard();
  // A frame cut short by the loss must not swallow the first bytes from the new device.
  parser_ = FrameParser{};
  reopening_ = false;
  deviceLost_.store(false, std::memory_order_release);
  qCInfo(lcLink).noquote().nospace() << "serial device " << openedDevice_ << " open again";
  return true;
}

void Sercomm::Transfer(SerialPortBackend& port) {
  // At most one write outstanding; the ring's bytes leave in the order they were put.
  while (!port.WritePending()) {
    int size = 0;
    const std::uint8_t* chunk = transmit_.Chunk(size);
    // A chunk ends at the ring's end; the rest is sent on a later pass, once this write has
    // finished.
    if (size == 0)
      break;
    port.StartWrite(chunk, size);
    // The read index moves only after StartWrite has taken the bytes, because the producer may
    // reuse slots behind that index.
    transmit_.Advance(size);
  }
  bool stored = false;
  std::uint8_t buffer[64];
  // Reads 64 bytes at a time until the port has no more.
  for (int n = port.Read(buffer, sizeof buffer); n > 0; n = port.Read(buffer, sizeof buffer)) {
    for (int i = 0; i < n; ++i)
      Parse(buffer[i], stored);
  }
  // One notification covers every frame stored in this pass.
  if (stored)
    NotifyWaiters();
}

void Sercomm::Parse(std::uint8_t byte, bool& stored) {
  switch (parser_.Feed(byte)) {
    case FrameParser::Result::Pending:
      break;
    case FrameParser::Result::Frame:
      if (receive_.TryStore(parser_.frame())) {
        stored = true;
      } else {
        // A full ring drops the frame and records the buffer error.
        RecordError(kBufferError);
      }
      break;
    case FrameParser::Result::LengthError:
      RecordError(kLengthError);
      break;
    case FrameParser::Result::ChecksumError:
      RecordError(kChecksumError);
      break;
  }
}

}  // namespace murmex

#include "sercomm.moc"
