#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "game/autoplay/BotStyle.h"
#include "game/autoplay/PersonHabits.h"

namespace engine {
class AdvertisingClient;
class Camera;
class Canvas;
class EventSystem;
class Transform;
}  // namespace engine

namespace kestrabo {

class BotFinger;
class AutoShopper;
class BonusController;
class LevelManager;
class ObjectConstructor;
class ShootingManager;
class UIDrag;
class UIPowerUpShower;
class VoxelCube;

// A bot that plays the game through the real input path, as a finger
// would: whenever the aim panel is up and waiting for a shot it picks a
// standing voxel, presses the slingshot handle, drags it until the aim
// lands on that voxel and lets go; now and then it first taps one of the
// gun buttons it owns. Panels that wait for a choice get the tap that keeps
// the game going. Every choice comes from its own generator, so a seed
// fixes the run.
//
// Played as a person (BotStyle::Person) it makes a person's errors: it
// picks only voxels it can see, its pull misses the point it wants by a
// few pixels, it looks a while between shots, it swipes to turn the
// animal (also while a shot is in the air) and now and then takes a gun
// whose counter is empty.
class AutoPlayer : public engine::Component {
 public:
  uint32_t seed = 0;
  BotStyle style = BotStyle::Exact;
  PersonHabits habits;                       // how the person bot errs
  engine::Camera* camera = nullptr;          // what the person bot can see
  UIDrag* aim = nullptr;                     // the slingshot handle
  engine::Transform* aimPanel = nullptr;     // up (scale 1) while a shot is awaited
  ShootingManager* shooting = nullptr;       // the gun in hand
  ObjectConstructor* constructor = nullptr;  // the standing voxels
  LevelManager* levelManager = nullptr;
  std::vector<UIPowerUpShower*> guns;
  engine::Canvas* canvas = nullptr;                // where panels' buttons are looked for
  AutoShopper* shopper = nullptr;                  // optional: visits the shop between shots
  const engine::AdvertisingClient* ads = nullptr;  // the card on screen, if any
  float watchAdChance = 0.5f;                      // on a panel, the chance to take the ad button over the plain one
  float watchToEndChance = 0.6f;                   // a rewarded card is watched to its end, or else skipped
  float gunSwitchChance = 0.3f;                    // before a shot, the chance to take another owned gun
  int machineGunHoldFrames = 300;                  // how long a stream is held at most
  int aimHoldFrames = 20;                          // frames the aim rests on the voxel before the release
  float passingBirdChance = 0.1f;                  // in a level with a model, the chance to try a bird in view

  // What the bot has done, for tests and the run report.
  int shotsAimed = 0;     // drags released while the level was still on
  int shotsOnTarget = 0;  // of which the aim sat on the chosen voxel at release
  int birdShots = 0;      // drags aimed at a bird
  int gunTaps = 0;
  int panelTaps = 0;
  int swipes = 0;         // the animal turned by a sideways drag
  int emptyGunPicks = 0;  // guns taken with an empty counter

  void Awake() override;
  void Start() override;

  // The finger position (screen pixels) that puts the aim on `target`,
  // given the aim at the current finger and the aim's change per pixel.
  static engine::Vector2 Solve(const engine::Vector2& finger, const engine::Vector3& aimNow,
                               const engine::Vector3& perPixelX, const engine::Vector3& perPixelY,
                               const engine::Vector3& target);

 private:
  engine::Routine Play();
  engine::Routine Shoot();
  engine::Routine MaybeSwitchGun();
  // A sideways drag on the aim panel, away from the handle.
  engine::Routine Swipe();
  bool person() const { return style == BotStyle::Person; }
  // In the view and not hidden behind other standing voxels.
  bool Seen(const VoxelCube& voxel);
  // The cells of the standing voxels, for Seen.
  void MapStanding();
  static int64_t CellKey(const engine::Vector3Int& cell);
  bool ShotAwaited() const;
  bool LevelOver() const;
  VoxelCube* PickVoxel();
  bool PickSkyTarget(engine::Vector3& target);
  // A bird flying in view, not yet hit; none when no bird is in the air.
  BonusController* PickBird();
  // Leads this bird from now on (none: no bird); true for a bird.
  bool FollowBird(BonusController* bird);
  // Where the bird will be when a shot released now lands: its position
  // plus its motion over the flight time, the motion measured from frame
  // to frame.
  engine::Vector3 LeadBird(const BonusController& bird);
  void TapPanelButton();
  bool WantsToSkipCard();
  engine::Vector2 ClampToScreen(engine::Vector2 p) const;
  engine::EventSystem& events();
  BotFinger touch();  // the bot's finger, through the input layer

  engine::Random random_;
  std::vector<VoxelCube*> standing_;
  std::unordered_set<int64_t> occupied_;  // cells of standing_
  engine::Ref<BonusController> bird_;     // the bird being led
  engine::Vector3 birdLast_{0.0f};        // where it was the frame before
  engine::Vector3 birdVelocity_{0.0f};
  int cardsDecided_ = 0;  // cards the bot has made up its mind about
  bool skipThisCard_ = false;
};

}  // namespace kestrabo
