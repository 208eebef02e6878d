// The reward and offer panels, the idle money and the advertising card in
// the game scene as the game builds them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/time/PauseHold.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autoplay/RunStats.h"
#include "game/economy/PowerUp.h"
#include "game/economy/PowerupCurrentValues.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/panels/UIMoneyPanel.h"
#include "game/services/AdCardView.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

using std::chrono::minutes;

// The idle-money rate, coins a minute, whatever the level of the power-up.
// The shop's idle-money button gives the rate when the scene has one,
// else the scene data's values do.
void SetRate(SaveLoadManager& save, float rate) {
  const size_t slot = static_cast<size_t>(PowerUpType::IdleMoney);
  PowerUp* button = slot < save.AllPowerups.size() ? save.AllPowerups[slot] : nullptr;
  PowerupCurrentValues& v = button && button->powerUpValues ? *button->powerUpValues : *save.IdleMoneyValues;
  v.InitialValue = rate;
  v.MaxValue = rate;
  v.CurrentValue = rate;
}

struct Panels : test::GameSceneFixture {
  std::shared_ptr<engine::AdvertisingClient> ads;

  void OpenWithAds(engine::AdvertisingClient::Mode mode = engine::AdvertisingClient::Mode::Simulated) {
    engine::AdvertisingClient::Options o;
    o.mode = mode;
    o.loadSeconds = 0.5;
    o.rewardedSeconds = 2.0;
    o.interstitialSeconds = 2.0;
    o.skippableAfterSeconds = 1.0;
    ads = engine::AdvertisingClient::Install(rt, o);
    resources.ads = ads;
    Open();
  }
  UIManager& ui() const { return *scene.ui; }
  int money() const { return scene.saveLoad->LastSavedData->Money; }
  // Taps a button where it shows, as a finger would.
  void Tap(engine::RectTransform& r) {
    events->Tap(0, r.screenRect().center());
    Step();
  }
  // Up and waiting: the in-animation overshoots, so it is given time to settle.
  bool ComesUp(const UIMoneyPanel& p) {
    if (!StepUntil([&] { return p.ClaimButton->transform().parent()->localScale().x >= 0.999f; }, 60 * 5)) return false;
    Step(30);
    return true;
  }
  engine::RectTransform& AdButtonOf(const UIMoneyPanel& p) const { return *p.ClaimButtonAd; }
};

// The offered pair as the panel shows it, and what each choice pays and
// when; all of it while the game stands still.
TEST_F(Panels, TheMoneyPanelShowsItsSumsAndPaysEachChoiceOnRealTime) {
  struct Case {
    const char* what;
    engine::Vector2Int pair;
    bool watchAd;
    std::string caption;
    std::string adSum;
    int pays;
  };
  const Case cases[] = {
      {"plain claim", {120, 3}, false, "Claim x 3", "360", 120},
      {"ad claim", {120, 3}, true, "Claim x 3", "360", 360},
      {"multiplier 1, ad claim", {120, 1}, true, "Claim x 1", "120", 120},
  };
  OpenWithAds();
  Step(60);  // the ads have loaded
  engine::PauseHold paused;
  paused.Hold(rt.time());  // the panels run on real time
  UIMoneyPanel& panel = *ui().ClaimMoneyPanel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui().StartRoutine(ui().ShowMoneyPanel(&panel, c.pair));
    ASSERT_TRUE(ComesUp(panel));
    EXPECT_EQ(panel.IdleMoneyCountText->text, std::to_string(c.pair.x));
    EXPECT_EQ(panel.IdleMoneyAdTextMultiplyer->text, c.caption);
    EXPECT_EQ(panel.IdleMoneyCountAdText->text, c.adSum);
    EXPECT_FALSE(panel.panelFinished);
    const int before = money();
    if (c.watchAd) {
      ASSERT_TRUE(AdButtonOf(panel).GetComponent<engine::Button>()->IsInteractable());
      Tap(AdButtonOf(panel));
      ASSERT_TRUE(ads->card().has_value()) << "the rewarded card is up";
      EXPECT_TRUE(scene.panels.adView->card->gameObject().activeSelf());
      int frames = 0;
      while (ads->card() && frames < 300) Step(), ++frames;
      EXPECT_NEAR(frames, 120, 2) << "the card runs its two seconds";
      Step();  // the completion is delivered between frames
      EXPECT_EQ(money(), before + c.pays) << "paid at the completion";
    } else {
      Tap(*panel.ClaimButton);
      EXPECT_TRUE(panel.panelFinished);
      int frames = 0;
      while (money() == before && frames < 300) Step(), ++frames;
      EXPECT_EQ(money(), before + c.pays);
      EXPECT_NEAR(frames / 60.0, 0.6, 0.05) << "paid after the ad button has folded away";
    }
    // A second choice changes nothing: the panel's buttons are idle now.
    panel.PressClaimButton();
    panel.AdClaimButtonSuccesfull();
    ASSERT_TRUE(StepUntil([&] { return !panel.PanelIdleFader->gameObject().activeSelf(); }, 60 * 5))
        << "the panel closes at time scale 0";
    EXPECT_EQ(money(), before + c.pays);
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    Step(60);  // the ads are ready again
  }
}

