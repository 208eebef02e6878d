/*
 * Steps a runtime frame by frame to check how a GameStarter moves from one scene to the next. Two
 * scenes are registered by name: a game scene that counts its builds and leaves one marker object,
 * and a loading scene that is told to go on to it. One test lets the loading scene start the load
 * itself; the others place a bare GameStarter and run StartLoad by hand, with a registered name
 * and with an unknown one.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/common/SceneNames.h"
#include "game/flow/GameStarter.h"
#include "game/flow/LoadingScene.h"

namespace kestrabo {
namespace {

struct Start : ::testing::Test {
  engine::Runtime rt;
  int gameBuilds = 0;
  Start() {
    rt.sceneManager().Register(kGameSceneName, [this](engine::Scene& s) {
      ++gameBuilds;
      s.CreateObject("GameRoot");
    });
    rt.sceneManager().Register(kLoadingSceneName, [](engine::Scene& s) { BuildLoadingScene(s, kGameSceneName); });
  }
  // Looks the object up afresh at each call, because a scene switch may have removed it; null
  // then.
  GameStarter* Starter() {
    engine::SceneObject* o = rt.scene().Find("GameStarter");
    return o ? o->GetComponent<GameStarter>() : nullptr;
  }
};

// The intro is no wait: the game scene loads while the title pops in.
TEST_F(Start, TheLoadingSceneHandsOverToTheGameSceneAtOnce) {
  rt.sceneManager().LoadNow(kLoadingSceneName);
  ASSERT_NE(Starter(), nullptr);
  EXPECT_EQ(Starter()->sceneToLoad, kGameSceneName);
  // Ends at the first build and after five frames at the latest, so a load that never comes fails
  // the test instead of hanging it.
  for (int i = 0; i < 5 && gameBuilds == 0; ++i) rt.Step();
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_EQ(rt.sceneManager().activeSceneName(), kGameSceneName);
  EXPECT_NE(rt.scene().Find("GameRoot"), nullptr);
  EXPECT_EQ(rt.scene().Find("LoadingCanvas"), nullptr) << "the new scene replaces the loading scene";
  for (int i = 0; i < 10; ++i) rt.Step();
  EXPECT_EQ(gameBuilds, 1) << "loaded once";
}

TEST_F(Start, StartLoadEndsOnceTheLoadIsDone) {
  rt.scene().BeginConstruction();
  auto& starter = rt.scene().CreateObject("Starter").AddComponent<GameStarter>();
  // The load replaces the active scene, and the starter is still read after that, so it has to
  // outlive the switch.
  engine::SceneManager::DontDestroyOnLoad(starter.gameObject());
  starter.sceneToLoad = kGameSceneName;
  rt.scene().EndConstruction();
  rt.Step();
  const engine::RoutineHandle load = starter.StartRoutine(starter.StartLoad());
  ASSERT_TRUE(starter.loading);
  EXPECT_FALSE(starter.loading->isDone);
  EXPECT_TRUE(starter.IsRoutineRunning(load));
  for (int i = 0; i < 5 && starter.IsRoutineRunning(load); ++i) rt.Step();
  EXPECT_TRUE(starter.loading->isDone);
  EXPECT_FALSE(starter.IsRoutineRunning(load));
  EXPECT_EQ(gameBuilds, 1);
}

TEST_F(Start, ANameThatNamesNoSceneLoadsNothing) {
  rt.scene().BeginConstruction();
  auto& starter = rt.scene().CreateObject("Starter").AddComponent<GameStarter>();
  starter.sceneToLoad = "Nowhere";
  rt.scene().EndConstruction();
  rt.Step();
  const engine::RoutineHandle load = starter.StartRoutine(starter.StartLoad());
  // No frame has been stepped since StartRoutine, so the routine must have ended within that very
  // call.
  EXPECT_FALSE(starter.IsRoutineRunning(load)) << "no wait for ever";
  EXPECT_FALSE(starter.loading);
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_EQ(gameBuilds, 0);
}

}  // namespace
}  // namespace kestrabo
