/*
 * Builds the simulator's human-readable trace lines. Each line starts with the simulator time in
 * seconds, so frame lines and note lines line up in one column. A frame line then gives the
 * direction, the address, the type byte with its name, and the data bytes in hex.
 */
#include "cusim/frame_trace.h"

#include "cusim/message_types.h"

#include <cstdio>

namespace murmex {
namespace {

// The time is in nanoseconds, printed right-aligned in ten columns with three decimals. For
// example, 12345000000 ns gives "    12.345".
std::string TimeText(SimTime at) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.3f", static_cast<double>(at.count()) / 1e9);
  return text;
}

}  // namespace

std::string FormatTraceFrame(SimTime at, TraceDirection direction, const rxframe& frame) {
  const bool in = direction == TraceDirection::FromConsole;
  // The same type byte can carry different names in each direction. kVoteKey reads "vote-key-poll"
  // from the console but "vote-key" towards it, so the direction chooses the table.
  const std::string_view name = in ? msg::CommandName(frame.type) : msg::ReplyName(frame.type);
  char head[96];
  // The name comes as a string_view that need not end in a null, so "%-22.*s" prints exactly its
  // size and pads it to 22 columns.
  std::snprintf(head, sizeof head, "%s  %s %8u  %02X %-22.*s", TimeText(at).c_str(),
                in ? "<-" : "->", static_cast<unsigned>(frame.address), frame.type,
                static_cast<int>(name.size()), name.data());
  std::string line = head;
  for (int i = 0; i < frame.length; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02X", frame.data[static_cast<std::size_t>(i)]);
    line += byte;
  }
  // A frame with no data bytes would otherwise end in the padding after its name.
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  return line;
}

std::string FormatTraceNote(SimTime at, const std::string& note) {
  return TimeText(at) + "  !! " + note;
}

}  // namespace murmex
