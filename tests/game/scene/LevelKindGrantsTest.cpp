// What a special level gives the player as it loads and after its losing
// offer, judged in the game scene by what is in hand, on screen and heard:
// the level's own gun alone, its clock showing the whole time before it
// runs, its bonus music, birds as often as the kind allows, and after "Add
// ... Shots" or "Add 30 Seconds" the shots counted on the gun's button and
// a clock that stands still for its second and a quarter, white, before it
// runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RunStats.h"
#include "game/birds/BirdCounts.h"
#include "game/common/ProjectileType.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/scene/GameSceneFixture.h"
#include "tests/game/scene/LevelKindHarness.h"

namespace kestrabo {
namespace {

struct SpecialLevel : test::SpecialLevelHarness {
  bool Stands() {
    return StepUntil([&] { return scene.shooting->AwaitingShot; }, 60 * 30);
  }
  UIPowerUpShower& specialGun() { return dynamic_cast<UIPowerUpShower&>(levelGun()); }
  UILevelText& banner() { return *level().SpecialLevelTextObject; }
  // Runs the level out of shots or time, waits for the offer and accepts
  // it; returns once the game runs again.
  bool RunOutAndAccept(LevelType kind) {
    if (!RunOutToTheOffer(kind)) return false;
    Step(60);
    offered = Loudness(scene.music->LevelMusic) + Loudness(scene.music->BonusLevelMusic);
    events->Tap(0, offer(kind).AddShotsButtonAd->screenRect().center());
    Step();
    return StepUntil([&] { return rt.time().timeScale == 1.0f; }, 60 * 5);
  }
  // The loudest of the music players sounding a track of the list.
  float Loudness(const MusicManager::ClipList& tracks) {
    float loudest = 0.0f;
    for (const engine::AudioSource* s : {scene.music->MusicSourceA, scene.music->MusicSourceB})
      if (s->isPlaying() && std::find(tracks.begin(), tracks.end(), s->clip) != tracks.end())
        loudest = std::max(loudest, s->volume);
    return loudest;
  }
  // Gun buttons the player can see.
  std::vector<UIPowerUpShower*> Shown() {
    std::vector<UIPowerUpShower*> shown;
    for (UIPowerUpShower* g : scene.guns)
      if (g->transform().localScale().x > 0.0f) shown.push_back(g);
    return shown;
  }

