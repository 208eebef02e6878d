#pragma once

// Single-precision constants shared by the easing curves. The values are
// fixed so that every build moves the interface identically.
namespace kestrabo::detail {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackPlusOne = 2.70158f;
inline constexpr float kInOutBack = 2.5949094f;
inline constexpr float kInOutBackPlusOne = 3.5949094f;
inline constexpr float kInOutBackTwice = 7.189819f;
inline constexpr float kElasticPhase = 2.0943952f;       // 2 pi / 3
inline constexpr float kInOutElasticPhase = 1.3962635f;  // 2 pi / 4.5
inline constexpr float kBounceGain = 7.5625f;

}  // namespace kestrabo::detail
