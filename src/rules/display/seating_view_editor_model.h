#pragma once

#include "rules/display/seat_object.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace murmex {

// Directions of the editor's step buttons and arrow keys.
enum class VrsDirection : int { Down = 0, Left = 1, Up = 2, Right = 3 };

// What a key pressed in the editor's keyboard field does.
struct VrsKeyAction {
  enum class Kind { None, Move, Resize, Turn, StepSeat, ChooseObject };
  Kind kind = Kind::None;
  VrsDirection direction = VrsDirection::Down;  // Move, Resize
  int amount = 0;                               // Turn: degrees; StepSeat: seats
  int object = 0;                               // ChooseObject
  bool fast = false;                            // Shift held: steps of 10
};

// Keys are Qt key codes; the modifiers are given one by one so the table stays readable.
VrsKeyAction VrsKeyActionFor(int key, bool shift, bool ctrl, bool alt);

// Which property controls of the editor are enabled for the shape shown (the Yes object's shape
// for an as-Yes object) and the as-Yes box.
struct VrsObjectControls {
  bool onLook = false;    // ON colour and ON outline
  bool offLook = false;   // OFF colour and OFF outline
  bool angle = false;     // otherwise it shows 0
  bool geometry = false;  // step buttons, keyboard field and size label
  bool shapeList = false;
};
VrsObjectControls VrsObjectControlsFor(int shapeShown, bool asYes, bool mapEmpty);

// The rectangle a seat's drawn objects cover (their corner points); empty for a seat without
// drawn objects.
QRect VrsSeatBounds(const GEVrsSeat& seat);

// What copy-to-all copies: the objects and properties checked in its dialog.
struct VrsCopyChoice {
  std::array<bool, kVrsObjectCount> objects{true, true, true, true};
  bool shape = true;
  bool size = true;
  bool angle = false;
  bool onColor = true;
  bool offColor = true;
  bool onOutlineWidth = true;
  bool onOutlineColor = true;
  bool offOutlineWidth = true;
  bool offOutlineColor = true;
  bool prompt = false;
};

// The editing rules of the seating view editor without its windows: the seat map being edited,
// the current seat and object, seat stepping, adding, copying and removing seats, the step
// buttons, the size rule and the unsaved-changes flag. The windows show its state and call it.
class VrsEditorModel {
 public:
  static constexpr int kLowestSeat = 1;
  static constexpr int kHighestSeat = 500;

  VrsEditorModel() = default;
  VrsEditorModel(const VrsEditorModel&) = delete;
  VrsEditorModel& operator=(const VrsEditorModel&) = delete;

  VrsSeatMap& Seats() { return seats_; }
  const VrsSeatMap& Seats() const { return seats_; }
  // Takes a freshly loaded view: the first seat current, no template, nothing changed.
  void Reset();

  bool HasCurrentSeat() const { return current_ != seats_.end(); }
  quint32 CurrentSeatNumber() const { return HasCurrentSeat() ? current_->first : 0; }
  GEVrsSeat* CurrentSeat() { return HasCurrentSeat() ? current_->second.get() : nullptr; }
  int PreviousSeatNumber() const { return previousSeatNumber_; }

  int CurrentObject() const { return currentObject_; }
  void SetCurrentObject(int i);

  // A change of the seat spin to value: the seat of that number when there is one, else the
  // nearest seat beyond it in the direction of the change (the first or last seat at either
  // end). The seat left behind is switched off. Answers the number the spin shows afterwards.
  int StepSeatSpin(double value);
  // Makes seat number current (switching the seat left behind off); false when there is none.
  bool SelectSeat(quint32 number);
  // The seat drawn at point (the last drawn of overlapping seats), 0 where there is none.
  quint32 SeatAt(const QPoint& point) const;

  // Adds seat number as a copy of templateSeat (or with the defaults): false when the number is
  // in use. The new seat becomes current. The template's objects are switched off.
  bool AddSeat(quint32 number, GEVrsSeat* templateSeat);
  // Removes seat number (0: the current seat). The following seat becomes current when the first
  // seat was removed, the preceding seat otherwise. False when there is no such seat.
  bool RemoveSeat(quint32 number);

  // The template for new seats (none when null); cleared when that seat is removed.
  GEVrsSeat* DefaultSeat() const { return defaultSeat_; }
  void SetDefaultSeat(GEVrsSeat* seat) { defaultSeat_ = seat; }

  // The step buttons on the current object (position: with group, all four objects). fast
  // steps by 10. False when nothing changed (a refused size, no current seat).
  bool Move(VrsDirection direction, bool fast, bool group);
  bool Resize(VrsDirection direction, bool fast);
  // Sets the current object's angle from any typed value, brought into 0 ... 359.
  bool Turn(int degrees);

  // Copies the chosen properties of the current seat to every other seat in ascending number;
  // ask (when the choice prompts) answers whether to copy to that seat.
  void CopyToAll(const VrsCopyChoice& choice, const std::function<bool(quint32)>& ask);

  // The smallest drawing area the seats (and the picture) allow; requested sizes are raised to
  // it.
  QSize SizeRule(const QSize& requested, const QSize& picture) const;

  bool Changed() const { return changed_; }
  void MarkViewChanged() { changed_ = true; }
  void MarkSaved() { changed_ = false; }

  // Any typed angle brought into 0 ... 359 (725 -> 5, -30 -> 330).
  static int NormalisedAngle(long long degrees);
  // The integer at the start of a typed answer, 0 when there is none.
  static long long LeadingNumber(const QString& text);

 private:
  VrsSeatMap seats_;
  VrsSeatMap::iterator current_ = seats_.end();
  int previousSeatNumber_ = 0;
  int currentObject_ = kVrsPresent;
  GEVrsSeat* defaultSeat_ = nullptr;
  bool changed_ = false;
};

}  // namespace murmex
