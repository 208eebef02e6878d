/*
 * Checks when a shop button can be pressed, what its labels say and when the shop's own mark
 * lights up. The fixture sets hand-made buttons beside the real HUD: Make enters one in the save
 * manager's list, the test writes its price, level and what the player owns, and Refresh runs the
 * manager's update and steps frames until it has taken effect. The shop's mark depends on the
 * listed buttons together, so a test controls it through that list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/PowerUp.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/tween/AnimationPlayer.h"
#include "tests/game/hud/HudFixture.h"

namespace kestrabo {
namespace {

using PT = ProjectileType;

// A shop button as the shop builds it: price, level, availability group,
// its own mark and the mark that counts for the shop icon.
struct ShopButtons : ::testing::Test, test::HudFixture {
  // Runs once the HUD fixture is built, so hud.ui already exists. The mark starts hidden, and a
  // test sees it only if an update switches it on.
  ShopButtons() {
    ui().ShopExplamationPanel = &rt.scene().CreateObject("ShopMark").transform();
    ui().ShopExplamationPanel->gameObject().SetActive(false);
  }
  UIManager& ui() const { return *hud.ui; }

  PowerUp& Make(PowerUpType type) {
    engine::SceneObject& o = rt.scene().CreateObject("PowerUp");
    PowerUp& p = o.AddComponent<PowerUp>();
    p.PriceText = &rt.scene().CreateObject("Price", &o.transform()).AddComponent<engine::Text>();
    p.LevelText = &rt.scene().CreateObject("Level", &o.transform()).AddComponent<engine::Text>();
    p.AvailabilityCanvasGroup = &o.AddComponent<engine::CanvasGroup>();
    p.ExclamationAnimPanel = &rt.scene().CreateObject("Mark", &o.transform()).transform();
    p.ExclamationAnimPanelCopy = &rt.scene().CreateObject("OwnMark", &o.transform()).transform();
    p.powerUpValues->powerUpType = type;
    save->AllPowerups.push_back(&p);
    return p;
  }
  // The update is a routine, so its results are read only after 0.6 s of frames (36 steps).
  void Refresh(PowerUp& p, int money) {
    ui().StartRoutine(ui().UpdatePowerUpUI(&p, money));
    Seconds(0.6f);
  }
  bool ShopMark() const { return ui().ShopExplamationPanel->gameObject().activeSelf(); }
  // Sets all four bought guns, the first n as owned and the rest as not, so nothing carries over
  // from an earlier case. Lent and level guns are left alone.
  void OwnGuns(int n) {
    const PT bought[] = {PT::Explosive, PT::ShotGun, PT::Granade, PT::MachineGun};
    for (int i = 0; i < 4; ++i) Gun(bought[i]).projCounter->Activated = i < n;
  }
};

TEST_F(ShopButtons, AButtonIsClickableOnlyWhenItsCoinsLevelAndConditionAllowIt) {
  struct Case {
    const char* what;
    PowerUpType type;
    int money, price, level, maxLevel;
    int skins, guns;  // owned
    bool available;
    const char* shown = nullptr;  // the price label, when it is not the price
  };
  // A button needs coins of at least its price, a level below the last and, for skins and guns,
  // something left to own. So 120 coins against a price of 120 pass at level 2 of 3 and fail at
  // level 3 of 3.
  const Case cases[] = {
      {"coins just reach the price", PowerUpType::Power, 120, 120, 2, 3, 1, 0, true},
      {"the last level is reached", PowerUpType::Power, 120, 120, 3, 3, 1, 0, false},
      {"the last level, however rich", PowerUpType::Size, 99999, 120, 3, 3, 1, 0, false},
      {"one coin short", PowerUpType::IdleMoney, 119, 120, 0, 3, 1, 0, false},
      {"a skin left to win", PowerUpType::CustomSkin, 500, 300, 0, 99, 8, 0, true},
      {"all nine skins owned", PowerUpType::CustomSkin, 99999, 300, 0, 99, 9, 0, false, "All owned"},
      {"a gun left to buy", PowerUpType::NextGun, 500, 300, 0, 99, 1, 3, true},
      {"all four guns owned", PowerUpType::NextGun, 99999, 300, 0, 99, 1, 4, false, "All owned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Buttons of earlier cases stay in the scene. Emptying the list keeps them from deciding the
    // shop's mark.
    save->AllPowerups.clear();
    PowerUp& p = Make(c.type);
    p.powerUpValues->NextPrice = c.price;
    p.powerUpValues->CurrentLevel = c.level;
    p.powerUpValues->MaxLevel = c.maxLevel;
    record().CollectedSkins.assign(static_cast<size_t>(c.skins), 0);
    // Gives the skins the distinct numbers 0 to n-1 in place of n copies of skin 0.
    for (int i = 0; i < c.skins; ++i) record().CollectedSkins[static_cast<size_t>(i)] = i;
    OwnGuns(c.guns);
    Refresh(p, c.money);
    EXPECT_EQ(p.PriceText->text, c.shown ? std::string(c.shown) : std::to_string(c.price));
    EXPECT_EQ(p.LevelText->text, std::to_string(c.level));
    EXPECT_EQ(p.AvailabilityCanvasGroup->interactable, c.available);
    EXPECT_FLOAT_EQ(p.AvailabilityCanvasGroup->alpha, c.available ? 1.0f : 0.3f);
    EXPECT_EQ(p.ExclamationAnimPanelCopy->gameObject().activeSelf(), c.available);
    EXPECT_EQ(ShopMark(), c.available) << "the only marked button decides the shop's mark";
  }
}

TEST_F(ShopButtons, TheShopMarkCountsOnlyMarkedButtonsThatCanBeBought) {
  PowerUp& power = Make(PowerUpType::Power);
  power.powerUpValues->NextPrice = 200;
  power.powerUpValues->MaxLevel = 5;
  PowerUp& skin = Make(PowerUpType::CustomSkin);
  skin.powerUpValues->NextPrice = 50;
  skin.powerUpValues->MaxLevel = 99;
  record().CollectedSkins = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  // With 100 coins only the skin button's price of 50 is within reach, and it has nothing left to
  // give. At 200 coins the power button's price is met exactly.
  ui().UpdateExlamationInShopIcon(100);
  EXPECT_FALSE(ShopMark()) << "the cheap skin button does not count with every skin owned";
  ui().UpdateExlamationInShopIcon(200);
  EXPECT_TRUE(ShopMark());
  power.ExclamationAnimPanel = nullptr;
  ui().UpdateExlamationInShopIcon(200);
  EXPECT_FALSE(ShopMark()) << "a button without a mark never raises the shop's";
}

TEST_F(ShopButtons, AButtonThatIgnoresTheConditionsIsAlwaysClickable) {
  PowerUp& ad = Make(PowerUpType::FreeMoneyAd);
  ad.powerUpValues->IgnoreConditions = true;
  ad.powerUpValues->NextPrice = 75;
  // Starts out blocked, so that only the refresh can have made it clickable, with 0 coins against
  // a price of 75.
  ad.AvailabilityCanvasGroup->interactable = false;
  Refresh(ad, 0);
  EXPECT_TRUE(ad.AvailabilityCanvasGroup->interactable);
  EXPECT_EQ(ad.PriceText->text, "75") << "the coins it pays";
}

TEST_F(ShopButtons, BuyingAShotPlaysThePressAnimation) {
  UIPowerUpShower& shotgun = Gun(PT::ShotGun);
  shotgun.projCounter->Activated = true;
  shooting->SwitchGun(&shotgun);
  save->IncreaseMoneyAndSave(100, false);
  // Lets the buy button take up the new gun and the 100 coins, enough for the 40 a shot costs, and
  // come to rest before its face is measured.
  Seconds(0.6f);
  engine::Transform& face = *hud.buyAmmo->PressAnimations->ThisGo;
  ASSERT_FLOAT_EQ(face.localScale().x, 1.0f);
  hud.buyAmmo->myButton->Press();
  rt.Step();
  EXPECT_LT(face.localScale().x, 1.0f) << "pressed in";
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(face.localScale().x, 1.0f) << "and back";
  EXPECT_EQ(shotgun.projCounter->Count, 1);
}

}  // namespace
}  // namespace kestrabo
