/*
 * Works out the economy's numbers: power-up values, prices, how shot power compares with the level
 * number, coins for time away and the advertisement multiplier. Results go into the caller's
 * record or stay in the component's fields, and some are returned as well. Prices from the scene's
 * lists go through one clamped lookup, and products that could outgrow 32 bits are formed in 64
 * bits.
 */
#include "game/economy/GameDifficultyManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "game/economy/DataToSave.h"
#include "game/economy/PowerUp.h"
#include "game/economy/PowerupCurrentValues.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {

namespace {

constexpr int64_t kTicksPerMinute = 60LL * 10000000;

// A price list entry; a list shorter than asked keeps its last price, so a
// short list in the scene data never reads past its end.
bool PriceAt(const std::vector<int32_t>& prices, int64_t index, int32_t& price) {
  // Tested first because the clamp below needs a last index of at least 0; the caller's price is
  // then left as it was.
  if (prices.empty()) return false;
  price = prices[static_cast<size_t>(std::clamp<int64_t>(index, 0, int64_t(prices.size()) - 1))];
  return true;
}

}  // namespace

void GameDifficultyManager::UpdatePowerUpValues(PowerupCurrentValues& p, int L) {
  p.CurrentLevel = L;
  p.CurrentValue =
      engine::Mathf::Lerp(p.InitialValue, p.MaxValue, engine::Mathf::InverseLerp(0.0f, float(p.MaxLevel), float(L)));
  // Level 0 costs InitialCost and each level adds it once more: a cost of 100 at level 3 gives
  // 400. Both factors are widened first, so neither L + 1 nor the product can overflow before the
  // clamp.
  const int64_t price = int64_t{p.InitialCost} * (int64_t{L} + 1);
  p.NextPrice = static_cast<int32_t>(
      std::clamp<int64_t>(price, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void GameDifficultyManager::UpdateShopButtonValues(PowerupCurrentValues& p, const DataToSave& data) {
  switch (p.powerUpType) {
    case PowerUpType::CustomSkin: {
      const size_t owned = data.CollectedSkins.size();
      if (owned > 8) return;  // every skin is owned: the price stays
      PriceAt(SkinPrices, int64_t(owned), p.NextPrice);
      return;
    }
    case PowerUpType::NextGun: {
      // Without a save manager the count is 0, which selects the first gun price.
      const size_t owned = mySAveLoadMgr ? mySAveLoadMgr->GetActivatedGuns().size() : 0;
      PriceAt(GunPrices, int64_t(owned), p.NextPrice);
      return;
    }
    case PowerUpType::FreeMoneyAd:
      engine::Log::Write("flow", "CurrentAdCounter " + std::to_string(CurrentAdCounter));
      // The price is read before the counter moves, so a list of 50, 100, 200 yields 50, 100, 200,
      // 200. Each call uses up a step, even one meant only to refresh a button.
      PriceAt(AdPrices, CurrentAdCounter, p.NextPrice);
      CurrentAdCounter = std::min(CurrentAdCounter + 1, static_cast<int32_t>(AdPrices.size()) - 1);
      return;
    default:
      return;
  }
}

engine::Vector4 GameDifficultyManager::UpdateHitWallValues(int N, int P) {
  GlobalExpectedPower = float(N);
  LocalExpectedPower = 2.0f * float(N);
  CurrentGlobalHitWallValue = engine::Mathf::InverseLerp(0.0f, GlobalExpectedPower, float(P));
  CurrentLocalHitWallValue = engine::Mathf::InverseLerp(0.0f, LocalExpectedPower, float(P));
  // Level 10 needs power 20, the point where the local value is full; doubling in 64 bits cannot
  // overflow.
  WinLevelByOneHit = int64_t{P} >= 2 * int64_t{N};
  return {LocalExpectedPower, GlobalExpectedPower, CurrentLocalHitWallValue, CurrentGlobalHitWallValue};
}

int GameDifficultyManager::UpdateTimeDifference(int64_t last, int64_t now, int v) {
  // Cleared first so that the early returns below do not leave an earlier payout behind.
  IdleMoney = 0;
  if (last == DataToSave::kNeverSaved) return 0;
  // Whole minutes, truncated toward zero; a clock set back gives a negative count.
  int64_t ticks = 0;
  // A difference too large for 64 bits saturates in the direction of the change instead of
  // wrapping to the wrong sign.
  if (__builtin_sub_overflow(now, last, &ticks))
    ticks = now > last ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  const int64_t minutes = ticks / kTicksPerMinute;
  IdleTime = static_cast<int32_t>(
      std::clamp<int64_t>(minutes, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  if (IdleTime < 60) return 0;
  // Clamped as a value first raised to 0, then lowered to the most, so a
  // negative rate pays nothing rather than taking coins.
  const int64_t amount = int64_t{v} * IdleTime;
  // The most is 200 minutes' worth: at a rate of 3, 90 minutes pay 270, while 500 minutes would
  // make 1500 and pay 600.
  const int64_t most = int64_t{v} * 2000 / 10;
  const int64_t paid = amount < 0 ? 0 : std::min(amount, most);
  IdleMoney = static_cast<int32_t>(std::min<int64_t>(paid, std::numeric_limits<int32_t>::max()));
  return IdleMoney;
}

engine::Vector2Int GameDifficultyManager::RandomMultiplyerValue(int initialValue) {
  // A multiplier of 1 leaves the amount unchanged when there is nothing to draw from.
  if (AdMultiplyers.empty()) return {initialValue, 1};
  const int at = runtime().random().Range(0, static_cast<int>(AdMultiplyers.size()));
  return {initialValue, AdMultiplyers[static_cast<size_t>(at)]};
}

void GameDifficultyManager::FillPowerupsDebugValues(const std::vector<PowerUp*>& powerupList) {
  AllPowerUps.clear();
  for (PowerUp* p : powerupList)
    if (p) AllPowerUps.push_back(p->powerUpValues);
}

}  // namespace kestrabo
