/*
 * Widget-free logic of the seating view editor. It maps arrow and letter keys to actions, decides
 * which controls apply to the shown object and hit-tests seats. VrsEditorModel edits its seat map
 * through a current-seat iterator, a current object index and previousSeatNumber_. AddSeat,
 * RemoveSeat, SelectSeat and StepSeatSpin keep the iterator and that number in step. Reset must
 * run after the map is refilled so the iterator points into it.
 */
#include "rules/display/seating_view_editor_model.h"

#include "rules/display/seat_look.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace murmex {
namespace {

// Qt key codes, so this file needs no widget headers.
constexpr int kKeyLeft = 0x01000012;
constexpr int kKeyUp = 0x01000013;
constexpr int kKeyRight = 0x01000014;
constexpr int kKeyDown = 0x01000015;

int Step(bool fast) {
  return fast ? 10 : 1;
}

// Shape goes first so a square's size coupling applies, and each value passes the target's setter
// checks again. The on and blink state are not copied.
void CopyObject(GEVrsSeat& to, const GEVrsSeat& from, int i) {
  const VrsObject& o = from.Object(i);
  to.SetShape(i, o.shape);
  to.SetXSize(i, o.xSize);
  to.SetYSize(i, o.ySize);
  to.SetXPos(i, o.xPos);
  to.SetYPos(i, o.yPos);
  to.SetAngle(i, o.angle);
  to.SetONColor(i, o.onColor);
  to.SetOFFColor(i, o.offColor);
  to.SetONOutlineColor(i, o.onOutlineColor);
  to.SetONOutlineThickness(i, o.onOutlineThickness);
  to.SetOFFOutlineColor(i, o.offOutlineColor);
  to.SetOFFOutlineThickness(i, o.offOutlineThickness);
}

}  // namespace

VrsKeyAction VrsKeyActionFor(int key, bool shift, bool ctrl, bool alt) {
  VrsKeyAction action;
  action.fast = shift;
  // Qt's letter key codes equal the upper-case characters, so 'P' matches the P key. A letter
  // chooses an object whatever the modifiers.
  switch (key) {
    case 'P':
    case 'Y':
    case 'N':
    case 'A':
      action.kind = VrsKeyAction::Kind::ChooseObject;
      action.object = key == 'P'   ? kVrsPresent
                      : key == 'Y' ? kVrsYes
                      : key == 'N' ? kVrsNo
                                   : kVrsAbstain;
      return action;
    default:
      break;
  }
  VrsDirection direction = VrsDirection::Down;
  switch (key) {
    case kKeyLeft:
      direction = VrsDirection::Left;
      break;
    case kKeyUp:
      direction = VrsDirection::Up;
      break;
    case kKeyRight:
      direction = VrsDirection::Right;
      break;
    case kKeyDown:
      direction = VrsDirection::Down;
      break;
    default:
      return action;
  }
  // Shift gives 10 instead of 1. Alt with Up or Down, and Ctrl+Alt with Left or Right, keep the
  // default kind.
  const int amount = Step(shift);
  if (!ctrl && !alt) {
    action.kind = VrsKeyAction::Kind::Move;
    action.direction = direction;
  } else if (ctrl && !alt) {
    action.kind = VrsKeyAction::Kind::Resize;
    action.direction = direction;
  } else if (alt && !ctrl && direction == VrsDirection::Left) {
    action.kind = VrsKeyAction::Kind::Turn;
    action.amount = amount;
  } else if (alt && !ctrl && direction == VrsDirection::Right) {
    action.kind = VrsKeyAction::Kind::Turn;
    action.amount = -amount;
  } else if (alt && ctrl && direction == VrsDirection::Up) {
    action.kind = VrsKeyAction::Kind::StepSeat;
    action.amount = amount;
  } else if (alt && ctrl && direction == VrsDirection::Down) {
    action.kind = VrsKeyAction::Kind::StepSeat;
    action.amount = -amount;
  }
  return action;
}

VrsObjectControls VrsObjectControlsFor(int shapeShown, bool asYes, bool mapEmpty) {
  VrsObjectControls c;
  if (shapeShown == kVrsUnused) {
    c.shapeList = !asYes && !mapEmpty;
    return c;
  }
  c.onLook = true;
  c.offLook = !asYes;
  // An as-Yes object offers only its on look, since its place, shape and off look come from the
  // Yes object. A circle has no angle control.
  c.angle = !asYes && shapeShown != kVrsCircle;
  c.geometry = !asYes;
  c.shapeList = !asYes && !mapEmpty;
  return c;
}

