/*
 * Feeds hand-made pointer events to SwipeToRotate and reads the yaw it gives a model. Drag
 * distance is scaled to a reference density of 96 dpi, added up, and rounded to steps of 15
 * degrees, one for every 15 reference pixels. The handlers collect the drag and the next runtime
 * step turns the model, so the tests step before they read the yaw.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/math/Euler.h"
#include "engine/platform/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "game/shooting/SwipeToRotate.h"

namespace kestrabo {
namespace {

engine::PointerEventData Moved(float dx) {
  engine::PointerEventData e;
  e.delta = {dx, 0.0f};
  return e;
}

// Yaw of a transform's local rotation in degrees, -180..180.
float Yaw(const engine::Transform& t) {
  float y = engine::EulerFromQuaternion(t.localRotation()).y;
  return y > 180.0f ? y - 360.0f : y;
}

struct SwipeFixture : ::testing::Test {
  engine::Runtime rt;
  std::shared_ptr<engine::Screen> screen = std::make_shared<engine::Screen>(1080, 1920, 96.0f);
  engine::SceneObject& model = rt.scene().CreateObject("model");
  engine::SceneObject& panel = rt.scene().CreateObject("swipe panel");
  SwipeToRotate& swipe = panel.AddComponent<SwipeToRotate>();

  SwipeFixture() {
    rt.SetScreen(screen);
    swipe.toRotate = &model.transform();
  }
  void Swipe(float pixels) {
    swipe.OnPointerDown({});
    swipe.OnBeginDrag({});
    swipe.OnDrag(Moved(pixels));
    rt.Step();
  }
};

// At 96 dpi, 22.5 px is 1.5 steps and 37.5 px is 2.5; both round to the even 2, giving 30 degrees,
// while 52.5 px is 3.5 steps and rounds to 4. At 192 dpi, 75 px counts as 37.5.
TEST_F(SwipeFixture, SnapsToStepsWithHalvesToEven) {
  struct Case {
    float dpi;
    float pixels;
    float degrees;
  };
  const Case cases[] = {
      {96, 7, 0},   {96, 8, 15},   {96, 22.5f, 30}, {96, 37.5f, 30}, {96, -8, -15}, {96, 52.5f, 60},
      {192, 14, 0}, {192, 16, 15}, {192, 75, 30},   {192, 8, 0},     {48, 4, 15},
  };
  for (const Case& c : cases) {
    screen->SetDpi(c.dpi);
    // Drops the drag gathered by the previous case, which would otherwise add to this one.
    swipe.RotateNumber = 0.0f;
    Swipe(c.pixels);
    EXPECT_FLOAT_EQ(swipe.lastRotation, c.degrees) << c.pixels << " px at " << c.dpi << " dpi";
    EXPECT_NEAR(Yaw(model.transform()), c.degrees, 1e-3f) << c.pixels << " px at " << c.dpi << " dpi";
  }
}

TEST_F(SwipeFixture, DragStepsAddUpAcrossEvents) {
  swipe.OnBeginDrag({});
  // Each move alone is 0.13 of a step and would round to nothing; the sum, 8 / 15 = 0.53, rounds
  // to one step. Rounding must therefore come after adding.
  for (int i = 0; i < 4; ++i) swipe.OnDrag(Moved(2.0f));  // 8 px in four moves
  rt.Step();
  EXPECT_NEAR(Yaw(model.transform()), 15.0f, 1e-3f);
  swipe.OnDrag(Moved(-1.5f));  // back to 6.5 px
  rt.Step();
  EXPECT_NEAR(Yaw(model.transform()), 0.0f, 1e-3f);
}

TEST_F(SwipeFixture, ReleaseStopsDrivingTheRotation) {
  Swipe(8.0f);
  swipe.OnEndDrag(Moved(3.0f));
  EXPECT_TRUE(swipe.StartIdleRotation);
  EXPECT_FLOAT_EQ(swipe.tmp, 15.0f);
  EXPECT_FLOAT_EQ(swipe.LastDelta, 3.0f);
  // Something else may turn the model now; the swipe leaves it alone.
  model.transform().SetLocalRotation(engine::QuaternionFromEuler({0.0f, 90.0f, 0.0f}));
  rt.Step();
  EXPECT_NEAR(Yaw(model.transform()), 90.0f, 1e-3f);
  // A new touch takes over again.
  swipe.OnPointerDown({});
  rt.Step();
  EXPECT_NEAR(Yaw(model.transform()), 15.0f, 1e-3f);
}

TEST_F(SwipeFixture, ResetShowsTheFrontButKeepsTheAccumulatedDrag) {
  Swipe(38.0f);  // 2.53 steps
  ASSERT_NEAR(Yaw(model.transform()), 45.0f, 1e-3f);
  swipe.ResetRotation();
  EXPECT_FLOAT_EQ(swipe.lastRotation, 0.0f);
  EXPECT_NEAR(Yaw(model.transform()), 0.0f, 1e-3f);
  // A swipe of no length adds nothing, so the 45 degrees come from the 38 px still held from
  // before the reset.
  Swipe(0.0f);
  EXPECT_NEAR(Yaw(model.transform()), 45.0f, 1e-3f);
}

TEST(SwipeToRotate, WithoutAScreenMeasuresAtTheReferenceDensity) {
  engine::Runtime rt;
  SwipeToRotate& swipe = rt.scene().CreateObject("panel").AddComponent<SwipeToRotate>();
  EXPECT_FLOAT_EQ(swipe.CalculateDeltaMovement(10.0f), 10.0f);
}

}  // namespace
}  // namespace kestrabo
