// The safe-area fitter, the coin flight and the self-removing effects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/EffectTemplates.h"
#include "game/panels/FolowRotations.h"
#include "game/panels/LookAtObject.h"
#include "game/panels/ParticlePlayThenDelete.h"
#include "game/panels/ParticleToTarget.h"
#include "game/panels/PhoneNotchFixer.h"
#include "game/panels/WinningConfetty.h"
#include "game/services/AdsManager.h"

namespace kestrabo {
namespace {

using engine::Rect;
using engine::Vector3;

// A 1080 x 1920 screen with its canvas, for the interface effects.
struct EffectsFixture : ::testing::Test {
  // The body runs after the members below are built, so the screen exists when it is handed over,
  // and `events` stays empty until Install fills it. The event system is given its own size, which
  // has to match the screen's 1080 x 1920.
  EffectsFixture() {
    rt.SetScreen(screen);
    events = engine::EventSystem::Install(rt);
    events->SetScreenSize(1080, 1920);
  }
  engine::Canvas& MakeCanvas() {
    engine::SceneObject& o = rt.scene().CreateObject("Canvas");
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Canvas>();
  }
  // Anchors of 0 and 1 stretch the panel over its whole parent. The safe-area test reads these
  // same anchors back as fractions of the screen.
  engine::RectTransform& Fill(engine::Canvas& canvas, const char* name) {
    engine::SceneObject& o = rt.scene().CreateObject(name, &canvas.transform());
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    return r;
  }
  // Turns seconds into whole frames at 60 to the second. The added half rounds instead of cutting
  // off: 0.45 s is 27 frames even if the float product falls just short of 27.
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) rt.Step();
  }
  // A Ref reads as false once its object is gone. Tests take the Ref while the object lives,
  // because a plain reference or pointer to it must not be used afterwards.
  bool Alive(const engine::Ref<engine::SceneObject>& o) const { return static_cast<bool>(o); }

  engine::Runtime rt;
  std::shared_ptr<engine::Screen> screen = std::make_shared<engine::Screen>(1080, 1920);
  std::shared_ptr<engine::EventSystem> events;
};

