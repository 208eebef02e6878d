// The progress bar tells the truth: a bird season shows its own progress
// (birds brought down, shots left), never the last model's count, and a
// lost level's bar stays where the player left it while the rest of the
// model is swept away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/LevelSettins.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/scene/BirdSeasonBar.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

struct Bar : GameSceneFixture {
  void StartAt(int level, bool bonusFinished) {
    DataToSave record = DataToSave::SceneDefault();
    record.GameLevel = level;
    record.BonusFinished = bonusFinished;
    record.LastTimestamp = SaveLoadManager::ToTicks(rt.clock().UtcNow());
    ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
    Open();
  }
  LevelSettins* Settings() { return scene.levelManager->ThisLevelSettings.get(); }
  std::string Caption() { return scene.ui->Slidertext->text; }
  float Value() { return scene.ui->ProgressSlider->value; }
};

TEST_F(Bar, ABirdSeasonShowsBirdsHitAndShotsLeft) {
  StartAt(5, true);  // a special level was won: its bird season comes
  ASSERT_TRUE(StepUntil([&] { return Settings() && scene.shooting->AwaitingShot; }, 60 * 20));
  ASSERT_EQ(Settings()->levelType, LevelType::BirdSeason);
  ProjCounter& shots = *Settings()->SpecialLevelGun->projCounter;
  const int given = shots.Count;
  ASSERT_GT(given, 1);
  Step();
  EXPECT_EQ(Caption(), BirdSeasonBar::Caption(0, given));
  EXPECT_FLOAT_EQ(Value(), 1.0f) << "a full gun";
  --shots.Count;
  ++resources.stats->birds.hit;
  Step();
  EXPECT_EQ(Caption(), BirdSeasonBar::Caption(1, given - 1));
  EXPECT_FLOAT_EQ(Value(), float(given - 1) / float(given)) << "the bar drains with the gun";
  EXPECT_EQ(Caption().find('/'), std::string::npos) << "no model's count";
}

TEST_F(Bar, ALostLevelsBarStaysWhereThePlayerLeftIt) {
  // A limited-shots level (the special level of a cycle) with its gun empty.
  for (uint32_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 40u);
    GameSceneHarness h(seed);
    std::string why;
    ASSERT_TRUE(h.Init(why)) << why;
    DataToSave record = DataToSave::SceneDefault();
    record.GameLevel = 4;
    record.LastTimestamp = SaveLoadManager::ToTicks(h.rt.clock().UtcNow());
    ASSERT_TRUE(h.rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
    h.Open();
    LevelManager& level = *h.scene.levelManager;
    ASSERT_TRUE(h.StepUntil([&] { return level.ThisLevelSettings && h.scene.shooting->AwaitingShot; }, 60 * 20));
    if (level.ThisLevelSettings->levelType != LevelType::LimitedShots) continue;
    const std::string caption = h.scene.ui->Slidertext->text;
    const float value = h.scene.ui->ProgressSlider->value;
    level.ThisLevelSettings->SpecialLevelGun->projCounter->Count = 0;
    UIAddShotsPanel& offer = *h.scene.ui->Add2MoreShotsPanel;
    ASSERT_TRUE(h.StepUntil([&] { return offer.NoThanksButton->gameObject().activeInHierarchy(); }, 60 * 10));
    h.Step(60);
    offer.PressClaimButton();  // "No thanks": the level is lost
    // Through the sweep, up to the next level's reset.
    bool lost = false;
    int fallen = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
          if (lost && !level.CurrentLevelFailed) return true;
          lost |= level.CurrentLevelFailed;
          if (lost) fallen = std::max(fallen, h.scene.destroyManager->ActiveVoxels);
          EXPECT_EQ(h.scene.ui->Slidertext->text, caption);
          EXPECT_EQ(h.scene.ui->ProgressSlider->value, value);
          return false;
        },
        60 * 30));
    EXPECT_GT(fallen, 100) << "the rest of the model was swept away meanwhile";
    return;
  }
}

}  // namespace
}  // namespace kestrabo::test
