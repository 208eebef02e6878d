/*
 * Polls the gun's shots and the bird tally in LateUpdate, and rewrites the slider and caption only
 * when a number changed.
 */
#include "game/scene/BirdSeasonBar.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/birds/BirdCounts.h"
#include "game/economy/LevelSettins.h"
#include "game/economy/ProjCounter.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"

namespace kestrabo {

std::string BirdSeasonBar::Caption(int hits, int shotsLeft) {
  return fmt::format("Birds {} \u00b7 Shots {}", hits, shotsLeft);
}

void BirdSeasonBar::LateUpdate() {
  if (!level || !ui) return;
  const LevelSettins* settings = level->ThisLevelSettings.get();
  const Gun* gun = settings ? settings->SpecialLevelGun : nullptr;
  if (!settings || settings->levelType != LevelType::BirdSeason || !gun || !gun->projCounter) {
    // Forgetting the season makes the next one take fresh baselines, even with the same settings
    // object.
    season_ = nullptr;
    return;
  }
  const int shots = std::max(0, gun->projCounter->Count);
  if (settings != season_) {
    season_ = settings;
    // Hits count from the season's start: a tally of 12 then and 15 now shows 3.
    hitsBefore_ = counts ? counts->hit : 0;
    shotsGiven_ = shots;
    // Shots are never negative, so -1 forces the first draw.
    shownHits_ = shownShots_ = -1;
  }
  shotsGiven_ = std::max(shotsGiven_, shots);  // a bird's gift of shots raises the top
  const int hits = counts ? counts->hit - hitsBefore_ : 0;
  if (hits == shownHits_ && shots == shownShots_) return;
  shownHits_ = hits;
  shownShots_ = shots;
  if (ui->Slidertext) ui->Slidertext->text = counts ? Caption(hits, shots) : fmt::format("Shots {}", shots);
  // 4 of 10 shots left gives 0.4; the test avoids dividing by zero.
  if (ui->ProgressSlider) ui->ProgressSlider->value = shotsGiven_ > 0 ? float(shots) / float(shotsGiven_) : 0.0f;
}

}  // namespace kestrabo
