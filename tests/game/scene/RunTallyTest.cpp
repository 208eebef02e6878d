#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/RunStats.h"
#include "game/economy/DataToSave.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

int CountOf(const std::map<ProjectileType, int>& counts, ProjectileType kind) {
  auto it = counts.find(kind);
  return it == counts.end() ? 0 : it->second;
}

struct RunTallyFixture : GameSceneFixture {
  // A finger on the handle, pulled down, held, and let go.
  void Drag(int holdFrames) {
    const engine::Vector2 from = scene.aim->GetComponent<engine::RectTransform>()->screenRect().center();
    events->PointerDown(0, from);
    for (int i = 1; i <= 10; ++i) {
      events->PointerMove(0, from + engine::Vector2(0.0f, 12.0f * i));
      Step();
    }
    Step(holdFrames);
    events->PointerUp(0, from + engine::Vector2(0.0f, 120.0f));
    Step(30);
  }
  void WaitForAShot() {
    ASSERT_TRUE(StepUntil([&] { return scene.aimPanel->localScale().x > 0.999f; }, 900));
  }
};

// The shots of a run are the ammunition taken from each gun's counter: a
// shotgun burst is one shot whatever its pellets, and a machine gun with one
// unit left is one shot however often the finger comes back to it; the
// releases of the finger are counted apart.
TEST_F(RunTallyFixture, ShotsAreAmmunitionTakenAndReleasesAreCountedApart) {
  DataToSave record = DataToSave::SceneDefault();
  record.GameLevel = 1;
  record.ShotGun->Activated = true;
  record.ShotGun->Count = 2;
  record.MachGun->Activated = true;
  record.MachGun->Count = 1;
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
  Open();
  WaitForAShot();
  const RunStats& stats = *resources.stats;

  scene.shooting->SwitchGun(scene.saveLoad->GetGunFromEnum(ProjectileType::ShotGun));
  Drag(20);
  EXPECT_EQ(CountOf(stats.shots, ProjectileType::ShotGun), 1) << "six pellets, one shot";
  EXPECT_EQ(CountOf(stats.releases, ProjectileType::ShotGun), 1);
  EXPECT_EQ(scene.saveLoad->LastSavedData->ShotGun->Count, 1);

  WaitForAShot();
  scene.shooting->SwitchGun(scene.saveLoad->GetGunFromEnum(ProjectileType::MachineGun));
  for (int i = 0; i < 4; ++i) {
    WaitForAShot();
    Drag(3 * 60);  // a unit lasts about five seconds of fire
  }
  EXPECT_EQ(CountOf(stats.shots, ProjectileType::MachineGun), 1) << "one unit of ammunition";
  EXPECT_EQ(CountOf(stats.releases, ProjectileType::MachineGun), 4);
  EXPECT_EQ(scene.saveLoad->LastSavedData->MachGun->Count, 0);
  EXPECT_EQ(CountOf(stats.shots, ProjectileType::Normal), 0) << "no normal ball was fired";
}

}  // namespace
}  // namespace kestrabo::test
