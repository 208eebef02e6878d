/*
 * Checks how changes to the player's record reach storage and how a record is brought back into
 * the game. The tests edit save->LastSavedData in memory, call the save manager and read the
 * result through Stored() or as the raw string under SaveableData. Timestamps come from
 * rt.clock(), which the tests advance by hand. The Restoration tests fill the record before they
 * call Restore() or UpdateHitWallValues(), since those carry its values into buttons, guns and the
 * hit wall.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/HitWallManager.h"
#include "game/economy/LevelState.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/economy/GunFixture.h"

namespace kestrabo {
namespace {

using test::GunFixture;
using test::SaveFixture;

using Money = GunFixture;

// A level that only has settings.
struct Level : LevelState {
  bool IsSomehowEnding() override { return false; }
  void ProcessEnding() override {}
  void IncreaseTimer(float) override {}
  void IncreaseShots(int) override {}
  void UpdateLoosing() override {}
};

TEST_F(Money, AddsTheAmountAndStoresTheWholeRecord) {
  save->LastSavedData->Money = 100;
  // The call does not change this field. Finding 12 in the stored record shows that more than the
  // money is written.
  save->LastSavedData->GameLevel = 12;
  save->IncreaseMoneyAndSave(40, true);
  EXPECT_EQ(save->LastSavedData->Money, 140);
  DataToSave stored = *Stored();
  EXPECT_EQ(stored.Money, 140);
  EXPECT_EQ(stored.GameLevel, 12);
  EXPECT_EQ(stored.LastTimestamp, SaveLoadManager::ToTicks(rt.clock().UtcNow()));
  EXPECT_EQ(Playing("coin"), 1);

  save->IncreaseMoneyAndSave(-65, false);
  EXPECT_EQ(Stored()->Money, 75);
  EXPECT_EQ(Playing("coin"), 1) << "no sound asked for";

  // Without this step the save before would already carry the expected timestamp, and the check
  // could not tell whether a change of 0 saved again.
  rt.clock().Advance(std::chrono::seconds(5));
  save->IncreaseMoneyAndSave(0, false);
  EXPECT_EQ(Stored()->Money, 75);
  EXPECT_EQ(Stored()->LastTimestamp, SaveLoadManager::ToTicks(rt.clock().UtcNow())) << "a change of 0 still saves";
}

TEST_F(Money, StopsAtTheEndsOfTheCoinRange) {
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t min = std::numeric_limits<int32_t>::min();
  // 40 more would pass the largest int32_t by 30. Signed overflow is undefined in C++, so the sum
  // has to stop at the limit.
  save->LastSavedData->Money = max - 10;
  save->IncreaseMoneyAndSave(40, false);
  EXPECT_EQ(Stored()->Money, max);
  save->LastSavedData->Money = min + 5;
  save->IncreaseMoneyAndSave(-40, false);
  EXPECT_EQ(Stored()->Money, min);
}

TEST_F(Money, CoinsWithoutASoundManagerStillSave) {
  rt.scene().DestroyImmediate(sound->gameObject());
  save->IncreaseMoneyAndSave(20, true);
  EXPECT_EQ(Stored()->Money, 20);
}

TEST_F(Money, AGiftFromAButtonBurstsThere) {
  PowerUp& button = *save->AllPowerups[4];
  button.ParticleEffect = {"burst", [](engine::SceneObject&) {}};
  save->AddMoney(&button, 25);
  EXPECT_EQ(Stored()->Money, 25);
  ASSERT_EQ(button.transform().childCount(), 1);
  EXPECT_EQ(button.transform().GetChild(0)->gameObject().name, "burst");
  // Without a button there is no place for a burst, but the coins still count: 25 + 5 = 30.
  save->AddMoney(nullptr, 5);
  EXPECT_EQ(Stored()->Money, 30);
}

TEST_F(SaveFixture, TwoSavesDifferOnlyInTheirTimestamp) {
  save->Save();
  const std::string first = *prefs->FindString("SaveableData");
  rt.clock().Advance(std::chrono::seconds(90));
  save->Save();
  const std::string second = *prefs->FindString("SaveableData");
  EXPECT_NE(first, second);
  DataToSave a = *SaveLoadManager::LoadBinaryFromString(first);
  DataToSave b = *SaveLoadManager::LoadBinaryFromString(second);
  // A tick is a ten-millionth of a second, so 90 s make 900,000,000 ticks.
  EXPECT_EQ(b.LastTimestamp - a.LastTimestamp, 90LL * 10000000);
  // With the timestamps made equal, encoding the older record must give the newer string byte for
  // byte. That needs a repeatable encoding and a load that loses nothing.
  a.LastTimestamp = b.LastTimestamp;
  EXPECT_EQ(SaveLoadManager::SaveToStringBinary(a), second);
}

TEST_F(SaveFixture, ALevelUsesUpANumberUnlessItIsABirdSeason) {
  auto& levels = rt.scene().CreateObject("levels").AddComponent<Level>();
  save->myLvlMgr = &levels;
  struct Case {
    const char* what;
    // Empty stands for a level manager without settings, which counts like a normal level.
    std::optional<LevelType> kind;
    int added;
  };
  const Case cases[] = {
      {"no level yet", std::nullopt, 1},         {"normal", LevelType::Normal, 1},
      {"time trial", LevelType::TimeTrial, 1},   {"limited shots", LevelType::LimitedShots, 1},
      {"bird season", LevelType::BirdSeason, 0},
  };
  for (const Case& c : cases) {
    levels.ThisLevelSettings.reset();
    if (c.kind) {
      levels.ThisLevelSettings = std::make_shared<LevelSettins>();
      levels.ThisLevelSettings->levelType = *c.kind;
    }
    // Puts a 7 into storage for this case. A bird season does not save, so Stored() would
    // otherwise still hold the 8 of the case before.
    save->LastSavedData->GameLevel = 7;
    save->Save();
    const std::string before = prefs->GetString("SaveableData");
    // The clock moves so that a save changes the string even if the level number stays. An equal
    // string therefore means that nothing was saved.
    rt.clock().Advance(std::chrono::seconds(1));
    save->IncreaseLevelAndSave();
    EXPECT_EQ(save->LastSavedData->GameLevel, 7 + c.added) << c.what;
    EXPECT_EQ(Stored()->GameLevel, 7 + c.added) << c.what;
    EXPECT_EQ(prefs->GetString("SaveableData") == before, c.added == 0) << c.what << ": saved only when counted";
  }
  // A number passed in is stored as given, even though the last case left a bird season in the
  // settings.
  save->IncreaseLevelAndSave(42);
  EXPECT_EQ(Stored()->GameLevel, 42);
}

using Restoration = GunFixture;

TEST_F(Restoration, PushesTheRecordIntoEveryButton) {
  DataToSave& d = *save->LastSavedData;
  d.CollectedSkins = {3};
  d.PowerLevel = 1;
  d.SizeLevel = 20;
  d.IdleCashLevel = 5;
  d.ExploGun.reset();
  d.ShotGun->Activated = true;
  d.ShotGun->Count = 4;
  const auto shotGun = d.ShotGun;
  // Taken before Restore(), so the table below can show that these two buttons keep their own
  // counters.
  const auto ownTmp = Gun(ProjectileType::ExplosiveTMP).projCounter;
  const auto ownMain = Gun(ProjectileType::GranadeMain).projCounter;
  Restore();

  EXPECT_EQ(d.CollectedSkins, (std::vector<int32_t>{3, 0})) << "skin 0 is always owned";
  ASSERT_TRUE(d.ExploGun) << "an absent counter is replaced by a fresh one";
  EXPECT_FALSE(d.ExploGun->Activated);
  EXPECT_EQ(d.ExploGun->Count, 0);
  EXPECT_EQ(d.ShotGun, shotGun) << "present counters stay as stored";

  struct Wire {
    ProjectileType kind;
    std::shared_ptr<ProjCounter> counter;
    std::shared_ptr<ProjSets> settings;
  };
  // Built after Restore(), as d.ExploGun is null until then. The first four kinds take the
  // record's counters; the TMP and Main kinds share settings objects with them.
  const Wire wires[] = {
      {ProjectileType::Explosive, d.ExploGun, shooting->ExploSet},
      {ProjectileType::ShotGun, d.ShotGun, shooting->ShotGunSet},
      {ProjectileType::MachineGun, d.MachGun, shooting->MachGunSet},
      {ProjectileType::Granade, d.Granade, shooting->GranadeSet},
      {ProjectileType::ExplosiveTMP, ownTmp, shooting->ExploSet},
      {ProjectileType::GranadeMain, ownMain, shooting->GranadeSet},
      {ProjectileType::ShotGunTMP, Gun(ProjectileType::ShotGunTMP).projCounter, shooting->ShotGunSet},
      {ProjectileType::MachineGunMain, Gun(ProjectileType::MachineGunMain).projCounter, shooting->MachGunSet},
      {ProjectileType::Normal, Gun(ProjectileType::Normal).projCounter, shooting->NormalSet},
  };
  for (const Wire& w : wires) {
    EXPECT_EQ(Gun(w.kind).projCounter, w.counter) << ToString(w.kind);
    EXPECT_EQ(Gun(w.kind).Settings, w.settings) << ToString(w.kind);
  }
  EXPECT_EQ(Gun(ProjectileType::LaserBeam).Settings, nullptr) << "not initialised";
  EXPECT_EQ(Gun(ProjectileType::GoTrouht).Settings, nullptr);

  // A shot of the owned gun changes the record: the button and the record share the counter.
  Gun(ProjectileType::ShotGun).projCounter->Count -= 1;
  save->Save();
  EXPECT_EQ(Stored()->ShotGun->Count, 3);

  EXPECT_EQ(Values(PowerUpType::Power).CurrentLevel, 1);
  EXPECT_EQ(Values(PowerUpType::Power).NextPrice, 200);
  EXPECT_FLOAT_EQ(Values(PowerUpType::IdleMoney).CurrentValue, 6.0f);
  EXPECT_FLOAT_EQ(Values(PowerUpType::Size).CurrentValue, 11.0f) << "past its last level";
  // The two are skin 3 and the skin 0 that Restore() added, so the price includes the added skin.
  EXPECT_EQ(Values(PowerUpType::CustomSkin).NextPrice, 300) << "two skins owned";
  // ShotGun is the activated gun; the fresh ExploGun counter does not count as owned.
  EXPECT_EQ(Values(PowerUpType::NextGun).NextPrice, 2000) << "one gun owned";
  EXPECT_EQ(Values(PowerUpType::FreeMoneyAd).NextPrice, 10);
  EXPECT_EQ(difficulty->CurrentAdCounter, 1);
}

TEST_F(Restoration, AFirstStartOwnsSkinZeroAndShowsLockedGuns) {
  *save->LastSavedData = DataToSave::SceneDefault();
  save->Load();
  Restore();
  EXPECT_EQ(save->LastSavedData->CollectedSkins, std::vector<int32_t>{0});
  EXPECT_TRUE(save->GetActivatedGuns().empty());
  EXPECT_EQ(save->GetNotActivatedGuns().size(), 4u);
}

TEST_F(Restoration, TheHitWallGetsTheLevelAndPowerWithTheModelsBox) {
  auto& wall = rt.scene().CreateObject("wall").AddComponent<HitWallManager>();
  auto& builder = rt.scene().CreateObject("builder").AddComponent<ObjectConstructor>();
  builder.CurrentModelBoundingBox = engine::Bounds(engine::Vector3(1, 2, 3), engine::Vector3(4, 5, 6));
  save->hitWallManager = &wall;
  save->objectCreator = &builder;
  save->LastSavedData->GameLevel = 10;
  save->LastSavedData->PowerLevel = 5;
  save->UpdateHitWallValues();
  // Level 10 asks for a power of 20. The record's power of 5 is a quarter of that, which agrees
  // with the 0.25 below.
  EXPECT_FLOAT_EQ(wall.LocalExpectedPowerLevelToPass, 20.0f);
  EXPECT_FLOAT_EQ(wall.LocalHitWallValue, 0.25f);
  EXPECT_EQ(wall.ModelBbox.center, engine::Vector3(1, 2, 3));
  EXPECT_EQ(wall.ModelBbox.size(), engine::Vector3(4, 5, 6));
  EXPECT_FLOAT_EQ(difficulty->CurrentGlobalHitWallValue, 0.5f);
}

}  // namespace
}  // namespace kestrabo
