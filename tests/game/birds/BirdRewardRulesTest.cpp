// What a hit bird grants, counted: the shots of each gun family, the gun
// it picks drawn evenly among those it may give, and the shop's "New Gun"
// button priced again once a bird has given a gun.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/common/ProjectileType.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/PowerUp.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

constexpr ProjectileType kBought[] = {ProjectileType::Explosive, ProjectileType::ShotGun, ProjectileType::MachineGun,
                                      ProjectileType::Granade};

ProjectileType Lent(ProjectileType kind) {
  switch (kind) {
    case ProjectileType::Explosive:
      return ProjectileType::ExplosiveTMP;
    case ProjectileType::ShotGun:
      return ProjectileType::ShotGunTMP;
    case ProjectileType::MachineGun:
      return ProjectileType::MachineGunTMP;
    default:
      return ProjectileType::GranadeTMP;
  }
}

struct BirdRewards : test::GameSceneFixture {
  BonusManager* manager = nullptr;

  void SetUp() override {
    GameSceneFixture::SetUp();
    Open();
    ASSERT_TRUE(StepUntil([&] { return scene.constructor && scene.constructor->CurrentModelVoxelsCount > 0; }, 2000));
    Step(30);
    manager = BonusManager::instance(rt).get();
    ASSERT_NE(manager, nullptr);
    scene.levelManager->ThisLevelSettings->levelType = LevelType::Normal;
  }
  SaveLoadManager& save() { return *scene.saveLoad; }
  DataToSave& record() { return *save().LastSavedData; }
  ProjCounter& counter(ProjectileType kind) { return *save().GetGunFromEnum(kind)->projCounter; }
  // A fresh record owning just these guns, with no shots.
  void Own(const std::vector<ProjectileType>& guns) {
    *save().LastSavedData = DataToSave::SceneDefault();
    save().UpdateLevelValues();
    save().ResetTemporaryGuns();
    for (ProjectileType kind : guns) save().EnableConcreteGun(save().GetGunFromEnum(kind), nullptr);
  }
  engine::Ref<BonusController> Spawn() {
    engine::Ref<BonusController> bird = manager->SpawnBird(*manager->SpawnPoints[0]);
    Step(1);
    return bird;
  }
  // A bird hit in a normal level whose only reward is `reward`.
  void HitFor(BonusType reward) {
    manager->NormalLevelBonusTypes = {reward};
    engine::Ref<BonusController> bird = Spawn();
    bird->OnCollisionEnter(engine::Collision{});
  }
};

TEST_F(BirdRewards, ShotsComeByGunFamilyThreeThreeOneFive) {
  const std::map<ProjectileType, int> shots = {{ProjectileType::Explosive, 3},
                                               {ProjectileType::ShotGun, 3},
                                               {ProjectileType::MachineGun, 1},
                                               {ProjectileType::Granade, 5}};
  for (ProjectileType kind : kBought) {
    SCOPED_TRACE(ToString(kind));
    std::vector<ProjectileType> others;
    for (ProjectileType k : kBought)
      if (k != kind) others.push_back(k);

    // Ammunition for the one gun owned.
    Own({kind});
    HitFor(BonusType::Ammo);
    EXPECT_EQ(counter(kind).Count, shots.at(kind)) << "ammo";

    // The one gun not owned, given with its shots.
    Own(others);
    HitFor(BonusType::Gun);
    EXPECT_TRUE(counter(kind).Activated);
    EXPECT_EQ(counter(kind).Count, shots.at(kind)) << "a new gun";

    // The one gun not owned, lent: its lent partner gets the shots.
    Own(others);
    HitFor(BonusType::TemporatyGun);
    EXPECT_FALSE(counter(kind).Activated) << "lent, not given";
    EXPECT_TRUE(counter(Lent(kind)).Activated);
    EXPECT_EQ(counter(Lent(kind)).Count, shots.at(kind)) << "a lent gun";
    Step(60 * 6);  // the birds of this case are gone
  }
}

// 400 draws among four guns: each comes about 100 times. A draw stuck on a
// few orders of the list (or never reaching one gun) is far outside.
TEST_F(BirdRewards, TheGunABirdPicksIsDrawnEvenlyAmongThoseItMayGive) {
  engine::Ref<BonusController> bird = Spawn();
  struct Case {
    const char* name;
    std::function<ProjectileType()> draw;
  };
  const Case cases[] = {
      {"a lent gun, none owned",
       [&] {
         Own({});
         bird->TemporaryGun();
         for (ProjectileType k : kBought)
           if (counter(Lent(k)).Count > 0) return k;
         return ProjectileType::Normal;
       }},
      {"a new gun, none owned",
       [&] {
         Own({});
         bird->AddGun();
         for (ProjectileType k : kBought)
           if (counter(k).Activated) return k;
         return ProjectileType::Normal;
       }},
      {"ammo, all owned",
       [&] {
         Own({kBought[0], kBought[1], kBought[2], kBought[3]});
         bird->AddAmmo();
         for (ProjectileType k : kBought)
           if (counter(k).Count > 0) return k;
         return ProjectileType::Normal;
       }},
  };
  constexpr int kDraws = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<ProjectileType, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[c.draw()];
    EXPECT_EQ(seen.count(ProjectileType::Normal), 0u) << "every draw gives a gun";
    for (ProjectileType k : kBought) {
      // Four standard deviations around 100.
      EXPECT_GE(seen[k], 65) << ToString(k);
      EXPECT_LE(seen[k], 135) << ToString(k);
    }
  }
}

TEST_F(BirdRewards, AGunFromABirdRepricesTheShopsNewGunButton) {
  const std::vector<int> prices = scene.difficulty->GunPrices;
  ASSERT_GE(prices.size(), 2u);
  ASSERT_LT(prices[0], prices[1]);
  Own({});
  const int coins = (prices[0] + prices[1]) / 2;
  save().IncreaseMoneyAndSave(coins - record().Money, false);
  Step(60);
  PowerUp& gunButton = *scene.shop.powerUps[static_cast<size_t>(PowerUpType::NextGun)];
  engine::Button& press = *scene.shop.powerUpButtons[static_cast<size_t>(PowerUpType::NextGun)];
  ASSERT_EQ(gunButton.PriceText->text, std::to_string(prices[0]));
  ASSERT_TRUE(gunButton.AvailabilityCanvasGroup->interactable);

  HitFor(BonusType::Gun);
  Step(60);
  EXPECT_EQ(save().GetActivatedGuns().size(), 1u);
  EXPECT_EQ(gunButton.powerUpValues->NextPrice, prices[1]);
  EXPECT_EQ(gunButton.PriceText->text, std::to_string(prices[1]));
  EXPECT_FALSE(gunButton.AvailabilityCanvasGroup->interactable);

  // On the shop, the button takes no tap, and the coins stay.
  scene.ui->ChangeToPanel(0);
  Step(90);
  press.Press();
  Step(2);
  EXPECT_EQ(record().Money, coins);
  EXPECT_EQ(save().GetActivatedGuns().size(), 1u);
}

}  // namespace
}  // namespace kestrabo
