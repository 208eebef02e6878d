// From launch to the first shot for a player who comes back: the title
// card stays up until the first level stands, the progress bar never reads
// "0/0", and the slingshot is live within three seconds.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/common/SceneNames.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/hud/UIManager.h"
#include "game/shooting/ShootingManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

TEST_F(GameSceneFixture, AReturningPlayerGoesFromTheTitleCardToALiveSlingshotWithinThreeSeconds) {
  DataToSave record = DataToSave::SceneDefault();
  record.GameLevel = 3;                                                  // past the tutorial
  record.LastTimestamp = SaveLoadManager::ToTicks(rt.clock().UtcNow());  // just played: nothing to claim
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
  Open(/*autoplay=*/false, kLoadingSceneName);

  int frames = 0;
  bool coverSeen = false;
  engine::SceneObject* cover = nullptr;
  for (; frames < 60 * 6 && !(builds > 0 && scene.shooting->AwaitingShot); ++frames) {
    Step();
    if (builds == 0) continue;  // still the loading scene, which is the card itself
    const std::string& bar = scene.ui->Slidertext->text;
    ASSERT_NE(bar, "0/0") << "frame " << frames;
    if (!cover) cover = rt.scene().Find("LoadingCover");
    ASSERT_NE(cover, nullptr);
    if (!scene.gameManager->SceneReady) {
      // Until the animal stands, the card covers everything.
      ASSERT_TRUE(cover->activeSelf()) << "frame " << frames;
      ASSERT_EQ(cover->GetComponent<engine::CanvasGroup>()->alpha, 1.0f) << "frame " << frames;
      coverSeen = true;
    }
  }
  EXPECT_TRUE(coverSeen);
  EXPECT_TRUE(scene.shooting->AwaitingShot);
  EXPECT_LE(frames, 3 * 60) << "seconds of play at 60 frames a second before the first shot can be taken";
  EXPECT_EQ(scene.constructor->CurrentModelVoxelsCount,
            int(scene.constructor->voxelDatabase->AllModelsVoxels[3]->ModelVoxels.size()));
  EXPECT_EQ(scene.ui->Slidertext->text, "0/" + std::to_string(scene.constructor->CurrentModelVoxelsCount));
  // The card is gone and takes no touch once the slingshot is live.
  Step(30);
  EXPECT_FALSE(cover->activeSelf());
}

// A new player has no time away to be paid for: the slingshot grows in
// while the card fades over the standing animal, and the first shot of the
// demonstration can be taken half a second after the level stands.
TEST_F(GameSceneFixture, ANewPlayersSlingshotGrowsInWhileTheCardFades) {
  Open(/*autoplay=*/false, kLoadingSceneName);
  int frames = 0;
  for (; frames < 60 * 6 && !(builds > 0 && scene.gameManager->SceneReady); ++frames) Step();
  ASSERT_TRUE(scene.gameManager->SceneReady);
  EXPECT_LE(frames, 90) << "the pool, the level and the fade under the card";
  engine::SceneObject* cover = rt.scene().Find("LoadingCover");
  ASSERT_NE(cover, nullptr);
  bool grewUnderTheCard = false;
  int after = 0;
  for (; after < 60 && !scene.shooting->AwaitingShot; ++after) {
    Step();
    if (cover->activeSelf() && scene.ui->AimPanel->localScale().x > 0.0f) grewUnderTheCard = true;
  }
  EXPECT_TRUE(grewUnderTheCard);
  EXPECT_TRUE(scene.shooting->AwaitingShot);
  EXPECT_LE(after, 36) << "the aim panel's half second and a few frames";
  EXPECT_EQ(scene.ui->AimPanel->localScale().x, 1.0f);
}

}  // namespace
}  // namespace kestrabo::test
