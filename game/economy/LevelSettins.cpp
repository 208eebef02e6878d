/*
 * Sets up a special level: picks its gun, then derives the gun's shots and the level's time from
 * the model's voxel count. The constructor drives it all, and a normal level leaves it at once
 * without touching a gun. The static calculations depend only on their arguments, so they can be
 * asked without building a level.
 */
#include "game/economy/LevelSettins.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/common/RandomizeList.h"
#include "game/economy/Gun.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/economy/detail/RoundHalfToEven.h"

namespace kestrabo {

using detail::RoundHalfToEven;

LevelSettins::LevelSettins(LevelType _levelType, GunsLevelType _gunsLEvelType, UIManager* _myUIManager,
                           SaveLoadManager* _mySaveLoadMgr, int voxelCount,
                           const std::vector<ProjectileType>& ProjectileTypeList, int _IfOneGunAmmoCount)
    : mySaveLoadMgr(_mySaveLoadMgr), myUIManager(_myUIManager), levelType(_levelType), gunsLEvelType(_gunsLEvelType) {
  if (levelType == LevelType::Normal) return;
  // A list with exactly one kind fixes the gun; an empty or longer list leads to a random pick.
  SpecialLevelGun = ProjectileTypeList.size() == 1 ? mySaveLoadMgr->GetGunFromEnum(ProjectileTypeList.front())
                                                   : ChooseRandomBonusMAinGunType(ProjectileTypeList);
  // A scene without the level gun's button is a data error of ours; the
  // level then runs without a gun rather than crash.
  if (!SpecialLevelGun) return;
  // The counter is filled before the display is told, since UpdateText shows the shots left.
  FillValues(_IfOneGunAmmoCount, voxelCount);
  SpecialLevelGun->UpdateText();
  SpecialLevelGun->UpdateProjectile(nullptr);
}

Gun* LevelSettins::ChooseRandomBonusMAinGunType(const std::vector<ProjectileType>& ProjectileTypeList) {
  static const std::vector<ProjectileType> kAllLevelGuns = {ProjectileType::ExplosiveMain, ProjectileType::ShotGunMain,
                                                            ProjectileType::GranadeMain,
                                                            ProjectileType::MachineGunMain};
  // An empty list falls back to all four level guns, so there is at least one entry and back()
  // below is valid.
  const std::vector<ProjectileType>& kinds = ProjectileTypeList.empty() ? kAllLevelGuns : ProjectileTypeList;
  std::vector<Gun*> guns;
  guns.reserve(kinds.size());
  for (ProjectileType kind : kinds) guns.push_back(mySaveLoadMgr->GetGunFromEnum(kind));
  const int seed = mySaveLoadMgr->runtime().random().Range(0, 5);
  RandomizeList::Shuffle(guns, seed);
  return guns.back();
}

void LevelSettins::FillValues(int /*GunAmmo*/, int VoxelCount) {
  // Overwrites the count in the gun's own counter object, so whoever shares that counter sees the
  // level's shots too.
  SpecialLevelGun->projCounter->Count = HowManyAmmo(SpecialLevelGun, levelType, VoxelCount);
  LevelTimer = GetLevelTimer(SpecialLevelGun, levelType, VoxelCount);
}

int LevelSettins::HowManyAmmo(const Gun* myProjectile, LevelType kind, int VoxelCount) {
  // A null gun counts as Normal, which gets 10 shots, or -1 in a time trial.
  return HowManyAmmo(myProjectile ? myProjectile->ProjType : ProjectileType::Normal, kind, VoxelCount);
}

float LevelSettins::GetLevelTimer(const Gun* myProjectile, LevelType kind, int VoxelCount) {
  return GetLevelTimer(myProjectile ? myProjectile->ProjType : ProjectileType::Normal, kind, VoxelCount);
}

int LevelSettins::HowManyAmmo(ProjectileType gun, LevelType kind, int VoxelCount) {
  if (kind == LevelType::TimeTrial) return -1;  // unlimited: the clock is the limit
  if (kind != LevelType::BirdSeason && kind != LevelType::LimitedShots) return 10;
  const float n = static_cast<float>(VoxelCount);
  // Halves round to the even number: 5000 voxels give a = 20, and b = 2 from 2.5. That means 20
  // explosive or shotgun shots, 30 grenades (40 before the cap) and 2 for the machine gun.
  const int a = std::max(1, static_cast<int>(RoundHalfToEven(n / 250.0f)));
  const int b = std::max(1, static_cast<int>(RoundHalfToEven(n / 2000.0f)));
  switch (gun) {
    case ProjectileType::ExplosiveMain:
    case ProjectileType::ShotGunMain:
      return std::clamp(a, 6, 30);
    case ProjectileType::GranadeMain:
      return std::clamp(2 * a, 6, 30);
    case ProjectileType::MachineGunMain:
      return std::min(b, 5);
    default:
      return 10;
  }
}

float LevelSettins::GetLevelTimer(ProjectileType gun, LevelType kind, int VoxelCount) {
  // Worked out in minutes, 0.1 minute a step, and turned into seconds at the end.
  const bool timedGun = gun == ProjectileType::ExplosiveMain || gun == ProjectileType::ShotGunMain ||
                        gun == ProjectileType::MachineGunMain || gun == ProjectileType::GranadeMain;
  // Other level kinds and guns get a flat 6 seconds.
  if (kind != LevelType::TimeTrial || !timedGun) return 0.1f * 60.0f;
  const float n = static_cast<float>(VoxelCount);
  if (gun == ProjectileType::MachineGunMain) {
    // The floor of 1.5 steps means at least 9 seconds, and the cap is 60: 4000 voxels give 2
    // steps, or 12 seconds.
    const float m = std::max(1.5f, RoundHalfToEven(n / 2000.0f));
    return std::min(1.0f, m * 0.1f) * 60.0f;
  }
  // One step per 500 voxels, from 6 seconds up to 120: 5000 voxels give 10 steps, or 60 seconds,
  // and the cap is reached at 20 steps.
  const float a = std::max(1.0f, RoundHalfToEven(n / 500.0f));
  return std::min(a * 0.1f, 2.0f) * 60.0f;
}

}  // namespace kestrabo
