/*
 * Checks the running game against rules that should hold and files each breach in the run's stats.
 * LateUpdate balances the coins every frame, and when the number of played levels changes it also
 * looks for stray colliders and compares the stored progress with the one in memory. Blast
 * outcomes come in separately through Blast. Report is the one way into the findings, and it caps
 * how many are kept.
 */
#include "game/autoplay/InvariantChecker.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/autoplay/BlastWitness.h"
#include "game/autoplay/RunStats.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

namespace {

std::string Where(const engine::Vector3& p) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// Climbs from the object to its root, putting each parent's name in front, so the root comes
// first.
std::string Path(const engine::SceneObject& o) {
  std::string path = o.name;
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

}  // namespace

void InvariantChecker::Start() {
  if (stats) stats->findings.checking = true;
}

int InvariantChecker::Level() const {
  return gameManager ? static_cast<int>(gameManager->PlayedLevels.size()) : 0;
}

// A negative level means the current one. Each pair of invariant and level has its own count, so a
// noisy check cannot use up another's share.
void InvariantChecker::Report(const char* invariant, std::string detail, int level) {
  if (!stats) return;
  if (level < 0) level = Level();
  int& n = reports_[{invariant, level}];
  if (++n > maxReportsPerLevel) return;
  stats->findings.invariantViolations.push_back({time().frameCount, level, invariant, std::move(detail)});
}

void InvariantChecker::Blast(const BlastOutcome& blast) {
  // Judged by inside, not near: a blast that only brushed the model may rightly knock nothing.
  if (blast.inside == 0 || blast.knocked > 0) return;
  Report("blast", fmt::format("a blast at {} reaching {:.2f} held {} standing voxels and knocked none", Where(blast.at),
                              blast.reach, blast.inside));
}

std::vector<std::string> InvariantChecker::StrayColliders() const {
  std::vector<std::string> stray;
  const engine::Transform* model = constructor ? constructor->ModelVoxelsParent : nullptr;
  for (const auto& owned : scene().objects()) {
    engine::SceneObject& o = *owned;
    if (!o.activeInHierarchy()) continue;
    for (const auto& c : o.components()) {
      auto* collider = dynamic_cast<engine::Collider*>(c.get());
      if (!collider || !collider->enabled()) continue;
      std::string why;
      if (auto* v = o.GetComponent<VoxelCube>()) {
        // A standing voxel belongs under the model and in sight; a knocked one needs a rigidbody
        // behind its enabled collider.
        if (v->isStatic) {
          if (o.transform().parent() != model)
            why = "a standing voxel outside the model";
          else if (v->meshRenderer && !v->meshRenderer->enabled())
            why = "an invisible standing voxel";
        } else if (!collider->attachedRigidbody()) {
          why = "a knocked voxel's collider left standing";
        }
      }
      // Everything else is a moving body, a projectile, a bird or a fixture
      // of the scene (the lawn, the walls, the kill zones, the birds' band).
      if (!why.empty()) stray.push_back(fmt::format("{} at {}: {}", Path(o), Where(o.transform().position()), why));
    }
  }
  return stray;
}

// No value means the coins balance or cannot be checked yet, as when the starting sum is unknown.
std::optional<std::string> InvariantChecker::Books() const {
  if (!stats || !stats->startingMoneyKnown || !saveLoad || !saveLoad->LastSavedData) return std::nullopt;
  const int64_t money = saveLoad->LastSavedData->Money;
  // Starting with 100, earning 50 and spending 30 must leave 120 in the purse.
  int64_t books = stats->startingMoney - stats->coinsSpent;
  for (const auto& [source, coins] : stats->coinsBySource) books += coins;
  if (money < 0) return fmt::format("the coins are {}", money);
  if (books != money)
    return fmt::format("starting {} + earned {} - spent {} = {}, but {} are held", stats->startingMoney,
                       books - stats->startingMoney + stats->coinsSpent, stats->coinsSpent, books, money);
  return std::nullopt;
}

std::optional<std::string> InvariantChecker::StoreDiffers() const {
  if (!saveLoad || !saveLoad->LastSavedData || !runtime().hasPrefs()) return std::nullopt;
  const DataToSave& game = *saveLoad->LastSavedData;
  const std::optional<std::string> text = runtime().prefs().FindStoredString("SaveableData");
  if (!text) return std::string("the store holds no progress record");
  // Equal text settles it without decoding; the fields are compared just to say what differs.
  if (*text == SaveLoadManager::SaveToStringBinary(game)) return std::nullopt;
  const std::optional<DataToSave> stored = SaveLoadManager::LoadBinaryFromString(*text);
  if (!stored) return std::string("the stored progress record does not read");
  std::string diff;
  auto field = [&](const char* name, int64_t held, int64_t kept) {
    if (held != kept) diff += fmt::format("{}{} {} in the game, {} stored", diff.empty() ? "" : "; ", name, held, kept);
  };
  field("GameLevel", game.GameLevel, stored->GameLevel);
  field("Money", game.Money, stored->Money);
  field("BonusFinished", game.BonusFinished, stored->BonusFinished);
  field("CollectedSkins", static_cast<int64_t>(game.CollectedSkins.size()),
        static_cast<int64_t>(stored->CollectedSkins.size()));
  // The texts differ here even when these four fields agree, so an empty diff is still a finding.
  return diff.empty() ? std::string("the stored record differs from the game's in other fields") : diff;
}

void InvariantChecker::LateUpdate() {
  // Each frame: the books.
  const std::optional<std::string> books = Books();
  // A lasting mismatch is reported once, not every frame; it is reported again if its figures
  // change or if it returns after the books have balanced.
  if (books && books != lastBooks_) Report("books", *books);
  lastBooks_ = books;
  // At each level's end: the colliders and the store.
  if (!gameManager || gameManager->PlayedLevels.size() == levelsSeen_) return;
  levelsSeen_ = gameManager->PlayedLevels.size();
  // The list has already grown, so one is taken off: when it goes from 2 to 3, the findings go
  // under level 2, the number Level gave while that level was played.
  const int closed = static_cast<int>(levelsSeen_) - 1;
  for (std::string& s : StrayColliders()) Report("colliders", std::move(s), closed);
  if (std::optional<std::string> s = StoreDiffers()) Report("store", std::move(*s), closed);
}

}  // namespace kestrabo
