#pragma once

namespace kestrabo {

// The transform property an animation player drives.
enum class WhatToAnimate : int {
  Position = 0,
  Scale = 1,
};

}  // namespace kestrabo