  float offered = -1.0f;  // the music's loudness while the offer waited
};

// Steps a minute and checks the birds that come meanwhile: 1 to 10 s apart
// (within a frame's rounding), and not all at the shortest wait.
void ExpectBirdsOneToTenSecondsApart(test::GameSceneHarness& f, const BirdCounts& birds) {
  std::vector<double> at;
  int seen = birds.spawned;
  for (int i = 0; i < 60 * 60; ++i) {
    f.Step();
    if (birds.spawned != seen) {
      seen = birds.spawned;
      at.push_back(f.rt.time().time);
    }
  }
  ASSERT_GE(at.size(), 5u);
  double longest = 0.0;
  for (size_t i = 1; i < at.size(); ++i) {
    const double gap = at[i] - at[i - 1];
    EXPECT_GE(gap, 1.0) << "bird " << i;
    EXPECT_LE(gap, 10.0 + 2.5 / 60.0) << "bird " << i;
    longest = std::max(longest, gap);
  }
  EXPECT_GT(longest, 3.0);
}

// Each special kind loads with its own gun in hand and only its button
// shown, and its bonus music playing.
TEST(SpecialLevels, EachKindIsPlayedWithItsOwnGunAloneToItsOwnMusic) {
  const struct {
    LevelType kind;
    ProjectileType gun;
  } cases[] = {{LevelType::TimeTrial, ProjectileType::ExplosiveMain},
               {LevelType::LimitedShots, ProjectileType::GranadeMain},
               {LevelType::BirdSeason, ProjectileType::ShotGunMain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SpecialLevel f;
    ASSERT_NO_FATAL_FAILURE(f.ChooseLevel(c.kind, c.gun));
    ASSERT_TRUE(f.Stands());
    f.Step(60 * 2);  // the buttons and the music have come in
    EXPECT_EQ(f.scene.shooting->CurProjectileType, &f.specialGun());
    EXPECT_EQ(f.specialGun().ProjType, c.gun);
    EXPECT_EQ(f.Shown(), std::vector<UIPowerUpShower*>{&f.specialGun()}) << "the ball's button is not shown";
    EXPECT_GT(f.Loudness(f.scene.music->BonusLevelMusic), 0.05f);
    EXPECT_EQ(f.Loudness(f.scene.music->LevelMusic), 0.0f);
  }
}

// A time trial's clock shows the level's whole time from the moment it
// comes in, and stands there until the model is up.
TEST(SpecialLevels, TheClockComesInShowingTheWholeTime) {
  SpecialLevel f;
  ASSERT_NO_FATAL_FAILURE(f.ChooseLevel(LevelType::TimeTrial, ProjectileType::ShotGunMain));
  const float whole = f.level().ThisLevelSettings->LevelTimer;
  ASSERT_GT(whole, 1.0f);
  ASSERT_TRUE(f.StepUntil([&] { return f.banner().PanelCountDown->localScale().x > 0.0f; }, 60 * 10));
  EXPECT_EQ(f.banner().TimerText->text, UILevelText::FormatTime(whole));
  EXPECT_NE(f.banner().TimerText->text, "00:00");
  EXPECT_EQ(f.level().ThisLevelSettings->LevelTimer, whole) << "no time runs while the banner scrolls";
}

// Birds come a random 1 to 10 s apart in the levels with a model: never
// closer than a second, never further than ten, and not all a second apart
// as in a bird season.
TEST(SpecialLevels, LevelsWithAModelSendBirdsOneToTenSecondsApart) {
  const struct {
    LevelType kind;
    ProjectileType gun;
  } cases[] = {{LevelType::Normal, ProjectileType::Normal},
               {LevelType::TimeTrial, ProjectileType::ExplosiveMain},
               {LevelType::LimitedShots, ProjectileType::ShotGunMain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SpecialLevel f;
    ASSERT_NO_FATAL_FAILURE(f.ChooseLevel(c.kind, c.gun, 30));
    ASSERT_TRUE(f.Stands());
    f.level().ThisLevelSettings->LevelTimer = 1000.0f;  // the time trial does not end meanwhile
    const BirdCounts& birds = f.resources.stats->birds;
    ExpectBirdsOneToTenSecondsApart(f, birds);
  }
}

// A normal level after a normal one sends its birds 1 to 10 s apart, as
// the first of a run does: the bot clears the first level, then stands by.
TEST(SpecialLevels, TheSecondNormalLevelInARowSendsBirdsOneToTenSecondsApart) {
  test::GameSceneHarness f;
  std::string why;
  ASSERT_TRUE(f.Init(why)) << why;
  f.Open(/*autoplay=*/true);
  const RunStats& stats = *f.resources.stats;
  ASSERT_TRUE(f.StepUntil([&] { return !stats.levels.empty(); }, 60 * 90));
  ASSERT_TRUE(
      f.StepUntil([&] { return f.scene.shooting->AwaitingShot && f.scene.shooting->EndingPieceCount > 0; }, 60 * 30));
  ASSERT_EQ(f.scene.saveLoad->LastSavedData->GameLevel, 1);
  ASSERT_EQ(f.scene.levelManager->ThisLevelSettings->levelType, LevelType::Normal);
  f.scene.autoPlayer->SetEnabled(false);
  const BirdCounts& birds = stats.birds;
  ExpectBirdsOneToTenSecondsApart(f, birds);
}

// What each offer puts in the level, by the level's gun: shots in its
// counter, seconds on its clock, as the button says.
TEST(SpecialLevels, EachOfferGrantsWhatItsButtonSaysForTheLevelsGun) {
  SpecialLevel f;
  ASSERT_NO_FATAL_FAILURE(f.ChooseLevel(LevelType::LimitedShots, ProjectileType::ShotGunMain));
  ASSERT_TRUE(f.Stands());
  const struct {
    ProjectileType gun;
    int shots;
    int seconds;
  } cases[] = {{ProjectileType::ExplosiveMain, 5, 30},  {ProjectileType::ShotGunMain, 5, 30},
               {ProjectileType::MachineGunMain, 1, 30}, {ProjectileType::GranadeMain, 5, 30},
               {ProjectileType::Normal, 0, 0},          {ProjectileType::Explosive, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.gun));
    for (const bool time : {false, true}) {
      const LevelType kind = time ? LevelType::TimeTrial : LevelType::LimitedShots;
      // What was left is replaced, not added to.
      f.specialGun().projCounter->Count = 50;
      f.level().ThisLevelSettings->LevelTimer = 12.0f;
      UIManager& ui = *f.scene.ui;
      ui.StartRoutine(time ? ui.AddMoreTimeProcess(c.gun, 0) : ui.AddMoreShotsPanelProcess(c.gun, 0));
      ASSERT_TRUE(f.StepUntil([&] { return f.OfferUp(kind); }, 120));
      if (time) {
        EXPECT_FLOAT_EQ(f.level().ThisLevelSettings->LevelTimer, float(c.seconds));
        EXPECT_EQ(f.offer(kind).ButtonText->text, "Add " + std::to_string(c.seconds) + " Seconds");
      } else {
        EXPECT_EQ(f.specialGun().projCounter->Count, c.shots);
        EXPECT_EQ(f.offer(kind).ButtonText->text, "Add " + std::to_string(c.shots) + " Shots");
      }
      // The level is not running out meanwhile; declining only closes the panel.
      f.specialGun().projCounter->Count = 50;
      f.events->Tap(0, f.offer(kind).NoThanksButton->screenRect().center());
      ASSERT_TRUE(f.StepUntil([&] { return !f.offer(kind).PanelFader->gameObject().activeSelf(); }, 120));
    }
  }
}

// "Add 5 Shots" (or 1 with the machine gun) fills the level's gun, shows
// the shots on its button, and plays the bonus music again after the
// silence of the offer.
TEST(SpecialLevels, TheShotsOfTheOfferAreCountedOnTheGunsButtonAndTheMusicComesBack) {
  const struct {
    ProjectileType gun;
    int granted;
  } cases[] = {{ProjectileType::ExplosiveMain, 5}, {ProjectileType::GranadeMain, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.gun));
    SpecialLevel f;
    ASSERT_NO_FATAL_FAILURE(f.ChooseLevel(LevelType::LimitedShots, c.gun));
    ASSERT_TRUE(f.Stands());
    f.Step(60 * 2);
    ASSERT_TRUE(f.RunOutAndAccept(LevelType::LimitedShots));
    EXPECT_LT(f.offered, 0.01f) << "the offer waits in silence";
    f.Step(60 * 3);
    EXPECT_EQ(f.specialGun().projCounter->Count, c.granted);
    EXPECT_EQ(f.specialGun().PowerUpCountText->text, std::to_string(c.granted));
    EXPECT_GT(f.Loudness(f.scene.music->BonusLevelMusic), 0.05f);
    EXPECT_FALSE(f.level().CurrentLevelFailed);
  }
}

// After "Add 30 Seconds" the clock stands at 00:30, white, for the
// continue's second and a quarter, then runs and turns red again; the
// bonus music comes back.
TEST(SpecialLevels, AfterAddThirtySecondsTheClockStandsWhiteForASecondAndAQuarterThenRuns) {
  SpecialLevel f;
  ASSERT_NO_FATAL_FAILURE(f.ChooseLevel(LevelType::TimeTrial, ProjectileType::ShotGunMain));
  ASSERT_TRUE(f.Stands());
  f.Step(60 * 2);
  ASSERT_TRUE(f.RunOutAndAccept(LevelType::TimeTrial));
  EXPECT_LT(f.offered, 0.01f) << "the offer waits in silence";
  const engine::Text& clock = *f.banner().TimerText;
  const double resumed = f.rt.time().time;
  bool white = false;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        white |= clock.color == engine::Color::White() && clock.text == "00:30";
        return f.level().ThisLevelSettings->LevelTimer < 30.0f;
      },
      60 * 5));
  EXPECT_NEAR(f.rt.time().time - resumed, 1.25, 3.0 / 60.0) << "the clock ran again this long after the offer";
  EXPECT_TRUE(white) << "the red clock of the run-out is set white for the new half minute";
  f.Step(90);
  EXPECT_GT(clock.color.r - clock.color.g, 0.5f) << "and turns red again";
  EXPECT_GT(f.Loudness(f.scene.music->BonusLevelMusic), 0.05f);
}

}  // namespace
}  // namespace kestrabo