// A skipped rewarded card pays nothing and leaves the panel waiting.
TEST_F(Panels, ASkippedRewardedCardPaysNothingAndThePanelWaits) {
  OpenWithAds();
  Step(60);
  UIMoneyPanel& panel = *ui().ClaimMoneyPanel;
  ui().StartRoutine(ui().ShowMoneyPanel(&panel, {50, 2}));
  ASSERT_TRUE(ComesUp(panel));
  const int before = money();
  Tap(AdButtonOf(panel));
  ASSERT_TRUE(ads->card().has_value());
  EXPECT_EQ(rt.time().timeScale, 0.0f) << "the card holds the game still";
  Step(10);
  Tap(*static_cast<engine::RectTransform*>(scene.panels.adView->skipButton->GetComponent<engine::RectTransform>()));
  Step(3);
  EXPECT_FALSE(ads->card().has_value());
  EXPECT_EQ(rt.time().timeScale, 1.0f);
  EXPECT_EQ(money(), before);
  EXPECT_FALSE(panel.panelFinished) << "still waiting for a choice";
  Tap(*panel.ClaimButton);
  ASSERT_TRUE(StepUntil([&] { return money() == before + 50; }, 120));
}

// The losing offers: the caption per gun kind, and the two ways out.
TEST_F(Panels, TheOfferNamesWhatItGrantsDecliningLosesAndTheAdContinues) {
  OpenWithAds(engine::AdvertisingClient::Mode::Instant);
  Step(30);
  struct Case {
    bool time;
    ProjectileType gun;
    std::string caption;
  };
  const Case captions[] = {
      {false, ProjectileType::ExplosiveMain, "Add 5 Shots"}, {false, ProjectileType::ShotGunMain, "Add 5 Shots"},
      {false, ProjectileType::GranadeMain, "Add 5 Shots"},   {false, ProjectileType::MachineGunMain, "Add 1 Shots"},
      {false, ProjectileType::Normal, "Add 0 Shots"},        {true, ProjectileType::ShotGunMain, "Add 30 Seconds"},
      {true, ProjectileType::Normal, "Add 0 Seconds"},
  };
  LevelManager& level = *scene.levelManager;
  for (const Case& c : captions) {
    SCOPED_TRACE(c.caption);
    UIAddShotsPanel& panel = c.time ? *ui().AddMoreTimePanel : *ui().Add2MoreShotsPanel;
    ui().StartRoutine(c.time ? ui().AddMoreTimeProcess(c.gun, 0) : ui().AddMoreShotsPanelProcess(c.gun, 0));
    EXPECT_EQ(panel.ButtonText->text, c.caption);
    ASSERT_TRUE(StepUntil([&] { return panel.NoThanksButton->transform().parent()->localScale().x >= 0.999f; }, 120));
    // Declining while the level is failing loses it.
    level.ShowFailedPanel = true;
    level.CurrentLevelFailed = false;
    Tap(*panel.NoThanksButton);
    EXPECT_TRUE(level.CurrentLevelFailed);
    panel.AdClaimButtonSuccesfull();  // after the choice: nothing
    EXPECT_TRUE(level.ShowFailedPanel);
    ASSERT_TRUE(StepUntil([&] { return !panel.PanelFader->gameObject().activeSelf(); }, 120));
  }
  // The ad path continues the level instead.
  level.ShowFailedPanel = true;
  level.CurrentLevelFailed = false;
  UIAddShotsPanel& panel = *ui().Add2MoreShotsPanel;
  ui().StartRoutine(ui().AddMoreShotsPanelProcess(ProjectileType::ShotGunMain, 0));
  ASSERT_TRUE(StepUntil([&] { return panel.NoThanksButton->transform().parent()->localScale().x >= 0.999f; }, 120));
  Tap(*panel.AddShotsButtonAd);
  Step(3);
  EXPECT_TRUE(panel.AddShotsButtonAdPressed || !panel.PanelFader->gameObject().activeSelf());
  EXPECT_FALSE(level.ShowFailedPanel) << "the continue has begun";
  EXPECT_FALSE(level.CurrentLevelFailed);
}