QRect VrsSeatBounds(const GEVrsSeat& seat) {
  QRect bounds;
  for (int i = 0; i < kVrsObjectCount; ++i) {
    const VrsObject& o = seat.Object(i);
    // Unused and as-Yes objects add nothing. Uniting with the initial null rectangle yields the
    // other rectangle, so a seat without shapes gives a null rectangle that contains no point.
    if (o.shape <= kVrsUnused)
      continue;
    for (const VrsPoint& p : o.corners)
      bounds = bounds.united(QRect(p.x, p.y, 1, 1));
  }
  return bounds;
}

void VrsEditorModel::Reset() {
  current_ = seats_.begin();
  // The first seat has the lowest number; an empty map leaves current_ at end and the number at 0.
  previousSeatNumber_ = HasCurrentSeat() ? static_cast<int>(current_->first) : 0;
  defaultSeat_ = nullptr;
  changed_ = false;
}

void VrsEditorModel::SetCurrentObject(int i) {
  if (i >= 0 && i < kVrsObjectCount)
    currentObject_ = i;
}

int VrsEditorModel::StepSeatSpin(double value) {
  if (!HasCurrentSeat())
    return previousSeatNumber_;
  const double wanted = std::trunc(value);
  VrsSeatMap::iterator target = current_;
  // Moves to the nearest seat in the direction the spin value went. Example with seats 3, 7, 12
  // and 7 current: 8 gives lower_bound 12; 6 gives upper_bound 7, stepped back to 3; 13 finds no
  // bound and takes the last seat, 12.
  if (wanted > previousSeatNumber_) {
    target =
        wanted > kHighestSeat ? seats_.end() : seats_.lower_bound(static_cast<quint32>(wanted));
    if (target == seats_.end())
      target = std::prev(seats_.end());
  } else if (wanted < previousSeatNumber_) {
    // A negative value takes the first seat without the cast to quint32.
    target = wanted < 0 ? seats_.begin() : seats_.upper_bound(static_cast<quint32>(wanted));
    if (target != seats_.begin())
      --target;
  }
  SelectSeat(target->first);
  return previousSeatNumber_;
}

bool VrsEditorModel::SelectSeat(quint32 number) {
  const auto it = seats_.find(number);
  if (it == seats_.end())
    return false;
  // Leaving a seat switches all its objects off; selecting the current seat again keeps them as
  // they are.
  if (HasCurrentSeat() && it != current_)
    for (int i = 0; i < kVrsObjectCount; ++i)
      current_->second->SetObjectState(i, false);
  current_ = it;
  previousSeatNumber_ = static_cast<int>(number);
  return true;
}

quint32 VrsEditorModel::SeatAt(const QPoint& point) const {
  quint32 found = 0;
  // Later seats in map order win where bounds overlap, so the highest number is found; 0 means no
  // seat.
  for (const auto& [number, seat] : seats_)
    if (VrsSeatBounds(*seat).contains(point))
      found = number;
  return found;
}

bool VrsEditorModel::AddSeat(quint32 number, GEVrsSeat* templateSeat) {
  if (seats_.contains(number))
    return false;
  // The new seat is an editor seat and copies the template's shapes and looks, but not its state.
  auto seat = std::make_unique<GEVrsSeat>(true);
  if (templateSeat != nullptr) {
    for (int i = 0; i < kVrsObjectCount; ++i) {
      CopyObject(*seat, *templateSeat, i);
      // The template lies under the copy; switched off it does not hide the new seat's look.
      templateSeat->SetObjectState(i, false);
    }
  }
  seat->Active = true;
  current_ = seats_.emplace(number, std::move(seat)).first;
  previousSeatNumber_ = static_cast<int>(number);
  return true;
}

bool VrsEditorModel::RemoveSeat(quint32 number) {
  // Number 0 means the current seat; with an empty map, current_ is end and nothing is removed.
  auto it = number == 0 ? current_ : seats_.find(number);
  if (it == seats_.end())
    return false;
  if (it->second.get() == defaultSeat_)
    defaultSeat_ = nullptr;
  const bool first = it == seats_.begin();
  auto next = seats_.erase(it);
  if (seats_.empty()) {
    current_ = seats_.end();
    previousSeatNumber_ = 0;
    return true;
  }
  // The seat before the removed one becomes current, or else the new first seat. Example with
  // seats 3, 7, 12: removing 7 selects 3, and removing 3 selects 7.
  current_ = first ? next : std::prev(next);
  previousSeatNumber_ = static_cast<int>(current_->first);
  return true;
}

