#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Rect.h"
#include "game/common/BirdType.h"
#include "game/common/BonusType.h"

namespace engine {
class Camera;
class Runtime;
class Transform;
}  // namespace engine

namespace kestrabo {

class BonusController;
class LevelState;
class SaveLoadManager;
struct BirdCounts;

// The spawner of bonus birds: it keeps the rectangle of the camera's view
// at a fixed depth up to date, puts the spawn points on the view's side
// planes, sends birds across the view while a level lets its routine run,
// holds the reward lists of each level kind and pops every bird at the end
// of a won level.
class BonusManager : public engine::Component {
 public:
  std::vector<BonusType> NormalLevelBonusTypes;
  std::vector<BonusType> TimeTrialLevelBonusTypes;
  std::vector<BonusType> OneGunLevelBonusTypes;
  std::vector<BonusType> BirdSeasonLevelBonusTypes;
  std::vector<engine::Ref<BonusController>> CurrentBonuses;  // the live birds
  SaveLoadManager* saveloamMgr = nullptr;
  LevelState* myLevelMGR = nullptr;
  std::vector<int32_t> MoneyPrices;  // the possible coin rewards
  engine::Camera* myCamera = nullptr;
  float distance = 1.0f;  // depth of the view rectangle in front of the camera
  std::vector<engine::Transform*> SpawnPoints;
  engine::Template BonusCtrl;    // the bird
  BirdCounts* counts = nullptr;  // optional: the run's tally of birds

  engine::Transform* myCameraTransform = nullptr;
  // Bottom-left, bottom-right, top-right and top-left corners of the view
  // rectangle, world space.
  engine::Vector3 Corner1{0.0f}, Corner2{0.0f}, Corner3{0.0f}, Corner4{0.0f};

  // The live manager of the runtime; birds and their rewards reach it here.
  static engine::Ref<BonusManager>& instance(engine::Runtime& runtime);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Spawns a bird every 1 to maxWaittime seconds of game time until stopped.
  engine::Routine StartSpawning(float maxWaittime);
  // Pops every live bird after a short, staggered delay, without reward.
  void DestroyAllBonuses();
  // The delays of those pops from one draw per bird: each bird waits its
  // own draw plus the one before it, so the delays stagger without adding up.
  static std::vector<float> PopDelays(const std::vector<float>& draws);
  int CalculateMoneyPrices();
  BirdType ChooseRandomBirdType();
  engine::Rect CalculateScreenCornersAtDepth(float depth) const;
  std::array<engine::Vector3, 4> RecalculateScreenCornersAtDepth();
  // Whether a world point lies between the view's left and right side
  // planes; a point on a plane is outside.
  bool CheckLeftRigthCameraSide(const engine::Vector3& targetPosition) const;

  // Sends one bird from a spawn point now (a step of the spawning routine).
  BonusController* SpawnBird(engine::Transform& spawnPoint);

 private:
  void PlaceSpawnPointsOnSides();
};

}  // namespace kestrabo
