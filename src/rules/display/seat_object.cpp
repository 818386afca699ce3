/*
 * Holds the four objects of a seat and the corner points derived from their geometry. Each
 * geometry setter checks its range and stores the value; unless Locked is set, it also recomputes
 * that object's corners through VrsCorners. A caller that sets Locked must call UpdateCorners for
 * each object afterwards. The state setters keep Yes, No and Abstain exclusive outside editor
 * mode, and the range, move and scale helpers skip unused objects.
 */
#include "rules/display/seat_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace murmex {
namespace {

// Rounds half up and truncates toward zero, so -6.57 becomes -6.
int RoundHalfUp(float v) {
  // Example: 2.5 becomes 3, and −2.5 becomes −2 because trunc(−2.0) is −2.
  return static_cast<int>(std::trunc(v + 0.5f));
}

bool ValidIndex(int i) {
  return i >= 0 && i < kVrsObjectCount;
}

bool ValidSize(int n) {
  return n >= 1 && n <= 256;
}

bool ValidThickness(int n) {
  return n >= 0 && n <= 100;
}

}  // namespace

std::array<VrsPoint, 4> VrsCorners(int xSize, int ySize, int xPos, int yPos, int angle) {
  // Negative angles wrap first: −30 becomes 330, which is quadrant 3 with 60 degrees left for sin
  // and cos.
  const int turned = ((angle % 360) + 360) % 360;
  const int quadrant = turned / 90;
  const float theta = static_cast<float>(turned % 90) * (std::numbers::pi_v<float> / 180.0f);
  const float s = std::sin(theta);
  const float c = std::cos(theta);
  const float w = static_cast<float>(xSize);
  const float h = static_cast<float>(ySize);
  // These are the offsets from the origin corner to the end of the width edge, to the far corner
  // and to the end of the height edge, for the angle within its quadrant.
  const std::array<VrsPoint, 3> offsets{{
      {RoundHalfUp(w * c), RoundHalfUp(w * s)},
      {RoundHalfUp(w * c - h * s), RoundHalfUp(w * s + h * c)},
      {RoundHalfUp(-h * s), RoundHalfUp(h * c)},
  }};
  std::array<VrsPoint, 4> corners{};
  corners[0] = {xPos, yPos};
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    const int a = offsets[k].x;
    const int b = offsets[k].y;
    VrsPoint& p = corners[k + 1];
    // Each whole quarter turn swaps and negates the offsets. Example: angle 90 with size w × h
    // gives offsets (w, 0), (w, h), (0, h) and corners (x, y + w), (x − h, y + w), (x − h, y).
    switch (quadrant) {
      case 0:
        p = {xPos + a, yPos + b};
        break;
      case 1:
        p = {xPos - b, yPos + a};
        break;
      case 2:
        p = {xPos - a, yPos - b};
        break;
      default:
        p = {xPos + b, yPos - a};
        break;
    }
  }
  return corners;
}

// Corners are computed for the default 10 × 10 object at the origin, so they are valid before any
// setter runs.
GEVrsSeat::GEVrsSeat(bool editorMode) : editorMode_(editorMode) {
  for (int i = 0; i < kVrsObjectCount; ++i)
    UpdateCorners(i);
}

VrsObject* GEVrsSeat::At(int i) {
  // Unlike Object, At checks the index; the setters rely on its null pointer to refuse an index
  // outside 0 ... 3.
  return ValidIndex(i) ? &objects_[static_cast<std::size_t>(i)] : nullptr;
}

void GEVrsSeat::UpdateCorners(int i) {
  VrsObject* o = At(i);
  if (o != nullptr)
    o->corners = VrsCorners(o->xSize, o->ySize, o->xPos, o->yPos, o->angle);
}

bool GEVrsSeat::SetShape(int i, int code) {
  VrsObject* o = At(i);
  // Codes below -4 would be the complement of no shape at all.
  if (o == nullptr || code > kVrsCircle || code < kVrsLowestAsYesShape)
    return false;
  o->shape = static_cast<qint8>(code);
  if (!Locked)
    UpdateCorners(i);
  return true;
}

bool GEVrsSeat::SetXSize(int i, int n) {
  VrsObject* o = At(i);
  if (o == nullptr || !ValidSize(n))
    return false;
  o->xSize = n;
  // The coupling depends on the shape already stored, so the shape must be set before the size for
  // a square to stay square.
  if (o->shape == kVrsSquare)
    o->ySize = n;
  if (!Locked)
    UpdateCorners(i);
  return true;
}

bool GEVrsSeat::SetYSize(int i, int n) {
  VrsObject* o = At(i);
  if (o == nullptr || !ValidSize(n))
    return false;
  o->ySize = n;
  if (o->shape == kVrsSquare)
    o->xSize = n;
  if (!Locked)
    UpdateCorners(i);
  return true;
}

bool GEVrsSeat::SetXPos(int i, int x) {
  VrsObject* o = At(i);
  if (o == nullptr)
    return false;
  o->xPos = x;
  if (!Locked)
    UpdateCorners(i);
  return true;
}