// The coins earned while away, offered at start.
TEST_F(Panels, IdleMoneyIsOfferedForAnHourOrMoreAwayAtTheWholeRate) {
  struct Case {
    const char* what;
    bool neverSaved;
    int awayMinutes;
    float rate;
    int offered;  // 0: no panel
  };
  const Case cases[] = {
      {"first start", true, 0, 3.0f, 0},
      {"59 minutes", false, 59, 3.0f, 0},
      {"60 minutes", false, 60, 3.0f, 180},
      {"5 hours: 200 minutes paid", false, 300, 3.0f, 600},
      {"rate 2.9 counts as 2", false, 60, 2.9f, 120},
      {"clock set back", false, -30, 3.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::GameSceneHarness h;
    std::string why;
    ASSERT_TRUE(h.Init(why)) << why;
    const auto now = std::chrono::system_clock::now();
    h.rt.clock().SetUtcNow(now);
    h.Open();
    h.Step();  // the record is restored into the buttons
    h.scene.saveLoad->AwaySince =
        c.neverSaved ? DataToSave::kNeverSaved : SaveLoadManager::ToTicks(now - minutes(c.awayMinutes));
    SetRate(*h.scene.saveLoad, c.rate);
    UIMoneyPanel& panel = *h.scene.ui->IdleMoneyPanel;
    ASSERT_TRUE(
        h.StepUntil([&] { return panel.panelFinished || panel.PanelIdleFader->gameObject().activeSelf(); }, 60 * 5));
    if (c.offered == 0) {
      EXPECT_TRUE(panel.panelFinished);
      EXPECT_EQ(h.resources.stats->panels["idle_money"], 0);
      continue;
    }
    h.Step(3);
    EXPECT_EQ(panel.IdleMoneyCountText->text, std::to_string(c.offered));
    EXPECT_EQ(h.resources.stats->panels["idle_money"], 1);
  }
}

// The absence is the stored record's: the saves the game makes while it
// starts restamp the record, yet the time away is still paid, once.
TEST_F(Panels, TheTimeAwayIsTheStoredRecordsDespiteTheSavesOfTheStart) {
  const auto now = std::chrono::system_clock::now();
  rt.clock().SetUtcNow(now);
  Open();
  Step();
  // The player left two hours ago: that record is stored, and the game starts again.
  DataToSave stored = *scene.saveLoad->LastSavedData;
  stored.LastTimestamp = SaveLoadManager::ToTicks(now - minutes(120));
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(stored)).ok);
  rt.sceneManager().LoadNow(kGameSceneName);
  UIMoneyPanel& panel = *ui().IdleMoneyPanel;
  ASSERT_TRUE(ComesUp(panel));
  EXPECT_EQ(panel.ClaimValue, 120) << "two hours at the first level's rate of one coin a minute";
  Tap(*panel.ClaimButton);
  Step(60 * 4);
  EXPECT_EQ(money(), stored.Money + 120);
  // Back from the background at once: nothing more is owed.
  scene.gameManager->OnApplicationPause(true);
  scene.gameManager->OnApplicationPause(false);
  Step(60 * 2);
  EXPECT_EQ(resources.stats->panels["idle_money"], 1);
}

