// The layout of prices, power-ups, the starting record, skins and birds.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "game/config/detail/EnumNames.h"
#include "game/config/detail/Schema.h"

namespace kestrabo::detail {

namespace {

using R = NumberRange;

// Stays under the 32-bit limit of 2,147,483,647, so a single price at the cap still fits an
// int32_t.
constexpr double kMaxPrice = 1'000'000'000;
// Must equal the number of entries in AnimalTypeNames: it sizes the price list, bounds the skin
// indexes and fixes the length of BulletSkins.
constexpr int kSkinCount = 9;
constexpr int kBuyableGuns = 4;

// Bought level by level: the value runs from InitialValue to MaxValue and
// level L costs InitialCost * (L + 1).
void Levelled(FieldVisitor& v, std::string_view key, PowerUpConfig& p) {
  // CurrentLevel and name are not keys of this kind of table, while both are required for a listed
  // power-up.
  v.Table(key, [&](FieldVisitor& t) {
    t.Number("MaxLevel", p.MaxLevel, R::Between(1, 10000));
    t.Number("InitialValue", p.InitialValue, R::Between(0, 1e6));
    t.Number("MaxValue", p.MaxValue, R::Between(0, 1e6));
    t.Number("InitialCost", p.InitialCost, R::Between(0, kMaxPrice));
    // Uses MaxLevel as the highest L of the cost formula, and double so that the check itself
    // cannot overflow. An InitialCost of 1,000,000,000 with MaxLevel 1 gives 2,000,000,000 and
    // passes; with MaxLevel 2 it gives 3,000,000,000 and fails.
    const double dearest = double(p.InitialCost) * (double(p.MaxLevel) + 1.0);
    t.Rule(dearest <= std::numeric_limits<int32_t>::max(), "InitialCost",
           "times (MaxLevel + 1) does not fit a 32-bit price");
    t.Flag("IgnoreConditions", p.IgnoreConditions);
  });
}

// Priced from the difficulty lists; its level only keeps it buyable.
void Listed(FieldVisitor& v, std::string_view key, PowerUpConfig& p) {
  v.Table(key, [&](FieldVisitor& t) {
    t.Text("name", p.name, TextKind::Phrase);
    t.Number("MaxLevel", p.MaxLevel, R::Between(1, 10000));
    t.Number("CurrentLevel", p.CurrentLevel, R::AtLeast(0));
    // Needs both levels read first, since the condition is evaluated at this call. With MaxLevel
    // 1, the lowest allowed, only CurrentLevel 0 passes.
    t.Rule(p.CurrentLevel < p.MaxLevel, "CurrentLevel", "must be below MaxLevel, or the button can never be pressed");
    t.Flag("IgnoreConditions", p.IgnoreConditions);
    // Nothing reads these for a listed power-up.
    t.Number("InitialValue", p.InitialValue, R::Between(0, 1e6), Need::Optional);
    t.Number("MaxValue", p.MaxValue, R::Between(0, 1e6), Need::Optional);
    t.Number("InitialCost", p.InitialCost, R::Between(0, kMaxPrice), Need::Optional);
  });
}

void Counter(FieldVisitor& v, std::string_view key, GunCounterConfig& g) {
  v.Table(key, [&](FieldVisitor& t) {
    t.Flag("Activated", g.Activated);
    // -1 is accepted as the one negative count; anything lower is refused.
    t.Number("Count", g.Count, R::AtLeast(-1));
    t.Number("RemainTimeNorm", g.RemainTimeNorm, R::Between(0, 1));
  });
}

}  // namespace

void DescribeDifficulty(FieldVisitor& v, DifficultyConfig& c) {
  v.Numbers("SkinPrices", c.SkinPrices, R::Between(0, kMaxPrice), kSkinCount);
  // Asks for at least five entries, one more than kBuyableGuns.
  v.Numbers("GunPrices", c.GunPrices, R::Between(0, kMaxPrice), kBuyableGuns + 1);
  v.Numbers("AdPrices", c.AdPrices, R::Between(0, kMaxPrice), 1);
  // Starts at 1, so a multiplier can leave an amount as it is but never shrink it.
  v.Numbers("AdMultiplyers", c.AdMultiplyers, R::Between(1, 100), 1);
  v.Number("CurrentAdCounter", c.CurrentAdCounter, R::AtLeast(0));
  // The counter is an index into AdPrices, so the list has to be read before this. With three
  // prices 0 to 2 pass and 3 fails. The size is cast to a signed type to keep the comparison
  // signed.
  v.Rule(c.CurrentAdCounter < int64_t(c.AdPrices.size()), "CurrentAdCounter",
         "must name an entry of AdPrices (below " + std::to_string(c.AdPrices.size()) + ")");
}

void DescribePowerUps(FieldVisitor& v, PowerUpsConfig& c) {
  // The choice of helper decides the required keys: the first three need their values and initial
  // cost, the last three need a name and a current level and may omit those numbers.
  Levelled(v, "Power", c.Power);
  Levelled(v, "Size", c.Size);
  Levelled(v, "IdleMoney", c.IdleMoney);
  Listed(v, "CustomSkin", c.CustomSkin);
  Listed(v, "FreeMoneyAd", c.FreeMoneyAd);
  Listed(v, "NextGun", c.NextGun);
}

void DescribeProgress(FieldVisitor& v, ProgressConfig& c) {
  v.Number("Money", c.Money, R::AtLeast(0));
  v.Number("PowerLevel", c.PowerLevel, R::AtLeast(0));
  v.Number("SizeLevel", c.SizeLevel, R::AtLeast(0));
  v.Number("IdleCashLevel", c.IdleCashLevel, R::AtLeast(0));
  // A minimum of 0 lets a new record start with an empty list.
  v.Numbers("CollectedSkins", c.CollectedSkins, R::Between(0, kSkinCount - 1), 0);
  // Built after the list is read, because a set drops repeats: {2, 5, 2} leaves two entries
  // against three in the list, which breaks the next rule. The same set answers the ownership
  // check on CurrentSkin.
  const std::set<int32_t> owned(c.CollectedSkins.begin(), c.CollectedSkins.end());
  v.Rule(owned.size() == c.CollectedSkins.size(), "CollectedSkins", "lists a skin twice");
  v.Number("CurrentSkin", c.CurrentSkin, R::Between(0, kSkinCount - 1));
  // Skin 0 is always owned, even when the list leaves it out.
  v.Rule(c.CurrentSkin == 0 || owned.count(c.CurrentSkin) > 0, "CurrentSkin", "must be an owned skin");
  Counter(v, "ExploGun", c.ExploGun);
  Counter(v, "ShotGun", c.ShotGun);
  Counter(v, "MachGun", c.MachGun);
  Counter(v, "Granade", c.Granade);
}

void DescribeSkins(FieldVisitor& v, SkinsConfig& c) {
  Choices(v, "BulletSkins", c.BulletSkins, AnimalTypeNames, kSkinCount);
  const std::set<AnimalType> animals(c.BulletSkins.begin(), c.BulletSkins.end());
  // Both sizes are tested because either alone lets a fault through: ten entries with one repeat
  // still hold nine distinct animals, and nine entries with a repeat still have the right length.
  v.Rule(c.BulletSkins.size() == kSkinCount && animals.size() == kSkinCount, "BulletSkins",
         "must name each of the 9 animals exactly once");
  v.Curve("RandomSkinShufflingAnim", c.RandomSkinShufflingAnim);
}

void DescribeBirds(FieldVisitor& v, BirdConfig& c) {
  // Each list needs at least one entry but may name a type more than once, as no rule here asks
  // for distinct values.
  Choices(v, "NormalLevelBonusTypes", c.NormalLevelBonusTypes, BonusTypeNames, 1);
  Choices(v, "TimeTrialLevelBonusTypes", c.TimeTrialLevelBonusTypes, BonusTypeNames, 1);
  Choices(v, "OneGunLevelBonusTypes", c.OneGunLevelBonusTypes, BonusTypeNames, 1);
  Choices(v, "BirdSeasonLevelBonusTypes", c.BirdSeasonLevelBonusTypes, BonusTypeNames, 1);
  v.Numbers("MoneyPrices", c.MoneyPrices, R::Between(0, kMaxPrice), 1);
  v.Number("distance", c.distance, R::Above(0).AndAtMost(1000));
  v.Points("SpawnPoints", c.SpawnPoints, 1);
  v.Number("ScaleUpDownInTime", c.ScaleUpDownInTime, R::Above(0).AndAtMost(60));
  v.Number("size", c.size, R::Above(0).AndAtMost(10));
}

}  // namespace kestrabo::detail
