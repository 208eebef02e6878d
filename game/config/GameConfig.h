#pragma once
#include "game/config/AimConfig.h"
#include "game/config/AudioConfig.h"
#include "game/config/BannerConfig.h"
#include "game/config/BirdConfig.h"
#include "game/config/CameraConfig.h"
#include "game/config/DestructionConfig.h"
#include "game/config/DifficultyConfig.h"
#include "game/config/GridConfig.h"
#include "game/config/GunsConfig.h"
#include "game/config/HitWallConfig.h"
#include "game/config/PowerUpsConfig.h"
#include "game/config/ProgressConfig.h"
#include "game/config/ProjectileConfig.h"
#include "game/config/RotationConfig.h"
#include "game/config/ServicesConfig.h"
#include "game/config/SettingsConfig.h"
#include "game/config/SkinsConfig.h"
#include "game/config/TrajectoryConfig.h"
#include "game/config/TutorialConfig.h"
#include "game/config/UiConfig.h"

namespace kestrabo {

// Every tuning value of the game scene, one member per table of the scene
// data file. A default-constructed GameConfig is the shipped tuning, so
// tests and tools can run without the file; the game itself loads the file
// (ConfigLoader) and refuses to start on a bad one.
struct GameConfig {
  GridConfig grid;
  CameraConfig camera;
  RotationConfig rotation;
  GunsConfig guns;
  ProjectileConfig projectile;
  TrajectoryConfig trajectory;
  AimConfig aim;
  DestructionConfig destruction;
  HitWallConfig hitWall;
  BannerConfig banner;
  TutorialConfig tutorial;
  DifficultyConfig difficulty;
  PowerUpsConfig powerUps;
  ProgressConfig progress;
  SkinsConfig skins;
  BirdConfig birds;
  AudioConfig audio;
  UiConfig ui;
  ServicesConfig services;
  SettingsConfig settings;

  friend bool operator==(const GameConfig&, const GameConfig&) = default;
};

}  // namespace kestrabo
