#pragma once

namespace kestrabo {

// How a list of animations plays: all started together, or one after another.
enum class ListPlaybackType : int {
  RunAtOnce = 0,
  RunOneAfterOne = 1,
};

}  // namespace kestrabo
