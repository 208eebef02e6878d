#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/economy/LevelSettins.h"

namespace kestrabo {

// The level being played as the subsystems below the level cycle see it:
// its settings, how it stands, and the few steps of the cycle they take
// part in. The level manager is one and runs the cycle.
class LevelState : public engine::Component {
 public:
  std::shared_ptr<LevelSettins> ThisLevelSettings;  // none before the first level
  bool ShowFailedPanel = false;                     // out of time or shots: show the losing offer
  bool CurrentLevelFailed = false;                  // the player declined the offer
  bool CurrentLevelFinished = false;                // the level kind's ending rule is met

  // True once the level has been won or lost; updates the win state.
  virtual bool IsSomehowEnding() = 0;
  // Called by the shot cycle when IsSomehowEnding is true.
  virtual void ProcessEnding() = 0;
  // The losing offers: set, not add; the timer in minutes.
  virtual void IncreaseTimer(float timer) = 0;
  virtual void IncreaseShots(int shots) = 0;
  // The player took the losing offer: the level goes on.
  virtual void UpdateLoosing() = 0;
};

}  // namespace kestrabo
