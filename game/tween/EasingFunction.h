#pragma once
#include <functional>

namespace kestrabo {

// Shapes a tween's normalised time. Input nominally 0..1 but not clamped;
// the output is not clamped either (Back and Elastic overshoot on purpose).
using EasingFunction = std::function<float(float)>;

}  // namespace kestrabo
