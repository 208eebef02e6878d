// The shop and the settings in the real game scene: purchases, the free
// coins, the skins and their shuffle, the switches, and the upgrades'
// effect on the shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/HitWallManager.h"
#include "game/economy/PowerUp.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/SettingsManager.h"
#include "game/hud/ShopManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/hud/UISaveNotice.h"
#include "game/panels/ParticleToTarget.h"
#include "game/scene/LockedSkinTap.h"
#include "game/shooting/ProjectileController.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

// Most tests write the state they need straight into the live record, have the managers recompute
// from it, act, and compare the record, the stored text and the widgets. The recomputing step
// matters, since prices and ownership flags are held apart from the record and do not follow a
// direct write by themselves. Time moves only when the scene is stepped, so a check right after a
// call sees its immediate effect, and one after stepping sees what animations and refreshes have
// done. Loading the scene again keeps the runtime's preferences but replaces the scene's objects,
// which stands for a restart. The last test needs no game scene and builds a single component in a
// bare runtime.
struct Shop : test::GameSceneFixture {
  void OpenGame() {
    Open();
    Step(5);  // the start-up restoration has run
  }
  // Slides to a screen (0 shop, 2 settings) and lets it settle.
  void Show(int screen) {
    scene.ui->ChangeToPanel(screen);
    Step(90);
  }
  SaveLoadManager& save() { return *scene.saveLoad; }
  DataToSave& record() { return *save().LastSavedData; }
  PowerUp& powerUp(PowerUpType t) { return *scene.shop.powerUps[static_cast<size_t>(t)]; }
  PowerupCurrentValues& values(PowerUpType t) { return *powerUp(t).powerUpValues; }
  // The raw saved text, compared as a whole: whatever part of the save changes, the text differs.
  std::string stored() { return rt.prefs().GetString("SaveableData"); }
  // Counts the coin bursts still alive by looking at the button's direct children only, since a
  // burst is attached there while it flies.
  int bursts(const PowerUp& p) {
    int n = 0;
    for (int i = 0; i < p.transform().childCount(); ++i)
      n += p.transform().GetChild(i)->gameObject().GetComponent<ParticleToTarget>() != nullptr;
    return n;
  }
  // Counts the objects in the scene that are playing a sound. The difference between two counts
  // tells whether an action was heard.
  int soundPlayers() {
    int n = 0;
    for (const auto& o : rt.scene().objects()) n += o->GetComponent<AudioSourceController>() != nullptr;
    return n;
  }
  // Starts a new scene on the same store, as the next start of the game does.
  void Reload() {
    // Pointers and references into the old scene must not be used after this. Fetch them again
    // through the fixture, and copy beforehand whatever is to be compared.
    rt.sceneManager().LoadNow(kGameSceneName);
    Step(5);
  }
};

