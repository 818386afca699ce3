#pragma once

// GEVrsSeat keeps the name older documents give a seat of a graphic seating view ("Vrs").

#include <QtGlobal>

#include <array>
#include <map>
#include <memory>

namespace murmex {

struct VrsPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const VrsPoint&, const VrsPoint&) = default;
};

// The four objects of a seat, in the order they are stored and drawn.
enum VrsObjectIndex : int { kVrsPresent = 0, kVrsYes = 1, kVrsNo = 2, kVrsAbstain = 3 };
inline constexpr int kVrsObjectCount = 4;

// Shape codes; a negative code on a No or Abstain object means "drawn as the Yes object" and holds
// the object's own shape as its bitwise complement (-1 ... -4 for 0 ... 3).
enum VrsShape : int { kVrsUnused = 0, kVrsSquare = 1, kVrsRectangle = 2, kVrsCircle = 3 };
inline constexpr int kVrsLowestAsYesShape = -4;

struct VrsObject {
  qint8 shape = kVrsUnused;
  int xSize = 10;
  int ySize = 10;
  int xPos = 0;
  int yPos = 0;
  int angle = 0;
  std::array<VrsPoint, 4> corners{};
  quint32 onColor = 0xFFFFFF;
  quint32 offColor = 0xC0C0C0;
  quint32 onOutlineColor = 0;
  int onOutlineThickness = 0;
  quint32 offOutlineColor = 0;
  int offOutlineThickness = 0;
  bool on = false;
  bool blink = false;
};

// One seat of a graphic seating view: up to four shapes with an on and an off look each. The
// seat keeps geometry and state only; a painter draws it from that state (see vrs_renderer.h),
// so a state change is followed by a repaint of the owner's drawing area.
//
// On the public display the three vote objects are mutually exclusive; in the editor
// (editorMode) every object switches on its own and as-Yes objects are not drawn.
class GEVrsSeat {
 public:
  explicit GEVrsSeat(bool editorMode);

  // While locked, geometry setters store their value without recomputing the corner points.
  bool Locked = false;
  // Nothing is drawn (and Scale does nothing) until the seat is fully loaded or created.
  bool Active = false;

  bool EditorMode() const { return editorMode_; }
  const VrsObject& Object(int i) const { return objects_[static_cast<std::size_t>(i)]; }

  // Validating setters: a refused value changes nothing and answers false.
  bool SetShape(int i, int code);             // code <= 3; -4 ... -1 for as-Yes
  bool SetXSize(int i, int n);                // 1 ... 256; a square keeps YSize equal
  bool SetYSize(int i, int n);                // 1 ... 256; a square keeps XSize equal
  bool SetXPos(int i, int x);                 // any value
  bool SetYPos(int i, int y);                 // any value
  bool SetAngle(int i, int degrees);          // 0 ... 359
  bool SetONOutlineThickness(int i, int n);   // 0 ... 100
  bool SetOFFOutlineThickness(int i, int n);  // 0 ... 100
  bool SetONColor(int i, quint32 color);
  bool SetOFFColor(int i, quint32 color);
  bool SetONOutlineColor(int i, quint32 color);
  bool SetOFFOutlineColor(int i, quint32 color);

  // Smallest and largest position over the used objects, compared as unsigned numbers; a seat
  // without used objects answers 0xFFFFFFFF and 0.
  void GetXRange(quint32& smallest, quint32& largest) const;
  void GetYRange(quint32& smallest, quint32& largest) const;
  void MoveX(int dx);
  void MoveY(int dy);
  // Sizes, positions and outline thicknesses of the used objects times factor, rounded half up.
  void Scale(float factor);

  // State changes; both refuse an index outside 0 ... 3.
  bool SetObjectState(int i, bool on);
  bool SetObjectBlink(int i, bool blink);

  // Recomputes the corner points of object i from its geometry.
  void UpdateCorners(int i);

 private:
  VrsObject* At(int i);

  bool editorMode_;
  std::array<VrsObject, kVrsObjectCount> objects_{};
};

// Seats of a view by seat number, ascending; the map owns its seats.
using VrsSeatMap = std::map<quint32, std::unique_ptr<GEVrsSeat>>;

// Corner points of a rectangle xSize x ySize with its origin corner at (xPos, yPos), turned by
// angle degrees clockwise on the screen about that corner. Offsets are rounded before the
// quadrant's signs apply, so the result is exactly reproducible.
std::array<VrsPoint, 4> VrsCorners(int xSize, int ySize, int xPos, int yPos, int angle);

}  // namespace murmex
