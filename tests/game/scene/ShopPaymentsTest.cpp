// What the shop takes and gives: a gun given by a bird reprices the "New
// Gun" button, no purchase runs the coins below zero, and a skin bought is
// paid for and owned in one save, before its shuffle is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/PowerUp.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/ShopManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

// Purchases are made by calling the save manager's own methods rather than by pressing buttons, so
// a refusal has to come from the purchase itself. The outcome is then read in three places: the
// live record, the text kept in the preferences, and what the shop shows. Each test slides to the
// shop first, then sets the coins and buys. The helpers fetch their objects through the scene at
// every call, so they still hold after a test has loaded the scene again.
struct Payments : test::GameSceneFixture {
  void SetUp() override {
    GameSceneFixture::SetUp();
    Open();
    ASSERT_TRUE(PassTutorial()) << "the demonstration holds the touches";
  }
  SaveLoadManager& save() { return *scene.saveLoad; }
  DataToSave& record() { return *save().LastSavedData; }
  PowerUp& powerUp(PowerUpType t) { return *scene.shop.powerUps[static_cast<size_t>(t)]; }
  engine::Button& button(PowerUpType t) { return *scene.shop.powerUpButtons[static_cast<size_t>(t)]; }
  // Decodes the saved text into a separate record, so a change made only in memory does not show
  // here. The result is empty when the text gives no record, which is why callers assert it before
  // reading it.
  std::optional<DataToSave> stored() {
    return SaveLoadManager::LoadBinaryFromString(rt.prefs().GetString(save().SaveableDataKey));
  }
  // Slides to the shop, which pauses the game, and lets the buttons settle.
  void ShowShop() {
    scene.ui->ChangeToPanel(0);
    Step(90);
  }
  void SetMoney(int coins) {
    // The manager adds an amount, so the difference is passed: from 30 coins to 100 it is 70, and
    // it is negative when the balance has to fall.
    save().IncreaseMoneyAndSave(coins - record().Money, false);
    Step(60);
  }
};

TEST_F(Payments, AGunGivenByABirdRepricesTheNewGunButtonAndItsPurchaseIsRefused) {
  const std::vector<int> prices = scene.difficulty->GunPrices;
  ASSERT_GE(prices.size(), 2u);
  // The balance chosen below is the midpoint, which separates the two prices only if they differ.
  // Prices of 100 and 201 give 150, and for neighbours such as 100 and 101 it rounds down to 100,
  // which still buys the first gun.
  ASSERT_LT(prices[0], prices[1]);
  ShowShop();
  // Enough for the first gun's price, not for the second's.
  const int coins = (prices[0] + prices[1]) / 2;
  SetMoney(coins);
  PowerUp& gunButton = powerUp(PowerUpType::NextGun);
  ASSERT_EQ(gunButton.PriceText->text, std::to_string(prices[0]));
  ASSERT_TRUE(gunButton.AvailabilityCanvasGroup->interactable);
  ASSERT_TRUE(button(PowerUpType::NextGun).IsInteractable());

  // A bird's gift, as the bird gives it.
  save().EnableConcreteGun(save().GetGunFromEnum(ProjectileType::ShotGun),
                           save().GetGunFromEnum(ProjectileType::ShotGunTMP));
  // The gift itself costs nothing but moves the button on to the second price, so the unchanged
  // balance no longer suffices.
  Step(60);
  EXPECT_EQ(gunButton.PriceText->text, std::to_string(prices[1]));
  EXPECT_FALSE(button(PowerUpType::NextGun).IsInteractable());
  EXPECT_FLOAT_EQ(gunButton.AvailabilityCanvasGroup->alpha, 0.3f);

  // A tap that still reaches the purchase buys nothing.
  save().EnableRandomGun(&gunButton);
  EXPECT_EQ(record().Money, coins);
  // The one gun counted is the bird's gift.
  EXPECT_EQ(save().GetActivatedGuns().size(), 1u);
  ASSERT_TRUE(stored());
  EXPECT_EQ(stored()->Money, coins);
}

