#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/autoplay/BotStyle.h"
#include "game/common/GameLayers.h"
#include "game/common/ProjectileType.h"
#include "game/scene/EffectsRig.h"
#include "game/scene/PanelsRig.h"
#include "game/scene/ScreensRig.h"
#include "game/scene/ShopRig.h"
#include "game/scene/TutorialRig.h"

namespace engine {
class AdvertisingClient;
class Camera;
class Canvas;
class Image;
class Runtime;
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

class AdsManager;
class AutoPlayer;
class AutoRotator;
class InvariantChecker;
class StuckWatch;
class RunTally;
class BallTrajectory;
class CameraShake;
class DestroyManager;
class FloodFill3d;
class GameDifficultyManager;
class GameManager;
class HitWallManager;
class InterfaceCamera;
class LevelManager;
class MusicManager;
class ObjectConstructor;
class SaveLoadManager;
class ShootingManager;
class SoundManager;
class SwipeToRotate;
class UIButtonWithPrice;
class UIDrag;
class UIManager;
class UIMoneyDisplay;
class UIPowerUpShower;
class SOVoxelDatabaseIndexes;
struct GameConfig;
struct ModelDatabase;
struct RunStats;
struct ServiceClients;

// The game scene "Kestrabo": every object of the game, wired and tuned from
// the scene data. The same assembly serves the game, its tests and its
// benchmarks; `Build` hands back the main components so that callers can
// watch the game without searching the scene.
struct KestraboScene {
  struct Resources {
    std::shared_ptr<const GameConfig> config;
    std::shared_ptr<const SOVoxelDatabaseIndexes> database;  // the level models
    std::shared_ptr<const ModelDatabase> looks;              // skins and birds; may be null (plain balls)
    bool autoplay = false;                                   // the bot plays through the pointer events
    BotStyle bot = BotStyle::Exact;                          // how it plays
    bool givesUpStuckLevels = false;                         // a level no shot can finish is given up
    bool checkInvariants = false;                            // the game's rules are checked as it runs
    uint32_t seed = 0;                                       // the bot's choices
    std::shared_ptr<RunStats> stats;                         // optional: the run's record, kept across reloads
    int startScreen = 1;                                     // 0 shop, 1 gameplay, 2 settings
    int startLevel = -1;                                     // development: the first-start record at this level
    int64_t startMoney = -1;                                 // development: the first-start record with these coins
    std::shared_ptr<engine::AdvertisingClient> ads;          // installed on the runtime; none: no advertising
    std::shared_ptr<ServiceClients> services;                // none: no outside services start
  };

  GameLayers layers;
  engine::Camera* camera = nullptr;
  CameraShake* shaker = nullptr;
  engine::Transform* cameraRig = nullptr;
  engine::Transform* modelTurner = nullptr;  // turned by the swipe and the sway
  ObjectConstructor* constructor = nullptr;
  DestroyManager* destroyManager = nullptr;
  FloodFill3d* floodFill = nullptr;
  SoundManager* sound = nullptr;
  MusicManager* music = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  GameDifficultyManager* difficulty = nullptr;
  HitWallManager* hitWall = nullptr;
  LevelManager* levelManager = nullptr;
  GameManager* gameManager = nullptr;
  UIManager* ui = nullptr;
  ShootingManager* shooting = nullptr;
  BallTrajectory* trajectory = nullptr;
  UIDrag* aim = nullptr;
  SwipeToRotate* swipe = nullptr;
  AutoRotator* sway = nullptr;
  InterfaceCamera* uiCamera = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Transform* aimPanel = nullptr;
  std::vector<UIPowerUpShower*> guns;
  UIButtonWithPrice* buyAmmo = nullptr;
  std::vector<UIMoneyDisplay*> moneyDisplays;
  AutoPlayer* autoPlayer = nullptr;
  StuckWatch* stuckWatch = nullptr;
  InvariantChecker* invariants = nullptr;
  RunTally* tally = nullptr;
  ScreensRig screens;
  ShopRig shop;
  PanelsRig panels;
  TutorialRig tutorial;
  EffectsRig effects;

  // Builds the whole scene in one construction, so every component wakes
  // with its fields set. The runtime's services (physics, event system,
  // renderer, audio) are expected to be attached already.
  static KestraboScene Build(engine::Scene& scene, const Resources& resources);

  // Registers the loading scene and the game scene under their names; the
  // loading scene goes on to the game scene. `built` (optional) hears of
  // every build of the game scene, the first and each reload.
  static void Register(engine::Runtime& runtime, Resources resources,
                       std::function<void(const KestraboScene&)> built = nullptr);

  UIPowerUpShower* Gun(ProjectileType kind) const;
};

}  // namespace kestrabo
