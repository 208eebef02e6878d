/*
 * Checks the screen's bookkeeping with plain numbers and no real window. The render resolution is
 * kept relative to the window, odd input falls back or is ignored, and a full-screen change waits
 * as a request until it is taken.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Screen.h"

namespace engine::test {
namespace {

TEST(ScreenTest, HalfResolutionStaysHalfWhenTheWindowChanges) {
  Screen s(1081, 1920);
  EXPECT_EQ(s.renderSize(), Vector2Int(1081, 1920));
  // Integer division gives 540 of 1081, slightly under half. Scaled to a width of 2000 that ratio
  // is about 999.07, hence the one-pixel tolerance; 960 of 1920 is exactly half, so the height is
  // exact.
  s.SetResolution(1081 / 2, 1920 / 2);
  EXPECT_EQ(s.renderSize(), Vector2Int(540, 960));
  s.SetWindowSize(2000, 1000);
  EXPECT_NEAR(s.renderSize().x, 1000, 1);
  EXPECT_EQ(s.renderSize().y, 500);
  s.SetResolution(2000, 1000);  // back to full
  EXPECT_EQ(s.renderSize(), Vector2Int(2000, 1000));
  // Nonsense sizes leave the resolution alone.
  s.SetResolution(0, 100);
  s.SetResolution(-5, -5);
  EXPECT_EQ(s.renderSize(), Vector2Int(2000, 1000));
}

TEST(ScreenTest, DensityOrientationAndSafeArea) {
  Screen s(540, 960, 0.0f);
  EXPECT_EQ(s.dpi(), 96.0f);  // unknown
  s.SetDpi(NAN);
  EXPECT_EQ(s.dpi(), 96.0f);
  s.SetDpi(192.0f);
  EXPECT_EQ(s.dpi(), 192.0f);
  EXPECT_EQ(s.orientation(), Screen::Orientation::Portrait);
  EXPECT_EQ(s.safeArea(), Rect(0, 0, 540, 960));  // the whole window on desktop
  s.SetSafeArea(Rect(0, 40, 540, 880));
  EXPECT_EQ(s.safeArea(), Rect(0, 40, 540, 880));
  s.SetWindowSize(960, 540);
  EXPECT_EQ(s.orientation(), Screen::Orientation::LandscapeLeft);
}

TEST(ScreenTest, FullScreenRequestsAreTakenOnce) {
  Screen s;
  // Here -1 means no request is waiting and 1 means switch to full screen. Taking a request clears
  // it.
  EXPECT_EQ(s.TakeFullScreenRequest(), -1);
  s.SetFullScreen(true);
  EXPECT_TRUE(s.fullScreen());
  EXPECT_EQ(s.TakeFullScreenRequest(), 1);
  EXPECT_EQ(s.TakeFullScreenRequest(), -1);
  s.SetFullScreen(true);  // no change, no request
  EXPECT_EQ(s.TakeFullScreenRequest(), -1);
}

}  // namespace
}  // namespace engine::test