TEST_F(Shop, ALevelledPurchasePaysTheShownPriceRaisesTheLevelAndRepricesTheButton) {
  OpenGame();
  Show(0);
  record().GameLevel = 2;
  struct Case {
    PowerUpType type;
    // A pointer to member lets one loop read and write a different level field of the record for
    // each upgrade.
    int32_t DataToSave::*level;
  };
  const Case cases[] = {{PowerUpType::Power, &DataToSave::PowerLevel},
                        {PowerUpType::Size, &DataToSave::SizeLevel},
                        {PowerUpType::IdleMoney, &DataToSave::IdleCashLevel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    PowerupCurrentValues& v = values(c.type);
    v.InitialCost = 100;
    record().*c.level = 2;
    // The price is kept in the values, so it has to be recomputed after the cost and level were
    // overwritten. With a cost of 100, level 2 asks 300 and level 3 asks 400, so one purchase from
    // 10000 coins leaves 9700.
    scene.difficulty->UpdatePowerUpValues(v, 2);
    ASSERT_EQ(v.NextPrice, 300);
    record().Money = 10000;
    const std::string before = stored();
    save().PowerupBuyNew(static_cast<int>(c.type));
    EXPECT_EQ(record().Money, 9700);
    EXPECT_EQ(record().*c.level, 3);
    EXPECT_EQ(v.CurrentLevel, 3);
    EXPECT_EQ(v.NextPrice, 400);
    // Checked before any step, so the burst has to exist as soon as the purchase returns.
    EXPECT_EQ(bursts(powerUp(c.type)), 1) << "the coins fly from the button";
    EXPECT_NE(stored(), before);
    // Gives the burst time to finish and the button's texts time to take over the new values.
    Step(60);
    EXPECT_EQ(bursts(powerUp(c.type)), 0) << "the burst removes itself";
    EXPECT_EQ(powerUp(c.type).PriceText->text, "400");
    EXPECT_EQ(powerUp(c.type).LevelText->text, "3");
  }
  // The hit wall's values follow the new power level at once.
  EXPECT_FLOAT_EQ(scene.hitWall->LocalHitWallValue, 3.0f / 4.0f);
}

TEST_F(Shop, AShopActionBoughtThroughTheLevelledPathOnlyBurstsAndSaves) {
  OpenGame();
  Show(0);
  // These three have no level to raise, so the levelled path must leave coins, levels, skins and
  // prices as they are. Their real effects are reached through other methods.
  for (PowerUpType t : {PowerUpType::CustomSkin, PowerUpType::FreeMoneyAd, PowerUpType::NextGun}) {
    SCOPED_TRACE(static_cast<int>(t));
    record().Money = 5000;
    const DataToSave kept = record();
    // A copy, because the live values could be changed in place by the purchase and would then be
    // compared with themselves.
    const PowerupCurrentValues v = values(t);
    const std::string before = stored();
    save().PowerupBuyNew(static_cast<int>(t));
    EXPECT_EQ(record().Money, 5000);
    EXPECT_EQ(record().PowerLevel, kept.PowerLevel);
    EXPECT_EQ(record().CollectedSkins, kept.CollectedSkins);
    EXPECT_EQ(values(t).NextPrice, v.NextPrice);
    EXPECT_EQ(bursts(powerUp(t)), 1);
    EXPECT_NE(stored(), before) << "saved";
    Step(60);
  }
}

TEST_F(Shop, FreeCoinsPayTheRewardListInOrderAndStartOverWithEachScene) {
  OpenGame();
  Show(0);
  const std::vector<int> prices = scene.difficulty->AdPrices;  // a copy: the reload below replaces the scene
  ASSERT_GE(prices.size(), 2u);
  // Without an advertising service the button is dimmed and pays nothing.
  EXPECT_FALSE(powerUp(PowerUpType::FreeMoneyAd).AvailabilityCanvasGroup->interactable);
  EXPECT_FLOAT_EQ(powerUp(PowerUpType::FreeMoneyAd).AvailabilityCanvasGroup->alpha, 0.3f);
  const int start = record().Money;
  // Pressing goes through the button and is stopped by its dimmed state. The calls below go
  // straight to the manager, so the reward list can be walked all the same.
  scene.shop.powerUpButtons[static_cast<size_t>(PowerUpType::FreeMoneyAd)]->Press();
  EXPECT_EQ(record().Money, start);

  save().FreeMoneyAd(&powerUp(PowerUpType::FreeMoneyAd));
  EXPECT_EQ(record().Money, start + prices[0]);
  save().FreeMoneyAd(&powerUp(PowerUpType::FreeMoneyAd));
  EXPECT_EQ(record().Money, start + prices[0] + prices[1]);
  // The place in the reward list lives with the scene and not in the save. With rewards of 50 and
  // 80, the calls pay 50, then 80, and after the reload 50 again.
  Reload();
  const int again = record().Money;
  save().FreeMoneyAd(&powerUp(PowerUpType::FreeMoneyAd));
  EXPECT_EQ(record().Money, again + prices[0]);
}

TEST_F(Shop, ALevelledPowerUpAtItsLastLevelKeepsItsMostValueAndIsNotOffered) {
  OpenGame();
  PowerupCurrentValues& v = values(PowerUpType::Size);
  // A level beyond the last one, as a record might hold, is capped like the last one itself.
  for (int level : {v.MaxLevel, v.MaxLevel + 5}) {
    scene.difficulty->UpdatePowerUpValues(v, level);
    EXPECT_FLOAT_EQ(v.CurrentValue, v.MaxValue) << level;
    // With 1 << 30 coins the price cannot be the reason, so only the reached level can make the
    // upgrade unavailable.
    EXPECT_FALSE(scene.ui->IsPowerUpAvailable(&powerUp(PowerUpType::Size), 1 << 30)) << level;
  }
}

TEST_F(Shop, TheShuffleWalksThreePassesOverTheLockedSkinsOnRealTimeAndWinsTheLast) {
  struct Case {
    std::vector<int32_t> owned;
    size_t steps;
  };
  // There are nine skins and three passes. Owning eight leaves one locked skin and 3 steps; owning
  // two leaves seven and 21 steps.
  const Case cases[] = {{{0, 1, 2, 3, 4, 5, 6, 7}, 3}, {{0, 4}, 21}};
  OpenGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    record().CollectedSkins = c.owned;
    record().Money = 100000;
    // Brings the skin buttons and the price in line with the list just written. The second case
    // needs this above all, because the first one ends with all the skins owned.
    save().UpdateLevelValues();
    scene.ui->ChangeToPanel(0);  // the shop pauses the game
    Step(2);
    // Game time stands still here, so a shuffle that waited on it would never end.
    ASSERT_EQ(rt.time().timeScale, 0.0f);
    const double began = rt.time().realtimeSinceStartup;
    const int money = record().Money;
    // Read before buying, because the purchase moves the button on to the next price at once.
    const int price = values(PowerUpType::CustomSkin).NextPrice;
    save().EnableRandomSkinAndPay(&powerUp(PowerUpType::CustomSkin));
    Step(3);
    save().EnableRandomSkinAndPay(&powerUp(PowerUpType::CustomSkin));  // mid-shuffle: refused
    // Exactly one price is gone after two calls: the second took nothing.
    EXPECT_EQ(record().Money, money - price);
    // Paid and owned at once; the shuffle then shows which skin it was.
    ASSERT_EQ(record().CollectedSkins.size(), c.owned.size() + 1);
    const ShopManager& shop = *scene.shop.shop;
    const UINewSkinButton& drawn = *shop.NotEnabledButtonsGroup.back();
    // The winner's button is marked as owned only when the shuffle arrives at it, so this flag
    // marks the end.
    ASSERT_TRUE(StepUntil([&] { return drawn.Aquired; }, 60 * 30));
    Step(2);
    const double took = rt.time().realtimeSinceStartup - began;

    ASSERT_EQ(shop.NotEnabledButtonsGroup.size(), c.steps);
    float pauses = 0.0f;
    for (size_t i = 0; i < c.steps; ++i) {
      const int idx = shop.IndexOf(shop.NotEnabledButtonsGroup[i]);
      EXPECT_EQ(std::count(c.owned.begin(), c.owned.end(), idx), 0) << "entry " << i << " is a locked skin";
      // The pause depends on the step and on the number of steps, and the sum of these pauses is
      // the least time the shuffle may take.
      const float pause = shop.ShufflePause(static_cast<int>(i), static_cast<int>(c.steps));
      EXPECT_GE(pause, 0.05f);
      EXPECT_LE(pause, 0.3f);
      pauses += pause;
    }
    // Half a second of fade comes first, and 0.05 is tolerance. For three steps the pauses add up
    // to between 0.15 and 0.9 seconds, so the bound lies between 0.6 and 1.35.
    EXPECT_GE(took, 0.5 + pauses - 0.05) << "the fade, then every pause, ran on real time";
    const int won = shop.IndexOf(shop.NotEnabledButtonsGroup.back());
    EXPECT_EQ(record().CollectedSkins.back(), won);
    EXPECT_EQ(record().CurrentSkin, won);
    EXPECT_EQ(scene.shooting->CurrentAnimalType, scene.shop.skins[won]->Animaltype);
    EXPECT_TRUE(scene.shop.skins[won]->Aquired);
    // All nine owned: the skin button is dimmed.
    if (record().CollectedSkins.size() == 9u) {
      // The coins are plentiful, so only the lack of a locked skin can dim the button.
      EXPECT_FALSE(scene.ui->IsPowerUpAvailable(&powerUp(PowerUpType::CustomSkin), 1 << 30));
    }
    // Leaves the shop, so that the next case enters it afresh and pauses the game again.
    scene.ui->ChangeToPanel(1);
    Step(40);
  }
}

