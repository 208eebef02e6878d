/*
 * Checks the numbers behind the game's economy: power-up values and prices, shop prices, hit-wall
 * targets, idle income and the advertisement multiplier. Most tests feed tables of inputs to one
 * GameDifficultyManager and compare both what it returns and what it leaves in its own fields or
 * in the record passed to it. The manager reads gun ownership through the shared SaveLoadManager,
 * whereas owned skins come from the DataToSave handed in. Some results depend on earlier calls,
 * such as the place reached in the advertisement prices, so the order of calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "game/economy/DataToSave.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/Gun.h"
#include "game/economy/PowerUp.h"
#include "game/economy/PowerupCurrentValues.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {
namespace {

// Ten million ticks to the second make 600,000,000 to the minute. The type has to be 64 bits wide:
// 500 minutes are already 300,000,000,000 ticks.
constexpr int64_t kMinute = 60LL * 10000000;
// Some day in 2024, as the record's ticks.
constexpr int64_t kNow = 638400000000000000;

// The fixed seed makes the random draws repeat from run to run. `guns` points at the same objects
// that are registered with `save`, so a test can mark one as owned and the manager sees it.
struct Difficulty : ::testing::Test {
  engine::Runtime rt{engine::Runtime::Options{.seed = 7}};
  GameDifficultyManager* dif = nullptr;
  SaveLoadManager* save = nullptr;
  std::map<ProjectileType, Gun*> guns;

  Difficulty() {
    save = &rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
    for (ProjectileType k : {ProjectileType::Explosive, ProjectileType::ShotGun, ProjectileType::MachineGun,
                             ProjectileType::Granade, ProjectileType::ExplosiveTMP}) {
      auto& gun = rt.scene().CreateObject("gun").AddComponent<Gun>();
      gun.ProjType = k;
      save->AllGunsTypes.push_back(&gun);
      guns[k] = &gun;
    }
    dif = &NewManager();
  }
  // A manager as a fresh scene makes it.
  GameDifficultyManager& NewManager() {
    // Every manager made here shares `save` but starts with counters of its own. The entries
    // within each list differ, so a price tells which index was read.
    auto& m = rt.scene().CreateObject("difficulty").AddComponent<GameDifficultyManager>();
    m.mySAveLoadMgr = save;
    m.SkinPrices = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    m.GunPrices = {1000, 2000, 3000, 4000, 5000};
    m.AdPrices = {10, 20, 30};
    m.AdMultiplyers = {2, 3, 5};
    return m;
  }
  // Ten levels from 1 to 11 raise the value by 1 a level, and each level adds the initial cost of
  // 100 to the price.
  static PowerupCurrentValues Levelled() {
    PowerupCurrentValues p;
    p.MaxLevel = 10;
    p.InitialValue = 1.0f;
    p.MaxValue = 11.0f;
    p.InitialCost = 100;
    return p;
  }
};

TEST_F(Difficulty, APowerUpRisesToItsMaximumAndItsPriceKeepsGrowing) {
  struct Case {
    int level;
    float value;
    int price;
  };
  // At level 5 the value is 1 + 10 * 5 / 10 = 6 and the price 100 * (5 + 1) = 600. Level 15 holds
  // the value at 11 while the price goes on to 1600. Level -3 holds the value at 1, but the price
  // follows the formula below zero: 100 * (-3 + 1) = -200.
  const Case cases[] = {{0, 1.0f, 100}, {5, 6.0f, 600}, {10, 11.0f, 1100}, {15, 11.0f, 1600}, {-3, 1.0f, -200}};
  for (const Case& c : cases) {
    PowerupCurrentValues p = Levelled();
    dif->UpdatePowerUpValues(p, c.level);
    EXPECT_EQ(p.CurrentLevel, c.level);
    EXPECT_FLOAT_EQ(p.CurrentValue, c.value) << "level " << c.level;
    EXPECT_EQ(p.NextPrice, c.price) << "level " << c.level;
  }
  // No levels to climb: the initial value throughout.
  PowerupCurrentValues flat = Levelled();
  flat.MaxLevel = 0;
  dif->UpdatePowerUpValues(flat, 4);
  EXPECT_FLOAT_EQ(flat.CurrentValue, 1.0f);
  // A price past the 32-bit range stops at its end.
  PowerupCurrentValues dear = Levelled();
  // At level 3 the price would be four times the largest 32-bit number.
  dear.InitialCost = std::numeric_limits<int32_t>::max();
  dif->UpdatePowerUpValues(dear, 3);
  EXPECT_EQ(dear.NextPrice, std::numeric_limits<int32_t>::max());
}

TEST_F(Difficulty, TheSkinPriceFollowsTheOwnedSkinsUntilAllAreOwned) {
  PowerupCurrentValues p;
  p.powerUpType = PowerUpType::CustomSkin;
  DataToSave d;
  for (int owned = 0; owned <= 12; ++owned) {
    // All the entries are the same id, 0, so it is the length of the list that counts and not how
    // many different skins it holds.
    d.CollectedSkins.assign(size_t(owned), 0);
    dif->UpdateShopButtonValues(p, d);
    // The nine prices end at index 8, so 8 owned skins give 900, and so do 9 to 12.
    EXPECT_EQ(p.NextPrice, dif->SkinPrices[size_t(std::min(owned, 8))]) << owned << " owned";
  }
}

TEST_F(Difficulty, TheGunPriceCountsTheOwnedGuns) {
  PowerupCurrentValues p;
  p.powerUpType = PowerUpType::NextGun;
  DataToSave d;
  guns[ProjectileType::ExplosiveTMP]->projCounter->Activated = true;  // lent guns do not count
  dif->UpdateShopButtonValues(p, d);
  EXPECT_EQ(p.NextPrice, 1000);
  int owned = 0;
  for (ProjectileType k :
       {ProjectileType::MachineGun, ProjectileType::Granade, ProjectileType::ShotGun, ProjectileType::Explosive}) {
    guns[k]->projCounter->Activated = true;
    dif->UpdateShopButtonValues(p, d);
    // The number of owned guns is the index: the first gun moves the price from 1000 to 2000, the
    // fourth to 5000.
    EXPECT_EQ(p.NextPrice, dif->GunPrices[size_t(++owned)]);
  }
  // A list one entry short keeps its last price rather than reading past it.
  dif->GunPrices.pop_back();
  // Four guns are still owned but index 4 is gone, so the price falls back to index 3, which is
  // 4000.
  dif->UpdateShopButtonValues(p, d);
  EXPECT_EQ(p.NextPrice, 4000);
}

TEST_F(Difficulty, TheFreeMoneyListIsWalkedOnceAndRepeatsItsLastEntryUntilTheSceneReloads) {
  std::vector<std::string> lines;
  // The sink writes to the local `lines`, so the previous one has to be put back before this test
  // returns.
  auto previous = engine::Log::SetSink([&](std::string_view, std::string_view l) { lines.emplace_back(l); });
  PowerupCurrentValues p;
  p.powerUpType = PowerUpType::FreeMoneyAd;
  DataToSave d;
  std::vector<int> paid;
  // Five calls on three prices: the counter goes 0, 1, 2 and then stays at 2, and the log lines
  // show the index used for each call.
  for (int i = 0; i < 5; ++i) {
    dif->UpdateShopButtonValues(p, d);
    paid.push_back(p.NextPrice);
  }
  EXPECT_EQ(paid, (std::vector<int>{10, 20, 30, 30, 30}));
  EXPECT_EQ(lines, (std::vector<std::string>{"CurrentAdCounter 0", "CurrentAdCounter 1", "CurrentAdCounter 2",
                                             "CurrentAdCounter 2", "CurrentAdCounter 2"}));
  engine::Log::SetSink(previous);

  // The same save and data with a new manager give the first price again, so the place in the list
  // belongs to the manager and is not saved.
  GameDifficultyManager& reloaded = NewManager();
  reloaded.UpdateShopButtonValues(p, d);
  EXPECT_EQ(p.NextPrice, 10);

  // The levelled power-ups have no list price.
  PowerupCurrentValues power = Levelled();
  // An arbitrary mark that must survive the call, since prices of this kind come from
  // UpdatePowerUpValues.
  power.NextPrice = 123;
  dif->UpdateShopButtonValues(power, d);
  EXPECT_EQ(power.NextPrice, 123);
}

TEST_F(Difficulty, HitWallValuesComparePowerWithTheLevel) {
  struct Case {
    int level, power;
    engine::Vector4 values;  // local expected, global expected, local, global
    bool oneHit;
  };
  // The local target is twice the level and the global target the level itself; each reached value
  // is power over target, capped at 1. Level 10 with power 5 gives 5 / 20 = 0.25 and 5 / 10 = 0.5.
  // One hit wins once the local target is met, so power 19 fails and 20 succeeds. Level 0 has
  // targets of 0 and is won even without power.
  const Case cases[] = {
      {0, 0, {0, 0, 0, 0}, true},          {0, 7, {0, 0, 0, 0}, true},
      {10, 0, {20, 10, 0, 0}, false},      {10, 5, {20, 10, 0.25f, 0.5f}, false},
      {10, 19, {20, 10, 0.95f, 1}, false}, {10, 20, {20, 10, 1, 1}, true},
      {10, 45, {20, 10, 1, 1}, true},
  };
  for (const Case& c : cases) {
    const engine::Vector4 v = dif->UpdateHitWallValues(c.level, c.power);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i], c.values[i]) << c.level << "/" << c.power << " [" << i << "]";
    EXPECT_EQ(dif->WinLevelByOneHit, c.oneHit) << c.level << "/" << c.power;
    EXPECT_FLOAT_EQ(dif->CurrentLocalHitWallValue, c.values.z);
    EXPECT_FLOAT_EQ(dif->CurrentGlobalHitWallValue, c.values.w);
  }
}

TEST_F(Difficulty, IdleMoneyPaysAfterAnHourForAtMost200Minutes) {
  struct Case {
    const char* what;
    int64_t away;  // ticks
    int rate, coins, minutes;
  };
  // Coins are rate times whole minutes, nothing below 60 minutes and no more than 200 minutes'
  // worth: 500 minutes at 3 pay 600. The minutes reported are not capped, and stay negative for a
  // clock set back. The last case comes to 1,063,999,999 minutes, which still fits 32 bits.
  const Case cases[] = {
      {"59 minutes", 59 * kMinute, 3, 0, 59},
      {"a hair under an hour", 60 * kMinute - 1, 3, 0, 59},
      {"60 minutes", 60 * kMinute, 3, 180, 60},
      {"500 minutes", 500 * kMinute, 3, 600, 500},
      {"200 minutes", 200 * kMinute, 3, 600, 200},
      {"a clock set back", -90 * kMinute, 3, 0, -90},
      {"a rate of 0", 300 * kMinute, 0, 0, 300},
      {"a negative rate", 300 * kMinute, -2, 0, 300},
      {"since the first year", kNow - 1, 3, 600, int((kNow - 1) / kMinute)},
  };
  for (const Case& c : cases) {
    // A leftover value that no case expects, so a call that fails to write the minutes is noticed.
    dif->IdleTime = 12345;
    EXPECT_EQ(dif->UpdateTimeDifference(kNow - c.away, kNow, c.rate), c.coins) << c.what;
    EXPECT_EQ(dif->IdleTime, c.minutes) << c.what;
    EXPECT_EQ(dif->IdleMoney, c.coins) << c.what;
  }
  // A record never saved earns nothing and leaves the last minutes alone.
  dif->IdleTime = 77;
  EXPECT_EQ(dif->UpdateTimeDifference(DataToSave::kNeverSaved, kNow, 3), 0);
  EXPECT_EQ(dif->IdleTime, 77);
  // Ticks at the ends of their range do not overflow.
  EXPECT_EQ(dif->UpdateTimeDifference(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), 3), 0);
  // The difference is about -1.8e19 ticks, more than 64 signed bits can hold, and some -30.7
  // billion minutes, so the result stops at the lowest 32-bit value.
  EXPECT_EQ(dif->IdleTime, std::numeric_limits<int32_t>::min());
}

TEST_F(Difficulty, TheAdvertisementMultiplierIsDrawnFromItsList) {
  std::map<int, int> seen;
  // An even draw gives each of the three multipliers about 100 of the 300, so more than 60 leaves
  // room for chance.
  for (int i = 0; i < 300; ++i) {
    const engine::Vector2Int pair = dif->RandomMultiplyerValue(40);
    EXPECT_EQ(pair.x, 40);
    ++seen[pair.y];
  }
  ASSERT_EQ(seen.size(), 3u);
  for (auto [multiplier, times] : seen) {
    EXPECT_TRUE(multiplier == 2 || multiplier == 3 || multiplier == 5);
    EXPECT_GT(times, 60) << "about a third each";
  }
  dif->AdMultiplyers.clear();
  EXPECT_EQ(dif->RandomMultiplyerValue(40), engine::Vector2Int(40, 1)) << "no list: the plain amount";
}

TEST_F(Difficulty, TheDebugListSharesThePowerUpsRecords) {
  auto& a = rt.scene().CreateObject("a").AddComponent<PowerUp>();
  auto& b = rt.scene().CreateObject("b").AddComponent<PowerUp>();
  // The entries must match the components' own powerUpValues, in the order the components were
  // passed.
  dif->FillPowerupsDebugValues({&a, &b});
  ASSERT_EQ(dif->AllPowerUps.size(), 2u);
  EXPECT_EQ(dif->AllPowerUps[0], a.powerUpValues);
  EXPECT_EQ(dif->AllPowerUps[1], b.powerUpValues);
}

}  // namespace
}  // namespace kestrabo
