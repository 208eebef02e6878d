#pragma once

namespace kestrabo {

// How a tween's normalised time is folded: played once, bounced back and
// forth, or restarted from the beginning.
enum class LoopType : int {
  Once = 0,
  PingPong = 1,
  Repeat = 2,
};

}  // namespace kestrabo
