#pragma once

namespace murmex {

// When the public display is on screen. The operator's menu item switches it on and off; with
// OnlyShowMainDisplayDuringVote it shows only while the vote dashboard is open; the display
// configuration shows it while it previews.
struct DisplayVisibility {
  bool menuChecked = false;
  bool onlyDuringVote = false;
  bool voteOpen = false;
  bool configuring = false;

  bool Visible() const { return configuring || (menuChecked && (!onlyDuringVote || voteOpen)); }
};

}  // namespace murmex
