/*
 * Checks how long the loading card covers the game and what it holds back meanwhile. The card
 * polls a callback that the tests steer through a flag: while it says no, the card stays whole,
 * takes the touches and keeps the scene camera off; once it says yes, or after a time limit, the
 * card fades and deactivates itself. Times are counted in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LoadingCover.h"
#include "game/flow/LoadingScene.h"

namespace kestrabo {
namespace {

// A canvas with a loading card on it; the card's callback reads the ready flag of this fixture, so
// a test ends the wait by setting it.
struct Cover : ::testing::Test {
  engine::Runtime rt;
  bool ready = false;
  engine::SceneObject* card = nullptr;

  Cover() {
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    engine::SceneObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    AddLoadingCover(scene, &canvas.transform(), [this] { return ready; });
    scene.EndConstruction();
    card = scene.Find("LoadingCover");
  }
  engine::CanvasGroup& group() const { return *card->GetComponent<engine::CanvasGroup>(); }
};

TEST_F(Cover, StaysWhileTheGameIsMadeThenFadesAwayAndLetsTouchesThrough) {
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->GetComponent<LoadingCover>(), nullptr);
  for (int i = 0; i < 120; ++i) rt.Step();
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(group().alpha, 1.0f);
  EXPECT_TRUE(group().blocksRaycasts) << "no touch reaches the game under the card";

  ready = true;
  // Two frames let the card notice the flag and begin its fade; they count towards the fade time
  // below.
  rt.Step(), rt.Step();
  EXPECT_FALSE(group().blocksRaycasts);
  for (int i = 0; i < 6; ++i) rt.Step();  // 0.13 s of its 0.25
  EXPECT_GT(group().alpha, 0.0f);
  EXPECT_LT(group().alpha, 1.0f);
  // Makes 20 frames since the flag was set, 0.33 s, which is past the end of the fade.
  for (int i = 0; i < 12; ++i) rt.Step();
  EXPECT_FALSE(card->activeSelf());
}

// What lies under the whole card is not drawn; it is there again the
// moment the card begins to fade, whether the game got ready or not.
TEST_F(Cover, TheSceneUnderTheWholeCardIsNotDrawn) {
  for (const bool getsReady : {true, false}) {
    SCOPED_TRACE(getsReady ? "ready" : "gives up");
    // A runtime of its own for each pass, since the second needs a card that has not faded yet.
    engine::Runtime runtime;
    engine::Scene& scene = runtime.scene();
    scene.BeginConstruction();
    engine::SceneObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    bool up = true;
    LoadingCover& cover = AddLoadingCover(scene, &canvas.transform(), [&] { return !up; });
    engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    cover.sceneCamera = &camera;
    scene.EndConstruction();
    runtime.Step();
    EXPECT_FALSE(camera.enabled());
    // One second for the pass that gets ready, nine for the one that gives up, which stays just
    // short of the ten second limit.
    for (int i = 0; i < 60 * (getsReady ? 1 : 9); ++i) runtime.Step();
    EXPECT_FALSE(camera.enabled());
    // In the second pass this leaves the flag as it was, so only the time limit can bring the
    // camera back.
    up = !getsReady;
    // Stops at the first frame with the camera on; running on would let the fade finish and fail
    // the check that the card is still active.
    for (int i = 0; i < 60 * 2 && !camera.enabled(); ++i) runtime.Step();
    EXPECT_TRUE(camera.enabled());
    EXPECT_TRUE(cover.gameObject().activeSelf()) << "the card is still fading";
  }
}

TEST_F(Cover, AStartUpThatNeverGetsReadyIsShownAfterTenSeconds) {
  for (int i = 0; i < 60 * 9; ++i) rt.Step();
  EXPECT_TRUE(card->activeSelf());
  // Reaches 11 s in all: the ten second limit, the quarter second of fade and some room.
  for (int i = 0; i < 60 * 2; ++i) rt.Step();
  EXPECT_FALSE(card->activeSelf());
}

}  // namespace
}  // namespace kestrabo
