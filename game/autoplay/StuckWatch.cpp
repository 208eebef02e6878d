/*
 * Judges a level stuck when enough dud shots come in a row or the count of knocked voxels stays
 * still too long. Blast and the finger releases feed the shot count; LateUpdate settles it, times
 * the quiet and calls Stuck, which lists the level and, if set to give up, brings down what still
 * stands. A new level is recognised by the address of its settings object, which starts both
 * measures afresh.
 */
#include "game/autoplay/StuckWatch.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "game/autoplay/BlastWitness.h"
#include "game/autoplay/RunStats.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/LevelSettins.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TutorialManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

// True while a model level is running with voxels still to knock. Its null checks are also what
// lets LateUpdate read destroyManager without a check of its own.
bool StuckWatch::InPlay() const {
  if (!levelManager || !constructor || !destroyManager || !levelManager->ThisLevelSettings) return false;
  const LevelType kind = levelManager->ThisLevelSettings->levelType;
  if (kind == LevelType::BirdSeason || kind == LevelType::NONE) return false;
  if (levelManager->CurrentLevelFinished || levelManager->CurrentLevelFailed) return false;
  return constructor->CurrentModelVoxelsCount > destroyManager->ActiveVoxels;
}

void StuckWatch::Blast(const BlastOutcome& blast) {
  duds.Blast(blast.near > 0, blast.knocked > 0);
}

void StuckWatch::LateUpdate() {
  // A new level starts the count afresh.
  const LevelSettins* level = levelManager ? levelManager->ThisLevelSettings.get() : nullptr;
  if (level != level_) {
    level_ = level;
    duds.Clear();
    quiet_ = 0.0f;
    lastActive_ = -1;
    reported_ = false;
  }
  const double now = time().time;
  if (aim) {
    const bool demonstrated = tutorial && tutorial->Demonstrating();
    if (wasDragging_ && !aim->Dragging && !demonstrated) duds.Released(now);
    wasDragging_ = aim->Dragging;
  }
  // Settle stands first so that it runs every frame, in play or not; InPlay only decides whether
  // its answer counts.
  if (duds.Settle(now) >= dudShotsInARow && InPlay()) Stuck("shots");
  // Asked again because Stuck may just have raised ActiveVoxels to the full count, which ends
  // play.
  if (!InPlay()) {
    quiet_ = 0.0f;
    // No real count is -1, so the first frame back in play takes the branch that restarts the
    // clock.
    lastActive_ = -1;
    return;
  }
  const int active = destroyManager->ActiveVoxels;
  if (active != lastActive_) {
    lastActive_ = active;
    quiet_ = 0.0f;
  } else {
    quiet_ += time().deltaTime;
    if (quiet_ >= quietSeconds) Stuck("time");
  }
}

void StuckWatch::Stuck(const char* reason) {
  const int left =
      constructor && destroyManager ? constructor->CurrentModelVoxelsCount - destroyManager->ActiveVoxels : 0;
  // The flag holds until the level changes: a later verdict on the same level can give it up again
  // but is not listed twice.
  if (!reported_ && stats) {
    reported_ = true;
    SoakFindings::StuckLevel s;
    s.level = static_cast<int>(stats->levels.size());
    s.GameLevel = levelManager ? levelManager->LevelNumber : 0;
    if (looks && constructor) s.model = std::string(looks->NameOf(constructor->CurrentModel.get()));
    s.voxelsLeft = left;
    s.frame = time().frameCount;
    s.reason = reason;
    stats->findings.stuckLevels.push_back(std::move(s));
  }
  // Both measures start over, so the next verdict needs a full run of duds or quiet again, not
  // just one more frame.
  duds.Clear();
  quiet_ = 0.0f;
  if (!givesUp || !destroyManager || !constructor || !constructor->ModelVoxelsParent) return;
  ++giveUps_;
  // Given up: what still stands falls, as a lost level's rest does.
  std::vector<VoxelCube*> standing;
  engine::Transform& model = *constructor->ModelVoxelsParent;
  for (int i = 0; i < model.childCount(); ++i)
    if (auto* v = model.GetChild(i)->gameObject().GetComponent<VoxelCube>();
        v && v->isStatic && v->gameObject().activeInHierarchy())
      standing.push_back(v);
  if (!standing.empty())
    destroyManager->AssingPhysicsOfFaker(standing, AsingPhysics::OnlyFake, 0);
  else
    // Nothing stands, yet the count says the model is not down: the count
    // lost voxels on the way. The level ends all the same.
    destroyManager->ActiveVoxels = constructor->CurrentModelVoxelsCount;
}

}  // namespace kestrabo
