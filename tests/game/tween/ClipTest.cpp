#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "game/tween/AnimateGameObject.h"
#include "game/tween/AnimationCoroutine.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {
namespace {

using testing::TweenTest;

// A clip that moves x from 0 to 4 over `length` seconds.
std::shared_ptr<const engine::AnimationClip> Slide(float length) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->AddTrack("", engine::AnimationClip::Property::LocalPositionX, engine::AnimationCurve::Linear(0, 0, length, 4));
  return clip;
}

class ClipRoutine : public TweenTest {
 protected:
  engine::SceneObject& obj = MakeObject("actor");
  float x() const { return obj.transform().localPosition().x; }
};

TEST_F(ClipRoutine, SinglePassSamplesTheWholeClipOverItsDuration) {
  auto anim = tween::AnimateWithAnimCLip(obj, 0.5f, Slide(2.0f));
  EXPECT_FLOAT_EQ(anim->PlaybackProgress->ClipLength, 2.0f);
  EXPECT_FALSE(anim->EasingMethod);
  auto h = host.StartRoutine(anim->Run());
  EXPECT_EQ(x(), 0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(x(), 2.0f);  // half the duration, half the clip
  EXPECT_FLOAT_EQ(anim->PlaybackProgress->animTimeNormalized, 1.0f);
  Frames(6);
  EXPECT_FALSE(host.IsRoutineRunning(h));
  EXPECT_FLOAT_EQ(x(), 4.0f);
  EXPECT_FLOAT_EQ(anim->PlaybackProgress->animTimeNormalized, 2.0f);
}

// The start test compares the seconds last sampled with 1: a finished clip
// of 2 s is not replayed until its object is reset; a short one replays.
TEST_F(ClipRoutine, FinishedSinglePassNeedsAResetToReplay) {
  auto anim = tween::AnimateWithAnimCLip(obj, 0.5f, Slide(2.0f));
  host.StartRoutine(anim->Run());
  Frames(10);
  obj.transform().SetLocalPosition(engine::Vector3(9, 0, 0));
  auto h = host.StartRoutine(anim->Run());
  EXPECT_FALSE(host.IsRoutineRunning(h));
  EXPECT_EQ(x(), 9.0f);  // nothing sampled

  anim->ResetToStart();
  EXPECT_EQ(x(), 0.0f);
  EXPECT_EQ(anim->PlaybackProgress->animTimeNormalized, 0.0f);
  h = host.StartRoutine(anim->Run());
  EXPECT_TRUE(host.IsRoutineRunning(h));
  Frames(10);
  EXPECT_FLOAT_EQ(x(), 4.0f);

  auto shortClip = tween::AnimateWithAnimCLip(obj, 0.25f, Slide(0.5f));
  host.StartRoutine(shortClip->Run());
  Frames(6);
  EXPECT_TRUE(host.IsRoutineRunning(host.StartRoutine(shortClip->Run())));
}

TEST_F(ClipRoutine, LoopsFoldTheClipTime) {
  struct Case {
    LoopType loop;
    int count;
    float endX;
    bool ends;
  };
  const Case cases[] = {
      {LoopType::Repeat, 2, 0.0f, true},     // counted Repeat ends on the clip's start
      {LoopType::PingPong, 2, 4.0f, true},   // counted PingPong ends on its end
      {LoopType::PingPong, -1, 4.0f, true},  // negative count: the final sample only
      {LoopType::Repeat, 0, -1.0f, false},   // endless
  };
  for (const Case& c : cases) {
    auto anim = tween::AnimateWithAnimCLip(obj, 0.5f, Slide(1.0f));
    anim->Looping(c.loop, c.count);
    auto h = host.StartRoutine(anim->Run());
    Frames(30);
    EXPECT_EQ(host.IsRoutineRunning(h), !c.ends);
    if (c.ends) {
      EXPECT_FLOAT_EQ(x(), c.endX);
    }
    host.StopAllRoutines();
  }
}

TEST_F(ClipRoutine, StopsWhenItsObjectIsDestroyed) {
  engine::SceneObject& doomed = MakeObject("doomed");
  auto anim = tween::AnimateWithAnimCLip(doomed, 1.0f, Slide(1.0f));
  anim->Looping(LoopType::PingPong, 0);
  auto h = host.StartRoutine(anim->Run());
  Frames(2);
  runtime.scene().Destroy(doomed);
  Frames(3);
  EXPECT_FALSE(host.IsRoutineRunning(h));
  anim->ResetToStart();  // harmless on a gone object
}

}  // namespace
}  // namespace kestrabo