TEST_F(Shop, SkinsAreChosenOnlyWhenOwnedAndANewSkinIsRecordedOnce) {
  OpenGame();
  record().CollectedSkins = {0, 3};
  save().UpdateLevelValues();
  EXPECT_FALSE(scene.shop.skins[5]->Button->IsInteractable());
  // The call goes past the disabled button, so the manager itself has to refuse a skin that is not
  // in the list.
  save().SelectNewSkin(5);
  EXPECT_EQ(record().CurrentSkin, 0);
  save().SelectNewSkin(3);
  EXPECT_EQ(record().CurrentSkin, 3);
  EXPECT_EQ(scene.shooting->CurrentAnimalType, scene.shop.skins[3]->Animaltype);

  // The last shuffle ended on a skin already owned: nothing changes, nothing is saved.
  scene.shop.shop->NotEnabledButtonsGroup = {scene.shop.skins[3]};
  const std::string before = stored();
  const auto owned = record().CollectedSkins;
  // The recorded skin is taken from the last entry of the shuffle's list, here skin 3, which the
  // record already holds. Adding it again would list it twice.
  save().SaveNewAnimalSkin();
  EXPECT_EQ(record().CollectedSkins, owned);
  EXPECT_EQ(stored(), before);

  // The bonus bird's gift is won at once and recorded.
  scene.shop.shop->GetNewAnimalBonus();
  save().SaveNewAnimalSkin();
  // Skins 0 and 3 plus the gift make three, and the gift is both last in the list and selected.
  EXPECT_EQ(record().CollectedSkins.size(), 3u);
  EXPECT_EQ(record().CurrentSkin, record().CollectedSkins.back());

  // Restored at the next start.
  const int32_t current = record().CurrentSkin;
  // Copied out before the reload, since the record is read anew by the next start.
  const auto collected = record().CollectedSkins;
  Reload();
  EXPECT_EQ(record().CollectedSkins, collected);
  // A button is marked exactly when its index is listed once, so a missing flag, an extra flag and
  // a duplicate entry all fail.
  for (size_t i = 0; i < scene.shop.skins.size(); ++i)
    EXPECT_EQ(scene.shop.skins[i]->Aquired, std::count(collected.begin(), collected.end(), int32_t(i)) == 1) << i;
  EXPECT_EQ(scene.shooting->CurrentAnimalType, scene.shop.skins[current]->Animaltype);
}

