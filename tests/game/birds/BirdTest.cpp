// A bonus bird in the game scene: its flight, its dismissal, its rewards by
// level kind with their fallbacks to coins, and the pops at a level's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/birds/BirdCounts.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/ShopManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/Animal.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;

// Runs in the full game scene, whose own spawner keeps working during the tests. Counters and
// money are therefore compared with values read just before the action, not with fixed totals. The
// manager pointer is taken once in SetUp and belongs to that scene, so after a reload it has to be
// fetched again.
struct Birds : test::GameSceneFixture {
  BonusManager* manager = nullptr;

  void SetUp() override {
    GameSceneFixture::SetUp();
    Open();
    // The first level stands; its spawner is running.
    ASSERT_TRUE(StepUntil([&] { return scene.constructor && scene.constructor->CurrentModelVoxelsCount > 0; }, 2000));
    Step(30);
    manager = BonusManager::instance(rt).get();
    ASSERT_NE(manager, nullptr);
  }

  DataToSave& record() { return *scene.saveLoad->LastSavedData; }
  BirdCounts& counts() { return resources.stats->birds; }
  // Changes the kind the standing level reports, without building another level.
  void SetLevelKind(LevelType kind) { scene.levelManager->ThisLevelSettings->levelType = kind; }

  // A bird from spawn point `point` (0 on the left, 1 on the right), past its first frame.
  engine::Ref<BonusController> Spawn(int point = 0) {
    // Tests that need the bird's starting pose, or must change it before it first updates, call
    // SpawnBird themselves instead of this helper. The returned reference turns false once the
    // bird is destroyed, which the tests use to see it go.
    engine::Ref<BonusController> bird = manager->SpawnBird(*manager->SpawnPoints[static_cast<size_t>(point)]);
    Step(1);
    return bird;
  }
  // Calls the collision handler directly with an empty collision, so no projectile has to be aimed
  // and the outcome cannot depend on what struck the bird.
  void Hit(BonusController& bird) { bird.OnCollisionEnter(engine::Collision{}); }
  std::string Text(const BonusController& bird) { return bird.BonusTextGO->GetComponent<engine::TextMesh>()->text; }

  std::vector<engine::AudioSource*> Playing() {
    std::vector<engine::AudioSource*> out;
    for (auto& o : rt.scene().objects())
      if (o->GetComponent<AudioSourceController>() && !o->destroyPending())
        if (auto* s = o->GetComponent<engine::AudioSource>(); s && s->isPlaying()) out.push_back(s);
    return out;
  }
  // A pool plays one of its clips at random, so any of them counts. Clips are matched by identity,
  // not by name, and an empty pool never matches.
  bool PlaysOneOf(const SoundFX& pool) {
    for (engine::AudioSource* s : Playing())
      if (std::find(pool.myAudios.begin(), pool.myAudios.end(), s->clip) != pool.myAudios.end()) return true;
    return false;
  }
  void OwnAllGuns() {
    // Four calls reach all guns only from a record that owns none.
    for (int i = 0; i < 4; ++i) scene.saveLoad->EnableNextGun();
  }
  // Skins are numbered from 0, so owning n of them leaves n as the first one missing. The shop is
  // told as well, so that it agrees with the record.
  void OwnSkins(int n) {
    record().CollectedSkins.clear();
    for (int i = 0; i < n; ++i) record().CollectedSkins.push_back(i);
    ShopManager::instance(rt)->ShowEnabledSkins(record().CollectedSkins);
  }
};