bool VrsEditorModel::Move(VrsDirection direction, bool fast, bool group) {
  GEVrsSeat* seat = CurrentSeat();
  if (seat == nullptr)
    return false;
  const int step = Step(fast);
  bool changed = false;
  for (int i = 0; i < kVrsObjectCount; ++i) {
    if (!group && i != currentObject_)
      continue;
    const VrsObject& o = seat->Object(i);
    switch (direction) {
      case VrsDirection::Down:
        // Down and Right have no upper bound, while Left and Up stop at 0. SetXPos and SetYPos
        // accept any value, so the result is true even when a clamped step moved nothing.
        changed |= seat->SetYPos(i, o.yPos + step);
        break;
      case VrsDirection::Left:
        changed |= seat->SetXPos(i, std::max(0, o.xPos - step));
        break;
      case VrsDirection::Up:
        changed |= seat->SetYPos(i, std::max(0, o.yPos - step));
        break;
      case VrsDirection::Right:
        changed |= seat->SetXPos(i, o.xPos + step);
        break;
    }
  }
  return changed;
}

bool VrsEditorModel::Resize(VrsDirection direction, bool fast) {
  GEVrsSeat* seat = CurrentSeat();
  if (seat == nullptr)
    return false;
  const int step = Step(fast);
  const VrsObject& o = seat->Object(currentObject_);
  switch (direction) {
    case VrsDirection::Down:
      // Down and Left shrink, Up and Right grow. A result outside 1 ... 256 is refused, so from
      // height 5 a fast step down gives 0 and changes nothing.
      return seat->SetYSize(currentObject_, std::max(0, o.ySize - step));
    case VrsDirection::Left:
      return seat->SetXSize(currentObject_, std::max(0, o.xSize - step));
    case VrsDirection::Up:
      return seat->SetYSize(currentObject_, o.ySize + step);
    case VrsDirection::Right:
      return seat->SetXSize(currentObject_, o.xSize + step);
  }
  return false;
}

bool VrsEditorModel::Turn(int degrees) {
  GEVrsSeat* seat = CurrentSeat();
  // The angle is set as given, not added, after normalising: −1 becomes 359 and 370 becomes 10.
  return seat != nullptr && seat->SetAngle(currentObject_, NormalisedAngle(degrees));
}

void VrsEditorModel::CopyToAll(const VrsCopyChoice& choice,
                               const std::function<bool(quint32)>& ask) {
  const GEVrsSeat* source = CurrentSeat();
  if (source == nullptr)
    return;
  for (auto& [number, seat] : seats_) {
    // The current seat is the only source. Without an ask function no seat is asked, and positions
    // are never copied.
    if (seat.get() == source || (choice.prompt && ask && !ask(number)))
      continue;
    for (int i = 0; i < kVrsObjectCount; ++i) {
      if (!choice.objects[static_cast<std::size_t>(i)])
        continue;
      const VrsObject& o = source->Object(i);
      if (choice.shape)
        seat->SetShape(i, o.shape);
      if (choice.size) {
        seat->SetXSize(i, o.xSize);
        seat->SetYSize(i, o.ySize);
      }
      if (choice.angle)
        seat->SetAngle(i, o.angle);
      if (choice.onColor)
        seat->SetONColor(i, o.onColor);
      if (choice.offColor)
        seat->SetOFFColor(i, o.offColor);
      if (choice.onOutlineColor)
        seat->SetONOutlineColor(i, o.onOutlineColor);
      if (choice.onOutlineWidth)
        seat->SetONOutlineThickness(i, o.onOutlineThickness);
      if (choice.offOutlineColor)
        seat->SetOFFOutlineColor(i, o.offOutlineColor);
      if (choice.offOutlineWidth)
        seat->SetOFFOutlineThickness(i, o.offOutlineThickness);
    }
  }
  // The model is marked changed even when no seat took a value.
  changed_ = true;
}

QSize VrsEditorModel::SizeRule(const QSize& requested, const QSize& picture) const {
  QSize result = requested;
  const VrsPositionBox box = VrsSeatsPositionBox(seats_);
  if (box.minX <= box.maxX && box.minY <= box.maxY) {
    const auto span = [](quint32 lo, quint32 hi) {
      // This is the span of origin positions, capped at the largest int; object sizes beyond their
      // origins are not counted.
      return static_cast<int>(std::min<quint32>(hi - lo, 0x7FFFFFFF));
    };
    result = result.expandedTo(QSize(span(box.minX, box.maxX), span(box.minY, box.maxY)));
  }
  if (picture.isValid())
    result = result.expandedTo(picture);
  return result;
}

int VrsEditorModel::NormalisedAngle(long long degrees) {
  // long long keeps a large typed value from overflowing: −370 becomes 350.
  return static_cast<int>(((degrees % 360) + 360) % 360);
}

long long VrsEditorModel::LeadingNumber(const QString& text) {
  // At most 18 digits are read, which always fits a long long. Example: "  12abc" gives 12, "abc"
  // gives 0, and a 19-digit number keeps its first 18 digits.
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d{1,18})"));
  const QRegularExpressionMatch match = number.match(text);
  return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

}  // namespace murmex