// A return from the background while the idle money is on screen starts
// no second offer. The offer comes once the loading card has gone (never
// drawn under it), and the first shot waits for the panel.
TEST_F(Panels, AReturnWhileTheIdleMoneyRunsStartsNoSecondOne) {
  const auto now = std::chrono::system_clock::now();
  rt.clock().SetUtcNow(now);
  Open();
  Step();
  scene.saveLoad->AwaySince = SaveLoadManager::ToTicks(now - minutes(120));
  SetRate(*scene.saveLoad, 3.0f);
  UIMoneyPanel& panel = *ui().IdleMoneyPanel;
  engine::SceneObject& card = *rt.scene().Find("LoadingCover");
  bool underTheCard = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        underTheCard |= panel.PanelIdleFader->gameObject().activeInHierarchy() && card.activeInHierarchy();
        return panel.PanelIdleFader->gameObject().activeInHierarchy();
      },
      60 * 10));
  ASSERT_TRUE(ComesUp(panel));
  EXPECT_FALSE(underTheCard) << "the panel is drawn over the loading card";
  const int offered = panel.ClaimValue;
  EXPECT_GT(offered, 0);
  EXPECT_NE(scene.levelManager->ThisLevelSettings, nullptr) << "the level stands behind the panel";
  EXPECT_FALSE(scene.shooting->AwaitingShot) << "the first shot waits for the panel";
  scene.gameManager->OnApplicationPause(false);
  const int before = money();
  Tap(*panel.ClaimButton);
  Step(60 * 4);
  EXPECT_EQ(money(), before + offered);
  EXPECT_EQ(resources.stats->panels["idle_money"], 1);
  EXPECT_FALSE(panel.PanelIdleFader->gameObject().activeSelf());
  EXPECT_NE(scene.levelManager->ThisLevelSettings, nullptr);
}

// The banner's strip is exactly the strip the interface keeps free for it:
// no lawn shows between the shop or settings screens and the banner, on a
// phone or on a wide window.
TEST_F(Panels, TheBannerFillsTheStripKeptForItAtEverySize) {
  OpenWithAds();
  ASSERT_TRUE(StepUntil([&] { return scene.panels.adView->banner->gameObject().activeInHierarchy(); }, 60 * 6));
  const engine::RectTransform& banner =
      *scene.panels.adView->banner->gameObject().GetComponent<engine::RectTransform>();
  const engine::RectTransform& kept = *scene.screens.screens.safeArea;
  for (const engine::Vector2Int size : {engine::Vector2Int(540, 960), engine::Vector2Int(1080, 1920),
                                        engine::Vector2Int(1920, 1080), engine::Vector2Int(1280, 720)}) {
    rt.screen().SetWindowSize(size.x, size.y);
    events->SetScreenSize(size.x, size.y);
    Step(3);
    scene.canvas->UpdateLayout();
    const engine::Rect b = banner.screenRect();
    EXPECT_NEAR(b.yMin(), 0.0f, 0.5f) << size.x << "x" << size.y;
    EXPECT_NEAR(b.height, 90.0f, 0.5f) << "the ads manager keeps 90 screen pixels";
    EXPECT_NEAR(kept.screenRect().yMin(), b.yMax(), 0.5f) << "the screens start where the banner ends";
    EXPECT_NEAR(b.width, float(size.x), 0.5f);
  }
}

// The card's skip button holds its longest caption on one line.
TEST_F(Panels, TheSkipButtonHoldsItsCaptionOnOneLine) {
  OpenWithAds();
  Step(5);
  engine::Text& caption = *scene.panels.adView->skipCaption;
  caption.text = "Skip (no reward)";
  EXPECT_LE(caption.preferredWidth(), caption.GetComponent<engine::RectTransform>()->rect().width);
}

// The banner comes up at the bottom once the ads have loaded; with the ads
// off there is none and the ad buttons stay dimmed.
TEST_F(Panels, TheBannerShowsWhenLoadedAndNotWithTheAdsOff) {
  OpenWithAds();
  Step(60 * 3);
  EXPECT_TRUE(ads->bannerShown());
  EXPECT_TRUE(scene.panels.adView->banner->gameObject().activeSelf());

  test::GameSceneHarness off;
  std::string why;
  ASSERT_TRUE(off.Init(why)) << why;
  engine::AdvertisingClient::Options o;
  o.mode = engine::AdvertisingClient::Mode::Off;
  off.resources.ads = engine::AdvertisingClient::Install(off.rt, o);
  off.Open();
  off.Step(60 * 5);
  EXPECT_FALSE(off.scene.panels.adView->banner->gameObject().activeSelf());
  EXPECT_FALSE(off.scene.panels.panels.claimAd->IsInteractable());
}

}  // namespace
}  // namespace kestrabo
