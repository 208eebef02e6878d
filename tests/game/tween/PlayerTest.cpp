/*
 * Checks the components that build an animation from their own fields and play it when enabled,
 * when their test flag is set or when a caller runs it. Fields have to be in place before a
 * component wakes, because waking builds the animation from them, so components are added between
 * BeginConstruction and EndConstruction. Activating and deactivating the object then resets,
 * starts and stops the runs, while Frames moves time on by 1/16 s a step. The list tests use a
 * small player that logs resets, starts and ends, so that order can be compared as one string.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "game/tween/AnimateList.h"
#include "game/tween/AnimationListPlayer.h"
#include "game/tween/AnimationPlayer.h"
#include "game/tween/RectTransformAniPlayer.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using testing::Probe;
using testing::TweenTest;

class Players : public TweenTest {
 protected:
  // Components added inside a construction wake only once their fields are set.
  template <class T, class Setup>
  T& Build(engine::SceneObject& obj, Setup setup) {
    runtime.scene().BeginConstruction();
    T& c = obj.AddComponent<T>();
    setup(c);
    // The component wakes here, so setup has to come first or the animation would be built from
    // default fields. By the time the reference is returned, a player set to reset or play on
    // enable has already done so.
    runtime.scene().EndConstruction();
    return c;
  }
};

TEST_F(Players, AnimationPlayerResetsAndPlaysEachTimeItsObjectIsActivated) {
  engine::SceneObject& button = MakeObject("button");
  // 0.7 is neither end of the tween, which runs from 0 to 1, so the zero read below must have been
  // written by the player.
  button.transform().SetLocalScale(Vector3(0.7f));
  auto& player = Build<AnimationPlayer>(button, [](AnimationPlayer& p) {
    p.WhatAnim = WhatToAnimate::Scale;
    p.ResetOnEnable = true;
    p.AutoPlayOnEnable = true;
  });
  ASSERT_TRUE(player.Anim);
  // In tween mode the general Anim and the typed AnimateMethod are one object, so a change made
  // through either applies to the run.
  EXPECT_EQ(player.Anim, player.AnimateMethod);
  EXPECT_EQ(button.transform().localScale(), Vector3(0.0f));  // FromValue written at once
  Frames(8);
  EXPECT_GT(button.transform().localScale().x, 0.0f);
  EXPECT_LT(button.transform().localScale().x, 1.0f);

  button.SetActive(false);  // stops the tween where it is
  const Vector3 kept = button.transform().localScale();
  Frames(20);
  EXPECT_EQ(button.transform().localScale(), kept);

  // Activating again resets and plays from the beginning; the run does not go on from the scale
  // kept above. 18 frames then leave time for a full run.
  button.SetActive(true);
  EXPECT_EQ(button.transform().localScale(), Vector3(0.0f));
  Frames(18);
  EXPECT_EQ(button.transform().localScale(), Vector3(1.0f));
}

TEST_F(Players, AnimationPlayerSettings) {
  engine::SceneObject& target = MakeObject("target");
  target.transform().SetLocalPosition(Vector3(5, 5, 5));
  auto& player = Build<AnimationPlayer>(MakeObject("player"), [&](AnimationPlayer& p) {
    // The player sits on one object and animates another. With neither ResetOnEnable nor
    // AutoPlayOnEnable set, building the tween leaves that object at (5, 5, 5).
    p.ThisGo = &target.transform();
    p.WhatAnim = WhatToAnimate::Position;
    p.OverrideFrom = true;
    p.FromValue = Vector3(-1, 0, 0);
    p.ToValue = Vector3(1, 0, 0);
    p.myLoopType = LoopType::PingPong;
    p.LoopCount = 1;
    p.ease = Ease::Out;
    p.EaseWith = With::Bounce;
  });
  // Nothing plays until asked for.
  Frames(3);
  EXPECT_EQ(target.transform().localPosition(), Vector3(5, 5, 5));
  EXPECT_EQ(player.AnimateMethod->from, Vector3(-1, 0, 0));
  EXPECT_EQ(player.AnimateMethod->loopType, LoopType::PingPong);
  EXPECT_EQ(player.AnimateMethod->loopCount, 1);
  // Function objects can't be compared with each other, so the chosen easing is recognised by its
  // value at one point inside the curve.
  EXPECT_EQ(player.AnimateMethod->EasingMethod(0.3f), Easing::GetEasingMethod(Ease::Out, With::Bounce)(0.3f));

  // `test` plays it once from the next Update and clears itself.
  player.test = true;
  // A single frame is enough for Update to see the flag, clear it and start the run, whose first
  // write is the from value.
  Frames(1);
  EXPECT_FALSE(player.test);
  EXPECT_EQ(target.transform().localPosition(), Vector3(-1, 0, 0));
  Frames(18);
  EXPECT_NEAR(target.transform().localPosition().x, 1.0f, 1e-5f);

  // An authored curve replaces the enum easing when asked for.
  auto& curved = Build<AnimationPlayer>(MakeObject("curved"), [](AnimationPlayer& p) {
    p.EasingByAnimCurve = true;
    // The curve ends at 0.5 instead of 1, so a result of 0.5 for input 1 shows that the curve is
    // in use.
    p.animCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
  });
  EXPECT_FLOAT_EQ(curved.AnimateMethod->EasingMethod(1.0f), 0.5f);
}

TEST_F(Players, AnimationPlayerPlaysItsClipWhenActivated) {
  auto clip = std::make_shared<engine::AnimationClip>();
  // The track rises from 0 to 3 over one second, so half a second in, y is 3 * 0.5 = 1.5.
  clip->AddTrack("", engine::AnimationClip::Property::LocalPositionY, engine::AnimationCurve::Linear(0, 0, 1, 3));
  engine::SceneObject& bird = MakeObject("bird");
  // Deactivated before the player is added, so AutoPlayOnEnable has nothing to act on until the
  // object is activated below.
  bird.SetActive(false);
  Build<AnimationPlayer>(bird, [&](AnimationPlayer& p) {
    p.UseAnimationClip = true;
    p.AnimClip = clip;
    p.AutoPlayOnEnable = true;
  });
  Frames(2);
  EXPECT_EQ(bird.transform().localPosition().y, 0.0f);
  bird.SetActive(true);
  // Activation samples the clip at time 0, and eight frames of 1/16 s bring it to 0.5 s.
  Frames(8);
  EXPECT_FLOAT_EQ(bird.transform().localPosition().y, 1.5f);
  Frames(10);
  EXPECT_FLOAT_EQ(bird.transform().localPosition().y, 3.0f);
}

TEST_F(Players, RectPlayerReturnsToItsValueAtCreation) {
  engine::SceneObject& panel = MakeObject("panel");
  auto& rect = panel.AddComponent<engine::RectTransform>();
  // Has to be set before the player is built, because the tween takes its start from the rectangle
  // at that moment.
  rect.anchoredPosition = {0, -400};
  Build<RectTransformAniPlayer>(panel, [&](RectTransformAniPlayer& p) {
    p.animatedRect = &rect;
    p.Animate = RectAnimType::AnimateAnchoredPosition;
    p.ToValue = Vector3(0, 0, 0);
    p.ResetOnEnable = true;
    p.AutoPlayOnEnable = true;
    p.ease = Ease::Out;
    p.EaseWith = With::Sine;
  });
  Frames(18);
  EXPECT_EQ(rect.anchoredPosition, engine::Vector2(0, 0));
  panel.SetActive(false);
  rect.anchoredPosition = {0, 123};
  panel.SetActive(true);
  // The object was built at creation: its start is -400, not the 123 of now.
  EXPECT_EQ(rect.anchoredPosition, engine::Vector2(0, -400));
  Frames(18);
  EXPECT_EQ(rect.anchoredPosition, engine::Vector2(0, 0));

  // Without a rectangle there is no animation, and nothing breaks.
  auto& empty = Build<RectTransformAniPlayer>(MakeObject("empty"), [](RectTransformAniPlayer& p) {
    p.AutoPlayOnEnable = true;
    p.ResetOnEnable = true;
  });
  EXPECT_FALSE(empty.Anim);
  // Update also has to cope with a missing Anim when asked to play; enabling with both flags set
  // has already passed that case inside Build.
  empty.test = true;
  Frames(1);
}

TEST_F(Players, RectPlayerInClipModeWaitsToBeRun) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->AddTrack("", engine::AnimationClip::Property::LocalScaleX, engine::AnimationCurve::Linear(0, 1, 1, 2));
  engine::SceneObject& obj = MakeObject("badge");
  auto& player = Build<RectTransformAniPlayer>(obj, [&](RectTransformAniPlayer& p) {
    p.UseAnimationClip = true;
    p.AnimClip = clip;
    p.AutoPlayOnEnable = true;
  });
  ASSERT_TRUE(player.AnimGO);
  EXPECT_EQ(player.Anim, player.AnimGO);
  // 20 frames are longer than the one-second clip, so a run started on enable would have left x at
  // 2 by now. AnimationPlayer differs here: with the same flags it plays its clip on activation.
  Frames(20);
  EXPECT_EQ(obj.transform().localScale().x, 1.0f);  // enabling starts nothing in clip mode
  player.StartRoutine(player.Anim->Run());
  Frames(20);
  EXPECT_FLOAT_EQ(obj.transform().localScale().x, 2.0f);
}

// A player whose Anim logs its runs.
class ProbePlayer : public MonoAnimate {
 public:
  std::vector<Probe::Event>* log = nullptr;
  int id = 0;
  int builds = 0;
  // Needs log to be set first, since the probe is bound to the vector it points to. The probe's
  // runs last two frames.
  void BuildAnim() override {
    ++builds;
    Anim = std::make_shared<Probe>(*log, id, 2);
  }
  void Awake() override {
    // Keeps an Anim that was built before this component woke. Building a second one would leave
    // whoever collected the first, such as a list, with a different object from the member's own.
    if (!Anim) BuildAnim();
  }
};

TEST_F(Players, ListPlayerPlaysItsMembersOneAfterAnotherLoopCountPlusOneTimes) {
  std::vector<Probe::Event> log;
  engine::SceneObject& root = MakeObject("list");
  runtime.scene().BeginConstruction();
  // The list is added before its members, as a scene builder naturally does.
  auto& list = root.AddComponent<AnimationListPlayer>();
  list.myLoopType = LoopType::Repeat;
  list.LoopCount = 1;
  list.ResetOnEnable = true;
  list.AutoPlayOnEnable = true;
  for (int i = 0; i < 2; ++i) {
    auto& member = MakeObject("member", &root.transform()).AddComponent<ProbePlayer>();
    member.log = &log;
    member.id = i;
    list.AnimationsList.emplace_back(&member);
  }
  // Hence two entries below and not three; a list that ran itself as a member would never come to
  // an end.
  list.AnimationsList.emplace_back(&list);  // a list naming itself is skipped
  runtime.scene().EndConstruction();

  ASSERT_EQ(list.AnimateList.size(), 2u);
  // Two passes of two members at two frames each take 8 frames, so 20 leave plenty to spare.
  Frames(20);
  std::string order;
  for (const auto& e : log) order += fmt::format("{}{}", e.what, e.id);
  // Both members are reset in list order before anything starts. Then LoopCount 1 gives 1 + 1 = 2
  // passes, and each member ends before the next starts.
  EXPECT_EQ(order, "r0r1s0e0s1e1s0e0s1e1");
}

TEST_F(Players, ListPlayerSkipsMembersThatAreGone) {
  std::vector<Probe::Event> log;
  engine::SceneObject& gone = MakeObject("gone");
  engine::Ref<MonoAnimate> member(&Build<ProbePlayer>(gone, [&](ProbePlayer& p) { p.log = &log; }));
  runtime.scene().Destroy(gone);
  // Lets a frame pass after the destruction, so that the list is built with a reference whose
  // component is gone.
  Frames(1);
  auto& list = Build<AnimationListPlayer>(MakeObject("list"), [&](AnimationListPlayer& p) {
    p.AnimationsList.push_back(member);
    p.AnimationsList.emplace_back(nullptr);
  });
  EXPECT_TRUE(list.AnimateList.empty());
  // A list with no usable members still gets an animation object, so callers can run it without a
  // special case.
  ASSERT_TRUE(list.Anim);
  list.StartRoutine(list.Anim->Run());
  Frames(2);
}

}  // namespace
}  // namespace kestrabo