TEST_F(Birds, FliesItsWaveGrowingInAndShrinksAwayOnceOutsideThenGoesWithoutReward) {
  engine::Ref<BonusController> bird = manager->SpawnBird(*manager->SpawnPoints[0]);
  ASSERT_TRUE(bird);
  const Vector3 start = bird->transform().localPosition();
  // Read before the first step, because the bird's first frame already shrinks it.
  const Vector3 full = bird->transform().localScale();
  Step(1);  // it starts from nothing
  // Growth takes a second, so one frame gives a sixtieth of the full size.
  EXPECT_LT(glm::distance(bird->transform().localScale(), full / 60.0f), 1e-4f);
  Step(60);  // a second of flight
  // Sideways motion is measured from the start, but height is absolute. At time 1 the bird has
  // moved 0.25 across, and its height is sin(0.5), about 0.479, plus its random offset.
  EXPECT_NEAR(bird->transform().localPosition().x - start.x, 0.25f * bird->time, 1e-3f);
  EXPECT_NEAR(bird->transform().localPosition().y, std::sin(0.5f * bird->time) + bird->RandomOffset, 1e-4f);
  EXPECT_FALSE(bird->ScaleUp);
  EXPECT_LT(glm::distance(bird->transform().localScale(), full), 1e-4f);

  // Turned back out of the view, it shrinks over a second and is dismissed.
  const int money = record().Money;
  const int escaped = counts().escaped;
  bird->movingSpeed = -1.0f;
  // The reference is tested first so that a bird already gone is not dereferenced. The limit is 4
  // s.
  ASSERT_TRUE(StepUntil([&] { return !bird || bird->Exploding; }, 240));
  ASSERT_TRUE(bird);
  EXPECT_FALSE(manager->CheckLeftRigthCameraSide(bird->transform().position()));
  // The bird is still there on the frame it is dismissed and goes on the following one.
  Step(1);
  EXPECT_FALSE(bird);
  EXPECT_EQ(record().Money, money);
  EXPECT_EQ(counts().escaped, escaped + 1);
}

TEST_F(Birds, NotFlyingItIsDismissedOnItsFirstFrameAndRemovedOnTheNext) {
  engine::Ref<BonusController> bird = manager->SpawnBird(*manager->SpawnPoints[1]);
  // Has to be cleared before the first step, or the bird would fly for a frame.
  bird->MoveOnSinus = false;
  const int money = record().Money;
  Step(1);
  ASSERT_TRUE(bird);
  EXPECT_TRUE(bird->Exploding);
  // No delay is set, unlike after a hit, where the bird stays for its burst.
  EXPECT_FLOAT_EQ(bird->ExplodeInTime, 0.0f);
  EXPECT_TRUE(bird->RenderGameOBject->activeSelf());  // no burst
  Step(1);
  EXPECT_FALSE(bird);
  EXPECT_EQ(std::count(manager->CurrentBonuses.begin(), manager->CurrentBonuses.end(), bird), 0);
  EXPECT_EQ(record().Money, money);
}

TEST_F(Birds, EachLevelKindDrawsFromItsOwnList) {
  // One different reward in each list makes the random draw certain and shows which list it came
  // from. LimitedShots reads the OneGun list, and NONE has no list and falls back to coins.
  manager->NormalLevelBonusTypes = {BonusType::Ammo};
  manager->TimeTrialLevelBonusTypes = {BonusType::Gun};
  manager->BirdSeasonLevelBonusTypes = {BonusType::TemporatyGun};
  manager->OneGunLevelBonusTypes = {BonusType::UnlockAnimal};
  engine::Ref<BonusController> bird = Spawn();
  const struct {
    LevelType kind;
    BonusType drawn;
  } cases[] = {{LevelType::Normal, BonusType::Ammo},
               {LevelType::TimeTrial, BonusType::Gun},
               {LevelType::BirdSeason, BonusType::TemporatyGun},
               {LevelType::LimitedShots, BonusType::UnlockAnimal},
               {LevelType::NONE, BonusType::Money}};
  // Drawn several times, since a single draw could be right by chance.
  for (const auto& c : cases)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bird->GiveMeBonus(c.kind), c.drawn) << static_cast<int>(c.kind);
}

