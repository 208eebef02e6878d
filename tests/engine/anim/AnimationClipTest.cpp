/*
 * Samples animation clips onto a small chain of scene objects and checks which properties change
 * and to what values. A clip holds tracks, each a path below the sampled object, a property and a
 * curve. SampleAnimation takes the root object and a time, and the tests then read the transforms
 * and components back. The fixture gives each test a fresh runtime and chain, so values written by
 * one test do not reach the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using P = AnimationClip::Property;

struct AnimationClipTest : ::testing::Test {
  Runtime rt;
  // Declaration order matters here: each object takes its parent's transform, so the chain is
  // built from the top down, and rt must exist before all three.
  SceneObject& panel = rt.scene().CreateObject("panel");
  SceneObject& frame = rt.scene().CreateObject("frame", &panel.transform());
  SceneObject& icon = rt.scene().CreateObject("icon", &frame.transform());
};

TEST_F(AnimationClipTest, LengthIsTheLastKeyOfAnyTrack) {
  AnimationClip clip;
  EXPECT_EQ(clip.length(), 0.0f);
  clip.AddTrack("", P::LocalScaleX, AnimationCurve::Linear(0, 0, 0.5f, 1));
  clip.AddTrack("frame", P::GroupAlpha, AnimationCurve::Linear(0.25f, 0, 1.25f, 1));
  // A curve without keys adds nothing to the length, so the result stays at the 1.25 of the second
  // track.
  clip.AddTrack("", P::LocalScaleY, AnimationCurve{});
  EXPECT_FLOAT_EQ(clip.length(), 1.25f);
}

// A panel's pop-in: scale on the panel, a fade on a child group and a slide
// on a grandchild, sampled at the start, halfway and past the end.
TEST_F(AnimationClipTest, SamplingWritesEveryTrackOnItsPath) {
  auto& group = frame.AddComponent<CanvasGroup>();
  icon.transform().SetLocalPosition({5, 6, 7});
  AnimationClip clip;
  clip.AddTrack("", P::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 1));
  clip.AddTrack("", P::LocalScaleY, AnimationCurve::Linear(0, 0, 1, 2));
  clip.AddTrack("frame", P::GroupAlpha, AnimationCurve::Linear(0, 0, 1, 1));
  clip.AddTrack("frame/icon", P::LocalPositionX, AnimationCurve::Linear(0, -100, 1, 0));

  struct Case {
    float t, scale, alpha, x;
  };
  // Times outside the curve hold the nearest end key: 3 gives the values at 1, and -1 gives those
  // at 0. The y scale needs no column of its own, since its curve ends at 2 and so is twice the x
  // scale.
  for (Case c : {Case{0, 0, 0, -100}, Case{0.5f, 0.5f, 0.5f, -50}, Case{3, 1, 1, 0}, Case{-1, 0, 0, -100}}) {
    SCOPED_TRACE(c.t);
    clip.SampleAnimation(panel, c.t);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, c.scale);
    EXPECT_FLOAT_EQ(panel.transform().localScale().y, 2 * c.scale);
    EXPECT_FLOAT_EQ(panel.transform().localScale().z, 1);  // not animated: left alone
    EXPECT_FLOAT_EQ(group.alpha, c.alpha);
    EXPECT_FLOAT_EQ(icon.transform().localPosition().x, c.x);
    EXPECT_FLOAT_EQ(icon.transform().localPosition().y, 6);
  }
}

TEST_F(AnimationClipTest, RotationKeepsTheAxesTheClipLeavesAlone) {
  panel.transform().SetLocalEulerAngles({30, 0, 0});
  AnimationClip clip;
  clip.AddTrack("", P::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90));
  // Only Y has a track, so the other two angles must come from the object's present rotation.
  // Halfway from 0 to 90 gives 45, while the 30 set on X stays.
  clip.SampleAnimation(panel, 0.5f);
  Vector3 e = panel.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3f);
  EXPECT_NEAR(e.y, 45, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);

  // All three given: no reading back, so angles past 90 degrees of pitch survive.
  AnimationClip full;
  full.AddTrack("", P::LocalEulerX, AnimationCurve::Constant(0, 1, 120));
  full.AddTrack("", P::LocalEulerY, AnimationCurve::Constant(0, 1, 0));
  full.AddTrack("", P::LocalEulerZ, AnimationCurve::Constant(0, 1, 0));
  full.SampleAnimation(panel, 0);
  Vector3 forward = panel.transform().Forward();
  // The direction is compared instead of the angles, because one rotation can be written as
  // several sets of Euler angles. Turning (0, 0, 1) by 120 degrees about X gives about (0, -0.87,
  // -0.5).
  Quaternion expected = glm::angleAxis(glm::radians(120.0f), Vector3(1, 0, 0));
  Vector3 want = expected * Vector3(0, 0, 1);
  EXPECT_NEAR(forward.y, want.y, 1e-4f);
  EXPECT_NEAR(forward.z, want.z, 1e-4f);
}

TEST_F(AnimationClipTest, InterfaceTracksDriveRectanglesAndGraphics) {
  auto& rect = icon.AddComponent<RectTransform>();
  auto& image = icon.AddComponent<Image>();
  AnimationClip clip;
  clip.AddTrack("frame/icon", P::AnchoredPositionY, AnimationCurve::Linear(0, -300, 1, 0));
  clip.AddTrack("frame/icon", P::SizeDeltaX, AnimationCurve::Linear(0, 0, 1, 200));
  clip.AddTrack("frame/icon", P::GraphicAlpha, AnimationCurve::Linear(0, 1, 1, 0));
  clip.SampleAnimation(panel, 0.25f);
  // A quarter of the way from -300 to 0 is -225. The width reaches 50 the same way, while the
  // height has no track and keeps its 100.
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -225);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, 50);
  EXPECT_FLOAT_EQ(rect.sizeDelta.y, 100);
  EXPECT_FLOAT_EQ(image.color.a, 0.75f);
}

// Tracks that find nothing to drive write nothing, and a bad time cannot
// poison the properties.
TEST_F(AnimationClipTest, MissingTargetsAndBadTimesAreHarmless) {
  AnimationClip clip;
  clip.AddTrack("nobody/here", P::LocalPositionX, AnimationCurve::Linear(0, 1, 1, 2));
  clip.AddTrack("frame", P::GroupAlpha, AnimationCurve::Linear(0, 0, 1, 1));  // frame has no group
  clip.AddTrack("frame//icon/", P::LocalPositionZ, AnimationCurve::Linear(0, 4, 1, 8));
  // A time that is not a number samples the start of the curve, hence the 4 below. That value also
  // shows that doubled and trailing slashes in "frame//icon/" are skipped.
  clip.SampleAnimation(panel, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(icon.transform().localPosition().z, 4);
  EXPECT_EQ(frame.transform().localPosition(), Vector3(0));
  EXPECT_EQ(AnimationClip::FindPath(panel, "frame/icon"), &icon);
  EXPECT_EQ(AnimationClip::FindPath(panel, ""), &panel);
  EXPECT_EQ(AnimationClip::FindPath(panel, "icon"), nullptr);  // paths start below the sampled object
}

}  // namespace
}  // namespace engine
