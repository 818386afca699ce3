/*
 * Maps the configuration's tab indices to the display page and vote view to preview. It also
 * decides which welcome or goodbye picture controls are enabled and checked, and shortens a
 * picture path for its field.
 */
#include "windows/display/display_configuration_rules.h"

#include <QFileInfo>

namespace murmex {

ConfigurationPages PagesForTabs(int tab, int voteTab) {
  ConfigurationPages pages;
  // Any tab outside 0 to 4 falls back to the speaker queue. For example, PagesForTabs(1, 3) gives
  // page 1 with the Graphic view.
  pages.page = tab >= 0 && tab <= 4 ? static_cast<DisplayPage>(tab) : DisplayPage::SpeakerQueue;
  pages.voteView = voteTab == 2   ? VoteView::BarGraph
                   : voteTab == 3 ? VoteView::Graphic
                                  : VoteView::Table;
  return pages;
}

PictureChoice ChoosePicture(const QString& welcomePath, const QString& goodbyePath,
                            bool welcomeChecked, bool goodbyeChecked) {
  PictureChoice choice;
  choice.welcomeEnabled = !welcomePath.isEmpty();
  choice.goodbyeEnabled = !goodbyePath.isEmpty();
  if (choice.welcomeEnabled && choice.goodbyeEnabled) {
    // With both pictures present, welcome wins unless only goodbye is checked; when neither is
    // checked, welcome is chosen.
    choice.welcomeChecked = welcomeChecked || !goodbyeChecked;
    choice.goodbyeChecked = !choice.welcomeChecked;
  } else if (choice.welcomeEnabled) {
    choice.welcomeChecked = true;
  } else if (choice.goodbyeEnabled) {
    choice.goodbyeChecked = true;
  } else {
    choice.loadDefault = true;
  }
  return choice;
}

QString PictureFieldText(const QString& path) {
  return QFileInfo(path).fileName().left(64);
}

}  // namespace murmex
