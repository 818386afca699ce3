#pragma once

#include <memory>

namespace murmex {

class DisplayState;
class TDisplayForm;
class SettingsStore;
class UserPrompts;
class WebDisplayServer;

// The hall display for web browsers next to the display window: starts its publisher as the
// settings say, tells the operator when the address or port cannot be used (the console goes on
// without it) and prints the address to open when it listens.
class WebDisplayAdapter {
 public:
  // The welcome page's picture and the seating page are the ones the display window shows.
  WebDisplayAdapter(const DisplayState& state, const TDisplayForm& window, SettingsStore& settings,
                    UserPrompts& prompts);
  ~WebDisplayAdapter();

  // Reads the settings and starts, restarts or stops the publisher.
  void Apply();
  WebDisplayServer& Server() { return *server_; }

 private:
  SettingsStore& settings_;
  UserPrompts& prompts_;
  std::unique_ptr<WebDisplayServer> server_;
};

}  // namespace murmex