TEST_F(Shop, TheSwitchesReadTheirKeysOnlyWhenPresentAndTheClearRemovesThem) {
  // A first start: nothing stored, nothing written.
  OpenGame();
  ASSERT_TRUE(PassTutorial());
  SoundManager& sound = *scene.sound;
  EXPECT_TRUE(sound.EnableSound);
  EXPECT_TRUE(sound.EnableMusic);
  // With no key stored, the graphics switch takes its value from the configuration.
  EXPECT_EQ(scene.shop.settings->EnableHDGraphics, resources.config->settings.EnableHDGraphics);
  // Reading a default must not write it back, or a first start could no longer be told from a
  // choice made by the player.
  for (const char* key : {"sound", "music", "hdgraphics"}) EXPECT_FALSE(rt.prefs().HasKey(key)) << key;

  Show(2);
  scene.shop.soundSwitch->Press();
  scene.shop.musicSwitch->Press();
  EXPECT_FALSE(sound.EnableSound);
  EXPECT_FALSE(sound.EnableMusic);
  // The fallback of -1 tells a stored 0, meaning off, from a key that was not written at all.
  EXPECT_EQ(rt.prefs().GetInt("sound", -1), 0);
  EXPECT_EQ(scene.shop.settings->EnableSoundSluider->value, 0.0f);
  rt.prefs().SetInt("hdgraphics", 0);
  // A key outside the settings' own three, planted to show that the clear removes keys by name and
  // does not empty the preferences.
  rt.prefs().SetInt("vibrations", 1);
  Reload();
  EXPECT_FALSE(scene.sound->EnableSound);
  EXPECT_FALSE(scene.sound->EnableMusic);
  EXPECT_FALSE(scene.shop.settings->EnableHDGraphics);

  scene.saveLoad->ClearDataAndPlayerPreffs();
  for (const char* key : {"sound", "music", "hdgraphics"}) EXPECT_FALSE(rt.prefs().HasKey(key)) << key;
  EXPECT_TRUE(rt.prefs().HasKey("vibrations")) << "never the settings' to remove";
}

