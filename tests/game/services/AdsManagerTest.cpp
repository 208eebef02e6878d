#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"
#include "game/services/AdsManager.h"

namespace kestrabo {
namespace {

struct AdsFixture : ::testing::Test {
  engine::Runtime rt{engine::Runtime::Options{1, 1.0 / 60.0}};
  std::shared_ptr<engine::AdvertisingClient> client;
  AdsManager* ads = nullptr;
  SaveLoadManager* save = nullptr;
  engine::Button* button = nullptr;

  void Make(engine::AdvertisingClient::Options options = {}, bool devTest = false) {
    rt.SetPrefs(engine::PlayerPrefs::OpenInMemory());
    options.loadSeconds = 0.5;
    options.rewardedSeconds = 2.0;
    options.interstitialSeconds = 2.0;
    client = engine::AdvertisingClient::Install(rt, options);
    // Built by a scene builder, so every component wakes with its fields set.
    rt.sceneManager().Register("Ads", [this, devTest](engine::Scene& s) {
      save = &s.CreateObject("SaveLoad").AddComponent<SaveLoadManager>();
      engine::SceneObject& canvas = s.CreateObject("Canvas");
      auto& c = canvas.AddComponent<engine::Canvas>();
      c.SetScreenSize(1080, 1920);
      engine::SceneObject& b = s.CreateObject("AdButton");
      b.AddComponent<engine::Image>();
      button = &b.AddComponent<engine::Button>();
      ads = &s.CreateObject("AdsManager").AddComponent<AdsManager>();
      ads->client = client;
      ads->myCanvas = &c;
      ads->mySaveLoadManager = save;
      ads->AndroidGameId = "kestrabo-desktop";
      ads->AdsDevTestMode = devTest;
      ads->AllAdButtons = {button};
    });
    rt.sceneManager().LoadNow("Ads");
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) rt.Step();
  }
  float Alpha() const { return button->GetComponent<engine::Image>()->color.a; }
};

// The ad buttons are dimmed from the client's initialisation and during a
// request, and come back with the rewarded placement's readiness; only a
// card watched to its end pays, and a later request replaces the reward.
TEST_F(AdsFixture, OnlyAWatchedCardPaysTheLatestRequestAndTheButtonsFollowReadiness) {
  Make();
  rt.Step();
  EXPECT_EQ(ads->gameId, "kestrabo-desktop");
  EXPECT_TRUE(client->IsInitialized());
  EXPECT_FALSE(button->interactable);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  Seconds(0.6);
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);

  int first = 0, second = 0;
  ads->RequestRewarded([&] { ++first; });
  EXPECT_FALSE(button->interactable);
  ads->RequestRewarded([&] { ++second; });  // before the first has finished
  Seconds(2.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(button->interactable) << "ready again after the card";

  ads->RequestRewarded([&] { ++first; });
  Seconds(0.5);
  client->Skip();
  Seconds(0.1);
  EXPECT_EQ(first, 0) << "a skipped card pays nothing";
  Seconds(3.0);
  EXPECT_EQ(second, 1) << "a reward is paid once";
}

// In the development test mode a request pays at once, shows nothing and
// leaves the buttons as they were.
TEST_F(AdsFixture, TheTestModePaysAtOnceAndKeepsTheButtons) {
  Make({}, /*devTest=*/true);
  Seconds(1.0);
  ASSERT_TRUE(button->interactable);
  int paid = 0;
  ads->RequestRewarded([&] { ++paid; });
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(client->card());
}

// Interstitials come at levels 5, 10, 15, ... when one is loaded, and never
// once the bonus is finished or while the record is at level 1.
TEST_F(AdsFixture, InterstitialsAtEveryFifthLevelOnly) {
  Make();
  Seconds(1.0);
  struct Case {
    int level;
    bool bonusFinished;
    int recordLevel;
    bool shows;
  } cases[] = {{10, false, 10, true}, {9, false, 9, false}, {11, false, 11, false},
               {5, true, 5, false},   {5, false, 1, false}, {15, false, 15, true}};
  for (const Case& c : cases) {
    save->LastSavedData->BonusFinished = c.bonusFinished;
    save->LastSavedData->GameLevel = c.recordLevel;
    const int before = client->cardsShown(false);
    ads->StartRoutine(ads->ShowSkippableAd(c.level));
    EXPECT_EQ(client->cardsShown(false) - before, c.shows ? 1 : 0) << "level " << c.level;
    Seconds(2.5);  // the card runs out
  }
}

// The banner comes up two seconds after the start once its placement is
// ready; the strip it needs is 90 pixels of the canvas's height.
TEST_F(AdsFixture, TheBannerComesUpAfterTwoSecondsAndKeepsNinetyPixels) {
  Make();
  Seconds(1.9);
  EXPECT_FALSE(client->bannerShown());
  Seconds(0.2);
  EXPECT_TRUE(client->bannerShown());
  EXPECT_FLOAT_EQ(ads->GetUINoBanerAnchorMinPosition().y, 90.0f / 1920.0f);
  EXPECT_FLOAT_EQ(ads->GetUINoBanerAnchorMinPosition().x, 0.0f);
}

}  // namespace
}  // namespace kestrabo
