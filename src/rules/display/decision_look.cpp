/*
 * Gives the decision line's colour pair and measures contrast with the WCAG relative-luminance
 * formula, by which black on white reaches the maximum of 21.
 */
#include "rules/display/decision_look.h"

#include <algorithm>
#include <cmath>

namespace murmex {

namespace {

double Channel(unsigned value) {
  const double c = static_cast<double>(value & 0xFFu) / 255.0;
  // Linearises one sRGB channel taken from the low byte; callers shift the wanted byte down first.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned rgb) {
  return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb);
}

}  // namespace

DecisionColors DecisionLook(bool carried) {
  return carried ? DecisionColors{0xFFFFFF, 0x1B5E20} : DecisionColors{0xFFFFFF, 0xB71C1C};
}

double ContrastRatio(unsigned first, unsigned second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace murmex