// What a hit pays when the reward drawn has something to give or not.
TEST_F(Birds, AHitPaysItsRewardOrCoinsWhenThereIsNothingToGive) {
  // Wrapped in a pool so that PlaysOneOf can look for it.
  SoundFX sheepCall;  // the call of the last skin
  sheepCall.myAudios = rt.audio().bank().Clips("animal.Sheep.RepeatingIdle");
  ASSERT_FALSE(sheepCall.myAudios.empty());
  // Drawn and paid differ where the reward has nothing to give: ammo needs an owned gun, a lent or
  // new gun needs one still missing, and a new animal needs fewer than 9 skins. With one gun owned
  // and Gun drawn, for instance, a second gun is paid. With all four, coins are.
  const struct {
    const char* name;
    BonusType drawn;
    int gunsOwned;  // -1: all four
    int skinsOwned;
    BonusType paid;
    const char* text;  // empty: "+" and the coins
  } cases[] = {
      {"ammo, no gun owned", BonusType::Ammo, 0, 1, BonusType::Money, ""},
      {"ammo for the gun owned", BonusType::Ammo, 1, 1, BonusType::Ammo, "+AMMO"},
      {"a lent gun, none owned", BonusType::TemporatyGun, 0, 1, BonusType::TemporatyGun, "BONUS GUN"},
      {"a lent gun, all four owned", BonusType::TemporatyGun, -1, 1, BonusType::Money, ""},
      {"a new gun", BonusType::Gun, 1, 1, BonusType::Gun, "NEW GUN"},
      {"a new gun, all four owned", BonusType::Gun, -1, 1, BonusType::Money, ""},
      {"a new animal, 8 owned", BonusType::UnlockAnimal, 0, 8, BonusType::UnlockAnimal, "NEW ANIMAL"},
      {"a new animal, all 9 owned", BonusType::UnlockAnimal, 0, 9, BonusType::Money, ""},
      {"coins", BonusType::Money, 0, 1, BonusType::Money, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record each time: no gun, the first skin.
    *scene.saveLoad->LastSavedData = DataToSave::SceneDefault();
    scene.saveLoad->UpdateLevelValues();
    if (c.gunsOwned < 0) OwnAllGuns();
    // Does nothing for -1, which the line above has handled.
    for (int i = 0; i < c.gunsOwned; ++i) scene.saveLoad->EnableNextGun();
    OwnSkins(c.skinsOwned);
    SetLevelKind(LevelType::Normal);
    // A list of one forces the draw.
    manager->NormalLevelBonusTypes = {c.drawn};

    const int money = record().Money;
    const size_t gunsBefore = scene.saveLoad->GetActivatedGuns().size();
    std::vector<int> shotsBefore;
    // Kept in the order of the scene's guns so each can be compared by index after the hit. A gun
    // without a counter is taken as 0.
    for (UIPowerUpShower* g : scene.guns) shotsBefore.push_back(g->projCounter ? g->projCounter->Count : 0);
    // Counted under the reward paid, not the one drawn, so a fallback shows up as Money.
    const int paidBefore = counts().rewards[c.paid];

    engine::Ref<BonusController> bird = Spawn();
    Hit(*bird);
    EXPECT_EQ(counts().rewards[c.paid], paidBefore + 1);
    EXPECT_TRUE(bird->BonusTextGO->activeSelf());
    if (c.paid == BonusType::Money) {
      // The amount must be one of the manager's prices, and the text must show that same amount.
      const int gained = record().Money - money;
      EXPECT_NE(std::find(manager->MoneyPrices.begin(), manager->MoneyPrices.end(), gained),
                manager->MoneyPrices.end());
      EXPECT_EQ(Text(*bird), "+" + std::to_string(gained));
    } else {
      EXPECT_EQ(record().Money, money);
      EXPECT_EQ(Text(*bird), c.text);
    }
    // A reward of shots goes to exactly one gun. A new gun counts too, since it comes loaded.
    int gunsWithMoreShots = 0;
    for (size_t i = 0; i < scene.guns.size(); ++i)
      gunsWithMoreShots += scene.guns[i]->projCounter && scene.guns[i]->projCounter->Count > shotsBefore[i];
    const bool shots = c.paid == BonusType::Ammo || c.paid == BonusType::TemporatyGun || c.paid == BonusType::Gun;
    EXPECT_EQ(gunsWithMoreShots, shots ? 1 : 0);
    // Only a new gun adds to the guns owned: a lent one brings shots but stays unowned.
    EXPECT_EQ(scene.saveLoad->GetActivatedGuns().size(), gunsBefore + (c.paid == BonusType::Gun ? 1 : 0));
    if (c.paid == BonusType::UnlockAnimal) {
      // The last missing skin is won, selected and saved, with its call.
      ASSERT_EQ(record().CollectedSkins.size(), 9u);
      // The ninth skin has index 8.
      EXPECT_EQ(record().CurrentSkin, 8);
      EXPECT_TRUE(PlaysOneOf(sheepCall));
      // Read back from the stored text, because the record in memory would look right even if
      // nothing had been saved.
      auto stored = SaveLoadManager::LoadBinaryFromString(rt.prefs().GetString("SaveableData"));
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->CollectedSkins.size(), 9u);
    }
  }
}