bool GEVrsSeat::SetYPos(int i, int y) {
  VrsObject* o = At(i);
  if (o == nullptr)
    return false;
  o->yPos = y;
  if (!Locked)
    UpdateCorners(i);
  return true;
}

bool GEVrsSeat::SetAngle(int i, int degrees) {
  VrsObject* o = At(i);
  if (o == nullptr || degrees < 0 || degrees > 359)
    return false;
  o->angle = degrees;
  if (!Locked)
    UpdateCorners(i);
  return true;
}

bool GEVrsSeat::SetONOutlineThickness(int i, int n) {
  VrsObject* o = At(i);
  if (o == nullptr || !ValidThickness(n))
    return false;
  o->onOutlineThickness = n;
  return true;
}

bool GEVrsSeat::SetOFFOutlineThickness(int i, int n) {
  VrsObject* o = At(i);
  if (o == nullptr || !ValidThickness(n))
    return false;
  o->offOutlineThickness = n;
  return true;
}

bool GEVrsSeat::SetONColor(int i, quint32 color) {
  VrsObject* o = At(i);
  if (o != nullptr)
    o->onColor = color;
  return o != nullptr;
}

bool GEVrsSeat::SetOFFColor(int i, quint32 color) {
  VrsObject* o = At(i);
  if (o != nullptr)
    o->offColor = color;
  return o != nullptr;
}

bool GEVrsSeat::SetONOutlineColor(int i, quint32 color) {
  VrsObject* o = At(i);
  if (o != nullptr)
    o->onOutlineColor = color;
  return o != nullptr;
}

bool GEVrsSeat::SetOFFOutlineColor(int i, quint32 color) {
  VrsObject* o = At(i);
  if (o != nullptr)
    o->offOutlineColor = color;
  return o != nullptr;
}

void GEVrsSeat::GetXRange(quint32& smallest, quint32& largest) const {
  smallest = 0xFFFFFFFFu;
  largest = 0;
  for (const VrsObject& o : objects_) {
    if (o.shape == kVrsUnused)
      continue;
    // A negative position cast to unsigned counts as large: −5 becomes 0xFFFFFFFB and is taken as
    // the largest.
    const auto x = static_cast<quint32>(o.xPos);
    smallest = std::min(smallest, x);
    largest = std::max(largest, x);
  }
}

void GEVrsSeat::GetYRange(quint32& smallest, quint32& largest) const {
  smallest = 0xFFFFFFFFu;
  largest = 0;
  for (const VrsObject& o : objects_) {
    if (o.shape == kVrsUnused)
      continue;
    const auto y = static_cast<quint32>(o.yPos);
    smallest = std::min(smallest, y);
    largest = std::max(largest, y);
  }
}

void GEVrsSeat::MoveX(int dx) {
  for (int i = 0; i < kVrsObjectCount; ++i)
    if (Object(i).shape != kVrsUnused)
      SetXPos(i, Object(i).xPos + dx);
}

void GEVrsSeat::MoveY(int dy) {
  for (int i = 0; i < kVrsObjectCount; ++i)
    if (Object(i).shape != kVrsUnused)
      SetYPos(i, Object(i).yPos + dy);
}

void GEVrsSeat::Scale(float factor) {
  if (!Active)
    return;
  // The fields are written directly, so the setters' ranges are not applied, and corners are
  // recomputed even while Locked. Example: factor 1.5 turns size 10 into 15 and thickness 1 into
  // 2.
  const auto scaled = [factor](int v) { return RoundHalfUp(static_cast<float>(v) * factor); };
  for (int i = 0; i < kVrsObjectCount; ++i) {
    VrsObject& o = *At(i);
    if (o.shape == kVrsUnused)
      continue;
    o.xSize = scaled(o.xSize);
    o.ySize = scaled(o.ySize);
    o.xPos = scaled(o.xPos);
    o.yPos = scaled(o.yPos);
    o.onOutlineThickness = scaled(o.onOutlineThickness);
    o.offOutlineThickness = scaled(o.offOutlineThickness);
    UpdateCorners(i);
  }
}

bool GEVrsSeat::SetObjectState(int i, bool on) {
  VrsObject* o = At(i);
  if (o == nullptr)
    return false;
  o->on = on;
  // Setting a state always stops blinking. On a display seat, any call for a vote object, even one
  // that switches it off, turns the other two vote objects off and stops their blinking. Present
  // stands alone.
  o->blink = false;
  if (i == kVrsPresent || editorMode_)
    return true;
  for (int j = kVrsYes; j <= kVrsAbstain; ++j) {
    if (j == i)
      continue;
    At(j)->on = false;
    At(j)->blink = false;
  }
  return true;
}

bool GEVrsSeat::SetObjectBlink(int i, bool blink) {
  VrsObject* o = At(i);
  if (o == nullptr)
    return false;
  o->blink = blink;
  // Starting to blink forces on to false, so VrsShownOn follows the phase; stopping the blink
  // leaves on false.
  if (blink)
    o->on = false;
  if (i == kVrsPresent || editorMode_)
    return true;
  for (int j = kVrsYes; j <= kVrsAbstain; ++j) {
    if (j == i)
      continue;
    At(j)->on = false;
    At(j)->blink = false;
  }
  return true;
}

}  // namespace murmex
