#pragma once
#include <vector>

#include "game/common/GunsLevelType.h"
#include "game/common/LevelType.h"
#include "game/common/ProjectileType.h"

namespace kestrabo {

class SaveLoadManager;
class UIManager;
class Gun;

// The settings of one level: its kind, its gun rule and, for every kind but
// Normal, the one special gun (whose counter holds the level's shots) and
// the countdown of a time trial. Shots and time grow with the size of the
// level's model; the gun is drawn from a short list.
class LevelSettins {
 public:
  SaveLoadManager* mySaveLoadMgr = nullptr;  // finds the gun buttons
  UIManager* myUIManager = nullptr;          // held
  LevelType levelType = LevelType::Normal;
  GunsLevelType gunsLEvelType = GunsLevelType::AllGunsAllowed;
  Gun* SpecialLevelGun = nullptr;  // none for a Normal level
  float LevelTimer = 0.0f;         // seconds; 0 for a Normal level

  // An empty record (a Normal level with no gun); levels are made with the
  // other constructor.
  LevelSettins() = default;
  // `ProjectileTypeList` empty means no list (the four level guns); one
  // entry names the gun outright. `_IfOneGunAmmoCount` is carried for the
  // callers' sake: the shots always follow the voxel count.
  LevelSettins(LevelType _levelType, GunsLevelType _gunsLEvelType, UIManager* _myUIManager,
               SaveLoadManager* _mySaveLoadMgr, int voxelCount, const std::vector<ProjectileType>& ProjectileTypeList,
               int _IfOneGunAmmoCount);

  // One of the list's guns, drawn by a seeded shuffle with a random seed 0..4.
  Gun* ChooseRandomBonusMAinGunType(const std::vector<ProjectileType>& ProjectileTypeList);
  // Writes the special gun's shots and the countdown; GunAmmo has no effect.
  void FillValues(int GunAmmo, int VoxelCount);

  static int HowManyAmmo(const Gun* myProjectile, LevelType kind, int VoxelCount);
  static float GetLevelTimer(const Gun* myProjectile, LevelType kind, int VoxelCount);
  // The same rules by gun kind.
  static int HowManyAmmo(ProjectileType gun, LevelType kind, int VoxelCount);
  static float GetLevelTimer(ProjectileType gun, LevelType kind, int VoxelCount);
};

}  // namespace kestrabo