TEST_F(Birds, AHitBurstsWithTheBirdsCallPaysOnceAndGoesFiveSecondsLater) {
  SetLevelKind(LevelType::BirdSeason);
  manager->BirdSeasonLevelBonusTypes = {BonusType::Money};
  engine::Ref<BonusController> bird = Spawn();
  const int money = record().Money;
  const int hits = counts().hit;
  Hit(*bird);
  // Must neither pay nor count again.
  Hit(*bird);  // a second pellet of the same burst
  const int paid = record().Money - money;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(counts().hit, hits + 1);
  EXPECT_FALSE(bird->RenderGameOBject->activeSelf());
  EXPECT_FALSE(bird->GetComponent<engine::BoxCollider>()->enabled()) << "an unseen bird stops no shot";
  EXPECT_TRUE(bird->ParticleEffects->gameObject().activeSelf());
  EXPECT_TRUE(bird->ParticleEffects->isPlaying());
  EXPECT_TRUE(PlaysOneOf(bird->CurrentAnimal->HitSound));
  // The two steps bracket the 300 frames of 5 s: still there after 295, gone after 305.
  Step(60 * 5 - 5);
  EXPECT_TRUE(bird);
  Step(10);
  EXPECT_FALSE(bird);
  // Checked once more, as removal must not pay either.
  EXPECT_EQ(record().Money - money, paid);
}

TEST_F(Birds, TheWinningPopShowsTheTextBurstsAfterItsDelayWithTheHitSoundAndGivesNothing) {
  // Birds dropped from the list go on flying but are out of reach of DestroyAllBonuses.
  manager->CurrentBonuses.clear();  // only the birds of this test
  std::vector<engine::Ref<BonusController>> birds = {Spawn(0), Spawn(1), Spawn(0)};
  const int money = record().Money;
  const int popped = counts().popped;
  manager->DestroyAllBonuses();
  EXPECT_TRUE(manager->CurrentBonuses.empty());
  EXPECT_EQ(counts().popped, popped + 3);
  float previous = 0.0f;
  for (const auto& b : birds) {
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Exploding);
    EXPECT_TRUE(b->BonusTextGO->activeSelf());
    EXPECT_TRUE(b->RenderGameOBject->activeSelf());  // not yet
    // Its own draw plus the previous bird's: 0.1 to 0.5 s, never the sum of all.
    EXPECT_GE(b->WaitTimeTime - previous, 0.1f - 1e-5f);
    EXPECT_LE(b->WaitTimeTime - previous, 0.25f + 1e-5f);
    // Recovers this bird's own draw, which the next bird's wait includes. Draws of 0.1, 0.2 and
    // 0.15 give waits of 0.1, 0.3 and 0.35; the loop then finds 0.1, 0.3 - 0.1 = 0.2 and 0.35 -
    // 0.2 = 0.15, each within 0.1 to 0.25.
    previous = b->WaitTimeTime - previous;
  }
  // Waits are copied before any frame runs, so the comparison below does not depend on the field
  // keeping its value. A burst time of -1 means not burst yet, so only the first hidden frame is
  // recorded.
  std::vector<float> delays, burstAt(birds.size(), -1.0f);
  for (const auto& b : birds) delays.push_back(b->WaitTimeTime);
  // One second is enough, as the longest wait is 0.5 s.
  for (int frame = 1; frame <= 60; ++frame) {
    Step(1);
    for (size_t i = 0; i < birds.size(); ++i)
      if (burstAt[i] < 0.0f && !birds[i]->RenderGameOBject->activeSelf()) {
        burstAt[i] = float(frame) / 60.0f;
        EXPECT_TRUE(birds[i]->ParticleEffects->isPlaying());
        EXPECT_TRUE(PlaysOneOf(birds[i]->CurrentAnimal->HitSound));
      }
  }
  // Bursts can only fall on whole frames, hence a tolerance of one and a half.
  for (size_t i = 0; i < birds.size(); ++i) EXPECT_NEAR(burstAt[i], delays[i], 1.5f / 60.0f) << i;
  Step(60 * 6);
  for (const auto& b : birds) EXPECT_FALSE(b);
  EXPECT_EQ(record().Money, money);
}

