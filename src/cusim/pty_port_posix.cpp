/*
 * Implements PtyPort with POSIX pseudo-terminals. Impl holds the master and slave descriptors,
 * plus a pipe that Wake writes to so that a ppoll in Wait ends early. Open must run first, because
 * it creates both the pair and the wake pipe. Unplug and Replug then close and reopen only the
 * pair, leaving the pipe in place. Read and Write work on the master, which is non-blocking, so
 * neither call ever waits.
 */
#include "cusim/pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace murmex {

// -1 marks a closed descriptor, and an empty link means no symbolic link was made. The slave path
// changes on every Replug.
struct PtyPort::Impl {
  int master = -1;
  int slave = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  std::string slavePath;
  std::string link;

  // This also cleans up after an Open that failed halfway, since every descriptor already opened
  // is still stored.
  ~Impl() {
    if (!link.empty())
      ::unlink(link.c_str());
    for (int fd : {master, slave, wakeRead, wakeWrite})
      if (fd >= 0)
        ::close(fd);
  }
  // Setting the descriptors to -1 is what Read, Write and IsPlugged test. The wake pipe stays
  // open.
  void ClosePair() {
    for (int* fd : {&master, &slave}) {
      if (*fd >= 0)
        ::close(*fd);
      *fd = -1;
    }
  }
};

namespace {

// Reads errno, so it must be called right after the failing call. It always returns false, so
// callers can return its result directly.
bool Fail(std::string* error, const char* what) {
  *error = std::string(what) + ": " + std::strerror(errno);
  return false;
}

}  // namespace

PtyPort::PtyPort() : impl_(std::make_unique<Impl>()) {}
PtyPort::~PtyPort() = default;

const std::string& PtyPort::SlavePath() const {
  return impl_->slavePath;
}

namespace {

// The slave is opened and held here, so that the console closing its own descriptor does not hang
// up the master. cfmakeraw turns off echo and line handling, so that bytes pass through unchanged.
bool OpenPair(PtyPort::Impl& p, std::string* error) {
  p.master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (p.master < 0)
    return Fail(error, "posix_openpt");
  if (::grantpt(p.master) != 0 || ::unlockpt(p.master) != 0)
    return Fail(error, "unlockpt");
  char name[128];
  if (::ptsname_r(p.master, name, sizeof name) != 0)
    return Fail(error, "ptsname");
  p.slavePath = name;
  p.slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (p.slave < 0)
    return Fail(error, "open slave");
  termios raw{};
  if (::tcgetattr(p.slave, &raw) != 0)
    return Fail(error, "tcgetattr");
  ::cfmakeraw(&raw);
  if (::tcsetattr(p.slave, TCSANOW, &raw) != 0)
    return Fail(error, "tcsetattr");
  // Without O_NONBLOCK, Read would block when nothing has arrived, and Write would block when the
  // console is not reading.
  if (::fcntl(p.master, F_SETFL, ::fcntl(p.master, F_GETFL) | O_NONBLOCK) != 0)
    return Fail(error, "fcntl");
  ::fcntl(p.master, F_SETFD, FD_CLOEXEC);
  return true;
}

}  // namespace

bool PtyPort::Open(std::string* error) {
  Impl& p = *impl_;
  if (!OpenPair(p, error))
    return false;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return Fail(error, "pipe");
  p.wakeRead = pipeFds[0];
  p.wakeWrite = pipeFds[1];
  // A non-blocking pipe lets Wake return even when the pipe is full, and ends Wait's drain loop
  // once the pipe is empty.
  for (int fd : pipeFds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

// Whatever is at path is removed first, because symlink fails on an existing name.
bool PtyPort::LinkSlave(const std::string& path, std::string* error) {
  ::unlink(path.c_str());
  if (::symlink(impl_->slavePath.c_str(), path.c_str()) != 0)
    return Fail(error, "symlink");
  impl_->link = path;
  return true;
}

// The link's path is kept, so that Replug can create the link again.
void PtyPort::Unplug() {
  Impl& p = *impl_;
  p.ClosePair();
  if (!p.link.empty())
    ::unlink(p.link.c_str());
}

bool PtyPort::Replug(std::string* error) {
  Impl& p = *impl_;
  p.ClosePair();
  if (!OpenPair(p, error)) {
    p.ClosePair();
    return false;
  }
  if (!p.link.empty()) {
    ::unlink(p.link.c_str());
    if (::symlink(p.slavePath.c_str(), p.link.c_str()) != 0)
      return Fail(error, "symlink");
  }
  return true;
}

bool PtyPort::IsPlugged() const {
  return impl_->master >= 0;
}

int PtyPort::Read(std::uint8_t* buffer, int capacity) {
  if (impl_->master < 0)
    return 0;
  // Errors, including EAGAIN from the non-blocking master, are reported as 0 bytes, the same as no
  // data.
  const ssize_t n = ::read(impl_->master, buffer, static_cast<std::size_t>(capacity));
  return n > 0 ? static_cast<int>(n) : 0;
}

void PtyPort::Write(const std::uint8_t* bytes, int count) {
  if (impl_->master < 0)
    return;
  while (count > 0) {
    const ssize_t n = ::write(impl_->master, bytes, static_cast<std::size_t>(count));
    // An interrupted write is retried. EAGAIN, meaning the console is not taking bytes, ends the
    // loop, and the rest of the bytes are dropped.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    bytes += n;
    count -= static_cast<int>(n);
  }
}

void PtyPort::Wait(SimTime timeout) {
  // While unplugged, the master is -1, and poll ignores negative descriptors, so only Wake or the
  // time-out ends the wait.
  pollfd fds[2] = {{impl_->master, POLLIN, 0}, {impl_->wakeRead, POLLIN, 0}};
  const auto ns = std::max<SimTime::rep>(timeout.count(), 0);
  // A negative time-out is clamped to 0, so the poll returns at once. For example, 1.5 s becomes
  // {1, 500000000}.
  const timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  if (::ppoll(fds, 2, &ts, nullptr) > 0 && (fds[1].revents & POLLIN)) {
    // Draining every byte means that several Wake calls made before one Wait end only that Wait.
    char drain[64];
    while (::read(impl_->wakeRead, drain, sizeof drain) > 0) {
    }
  }
}

void PtyPort::Wake() {
  const char byte = 1;
  // A failed write is ignored, because a full pipe already has a wake pending.
  [[maybe_unused]] const ssize_t n = ::write(impl_->wakeWrite, &byte, 1);
}

}  // namespace murmex
