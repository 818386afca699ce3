/*
 * Dialog rules for the display configuration: which page and vote view saved tab indices select,
 * which greeting picture is enabled and checked, how a picture path is shown, and how custom
 * colours are written and read as settings text.
 */
#include "display/display_configuration_rules.h"

#include <QFileInfo>

namespace murmex {

ConfigurationPages PagesForTabs(int tab, int voteTab) {
  ConfigurationPages pages;
  // A tab outside 0 to 4, such as 7, falls back to the speaker queue; vote tabs other than 2 and 3
  // give the table.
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
    // Welcome is checked unless only goodbye was: both unchecked or both checked give welcome.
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

QString CustomColorText(int index, StoredColor color) {
  // Eight upper-case hex digits: index 2 and 0xFF give "ColorC=000000FF".
  return QStringLiteral("Color") + QChar(u'A' + index) + u'=' +
         QString::number(color, 16).rightJustified(8, u'0').toUpper();
}

StoredColor ParseCustomColor(const QString& text) {
  const qsizetype equals = text.indexOf(u'=');
  bool ok = false;
  const uint value = text.mid(equals + 1).toUInt(&ok, 16);
  // Without '=' the whole text is parsed but rejected; any failure or value above 0xFFFFFF yields
  // 0xFFFFFF.
  return ok && equals >= 0 && value <= 0xFFFFFFu ? value : 0xFFFFFFu;
}

}  // namespace murmex
