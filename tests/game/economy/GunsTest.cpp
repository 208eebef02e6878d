/*
 * Checks how the save manager lists, unlocks, sells, lends and resets guns. Each test restores the
 * record's counters first, sets up money or counters by hand, calls the manager, and then compares
 * the guns, the hand, the recorded display calls and the stored record. Owned, lent (TMP) and
 * level (Main) guns are kept apart throughout, since an operation on one group must leave the
 * others alone. The clock is moved before some calls so that the timestamp proves a save took
 * place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/economy/GunFixture.h"

namespace kestrabo {
namespace {

using Guns = test::GunFixture;
using PT = ProjectileType;
using Shown = std::vector<Gun*>;  // what the guns' displays were told, in order

// Reduces guns to their kinds, keeping the order, so that a failed comparison concerns kinds
// instead of addresses.
std::vector<PT> Kinds(const std::vector<Gun*>& guns) {
  std::vector<PT> kinds;
  for (auto* g : guns) kinds.push_back(g->ProjType);
  return kinds;
}

TEST_F(Guns, OwnedAndLockedGunsComeInTheirFixedOrder) {
  struct Case {
    std::vector<PT> owned;
    std::vector<PT> activated, locked;
  };
  // The owned kinds are given out of order on purpose: MachineGun then Explosive must come back as
  // Explosive then MachineGun.
  const Case cases[] = {
      {{}, {}, {PT::Explosive, PT::ShotGun, PT::Granade, PT::MachineGun}},
      {{PT::MachineGun, PT::Explosive}, {PT::Explosive, PT::MachineGun}, {PT::ShotGun, PT::Granade}},
      {{PT::Granade, PT::MachineGun, PT::ShotGun, PT::Explosive},
       {PT::Explosive, PT::ShotGun, PT::Granade, PT::MachineGun},
       {}},
  };
  for (const Case& c : cases) {
    Restore();
    // Clears what the previous case activated, since the guns live through the whole loop.
    for (PT k : {PT::Explosive, PT::ShotGun, PT::Granade, PT::MachineGun}) Gun(k).projCounter->Activated = false;
    for (PT k : c.owned) Own(k, 0);
    // Lent and level guns are never owned guns, whatever their counters say.
    Own(PT::ExplosiveTMP, 3);
    // Both foreign guns are activated with 3 shots, so a list filtered by the Activated flag alone
    // would wrongly include them.
    Own(PT::GranadeMain, 3);
    EXPECT_EQ(Kinds(save->GetActivatedGuns()), c.activated);
    EXPECT_EQ(Kinds(save->GetNotActivatedGuns()), c.locked);
  }
}

TEST_F(Guns, EachNextGunUnlocksInTheBuyingOrderAndHidesItsLentPartner) {
  Restore();
  // The buying order starts with the grenade and so differs from the order in which
  // GetActivatedGuns lists the same four guns.
  const std::pair<PT, PT> order[] = {{PT::Granade, PT::GranadeTMP},
                                     {PT::Explosive, PT::ExplosiveTMP},
                                     {PT::ShotGun, PT::ShotGunTMP},
                                     {PT::MachineGun, PT::MachineGunTMP}};
  int owned = 0;
  for (auto [gun, partner] : order) {
    // Each round gets its own time; otherwise the timestamp of the round before would also pass
    // the check for a save.
    rt.clock().Advance(std::chrono::seconds(1));
    save->EnableNextGun();
    ++owned;
    EXPECT_TRUE(Gun(gun).projCounter->Activated) << ToString(gun);
    EXPECT_EQ(Gun(gun).projCounter->Count, 0) << "no shots come with it";
    EXPECT_EQ(Gun(gun).shown, 1) << ToString(gun) << " is shown as owned";
    EXPECT_EQ(Gun(gun).hidPartner, &Gun(partner)) << "and hides " << ToString(partner);
    EXPECT_EQ(save->GetActivatedGuns().size(), size_t(owned));
    // The price moves on with the number owned: after the first unlock it is GunPrices[1] = 2000,
    // after the fourth GunPrices[4] = 5000.
    EXPECT_EQ(Values(PowerUpType::NextGun).NextPrice, difficulty->GunPrices[size_t(owned)]) << "priced again";
    EXPECT_EQ(Stored()->LastTimestamp, SaveLoadManager::ToTicks(rt.clock().UtcNow())) << "saved";
  }
  const DataToSave stored = *Stored();
  EXPECT_TRUE(stored.Granade->Activated && stored.ExploGun->Activated && stored.ShotGun->Activated &&
              stored.MachGun->Activated);

  // All four owned: nothing happens, not even a save.
  const std::string before = prefs->GetString("SaveableData");
  // With the clock moved on, even a save of unchanged progress would alter the timestamp and with
  // it the stored text.
  rt.clock().Advance(std::chrono::seconds(1));
  save->EnableNextGun();
  EXPECT_EQ(prefs->GetString("SaveableData"), before);
}

// The unlock picks the first gun still locked in the buying order, however the earlier one was
// obtained. The grenade was activated by hand here, and its 2 shots must survive.
TEST_F(Guns, TheNextGunAfterTheGrenadeIsTheExplosive) {
  Restore();
  Own(PT::Granade, 2);
  save->EnableNextGun();
  EXPECT_TRUE(Gun(PT::Explosive).projCounter->Activated);
  EXPECT_FALSE(Gun(PT::ShotGun).projCounter->Activated);
  EXPECT_EQ(Gun(PT::Explosive).hidPartner, &Gun(PT::ExplosiveTMP));
  EXPECT_EQ(Gun(PT::Granade).projCounter->Count, 2);
}

TEST_F(Guns, BuyingAGunPaysForItsFirstShotAndTakesItInHand) {
  Restore();
  // Puts another gun in hand first, so that finding the explosive there later proves a switch.
  shooting->SwitchGun(&Gun(PT::Normal));
  save->LastSavedData->Money = 1000;
  test::LogCapture log;
  save->ProjectilePowerupActivate(PT::Explosive);

  test::ShownGun& gun = Gun(PT::Explosive);
  // The activation price of 300 leaves 1000 - 300 = 700, and the first shot is included in it.
  EXPECT_EQ(save->LastSavedData->Money, 700);
  EXPECT_EQ(gun.projCounter->Count, 1);
  EXPECT_TRUE(gun.projCounter->Activated);
  EXPECT_EQ(shooting->CurProjectileType, &gun);
  EXPECT_EQ(projShown, Shown{&gun}) << "its display is told once, after the switch";
  EXPECT_EQ(log.Count("Activate New Explosive"), 1);
  EXPECT_GE(Playing("ammo"), 1);
  const DataToSave stored = *Stored();
  EXPECT_EQ(stored.Money, 700);
  EXPECT_EQ(stored.ExploGun->Count, 1);
  EXPECT_TRUE(stored.ExploGun->Activated);

  // One more shot of the gun in hand.
  save->ProjectilePowerupBuyNew();
  // One more shot costs the ammunition price: 700 - 50 = 650. The call names no gun and works on
  // the one in hand.
  EXPECT_EQ(gun.projCounter->Count, 2);
  EXPECT_EQ(projShown, (Shown{&gun, &gun}));
  EXPECT_EQ(Stored()->Money, 650);
  EXPECT_EQ(Stored()->ExploGun->Count, 2);
}

TEST_F(Guns, FreeShotsMakeALentGunAvailableAndLeaveTheGunInHand) {
  Restore();
  shooting->SwitchGun(&Gun(PT::Normal));
  // Less than the activation price of 300, so a paid activation could not explain the gun becoming
  // available.
  save->LastSavedData->Money = 90;
  test::ShownGun& lent = Gun(PT::ShotGunTMP);
  ASSERT_FALSE(lent.projCounter->Activated);
  ASSERT_EQ(lent.projCounter->Count, 0);
  test::LogCapture log;
  rt.clock().Advance(std::chrono::seconds(1));
  // The second argument is the number of free shots. Passing it adds shots without payment and
  // without a switch, unlike the call with the kind alone.
  save->ProjectilePowerupActivate(PT::ShotGunTMP, 3);

  EXPECT_TRUE(lent.projCounter->Activated);
  EXPECT_EQ(lent.projCounter->Count, 3);
  EXPECT_EQ(shooting->CurProjectileType, &Gun(PT::Normal));
  EXPECT_EQ(save->LastSavedData->Money, 90) << "free";
  EXPECT_EQ(log.Count("Bonus ShotGunTMP"), 1);
  EXPECT_EQ(Stored()->LastTimestamp, SaveLoadManager::ToTicks(rt.clock().UtcNow())) << "saved";
  EXPECT_EQ(projShown, Shown{&lent}) << "its display is told";

  // Shots for an owned gun add to the stored counter; an unlimited one stays unlimited.
  Own(PT::Granade, 4);
  // The 5 shots join the 4 already there, giving 9 in the stored record.
  save->ProjectilePowerupActivate(PT::Granade, 5);
  EXPECT_EQ(Stored()->Granade->Count, 9);
  Own(PT::MachineGunMain, -1);
  // Plain addition would turn -1 into 4 and make an unlimited gun limited, so -1 has to be left as
  // it is.
  save->ProjectilePowerupActivate(PT::MachineGunMain, 5);
  EXPECT_EQ(Gun(PT::MachineGunMain).projCounter->Count, -1);
}

TEST_F(Guns, TheThreeResetsTouchOnlyTheirOwnButtons) {
  Restore();
  // The counter and the display start at the same non-zero value, so a reset that clears only one
  // of them is noticed.
  for (PT k : {PT::MachineGun, PT::MachineGunTMP, PT::MachineGunMain}) {
    Gun(k).projCounter->RemainTimeNorm = 0.6f;
    Gun(k).fill = 0.6f;
  }
  // The resets run one after the other, and after each one the guns not yet reset must still hold
  // 0.6.
  save->ResetMainMachineGun();
  EXPECT_EQ(Gun(PT::MachineGunMain).projCounter->RemainTimeNorm, 0.0f);
  EXPECT_EQ(Gun(PT::MachineGunMain).fill, 0.0f);
  EXPECT_EQ(Gun(PT::MachineGunTMP).projCounter->RemainTimeNorm, 0.6f);
  EXPECT_EQ(Gun(PT::MachineGun).projCounter->RemainTimeNorm, 0.6f);

  save->ResetBonusMachineGun();
  EXPECT_EQ(Gun(PT::MachineGunTMP).projCounter->RemainTimeNorm, 0.0f);
  EXPECT_EQ(Gun(PT::MachineGunTMP).fill, 0.0f);
  EXPECT_EQ(Gun(PT::MachineGun).projCounter->RemainTimeNorm, 0.6f);
  EXPECT_EQ(Gun(PT::MachineGun).fill, 0.6f);

  const PT lent[] = {PT::ExplosiveTMP, PT::ShotGunTMP, PT::GranadeTMP, PT::MachineGunTMP};
  for (PT k : lent) {
    Own(k, 4);
    // Starts visible at full size, so the scale of 0 afterwards must come from the reset.
    Gun(k).transform().SetLocalScale(engine::Vector3(1.0f));
  }
  Own(PT::Explosive, 4);
  Own(PT::ExplosiveMain, 4);
  // Takes back all four lent guns at once: shots, activation and button size. The owned and level
  // explosives hold the same 4 shots and must keep them.
  save->ResetTemporaryGuns();
  for (PT k : lent) {
    EXPECT_EQ(Gun(k).projCounter->Count, 0) << ToString(k);
    EXPECT_FALSE(Gun(k).projCounter->Activated) << ToString(k);
    EXPECT_EQ(Scale(k), 0.0f) << ToString(k);
  }
  EXPECT_EQ(Gun(PT::Explosive).projCounter->Count, 4);
  EXPECT_EQ(Gun(PT::ExplosiveMain).projCounter->Count, 4);
}

}  // namespace
}  // namespace kestrabo
