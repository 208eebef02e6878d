#pragma once

namespace kestrabo {

// Which end of an easing curve is shaped (see With for the curve family).
enum class Ease : int {
  In = 0,
  Out = 1,
  InOut = 2,
};

}  // namespace kestrabo
