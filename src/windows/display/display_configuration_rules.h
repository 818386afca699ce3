#pragma once

#include "rules/display/display_state.h"
#include "windows/display/display_appearance.h"

#include <QString>

namespace murmex {

// The display configuration's rules without its window.

// The display pages that go with the configuration's tabs: tab 0 … 4 shows page 0 … 4; on the
// vote tab the inner tabs 0 and 1 show the table, 2 the bar graph, 3 the seating view.
struct ConfigurationPages {
  DisplayPage page = DisplayPage::SpeakerQueue;
  VoteView voteView = VoteView::Table;
};
ConfigurationPages PagesForTabs(int tab, int voteTab);

// Which picture controls are offered and which picture is chosen.
struct PictureChoice {
  bool welcomeEnabled = false;  // its radio button, remove button and transparency box
  bool goodbyeEnabled = false;
  bool welcomeChecked = false;
  bool goodbyeChecked = false;
  bool loadDefault = false;  // no picture at all: the built-in greeting is shown
};
PictureChoice ChoosePicture(const QString& welcomePath, const QString& goodbyePath,
                            bool welcomeChecked, bool goodbyeChecked);

// The file name part of a picture path as its field shows it (at most 64 characters).
QString PictureFieldText(const QString& path);

}  // namespace murmex
