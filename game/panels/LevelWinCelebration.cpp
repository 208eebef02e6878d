/*
 * Polls the level once a frame and celebrates on the first frame that shows a win.
 */
#include "game/panels/LevelWinCelebration.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundManager.h"
#include "game/economy/LevelState.h"

namespace kestrabo {

void LevelWinCelebration::Update() {
  if (!level) return;
  const bool finished = level->CurrentLevelFinished && !level->CurrentLevelFailed && level->ThisLevelSettings;
  if (finished && !wasFinished_) {
    ++celebrations;
    if (Confetti && layer) scene().Instantiate(Confetti, layer);
    if (level->ThisLevelSettings->levelType != LevelType::Normal)
      if (SoundManager* sm = SoundManager::instance(runtime()).get()) sm->PlayRandomSoundFX(sm->WinningSound, 1.0f);
  }
  // Kept up to date on lost or unfinished frames too, so a later win counts as a new one.
  wasFinished_ = finished;
}

}  // namespace kestrabo