TEST_F(Shop, TurningSoundOnClicksAndTurningItOffIsSilent) {
  OpenGame();
  Show(2);
  SettingsManager& settings = *scene.shop.settings;
  const int before = soundPlayers();
  // Sound starts switched on, so the first change turns it off and the second turns it on. Nothing
  // is stepped between the counts, so no player can come or go with time and blur the difference.
  settings.ChangeSound();
  EXPECT_FALSE(scene.sound->EnableSound);
  EXPECT_EQ(soundPlayers(), before);
  settings.ChangeSound();
  EXPECT_TRUE(scene.sound->EnableSound);
  EXPECT_EQ(soundPlayers(), before + 1);
}

TEST_F(Shop, GraphicsOffHalvesTheWindowsCurrentSizeAndOnRestoresIt) {
  OpenGame();
  engine::Screen& screen = rt.screen();
  SettingsManager& settings = *scene.shop.settings;
  struct Case {
    int w, h, halfW, halfH;
  };
  // Halving drops the odd pixel: 1081 by 1921 gives 540 by 960. The second window has just that
  // size and must be halved again to 270 by 480, which shows that the window's present size counts
  // and not an earlier one.
  for (const Case& c : {Case{1081, 1921, 540, 960}, Case{540, 960, 270, 480}, Case{1920, 1080, 960, 540}}) {
    screen.SetWindowSize(c.w, c.h);
    settings.EnableHDGraphics = false;
    settings.ProcessHDGraphics();
    EXPECT_EQ(screen.renderSize().x, c.halfW) << c.w;
    EXPECT_EQ(screen.renderSize().y, c.halfH) << c.h;
    EXPECT_FALSE(screen.fullScreen());
    // The flag was set to off by hand above, so this toggle turns it on and applies the full size.
    settings.ChangeHDGraphics();
    EXPECT_EQ(screen.renderSize().x, c.w);
    EXPECT_EQ(screen.renderSize().y, c.h);
  }
}

TEST_F(Shop, BoughtSizeGrowsTheProjectileAndBoughtPowerWidensItsBlast) {
  OpenGame();
  record().GameLevel = 2;
  // A shot needs a projectile type in hand, and the scene has it only some time after the start.
  ASSERT_TRUE(StepUntil([&] { return scene.shooting->CurProjectileType != nullptr; }, 600));
  // Fires once and returns the last active projectile with settings in the scene's object list, or
  // null when there is none. Inactive objects and those without settings are passed over.
  auto launch = [&] {
    scene.shooting->ShootOneProjectile(engine::Vector3(0.0f));
    ProjectileController* last = nullptr;
    for (const auto& o : rt.scene().objects())
      if (auto* p = o->GetComponent<ProjectileController>(); p && o->activeSelf() && p->CurrentSettings) last = p;
    return last;
  };
  ProjectileController* plain = launch();
  ASSERT_NE(plain, nullptr);
  // Scale and reach are kept as plain numbers, so the comparison does not depend on what becomes
  // of the first projectile.
  const float plainScale = plain->transform().localScale().x;
  const float plainReach = plain->BlastReach;

  record().Money = 1 << 28;
  for (int i = 0; i < 10; ++i) save().PowerupBuyNew(static_cast<int>(PowerUpType::Size));
  for (int i = 0; i < 2; ++i) save().PowerupBuyNew(static_cast<int>(PowerUpType::Power));
  ProjectileController* upgraded = launch();
  ASSERT_NE(upgraded, nullptr);
  // The scale is the upgrade's current value itself, not a factor on top of the plain size.
  EXPECT_FLOAT_EQ(upgraded->transform().localScale().x, values(PowerUpType::Size).CurrentValue);
  EXPECT_GT(upgraded->transform().localScale().x, plainScale);
  EXPECT_GT(upgraded->BlastReach, plainReach);
}

