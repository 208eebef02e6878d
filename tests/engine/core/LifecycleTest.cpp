/*
 * Pins down when the runtime calls each component hook and when objects really come and go.
 * Recorder components append their hooks to the fixture's log, and the tests step the runtime
 * frame by frame and compare the whole sequence. Other small components count updates or note
 * pauses, and weak references show the frame in which a destroyed object disappears. A frame lasts
 * 1/60 s of real time, which the tests with waits in seconds rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Recorder hooks write through this pointer without a check, so it must be set before a Recorder
// is added; the fixture's SetUp does that for every test.
std::vector<std::string>* gLog = nullptr;

struct Recorder : Component {
  std::string tag = "r";
  void Awake() override { gLog->push_back(tag + ":Awake"); }
  void OnEnable() override { gLog->push_back(tag + ":OnEnable"); }
  void Start() override { gLog->push_back(tag + ":Start"); }
  void Update() override { gLog->push_back(tag + ":Update"); }
  void LateUpdate() override { gLog->push_back(tag + ":LateUpdate"); }
  void OnDisable() override { gLog->push_back(tag + ":OnDisable"); }
  void OnDestroy() override { gLog->push_back(tag + ":OnDestroy"); }
};

// Overrides no hook, so the registry has nothing to call on it.
struct StateOnly : Component {
  int value = 0;
};

struct Ticker : Component {
  int fixed = 0, updates = 0;
  void FixedUpdate() override { fixed++; }
  void Update() override { updates++; }
};

// Members are destroyed in reverse order, so the runtime goes before the log, and hooks that fire
// during its teardown still have a live vector to write to.
struct LifecycleTest : ::testing::Test {
  std::vector<std::string> log;
  Runtime rt;
  void SetUp() override { gLog = &log; }
};

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdate) {
  auto& obj = rt.scene().CreateObject("a");
  obj.AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, while Start waits for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsBuiltUnderConstructionWakeWithTheirFieldsSet) {
  // The tag is set after AddComponent returns, yet Awake must already see it. Hooks are therefore
  // held back until the template's function has finished, unlike a plain AddComponent on a live
  // object.
  Template t{"rec", [](SceneObject& root) {
               auto& r = root.AddComponent<Recorder>();
               r.tag = "configured";
             }};
  rt.scene().Instantiate(t, Vector3(1, 2, 3), QuaternionIdentity());
  EXPECT_EQ(log, (std::vector<std::string>{"configured:Awake", "configured:OnEnable"}));
}

TEST_F(LifecycleTest, InstantiatePlacesTheRootInTheWorld) {
  auto& parent = rt.scene().CreateObject("parent");
  parent.transform().SetPosition(Vector3(10, 0, 0));
  Template t{"child", [](SceneObject&) {}};
  auto& o = rt.scene().Instantiate(t, Vector3(1, 2, 3), QuaternionIdentity(), &parent.transform());
  EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-5f);
  // The position passed in is in world space: with the parent at x = 10, world x = 1 becomes local
  // x = 1 - 10 = -9.
  EXPECT_NEAR(o.transform().localPosition().x, -9.0f, 1e-5f);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  auto& obj = rt.scene().CreateObject("a");
  obj.SetActive(false);
  obj.AddComponent<Recorder>();
  EXPECT_TRUE(log.empty());
  obj.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
  auto& parent = rt.scene().CreateObject("p");
  auto& child = rt.scene().CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>();
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // Only the parent's own flag changed. The child keeps its own and is inactive through the
  // hierarchy, which is why it comes back with the parent.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable"}));
  rt.Step();
  EXPECT_EQ(log.size(), 1u);
  parent.SetActive(true);
  rt.Step();
  // The object was switched off before its first frame, so Start is still owed and runs after
  // reactivation. Awake is not repeated.
  EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& obj = rt.scene().CreateObject("a");
  auto& child = rt.scene().CreateObject("child", &obj.transform());
  auto& r = obj.AddComponent<Recorder>();
  // These references do not keep their targets alive; they turn false once the target is gone.
  Ref<SceneObject> objRef(obj), childRef(child);
  Ref<Recorder> compRef(r);
  rt.Step();
  log.clear();
  rt.scene().Destroy(obj);
  EXPECT_TRUE(objRef);
  EXPECT_TRUE(compRef);
  rt.Step();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  // The doomed object still gets its full frame, and only then OnDisable and OnDestroy. The child
  // has no Recorder, so its end shows only in childRef and the object count.
  EXPECT_EQ(log, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
  EXPECT_EQ(rt.scene().objectCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  auto& obj = rt.scene().CreateObject("a");
  Ref<SceneObject> ref(obj);
  rt.scene().Destroy(obj, 0.5f);
  // Half a second is 30 frames. Checking after 29 and after 31 leaves a frame of room on either
  // side for rounding in the summed time.
  rt.Run(29);
  EXPECT_TRUE(ref);
  rt.Run(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAChildDetachesItFromItsParent) {
  auto& parent = rt.scene().CreateObject("p");
  auto& child = rt.scene().CreateObject("c", &parent.transform());
  rt.scene().Destroy(child);
  rt.Step();
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_EQ(rt.scene().objectCount(), 1);
}

TEST_F(LifecycleTest, StateOnlyComponentsCostNothingPerFrame) {
  for (int i = 0; i < 1000; ++i) rt.scene().CreateObject("v").AddComponent<StateOnly>();
  auto& t = rt.scene().CreateObject("t").AddComponent<Ticker>();
  // The thousand state-only components appear in neither list; the single entry in each is the
  // Ticker.
  EXPECT_EQ(rt.registry().count(ComponentRegistry::kUpdate), 1);
  EXPECT_EQ(rt.registry().count(ComponentRegistry::kFixedUpdate), 1);
  rt.Run(60);
  EXPECT_EQ(t.updates, 60);
  EXPECT_EQ(t.fixed, 50);  // 0.02 s steps over one second
}

TEST_F(LifecycleTest, TimeScaleScalesFixedStepsAndGameTime) {
  auto& t = rt.scene().CreateObject("t").AddComponent<Ticker>();
  rt.time().timeScale = 0.0f;
  rt.Run(60);
  EXPECT_EQ(t.fixed, 0);
  EXPECT_DOUBLE_EQ(rt.time().time, 0.0);
  // Real time ignores the scale: 60 frames of 1/60 s make one second while game time stands at
  // zero.
  EXPECT_NEAR(rt.time().realtimeSinceStartup, 1.0, 1e-9);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndDestroysTheRest) {
  rt.sceneManager().Register("Next", [](Scene& s) { s.CreateObject("fresh"); });
  auto& keep = rt.scene().CreateObject("keep");
  SceneManager::DontDestroyOnLoad(keep);
  auto& drop = rt.scene().CreateObject("drop");
  Ref<SceneObject> keepRef(keep), dropRef(drop);
  auto op = rt.sceneManager().LoadSceneAsync("Next");
  EXPECT_FALSE(op->isDone);
  rt.Step();
  // An asynchronous load is not finished in the first frame after the request; it completes during
  // the second.
  EXPECT_FALSE(op->isDone);
  rt.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(dropRef);
  EXPECT_NE(rt.scene().Find("fresh"), nullptr);
  EXPECT_EQ(rt.sceneManager().activeSceneName(), "Next");
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      gameObject().AddComponent<Recorder>();
    }
  };
  rt.scene().CreateObject("s").AddComponent<Spawner>();
  rt.Step();
  // The new component wakes at once and joins this frame's LateUpdate, but it has missed the Start
  // and Update passes. LateUpdate can therefore run before Start, and code in it must not count on
  // Start having run.
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:LateUpdate"}));
  rt.Step();
  EXPECT_EQ(log[3], "r:Start");
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponents) {
  struct Pausable : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto& a = rt.scene().CreateObject("a").AddComponent<Pausable>();
  auto& b = rt.scene().CreateObject("b").AddComponent<Pausable>();
  // A disabled component is skipped even though its object is active.
  b.SetEnabled(false);
  rt.SendApplicationPause(true);
  rt.SendApplicationPause(false);
  EXPECT_EQ(a.seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(b.seen.empty());
}

}  // namespace
}  // namespace engine
