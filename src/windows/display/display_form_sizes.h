#pragma once

// The public display's designed sizes in pixels; the window multiplies them by its scale.
namespace murmex::display_sizes {

inline constexpr int kQueueHeaderHeight = 65;
inline constexpr int kQueueFooterHeight = 32;
inline constexpr int kVoteBand1Height = 38;
inline constexpr int kVoteBand2Height = 58;
inline constexpr int kHeaderFont = 21;
inline constexpr int kFooterFont = 13;
inline constexpr int kGridFont = 11;
inline constexpr int kVoteTimeCaptionFont = 35;
inline constexpr int kVoteTimeFont = 43;
inline constexpr int kSummaryFont = 32;
inline constexpr int kRowHeight = 20;
inline constexpr int kRowNumberWidth = 30;
inline constexpr int kCountWidth = 48;
inline constexpr int kMargin = 8;
inline constexpr int kDecisionBandHeight = 38;

}  // namespace murmex::display_sizes