TEST_F(Shop, RateUsOpensOnlyAnHttpsStorePage) {
  auto app = std::make_shared<engine::Application>(rt);
  rt.SetApplication(app);
  OpenGame();
  SettingsManager& settings = *scene.shop.settings;
  struct Case {
    const char* page;
    bool opened;
  };
  for (const Case& c : {Case{"https://store.example/kestrabo", true}, Case{"http://store.example/kestrabo", false},
                        Case{"file:///etc/passwd", false}, Case{"https://a b", false}}) {
    // The opener accepts everything, so whether a page opens is decided by the settings alone.
    app->SetUrlOpener([](const std::string&) { return true; });
    settings.StorePage = c.page;
    const std::string before = app->lastOpenedURL();
    settings.RateUs();
    // A refused page leaves the last opened address as it was. After the first case that is the
    // https page, which differs from each of the later ones, so they count as not opened.
    EXPECT_EQ(app->lastOpenedURL() == c.page && app->lastOpenedURL() != before, c.opened) << c.page;
  }
}

// A tap on a locked skin answers with how skins are won; an owned one is
// simply taken.
TEST_F(Shop, ATapOnALockedSkinSaysHowItIsWon) {
  OpenGame();
  ASSERT_TRUE(PassTutorial());
  Show(0);
  UISaveNotice& notice = *rt.scene().Find("SaveNotice")->GetComponent<UISaveNotice>();
  // Sends a real touch at the button's centre through the event system, because a locked skin's
  // button is not interactable and the answer has to come from the touch itself.
  auto tap = [&](const UINewSkinButton& skin) {
    events->Tap(3, skin.Button->GetComponent<engine::RectTransform>()->screenRect().center());
    Step(2);
  };
  tap(*scene.shop.skins[0]);
  EXPECT_EQ(notice.shownText(), "") << "the cow is owned";
  tap(*scene.shop.skins[4]);
  EXPECT_EQ(notice.shownText(), LockedSkinTap::kWords);
  EXPECT_EQ(record().CurrentSkin, 0) << "and it is not taken";
}

// With no browser that starts, "Rate us" says so on screen, with the page's
// address; a page that opens says nothing.
TEST_F(Shop, RateUsWithNoBrowserSaysSoAndGivesTheAddress) {
  auto app = std::make_shared<engine::Application>(rt);
  rt.SetApplication(app);
  OpenGame();
  SettingsManager& settings = *scene.shop.settings;
  // The address has to pass the https check, or the opener would not be reached and its failure
  // could not be reported.
  settings.StorePage = "https://store.example/kestrabo";
  UISaveNotice& notice = *rt.scene().Find("SaveNotice")->GetComponent<UISaveNotice>();
  app->SetUrlOpener([](const std::string&) { return true; });
  settings.RateUs();
  Step(2);
  EXPECT_EQ(notice.shownText(), "") << "opened: nothing to say";
  // From here the opener reports failure, which is what makes the notice appear.
  app->SetUrlOpener([](const std::string&) { return false; });
  settings.RateUs();
  Step(2);
  EXPECT_NE(notice.shownText().find("could not be opened"), std::string::npos) << notice.shownText();
  EXPECT_NE(notice.shownText().find("https://store.example/kestrabo"), std::string::npos) << notice.shownText();
  Step(60 * 6);
  EXPECT_EQ(notice.shownText(), "") << "the word goes after a few seconds";
  // The same failure again, after the notice has gone: having been shown once must not silence it.
  settings.RateUs();
  Step(2);
  EXPECT_NE(notice.shownText(), "") << "and comes again at the next try";
}

TEST(HitWallReach, FollowsTheWallsDepthForTheShotPower) {
  engine::Runtime rt;
  HitWallManager& wall = rt.scene().CreateObject("HitWallManager").AddComponent<HitWallManager>();
  struct Case {
    float relativePower, reach;
  };
  // The expected values fit a depth that runs from 0.3 to 0.7 with the power, divided by 0.3.
  // Power 0 gives 1, power 0.5 gives 0.5 / 0.3, about 1.67, and from 1 on it stays at about 2.33,
  // as the case of 3 shows.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f / 0.3f}, Case{1.0f, 0.7f / 0.3f}, Case{3.0f, 0.7f / 0.3f}}) {
    wall.LocalHitWallValue = c.relativePower;
    EXPECT_NEAR(wall.BlastReach(), c.reach, 1e-5f) << c.relativePower;
  }
}

}  // namespace
}  // namespace kestrabo
