#pragma once

namespace kestrabo {

// The background colour pairs of the level banner; each level kind picks
// one. Compared by number, so the values are fixed.
enum class BGColors {
  Violet = 0,  // normal levels
  Blue = 1,    // time trials
  Green = 2,   // no level uses it
  Pink = 3,    // limited shots
  Black = 4,   // bird season
};

}  // namespace kestrabo
