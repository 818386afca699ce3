#pragma once

#include "cusim/sim_clock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace murmex {

// A pseudo-terminal pair: the simulator works on the master side, the console opens the slave
// side by its path like any serial port. The slave is kept open here in raw mode, so that the
// console can close and reopen it without the master seeing a hang-up.
class PtyPort {
 public:
  PtyPort();
  ~PtyPort();
  PtyPort(const PtyPort&) = delete;
  PtyPort& operator=(const PtyPort&) = delete;

  bool Open(std::string* error);
  const std::string& SlavePath() const;
  // A symbolic link at path to the slave side, removed again with the port.
  bool LinkSlave(const std::string& path, std::string* error);
  // The device is pulled out: both sides are closed (the console's reads fail) and the link is
  // removed. Reading and writing do nothing until Replug.
  void Unplug();
  // A new pseudo-terminal pair (with a new slave path) takes the old one's place, and the link,
  // if any, points at it again.
  bool Replug(std::string* error);
  bool IsPlugged() const;

  // Reads what has arrived without waiting; 0 when nothing has.
  int Read(std::uint8_t* buffer, int capacity);
  // Writes without waiting; bytes the console does not take in time are lost, as on a line.
  void Write(const std::uint8_t* bytes, int count);
  // Waits until bytes arrive, Wake() is called or the time-out passes.
  void Wait(SimTime timeout);
  // Ends a Wait early; callable from any thread.
  void Wake();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace murmex
