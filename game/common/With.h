#pragma once

namespace kestrabo {

// The family of an easing curve.
enum class With : int {
  Sine = 0,
  Back = 1,
  Elastic = 2,
  Bounce = 3,
};

}  // namespace kestrabo
