#pragma once

#include <QString>

class QWidget;

#include <utility>
#include <vector>

namespace murmex {

// What the display configuration needs from the console besides the display itself.
class DisplayConfigurationHost {
 public:
  virtual ~DisplayConfigurationHost() = default;

  // The graphic seating views in list order: id and name.
  virtual std::vector<std::pair<int, QString>> SeatingViews() = 0;
  virtual int SelectedViewID() const = 0;
  // Selects the view (0: none) for the vote's graphic page and keeps it in the settings.
  virtual void StoreSelectedViewID(int id) = 0;
  // Runs the seating view editor modally over owner with the view id current; afterwards
  // SeatingViews() answers the edited list.
  virtual void EditSeatingViews(QWidget* owner, int id) = 0;
  // The display is on screen while the configuration previews on it; afterwards the usual rules
  // decide again.
  virtual void SetConfiguring(bool configuring) = 0;
};

}  // namespace murmex
