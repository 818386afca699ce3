#pragma once

namespace murmex {

// The colours of the decision line on the hall display, as 0xRRGGBB: white on a dark green for
// a carried matter, white on a dark red otherwise. Both pairs are legible from the back of a
// hall (a contrast ratio of at least 4.5:1).
struct DecisionColors {
  unsigned text = 0;
  unsigned background = 0;
};
DecisionColors DecisionLook(bool carried);

// The contrast ratio of two colours (0xRRGGBB), 1 to 21, by their relative luminance.
double ContrastRatio(unsigned first, unsigned second);

}  // namespace murmex
