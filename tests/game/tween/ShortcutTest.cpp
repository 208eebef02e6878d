/*
 * Checks the helper functions that wrap an engine object's property in a ready-made tween. Making
 * a tween reads the start value from the target, unless the caller passes one; running it on the
 * host writes interpolated values back through its setter. Starting the routine writes the start
 * value in the same frame, and with a duration of 1 s the frame n later shows n/16 of the way,
 * which the expected midpoints rely on. The last tests cover inputs where a setter has to hold
 * back, such as a zero slider range or a destroyed target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "TweenFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {
namespace {

using engine::Transform;
using engine::Vector3;
using testing::TweenTest;

// Compares by distance, because angles pass through a quaternion and world values through the
// parent, and both bring in rounding. Values written straight to a field are compared exactly
// instead.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-2f) {
  return glm::distance(a, b) < eps;
}

class Shortcut : public TweenTest {
 protected:
  // Runs a tween to its end: 1 s at 16 frames a second.
  void Play(Animate& a) {
    host.StartRoutine(a.Run());
    // A run takes 16 frames; the two extra let it write its final value and finish.
    Frames(18);
  }
};

// Each transform shortcut reads its start when made, writes its own
// property and lands on the target. The parent makes world and local differ.
TEST_F(Shortcut, TransformShortcutsStartFromTheCurrentValueAndLandOnTheTarget) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<AnimateVector>(Transform&, float, Vector3)> make;
    // read and write address the same property as the shortcut in their row, so a world-space
    // tween is checked in world space and a local one in local space.
    std::function<Vector3(const Transform&)> read;
    std::function<void(Transform&, Vector3)> write;
    Vector3 start;
    Vector3 target;
  };
  using namespace tween;
  // The angles stay below 90 degrees, where reading Euler angles back from a quaternion gives the
  // same triple that was written.
  const Case cases[] = {
      {"AnimatePosition", [](Transform& t, float d, Vector3 v) { return AnimatePosition(t, d, v); },
       [](const Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); },
       Vector3(1, 2, 3), Vector3(-4, 5, 6)},
      {"AnimateLocalPosition", [](Transform& t, float d, Vector3 v) { return AnimateLocalPosition(t, d, v); },
       [](const Transform& t) { return t.localPosition(); }, [](Transform& t, Vector3 v) { t.SetLocalPosition(v); },
       Vector3(1, 2, 3), Vector3(-4, 5, 6)},
      {"AnimateRotation", [](Transform& t, float d, Vector3 v) { return AnimateRotation(t, d, v); },
       [](const Transform& t) { return t.eulerAngles(); }, [](Transform& t, Vector3 v) { t.SetEulerAngles(v); },
       Vector3(10, 20, 30), Vector3(40, 50, 60)},
      {"AnimateLocalRotation", [](Transform& t, float d, Vector3 v) { return AnimateLocalRotation(t, d, v); },
       [](const Transform& t) { return t.localEulerAngles(); },
       [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }, Vector3(10, 20, 30), Vector3(40, 50, 60)},
      {"AnimateLocalScale", [](Transform& t, float d, Vector3 v) { return AnimateLocalScale(t, d, v); },
       [](const Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); },
       Vector3(0.5f), Vector3(2, 3, 4)},
  };
  engine::SceneObject& parent = MakeObject("parent");
  parent.transform().SetPosition(Vector3(100, 0, 0));
  // With this parent, world x = 1 is local (1 - 100) / 2 = -49.5, so a position shortcut that
  // mixed up the two spaces would miss by far.
  parent.transform().SetLocalScale(Vector3(2.0f));
  for (const Case& c : cases) {
    engine::SceneObject& obj = MakeObject(c.name, &parent.transform());
    c.write(obj.transform(), c.start);
    auto anim = c.make(obj.transform(), 1.0f, c.target);
    ASSERT_TRUE(anim) << c.name;
    EXPECT_TRUE(Near(anim->from, c.start)) << c.name;
    // Changed after the object was made: the run still starts from the old value.
    c.write(obj.transform(), c.target);
    host.StartRoutine(anim->Run());
    // Read before any frame has passed: the start of the routine has already put the old value
    // back over the target written above.
    EXPECT_TRUE(Near(c.read(obj.transform()), c.start)) << c.name;
    Frames(8);
    // Eight frames are half of the run and the default easing is linear here, so x of the first
    // case is (1 - 4) / 2 = -1.5.
    EXPECT_TRUE(Near(c.read(obj.transform()), (c.start + c.target) * 0.5f)) << c.name;
    Frames(10);
    EXPECT_TRUE(Near(c.read(obj.transform()), c.target)) << c.name;
  }
}

TEST_F(Shortcut, RotationsInterpolateAnglesWithoutWrapping) {
  engine::SceneObject& obj = MakeObject("spinner");
  // The start has to be read back as 350. The same turn read as -10 would put the halfway point at
  // 0.
  obj.transform().SetLocalEulerAngles(Vector3(0, 350, 0));
  auto anim = tween::AnimateLocalRotation(obj.transform(), 1.0f, Vector3(0, 10, 0));
  host.StartRoutine(anim->Run());
  Frames(8);
  // Halfway from 350 down to 10 is 180, not 0.
  EXPECT_NEAR(obj.transform().localEulerAngles().y, 180.0f, 1e-2f);
}

TEST_F(Shortcut, RectangleShortcutsAndAnimateRect) {
  engine::SceneObject& obj = MakeObject("panel");
  auto& rect = obj.AddComponent<engine::RectTransform>();
  rect.SetAnchoredPosition3D(Vector3(10, 20, 0));
  obj.transform().SetLocalScale(Vector3(1.0f));

  auto slide = tween::AnimateAnchoredPosition(rect, 1.0f, Vector3(-90, 20, 5));
  EXPECT_EQ(slide->from, Vector3(10, 20, 0));
  Play(*slide);
  // Compared exactly, since the run ends on the target itself and not on a rounded value near it.
  // The depth goes along, from 0 to 5.
  EXPECT_EQ(rect.anchoredPosition3D(), Vector3(-90, 20, 5));

  // AnimateRect picks the shortcut of the same name.
  auto pop = tween::AnimateRect(rect, RectAnimType::AnimateLocalScale, 1.0f, Vector3(1.5f));
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->from, Vector3(1.0f));
  Play(*pop);
  EXPECT_EQ(obj.transform().localScale(), Vector3(1.5f));

  auto byAnchor = tween::AnimateRect(rect, RectAnimType::AnimateAnchoredPosition, 1.0f, Vector3(0.0f));
  // The start is where the slide above left the panel, so the order of these steps matters.
  EXPECT_EQ(byAnchor->from, Vector3(-90, 20, 5));
  obj.transform().SetLocalEulerAngles(Vector3(0, 0, 45));
  auto turn = tween::AnimateRect(rect, RectAnimType::AnimateLocalRotation, 1.0f, Vector3(0.0f));
  EXPECT_TRUE(Near(turn->from, Vector3(0, 0, 45)));
  // A type outside the enum gives a null pointer and no fallback tween, so callers with unchecked
  // values have to test the result.
  EXPECT_EQ(tween::AnimateRect(rect, static_cast<RectAnimType>(6), 1.0f, Vector3(0.0f)), nullptr);
  EXPECT_EQ(tween::AnimateRect(rect, static_cast<RectAnimType>(-1), 1.0f, Vector3(0.0f)), nullptr);
}

// The fade drives alpha only: a colour changed by someone else meanwhile keeps its red, green and blue.
TEST_F(Shortcut, AlphaFadeKeepsAColourChangedMeanwhile) {
  auto& image = MakeObject("icon").AddComponent<engine::Image>();
  image.color = {1, 1, 1, 0};
  auto fade = tween::AnimateAlpha(image, 1.0f, 1.0f);
  host.StartRoutine(fade->Run());
  Frames(4);
  // A quarter of the way in, alpha is 0.25. A setter that wrote back a whole colour captured at
  // the start would return red and green to 1 in the next frame.
  image.color.r = 0.2f;
  image.color.g = 0.4f;
  Frames(14);
  EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 1.0f, 1.0f}));
}

TEST_F(Shortcut, ColourAndGroupAlpha) {
  auto& text = MakeObject("timer").AddComponent<engine::Text>();
  text.color = engine::Color::White();
  auto red = tween::AnimateColor(text, 1.0f, engine::Color{1, 0, 0, 1});
  EXPECT_EQ(red->from, engine::Color::White());
  host.StartRoutine(red->Run());
  Frames(8);
  // From white to red only green and blue move; after 8 of 16 frames green is 1 - 0.5 = 0.5.
  EXPECT_NEAR(text.color.g, 0.5f, 1e-6f);
  Frames(10);
  EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));

  auto& group = MakeObject("panel").AddComponent<engine::CanvasGroup>();
  group.alpha = 0.3f;
  auto show = tween::AnimateAlpha(group, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(show->from, 0.3f);
  Play(*show);
  EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(Shortcut, TextCounterShowsWholeNumbersOnly) {
  auto& text = MakeObject("money").AddComponent<engine::Text>();
  auto count = tween::Animate(text, 1.0f, 10.0f, 250.0f);
  std::vector<std::string> shown;
  // The capture copies the old action before the assignment replaces it, so inner is the original
  // setter and the wrapper doesn't call itself. The text is read after that call, which records
  // what is shown at each step.
  count->myAction = [inner = count->myAction, &text, &shown](float v) {
    inner(v);
    shown.push_back(text.text);
  };
  Play(*count);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "10");
  EXPECT_EQ(shown.back(), "250");
  for (const std::string& s : shown) EXPECT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
  EXPECT_EQ(shown[1], "25");  // 10 + 240 / 16 = 25

  // Truncated toward zero, not floored.
  auto down = tween::Animate(text, 1.0f, -3.7f, 0.0f);
  // Resetting writes the from value without a run: -3.7 becomes -3, where flooring would give -4.
  down->ResetToStart();
  EXPECT_EQ(text.text, "-3");
  // -0.5 truncates to zero and has to appear without a minus sign.
  tween::Animate(text, 1.0f, -0.5f, 0.0f)->ResetToStart();
  EXPECT_EQ(text.text, "0");
}

TEST_F(Shortcut, SliderTweenStartsWhereTheBarIs) {
  auto& slider = MakeObject("progress").AddComponent<engine::Slider>();
  slider.value = 0.25f;
  auto fill = tween::AnimateSlider(slider, 120.0f, 1.0f, 90.0f);
  // The tween counts in units of the range, not in bar fractions: 0.25 * 120 = 30. The setter
  // divides again, so the end value 90 leaves the bar at 90 / 120 = 0.75.
  EXPECT_FLOAT_EQ(fill->from, 30.0f);
  host.StartRoutine(fill->Run());
  EXPECT_FLOAT_EQ(slider.value, 0.25f);  // no jump on the first frame
  Frames(18);
  EXPECT_FLOAT_EQ(slider.value, 0.75f);

  // A zero range writes nothing rather than an infinite value.
  auto none = tween::AnimateSlider(slider, 0.0f, 1.0f, 5.0f);
  // With a start of 1 a plain division would be 1 / 0; the bar has to keep the 0.75 from the run
  // before.
  none->From(1.0f).ResetToStart();
  EXPECT_FLOAT_EQ(slider.value, 0.75f);
}

// A target destroyed during a run is no longer written, and nothing breaks.
TEST_F(Shortcut, DestroyedTargetsAreLeftAlone) {
  engine::SceneObject& obj = MakeObject("short-lived");
  auto& image = obj.AddComponent<engine::Image>();
  auto grow = tween::AnimateLocalScale(obj.transform(), 1.0f, Vector3(3.0f));
  auto fade = tween::AnimateAlpha(image, 1.0f, 0.0f);
  // Both runs live on the host and not on the object they animate, so they're still stepped after
  // its destruction and have to notice it themselves.
  auto h1 = host.StartRoutine(grow->Run());
  auto h2 = host.StartRoutine(fade->Run());
  Frames(3);
  runtime.scene().Destroy(obj);
  // Together with the three frames before, this is longer than a full run of 16, so neither
  // routine may still be waiting on its lost target.
  Frames(20);
  EXPECT_FALSE(host.IsRoutineRunning(h1));
  EXPECT_FALSE(host.IsRoutineRunning(h2));
  // A reset calls the setter outside any run, so the check for a destroyed target has to hold
  // there too.
  grow->ResetToStart();
  fade->ResetToStart();
}

}  // namespace
}  // namespace kestrabo
