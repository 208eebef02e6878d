#pragma once

namespace kestrabo {

// The kind of a level. Stored in the progress record by number.
enum class LevelType : int {
  Normal = 0,
  TimeTrial = 1,
  BirdSeason = 2,
  LimitedShots = 3,
  NONE = 4,
};

}  // namespace kestrabo
