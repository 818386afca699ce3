/*
 * Gives PtyPort the same interface where no pseudo-terminals exist. Open, LinkSlave and Replug all
 * fail with the same message, and the slave path stays empty. IsPlugged is always false, Read
 * returns 0, Write does nothing, and Wait returns at once without waiting.
 */
#include "cusim/pty_port.h"

// Platforms without pseudo-terminals cannot host the simulator on a device path.
namespace murmex {

struct PtyPort::Impl {
  std::string slavePath;
};

PtyPort::PtyPort() : impl_(std::make_unique<Impl>()) {}
PtyPort::~PtyPort() = default;
const std::string& PtyPort::SlavePath() const {
  return impl_->slavePath;
}
bool PtyPort::Open(std::string* error) {
  *error = "pseudo-terminals are not available on this platform";
  return false;
}
bool PtyPort::LinkSlave(const std::string&, std::string* error) {
  return Open(error);
}
void PtyPort::Unplug() {}
bool PtyPort::Replug(std::string* error) {
  return Open(error);
}
bool PtyPort::IsPlugged() const {
  return false;
}
int PtyPort::Read(std::uint8_t*, int) {
  return 0;
}
void PtyPort::Write(const std::uint8_t*, int) {}
void PtyPort::Wait(SimTime) {}
void PtyPort::Wake() {}

}  // namespace murmex