// Every way to spend coins, each with one coin too few: nothing is paid,
// nothing is given, nothing changes in the store.
TEST_F(Payments, NoPurchaseTakesTheCoinsBelowZero) {
  ShowShop();
  struct Case {
    const char* name;
    // The price is a function because it is read when the case's turn comes, after the earlier
    // purchases have changed it.
    std::function<int()> price;
    std::function<void()> buy;
  };
  Gun& explosive = *save().GetGunFromEnum(ProjectileType::Explosive);
  const Case cases[] = {
      {"power", [&] { return powerUp(PowerUpType::Power).powerUpValues->NextPrice; },
       [&] { save().PowerupBuyNew(static_cast<int>(PowerUpType::Power)); }},
      {"size", [&] { return powerUp(PowerUpType::Size).powerUpValues->NextPrice; },
       [&] { save().PowerupBuyNew(static_cast<int>(PowerUpType::Size)); }},
      {"idle money", [&] { return powerUp(PowerUpType::IdleMoney).powerUpValues->NextPrice; },
       [&] { save().PowerupBuyNew(static_cast<int>(PowerUpType::IdleMoney)); }},
      {"new skin", [&] { return powerUp(PowerUpType::CustomSkin).powerUpValues->NextPrice; },
       [&] { save().EnableRandomSkinAndPay(&powerUp(PowerUpType::CustomSkin)); }},
      {"new gun", [&] { return powerUp(PowerUpType::NextGun).powerUpValues->NextPrice; },
       [&] { save().EnableRandomGun(&powerUp(PowerUpType::NextGun)); }},
      {"a gun with its first shot", [&] { return explosive.ActivationPrice; },
       [&] { save().ProjectilePowerupActivate(ProjectileType::Explosive); }},
      {"one more shot", [&] { return explosive.AmmoPrice; },
       [&] {
         // The purchase of a single shot names no gun, so the explosive has to be active and in
         // hand first. Setting this twice, once for the refused try and once for the paid one,
         // makes no difference.
         explosive.projCounter->Activated = true;
         scene.shooting->SwitchGun(&explosive);
         save().ProjectilePowerupBuyNew();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int price = c.price();
    ASSERT_GT(price, 0);
    record().Money = price - 1;
    // Saved before the snapshot, so the stored text already holds the short balance and a later
    // difference can only come from the purchase.
    save().Save();
    const DataToSave before = record();
    const std::string storedBefore = rt.prefs().GetString(save().SaveableDataKey);
    const int shots = explosive.projCounter->Count;
    c.buy();
    Step(2);
    EXPECT_EQ(record().Money, price - 1);
    EXPECT_EQ(record().PowerLevel, before.PowerLevel);
    EXPECT_EQ(record().SizeLevel, before.SizeLevel);
    EXPECT_EQ(record().IdleCashLevel, before.IdleCashLevel);
    EXPECT_EQ(record().CollectedSkins, before.CollectedSkins);
    EXPECT_EQ(explosive.projCounter->Count, shots);
    EXPECT_EQ(rt.prefs().GetString(save().SaveableDataKey), storedBefore);
    // With the exact price it goes through, down to zero.
    record().Money = price;
    // The same purchase one coin richer shows that the limit includes the price itself: at a price
    // of 300, 299 is refused and 300 leaves 0.
    c.buy();
    Step(2);
    EXPECT_EQ(record().Money, 0);
    Step(60 * 12);  // a skin's shuffle ends before the next case
  }
  EXPECT_EQ(save().GetActivatedGuns().size(), 2u) << "the next gun and the explosive were bought";
}

TEST_F(Payments, ABoughtSkinIsOwnedInTheSaveThatPaysForItAndAQuitDuringTheShuffleKeepsIt) {
  ShowShop();
  const int price = powerUp(PowerUpType::CustomSkin).powerUpValues->NextPrice;
  // The 10 coins over make the remainder recognisable in the save and again after the reload.
  SetMoney(price + 10);
  save().EnableRandomSkinAndPay(&powerUp(PowerUpType::CustomSkin));
  Step(3);  // the shuffle has only begun
  const ShopManager& shop = *scene.shop.shop;
  ASSERT_FALSE(shop.NotEnabledButtonsGroup.empty());
  // The last entry of the shuffle's list is the winner, so the result is known before it is shown.
  // It is kept as an index because the reload below replaces the buttons.
  const int won = shop.IndexOf(shop.NotEnabledButtonsGroup.back());
  // Skin 0 is owned from the start and cannot be won.
  ASSERT_GT(won, 0);
  EXPECT_FALSE(scene.shop.skins[static_cast<size_t>(won)]->Aquired) << "the shuffle has not shown it yet";

  const std::optional<DataToSave> kept = stored();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Money, 10);
  EXPECT_EQ(kept->CollectedSkins, (std::vector<int>{0, won}));
  EXPECT_EQ(kept->CurrentSkin, won);
  // The price list is indexed by the number of skins owned: with skin 0 and the new one, that is
  // entry 2.
  EXPECT_EQ(powerUp(PowerUpType::CustomSkin).powerUpValues->NextPrice,
            scene.difficulty->SkinPrices[kept->CollectedSkins.size()])
      << "the next skin is priced at once";

  // The game closes mid-shuffle; the next start has the skin, selected.
  rt.sceneManager().LoadNow(kGameSceneName);
  Step(5);
  // The same 10 coins as before the reload: restoring the skin charges nothing more.
  EXPECT_EQ(record().Money, 10);
  EXPECT_TRUE(scene.shop.skins[static_cast<size_t>(won)]->Aquired);
  EXPECT_EQ(scene.shooting->CurrentAnimalType, scene.shop.skins[static_cast<size_t>(won)]->Animaltype);
}

TEST_F(Payments, TheShuffleEndsOnTheSkinAlreadyRecordedAndLightsTheButtonAgain) {
  ShowShop();
  // 1048576 coins, so the second purchase below is refused because of the running shuffle and not
  // for want of money.
  SetMoney(1 << 20);
  PowerUp& skinButton = powerUp(PowerUpType::CustomSkin);
  save().EnableRandomSkinAndPay(&skinButton);
  Step(2);
  const std::vector<int> owned = record().CollectedSkins;
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_FALSE(button(PowerUpType::CustomSkin).IsInteractable()) << "no second purchase during the shuffle";
  save().EnableRandomSkinAndPay(&skinButton);
  EXPECT_EQ(record().CollectedSkins, owned);

  // The button lights up only once the shuffle is over, so it serves as the signal for its end.
  ASSERT_TRUE(StepUntil([&] { return button(PowerUpType::CustomSkin).IsInteractable(); }, 60 * 15));
  const int won = owned.back();
  EXPECT_EQ(record().CollectedSkins, owned) << "the shuffle's end records nothing more";
  EXPECT_TRUE(scene.shop.skins[static_cast<size_t>(won)]->Aquired);
  EXPECT_EQ(scene.shooting->CurrentAnimalType, scene.shop.skins[static_cast<size_t>(won)]->Animaltype);
  EXPECT_EQ(skinButton.PriceText->text, std::to_string(scene.difficulty->SkinPrices[2]));
}

}  // namespace
}  // namespace kestrabo