TEST_F(Birds, EveryBirdSpawnedIsHitEscapedPoppedOrStillFlying) {
  SetLevelKind(LevelType::Normal);
  std::vector<engine::Ref<BonusController>> birds = {Spawn(0), Spawn(1), Spawn(0), Spawn(1)};
  // Each bird meets a different end: the first is hit, the second stops flying and escapes, the
  // third is popped and the fourth flies on.
  Hit(*birds[0]);
  birds[1]->MoveOnSinus = false;
  // The list is cut down to one bird so that the pop reaches no other.
  manager->CurrentBonuses = {birds[2]};
  manager->DestroyAllBonuses();
  // One frame dismisses the second bird and the next removes it.
  Step(2);
  const BirdCounts& c = counts();
  // Lower limits only, since the scene's own spawner may have added birds.
  EXPECT_GE(c.spawned, 4);
  EXPECT_GE(c.flying, 1);
  // The rule to keep: a spawned bird is in exactly one of these four counts, so any new way for a
  // bird to leave must move it out of flying and into another.
  EXPECT_EQ(c.spawned, c.hit + c.escaped + c.popped + c.flying);
}

}  // namespace
}  // namespace kestrabo

namespace kestrabo {
namespace {

// A reload of the game scene: the new scene's manager is the one birds
// reach, and the birds that went with the old scene are counted as flown off.
TEST_F(Birds, AfterAReloadTheNewManagerIsRegisteredAndTheOldBirdsAreAccountedFor) {
  Spawn(0);
  Spawn(1);
  // Hides the member of the same name on purpose, keeping the count from before the reload.
  const int builds = this->builds;
  rt.sceneManager().LoadNow(kGameSceneName);
  Step(2);
  ASSERT_EQ(this->builds, builds + 1);
  // Fetched again, because the fixture's own pointer still refers to the old scene's manager.
  BonusManager* now = BonusManager::instance(rt).get();
  ASSERT_NE(now, nullptr);
  // Both directions of the link must lead to the new objects.
  EXPECT_EQ(scene.levelManager->Bonusmgr, now);
  EXPECT_EQ(now->myLevelMGR, scene.levelManager);
  const BirdCounts& c = counts();
  // The counts live in the run's statistics and outlast the scene, so birds lost with it would
  // stay in flying for good if they were not moved over.
  EXPECT_EQ(c.flying, 0);
  EXPECT_EQ(c.spawned, c.hit + c.escaped + c.popped + c.flying);
  engine::Ref<BonusController> bird = now->SpawnBird(*now->SpawnPoints[0]);
  Step(1);
  EXPECT_EQ(std::count(now->CurrentBonuses.begin(), now->CurrentBonuses.end(), bird), 1);
}

}  // namespace
}  // namespace kestrabo