TEST_F(EffectsFixture, SafeAreaKeepsTheBannerStripAndTheNotchesFree) {
  struct Case {
    Rect safe;
    float lower, upperX, upperY;
  } cases[] = {
      {{0, 40, 1080, 1880}, 90.0f / 1920, 1.0f, 1.0f},    // a small inset: the banner's 90 pixels win
      {{0, 150, 1080, 1770}, 150.0f / 1920, 1.0f, 1.0f},  // a large one is kept as it is
      {{0, 0, 1080, 1920}, 90.0f / 1920, 1.0f, 1.0f},     // no inset at all
      {{30, 60, 1020, 1740}, 90.0f / 1920, 1050.0f / 1080, 1800.0f / 1920},  // a notch on top and a side
  };
  // Every reference is filled in before construction ends, so no frame runs on a half-wired fixer.
  rt.scene().BeginConstruction();
  engine::Canvas& canvas = MakeCanvas();
  engine::RectTransform& main = Fill(canvas, "Main");
  auto& ads = rt.scene().CreateObject("Ads").AddComponent<AdsManager>();
  ads.myCanvas = &canvas;
  auto& fixer = rt.scene().CreateObject("Fixer").AddComponent<PhoneNotchFixer>();
  fixer.myAdManager = &ads;
  fixer.canvas = &canvas;
  fixer.MainPanel = &main;
  rt.scene().EndConstruction();
  // One fixer goes through all the cases in turn. The third has to fall back from 150 to 90
  // pixels, so the anchors must be worked out afresh from each safe area and not build on the last
  // one.
  for (const Case& c : cases) {
    screen->SetSafeArea(c.safe);
    rt.Step();  // a change of the safe area is seen within a frame
    // The left edge stays at 0 even in the last case, whose safe area starts at x = 30. Its right
    // edge is 30 + 1020 = 1050 and its top 60 + 1740 = 1800, while the bottom inset of 60 loses to
    // the banner's 90.
    EXPECT_FLOAT_EQ(main.anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(main.anchorMin.y, c.lower) << c.safe.y;
    EXPECT_FLOAT_EQ(main.anchorMax.x, c.upperX);
    EXPECT_FLOAT_EQ(main.anchorMax.y, c.upperY);
  }
}

// More live particles than the shared buffer holds: the first thousand are
// pulled, the rest keep their place; once the system is done the effect
// goes with its object.
TEST_F(EffectsFixture, FlyingCoinsMoveAtMostAThousandParticles) {
  rt.scene().BeginConstruction();
  engine::SceneObject& target = rt.scene().CreateObject("Target");
  target.transform().SetPosition({5.0f, 0.0f, 0.0f});
  engine::SceneObject& host = rt.scene().CreateObject("Coins");
  auto& ps = host.AddComponent<engine::ParticleSystem>();
  // Room for 1500 keeps the system's own limit out of the way of the 1200 emitted below, so that
  // the limit under test is the puller's.
  ps.maxParticles = 1500;
  ps.loop = true;
  // With no speed and no radius, particles stay where they are born, 5 units from the target, so
  // one found at the target can only have been pulled. A life of 10 s keeps any from dying during
  // the few frames run here.
  ps.startSpeedMin = ps.startSpeedMax = 0.0f;
  ps.startLifetimeMin = ps.startLifetimeMax = 10.0f;
  ps.shapeRadius = 0.0f;
  auto& pull = host.AddComponent<ParticleToTarget>();
  pull.Target = &target.transform();
  pull.AnimCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  rt.scene().EndConstruction();
  rt.Step();
  ps.Emit(1200);
  rt.Step();
  ASSERT_EQ(ps.particleCount(), 1200);
  // The puller's count stops at its limit although the system holds 1200, which leaves 200
  // particles untouched.
  EXPECT_EQ(pull.count, ParticleToTarget::kMaxParticles);
  int atTarget = 0;
  // The host stands at the origin, so particle positions can be compared with the target's
  // directly. Each comparison adds 0 or 1.
  for (const engine::Particle& p : ps.particles()) atTarget += glm::distance(p.position, Vector3(5, 0, 0)) < 1e-4f;
  EXPECT_EQ(atTarget, 1000);
  EXPECT_TRUE(pull.started);

  // The system loops, so it has to be stopped before the effect can end. After the two frames
  // `host`, `ps` and `pull` are gone, and only the Ref may still be asked.
  const engine::Ref<engine::SceneObject> alive(host);
  ps.Stop(true);
  rt.Step();
  rt.Step();
  EXPECT_FALSE(Alive(alive));
}

TEST_F(EffectsFixture, WithoutASystemTheFlightSwitchesItselfOff) {
  rt.scene().BeginConstruction();
  // The object carries no particle system. The component must switch itself off and leave the
  // object in place, which is why `pull` can still be read after the frame.
  auto& pull = rt.scene().CreateObject("Nothing").AddComponent<ParticleToTarget>();
  rt.scene().EndConstruction();
  rt.Step();
  EXPECT_FALSE(pull.enabled());
}

// The game's coin flight: every coin springs out, lands in the display
// before it fades, and the effect removes itself; on real time, so a
// paused game does not hold it.
TEST_F(EffectsFixture, TheCoinFlightEndsInTheDisplayEvenWhilePaused) {
  rt.scene().BeginConstruction();
  engine::Canvas& canvas = MakeCanvas();
  engine::RectTransform& layer = Fill(canvas, "Layer");
  engine::SceneObject& display = rt.scene().CreateObject("Display", &canvas.transform());
  auto& displayRect = display.AddComponent<engine::RectTransform>();
  displayRect.anchoredPosition = {400, 800};
  rt.scene().EndConstruction();
  rt.Step();
  // Time is stopped before the launch, so the whole flight, from the first coin to the removal,
  // has to run without scaled time.
  rt.time().timeScale = 0.0f;
  ParticleToTarget& flight = LaunchFlyingCoins(layer.transform(), {540, 300, 0}, &display.transform());
  // This pointer is good only while the effect lives, so the loop below asks the Ref before each
  // use.
  auto* ps = flight.GetComponent<engine::ParticleSystem>();
  const engine::Ref<engine::SceneObject> alive(flight.gameObject());
  rt.Step();
  rt.Step();
  ASSERT_GT(ps->particleCount(), 0);
  float farthest = 0.0f;
  for (int i = 0; i < 12; ++i) {
    // Twelve frames are 0.2 s. Positions are relative to the flight's own transform, so their
    // length is the distance a coin has sprung from the launch point.
    rt.Step();
    for (const engine::Particle& p : ps->particles()) farthest = std::max(farthest, glm::length(p.position));
  }
  EXPECT_GT(farthest, 20.0f) << "the coins spring out first";
  bool allArrived = false;
  // Looks for a single frame, within 120 or 2 s, in which all live coins are at the display. It
  // stops there, since the coins fade soon after.
  for (int i = 0; i < 120 && !allArrived; ++i) {
    rt.Step();
    // If the effect goes before such a frame was seen, `allArrived` is still false and the test
    // fails instead of reading a dead system.
    if (!Alive(alive)) break;
    // The display's world position is brought into the flight's local space, where the coins'
    // positions are kept.
    const Vector3 to = ps->transform().InverseTransformPoint(display.transform().position());
    // Starts false when no coin is left. Otherwise an empty list would pass the loop below and
    // count as an arrival.
    allArrived = ps->particleCount() > 0;
    for (const engine::Particle& p : ps->particles()) allArrived &= glm::distance(p.position, to) < 1.0f;
  }
  EXPECT_TRUE(allArrived);
  Seconds(1.5f);
  EXPECT_FALSE(Alive(alive));
}

// Five pieces: the first goes off at once, the fifth 0.4 to 1.2 s later,
// and the group is gone 5.1 to 5.3 s after the fifth; each goes off once.
TEST_F(EffectsFixture, AFivePieceConfettiGroupKeepsItsTiming) {
  // Eight seeds give eight different draws of the random delays. Each run waits until its group is
  // gone, so the next starts without leftovers.
  for (int run = 0; run < 8; ++run) {
    rt.scene().BeginConstruction();
    engine::SceneObject& root = rt.scene().CreateObject("Confetti");
    auto& confetty = root.AddComponent<WinningConfetty>();
    confetty.seed = static_cast<uint32_t>(run);
    for (int i = 0; i < 5; ++i) confetty.ConfettyGroup.push_back(&rt.scene().CreateObject("Piece", &root.transform()));
    rt.scene().EndConstruction();
    const engine::Ref<engine::SceneObject> alive(root);
    // A copy of the list, so that `look` does not reach through the component. The pieces are
    // children of the root and are looked at only while it lives.
    const std::vector<engine::SceneObject*> pieces = confetty.ConfettyGroup;
    // Holds the frame in which each piece was first seen active; -1 means not yet.
    std::vector<int> shownAt(5, -1);
    int frame = 0, goneAt = -1;
    auto look = [&] {
      for (size_t i = 0; i < 5; ++i)
        if (shownAt[i] < 0 && pieces[i]->activeSelf()) shownAt[i] = frame;
    };
    // This step is frame 0, and the times below are counted from it.
    rt.Step();  // its first frame
    look();
    int activeAtOnce = 0;
    for (engine::SceneObject* p : pieces) activeAtOnce += p->activeSelf();
    EXPECT_EQ(activeAtOnce, 1) << "one piece at once";
    // Gives up after 480 frames, or 8 s. The slowest allowed run takes 1.2 + 5.3 = 6.5 s.
    for (; frame < 60 * 8 && goneAt < 0;) {
      rt.Step();
      ++frame;
      if (!Alive(alive))
        goneAt = frame;
      else
        look();
    }
    ASSERT_GT(goneAt, 0);
    int last = 0;
    for (int at : shownAt) {
      ASSERT_GE(at, 0) << "every piece goes off";
      last = std::max(last, at);
    }
    // Events are seen on whole frames, so each bound gets one frame of slack: the last piece may
    // appear from frame 23 to frame 73.
    EXPECT_GE(last / 60.0f, 0.4f - 1.0f / 60);
    EXPECT_LE(last / 60.0f, 1.2f + 1.0f / 60);
    // Both ends of this span are rounded to frames, hence two frames of slack: 304 to 320 frames
    // are accepted.
    EXPECT_GE((goneAt - last) / 60.0f, 5.1f - 2.0f / 60);
    EXPECT_LE((goneAt - last) / 60.0f, 5.3f + 2.0f / 60);
  }
}

// The won level's confetti over the interface: its pieces throw their
// paper into the screen, drawn as images, and it is all gone after.
TEST_F(EffectsFixture, TheWinningConfettiFillsTheScreenThenGoes) {
  rt.scene().BeginConstruction();
  engine::Canvas& canvas = MakeCanvas();
  rt.scene().EndConstruction();
  rt.Step();
  engine::SceneObject& confetti = rt.scene().Instantiate(ConfettiTemplate(), &canvas.transform());
  const engine::Ref<engine::SceneObject> alive(confetti);
  Seconds(1.5f);
  int live = 0, onScreen = 0;
  for (int i = 0; i < confetti.transform().childCount(); ++i) {
    engine::Transform& piece = *confetti.transform().GetChild(i);
    // Each direct child of the confetti must carry its own system. The ASSERT leaves the test
    // before a missing one is used.
    auto* ps = piece.gameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    live += ps->particleCount();
    for (int k = 0; k < piece.childCount(); ++k) {
      engine::Transform& image = *piece.GetChild(k);
      // Images that are switched off show nothing and must not be counted as paper on the screen.
      if (!image.gameObject().activeInHierarchy()) continue;
      const Vector3 at = image.position();
      onScreen += at.x >= 0 && at.x <= 1080 && at.y >= 0 && at.y <= 1920;
    }
  }
  EXPECT_GT(live, 150);
  EXPECT_GT(onScreen, 100);
  Seconds(6.0f);
  EXPECT_FALSE(Alive(alive));
}

TEST_F(EffectsFixture, AOneOffBurstRemovesItselfAfterItsLifetime) {
  rt.scene().BeginConstruction();
  engine::SceneObject& o = rt.scene().CreateObject("Burst");
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  // With playing on awake turned off, the system can be playing below only because the burst
  // component started it.
  ps.playOnAwake = false;
  auto& burst = o.AddComponent<ParticlePlayThenDelete>();
  burst.Lifetime = 0.5f;
  burst.Particles = &ps;
  rt.scene().EndConstruction();
  const engine::Ref<engine::SceneObject> alive(o);
  rt.Step();
  EXPECT_TRUE(ps.isPlaying());
  // Together with the frame above this makes 28 frames, about 0.47 s, just short of the lifetime.
  // The 9 frames that follow bring it to 37, about 0.62 s, safely past 0.5 s.
  Seconds(0.45f);
  EXPECT_TRUE(Alive(alive));
  Seconds(0.15f);
  EXPECT_FALSE(Alive(alive));
}

// Two watchers of one transform's change flag: the first to run clears it,
// so only it turns.
TEST_F(EffectsFixture, RotationWatchersShareOneChangeFlag) {
  rt.scene().BeginConstruction();
  engine::SceneObject& leader = rt.scene().CreateObject("Leader");
  // The order of creation matters: the expectations below need the first watcher to run before the
  // second.
  auto& first = rt.scene().CreateObject("First").AddComponent<FolowRotations>();
  auto& second = rt.scene().CreateObject("Second").AddComponent<FolowRotations>();
  first.ToFolow = second.ToFolow = &leader.transform();
  rt.scene().EndConstruction();
  // A frame before the turn uses up any change flag the new leader may start with, so the next
  // frame is about the turn alone.
  rt.Step();
  leader.transform().SetRotation(engine::QuaternionFromEuler({0, 90, 0}));
  rt.Step();
  EXPECT_NEAR(first.transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(second.transform().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(EffectsFixture, LookingAtATargetKeepsTheLockedAxes) {
  rt.scene().BeginConstruction();
  engine::SceneObject& target = rt.scene().CreateObject("Target");
  auto& free = rt.scene().CreateObject("Free").AddComponent<LookAtObject>();
  auto& upright = rt.scene().CreateObject("Upright").AddComponent<LookAtObject>();
  free.Target = upright.Target = &target.transform();
  upright.lockX = upright.lockZ = true;
  rt.scene().EndConstruction();
  target.transform().SetPosition({10.0f, 10.0f, 0.0f});
  // Face is called directly and no frame is run, so the result does not depend on when the
  // component updates. The target lies 45 degrees up along +x.
  free.Face();
  upright.Face();
  const Vector3 toTarget = glm::normalize(Vector3(10, 10, 0));
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(free.transform().Forward(), toTarget), 1.0f, 1e-4f);
  // Turned toward it about the vertical only: level, facing +x.
  EXPECT_NEAR(upright.transform().Forward().y, 0.0f, 1e-4f);
  EXPECT_NEAR(upright.transform().Forward().x, 1.0f, 1e-4f);
  EXPECT_NEAR(upright.transform().eulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace kestrabo
