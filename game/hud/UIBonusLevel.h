#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace kestrabo {

class SaveLoadManager;
class UIStar;

// The row of four stars counting the normal levels won on the way to the
// next special level: one more lights after each won normal level, all go
// out before a special level, and the row comes back empty after it.
class UIBonusLevel : public engine::Component {
 public:
  std::vector<UIStar*> myStarList;  // four, in display order
  engine::CanvasGroup* HoldersCanvasGroup = nullptr;

  // At start-up, from the stored level number: as many stars lit as normal
  // levels of this cycle are won; hidden when a special level comes next.
  void InitializeStars(SaveLoadManager& saveLoadManager);
  // Lights the first unlit star with its sound; nothing when all are lit.
  engine::Routine ActivateNextStar();
  // Puts the stars out one by one, then fades the row away.
  engine::Routine DeactivateAllStart();
  engine::Routine ActivateHolders();

  // How many stars a level number shows at start-up (-1: the row is hidden).
  static int StarsAtStart(int GameLevel, bool BonusFinished);

 private:
  void PlayStarSound();
};

}  // namespace kestrabo
