#pragma once

#include "cusim/sim_clock.h"
#include "link/frame.h"

#include <string>

namespace murmex {

enum class TraceDirection { FromConsole, ToConsole };

// One readable trace line: time in seconds, direction, address, type name and data bytes, e.g.
//   "    12.345  <-      101  08 grant                  01 00".
std::string FormatTraceFrame(SimTime at, TraceDirection direction, const rxframe& frame);
// A line for an event on the line that is not a frame (a fault, a broken frame).
std::string FormatTraceNote(SimTime at, const std::string& note);

}  // namespace murmex
