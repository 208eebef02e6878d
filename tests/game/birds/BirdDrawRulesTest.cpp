// A hit bird's reward drawn evenly from its level kind's list, the skin it
// wins drawn evenly among those not owned and then worn, each reward kept
// in the stored record the moment it is given, and the bird's own model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/common/BirdType.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/ShopManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/Animal.h"
#include "game/shooting/ShootingManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

struct BirdDraws : test::GameSceneFixture {
  BonusManager* manager = nullptr;
  engine::Ref<BonusController> bird;

  void SetUp() override {
    GameSceneFixture::SetUp();
    Open();
    ASSERT_TRUE(StepUntil([&] { return scene.constructor && scene.constructor->CurrentModelVoxelsCount > 0; }, 2000));
    Step(30);
    manager = BonusManager::instance(rt).get();
    ASSERT_NE(manager, nullptr);
    scene.levelManager->ThisLevelSettings->levelType = LevelType::Normal;
    bird = manager->SpawnBird(*manager->SpawnPoints[0]);
    Step(1);
    ASSERT_TRUE(bird);
  }
  SaveLoadManager& save() { return *scene.saveLoad; }
  DataToSave& record() { return *save().LastSavedData; }
  std::optional<DataToSave> Stored() {
    return SaveLoadManager::LoadBinaryFromString(rt.prefs().GetString("SaveableData"));
  }
  // A fresh record owning the first skin and no gun.
  void Fresh() {
    *save().LastSavedData = DataToSave::SceneDefault();
    save().UpdateLevelValues();
    save().ResetTemporaryGuns();
    record().CollectedSkins = {0};
    record().CurrentSkin = 0;
    ShopManager::instance(rt)->ShowEnabledSkins(record().CollectedSkins);
  }
  // A fresh bird hit in a normal level whose only reward is `reward`.
  void HitFor(BonusType reward) {
    manager->NormalLevelBonusTypes = {reward};
    engine::Ref<BonusController> b = manager->SpawnBird(*manager->SpawnPoints[0]);
    Step(1);
    b->OnCollisionEnter(engine::Collision{});
  }
};

// 500 draws among five rewards: each comes about 100 times.
TEST_F(BirdDraws, TheRewardIsDrawnEvenlyFromTheKindsList) {
  const std::vector<BonusType> all = {BonusType::Money, BonusType::TemporatyGun, BonusType::Gun, BonusType::Ammo,
                                      BonusType::UnlockAnimal};
  const struct {
    LevelType kind;
    std::vector<BonusType>* list;
  } cases[] = {{LevelType::Normal, &manager->NormalLevelBonusTypes},
               {LevelType::TimeTrial, &manager->TimeTrialLevelBonusTypes},
               {LevelType::BirdSeason, &manager->BirdSeasonLevelBonusTypes},
               {LevelType::LimitedShots, &manager->OneGunLevelBonusTypes}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    *c.list = all;
    std::map<BonusType, int> seen;
    for (int i = 0; i < 500; ++i) ++seen[bird->GiveMeBonus(c.kind)];
    for (BonusType b : all) {
      // Four standard deviations around 100.
      EXPECT_GE(seen[b], 64) << static_cast<int>(b);
      EXPECT_LE(seen[b], 136) << static_cast<int>(b);
    }
  }
}

// With only the first skin owned, each of the eight others is won about as
// often; the one won is worn and stored.
TEST_F(BirdDraws, TheSkinWonIsDrawnEvenlyAmongThoseNotOwnedWornAndStored) {
  ShopManager& shop = *ShopManager::instance(rt);
  std::map<int, int> seen;
  constexpr int kDraws = 320;
  for (int i = 0; i < kDraws; ++i) {
    Fresh();
    bird->UnlockAnimal();
    ASSERT_EQ(record().CollectedSkins.size(), 2u);
    const int won = record().CollectedSkins.back();
    ++seen[won];
    ASSERT_NE(won, 0);
    EXPECT_EQ(record().CurrentSkin, won);
    EXPECT_EQ(scene.shooting->CurrentAnimalType, shop.BulletSkins[static_cast<size_t>(won)]->Animaltype);
    const std::optional<DataToSave> stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->CollectedSkins, record().CollectedSkins);
    EXPECT_EQ(stored->CurrentSkin, won);
    if (HasFailure()) return;
  }
  for (int skin = 1; skin <= 8; ++skin) {
    // 40 expected, four standard deviations either side.
    EXPECT_GE(seen[skin], 16) << skin;
    EXPECT_LE(seen[skin], 64) << skin;
  }
}

// Each bird shows one model, of its own kind, and every kind flies.
TEST_F(BirdDraws, EachBirdShowsOneModelOfItsKindAndEveryKindFlies) {
  std::map<BirdType, int> seen;
  for (int i = 0; i < 60; ++i) {
    engine::Ref<BonusController> b = manager->SpawnBird(*manager->SpawnPoints[static_cast<size_t>(i % 2)]);
    Step(1);
    ASSERT_TRUE(b);
    int shown = 0;
    for (const Animal* model : b->AllAnimalsToShoot) shown += model->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(b->CurrentAnimal, nullptr);
    EXPECT_TRUE(b->CurrentAnimal->gameObject().activeSelf());
    ++seen[b->CurrentAnimal->thisBird];
    b->MoveOnSinus = false;  // gone on its next frame
  }
  EXPECT_EQ(seen.size(), 5u) << "all five kinds of bird";
}

// Coins, shots and a gun are in the stored record as soon as the bird
// bursts; a gun given hides the button of the same gun lent before.
TEST_F(BirdDraws, EachRewardIsStoredAtOnceAndAGivenGunReplacesItsLentButton) {
  Fresh();
  const int coins = record().Money;
  HitFor(BonusType::Money);
  ASSERT_GT(record().Money, coins);
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->Money, record().Money);

  // Every gun but the explosive one owned, and the explosive one lent.
  for (ProjectileType kind : {ProjectileType::ShotGun, ProjectileType::MachineGun, ProjectileType::Granade})
    save().EnableConcreteGun(save().GetGunFromEnum(kind), nullptr);
  HitFor(BonusType::TemporatyGun);
  Step(30);
  Gun& lent = *save().GetGunFromEnum(ProjectileType::ExplosiveTMP);
  ASSERT_EQ(lent.projCounter->Count, 3);
  ASSERT_GT(lent.transform().localScale().x, 0.0f) << "the lent gun's button shows";

  HitFor(BonusType::Gun);
  Step(30);
  Gun& given = *save().GetGunFromEnum(ProjectileType::Explosive);
  EXPECT_TRUE(given.projCounter->Activated);
  EXPECT_GT(given.transform().localScale().x, 0.0f);
  EXPECT_EQ(lent.transform().localScale().x, 0.0f) << "one button for the gun, the owned one";
  ASSERT_TRUE(Stored());
  EXPECT_TRUE(Stored()->ExploGun->Activated);
  EXPECT_EQ(Stored()->ExploGun->Count, 3);

  HitFor(BonusType::Ammo);
  int shots = 0;
  for (Gun* g : save().GetActivatedGuns()) shots += g->projCounter->Count;
  const std::optional<DataToSave> stored = Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ExploGun->Count + stored->ShotGun->Count + stored->MachGun->Count + stored->Granade->Count, shots);
  EXPECT_GT(shots, 3) << "the ammunition went to a gun";
}

}  // namespace
}  // namespace kestrabo
