/*
 * Exercises the screens around the HUD: shop, gameplay and settings, numbered 0, 1 and 2, which
 * share one sliding strip, and the quit question that opens over them. The tests act through the
 * UI manager, the real buttons or the back key, then step frames and check where the strip stands,
 * which screens are active and whether the game is held. A screen's PanelPosition is where the
 * strip goes when that screen is chosen. Pausing takes effect at once, while slides and counts
 * need about a second of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIGameplayPanel.h"
#include "game/panels/UIGlobalPanel.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/panels/UIQuitPanel.h"
#include "game/panels/UISettingsPanel.h"
#include "game/panels/UIShopPanel.h"
#include "game/panels/UIShopSubPanel.h"
#include "tests/game/panels/ScreensFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;

struct ScreensTest : ::testing::Test, test::ScreensFixture {
  UIManager& ui() const { return *hud.ui; }
  Vector3 StripAt() const { return screens().strip->PanelUIGlobal->transform().localPosition(); }
  // Also false when the object itself is on but a parent is switched off.
  bool Active(const engine::Component& c) const { return c.gameObject().activeInHierarchy(); }
  // Compares with exactly zero, because a held game has its time scale set to 0 and not merely
  // slowed.
  bool Paused() const { return rt.time().timeScale == 0.0f; }

  // Runs the quit question as the game manager does.
  void OpenQuit() {
    ui().StartRoutine(ui().ShowQuitPanel(nullptr));
    Seconds(1.2f);  // the backdrop and the question are in
  }
};

TEST_F(ScreensTest, TheScreensSitOneWidthApartAndFollowTheStripsSize) {
  EXPECT_EQ(screens().shop->PanelPosition, Vector3(1080.0f, 0.0f, 0.0f));
  EXPECT_EQ(screens().gameplay->PanelPosition, Vector3(0.0f));
  EXPECT_EQ(screens().settings->PanelPosition, Vector3(-1080.0f, 0.0f, 0.0f));
  EXPECT_EQ(StripAt(), Vector3(0.0f));

  ui().ChangeToPanel(2);
  Seconds(1.1f);
  EXPECT_NEAR(StripAt().x, -1080.0f, 0.01f);
  // A narrower strip: the screens close up and the strip jumps to the
  // settings screen's new place without sliding.
  screens().column->sizeDelta.x = 900.0f;
  // Two frames let the new width reach the screens and the strip. That is far too short for a
  // slide, so a strip standing at -900 must have jumped there.
  rt.Step();
  rt.Step();
  EXPECT_EQ(screens().shop->PanelPosition, Vector3(900.0f, 0.0f, 0.0f));
  EXPECT_NEAR(StripAt().x, -900.0f, 0.01f);
}

TEST_F(ScreensTest, TheShopPausesOpensItsPageAndSlidesInWithAnOvershoot) {
  EXPECT_FALSE(Paused());
  // The page is switched off beforehand, so that opening the shop has to switch it on.
  screens().customize->gameObject().SetActive(false);
  ui().ChangeToPanel(0);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(screens().customize->gameObject().activeSelf()) << "the customisation page is opened";
  EXPECT_EQ(ui().CurrentPanel(), 0);
  EXPECT_TRUE(Active(*screens().shop));
  float most = 0.0f;
  // 66 frames are 1.1 s, enough for the slide to end. The furthest point is recorded on the way,
  // because the overshoot is gone by the time the strip rests at 1080.
  for (int i = 0; i < 66; ++i) {
    rt.Step();
    most = std::max(most, StripAt().x);
    // The check with i at 27 comes after 28 frames, about 0.47 s, shortly before the slide is half
    // done. The gameplay screen must still be there, or the strip would uncover an empty place.
    if (i == 27) {
      EXPECT_TRUE(Active(*screens().gameplay)) << "put away only after half the slide";
    }
  }
  EXPECT_GT(most, 1080.0f) << "the slide overshoots";
  EXPECT_NEAR(StripAt().x, 1080.0f, 0.01f);
  EXPECT_FALSE(Active(*screens().gameplay));
  EXPECT_FALSE(Active(*screens().settings));

  ui().ChangeToPanel(1);
  EXPECT_FALSE(Paused()) << "the gameplay screen runs the game";
  Seconds(1.1f);
  EXPECT_NEAR(StripAt().x, 0.0f, 0.01f);
  EXPECT_FALSE(Active(*screens().shop));
}

TEST_F(ScreensTest, SettingsEntriesPopInOneAfterAnotherOnceTheScreenHasArrived) {
  const auto& entries = screens().settings->Entryes;
  ASSERT_EQ(entries.size(), 4u);
  auto scale = [&](size_t i) { return entries[i]->transform().localScale().x; };
  ui().ChangeToPanel(2);
  // At 0.45 s the strip is still arriving, so no entry may have started to grow.
  Seconds(0.45f);
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(scale(i), 0.0f) << i;
  Seconds(0.1f);  // 0.55 s: the first grows, the second waits for 0.6 s
  EXPECT_GT(scale(0), 0.0f);
  EXPECT_EQ(scale(1), 0.0f);
  float most = 0.0f;
  for (int i = 0; i < 60; ++i) {
    rt.Step();
    most = std::max(most, scale(0));
  }
  EXPECT_GT(most, 1.0f) << "each entry overshoots before it settles";
  Seconds(0.5f);
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_FLOAT_EQ(scale(i), 1.0f) << i;
}

TEST_F(ScreensTest, TheIconsAndBackButtonsDriveTheStrip) {
  struct Case {
    engine::Button* button;
    int screen;
  };
  // The order matters: each press starts from the screen the one before led to, so the path runs
  // from gameplay to shop, back, to settings and back again.
  for (const Case& c : {Case{screens().shopButton, 0}, Case{screens().shopBack, 1}, Case{screens().settingsButton, 2},
                        Case{screens().settingsBack, 1}}) {
    c.button->Press();
    EXPECT_EQ(ui().CurrentPanel(), c.screen);
    EXPECT_EQ(Paused(), c.screen != 1) << c.screen;
    Seconds(1.1f);
  }
}

TEST_F(ScreensTest, TheBackKeyLeavesAScreenButAsksBeforeLeavingTheGame) {
  ui().ChangeToPanel(2);
  Seconds(1.1f);
  // The result tells the caller whether there was a screen to leave. On the gameplay screen it is
  // false, and the caller can go on to ask about quitting.
  EXPECT_TRUE(ui().BackToGameplay());
  EXPECT_EQ(ui().CurrentPanel(), 1);
  EXPECT_FALSE(Paused());
  EXPECT_FALSE(ui().BackToGameplay()) << "on the gameplay screen the back key is the quit question's";
  // Valid screens are 0 to 2, and these are the numbers just outside. Both must be ignored without
  // holding the game or changing the current screen.
  for (int wrong : {-1, 3}) {
    ui().ChangeToPanel(wrong);
    EXPECT_FALSE(Paused()) << wrong << " is no screen";
    EXPECT_EQ(ui().CurrentPanel(), 1);
  }
}

TEST_F(ScreensTest, CancellingTheQuitQuestionOverTheShopKeepsTheGamePaused) {
  ui().ChangeToPanel(0);
  Seconds(1.1f);
  OpenQuit();
  UIQuitPanel& quit = *screens().quit;
  EXPECT_TRUE(quit.PanelIdleFader->gameObject().activeSelf());
  EXPECT_NEAR(quit.PanelIdleFader->color.a, 0.5f, 0.01f);
  // On a desktop the back key takes the question back.
  PressBack();
  Seconds(1.2f);
  EXPECT_FALSE(rt.quitRequested());
  // The question must put back the state it found. Had it simply let time run, the game would go
  // on behind the open shop.
  EXPECT_TRUE(Paused()) << "the shop still holds the game";
  EXPECT_FALSE(quit.PanelIdleFader->gameObject().activeSelf()) << "the backdrop is gone";
  // Both answers are cleared, so that nothing is left over for the second opening below.
  EXPECT_FALSE(quit.ButtonYesPressed || quit.ButtonNoPressed);
  EXPECT_TRUE(quit.PanelCanvasGroup->interactable) << "ready for the next opening";
  ui().ChangeToPanel(1);
  EXPECT_FALSE(Paused());

  // Asked again from the gameplay screen, "no" lets the game run on.
  OpenQuit();
  EXPECT_TRUE(Paused());
  screens().quitNo->Press();
  // The group is blocked as soon as an answer is pressed, so a second tap during the closing
  // cannot give the other answer.
  EXPECT_FALSE(quit.PanelCanvasGroup->interactable) << "one answer only";
  Seconds(1.2f);
  EXPECT_FALSE(Paused());
  EXPECT_FALSE(rt.quitRequested());
}

TEST_F(ScreensTest, YesEndsTheGame) {
  OpenQuit();
  screens().quitYes->Press();
  EXPECT_FALSE(rt.quitRequested()) << "after a moment for the click to be seen";
  // 0.2 s are 12 frames, by which time the delayed request must have been made.
  Seconds(0.2f);
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(ScreensTest, TheShopsCoinDisplayCountsWithTheHuds) {
  // The list holds two coin displays, the HUD's own and the shop's, and one call updates both.
  ASSERT_EQ(ui().AllMoneyDisplaysList.size(), 2u);
  ui().UpdateMoneyUI(50, 50);
  for (UIMoneyDisplay* d : ui().AllMoneyDisplaysList) EXPECT_EQ(d->moneyText->text, "50") << "at once, no count";
  ui().ChangeToPanel(0);
  Seconds(1.1f);
  // The shop holds the game at time scale 0, so the count can reach 80 only if it runs on real
  // time.
  ui().UpdateMoneyUI(50, 80);
  Seconds(1.1f);
  EXPECT_EQ(rig.shopCoins->moneyText->text, "80") << "counts while the game is paused";
}

// The interface column stays whole and keeps its phone shape whatever the
// window: the controls lie inside the window and clear of one another.
TEST_F(ScreensTest, EveryWindowShowsTheWholeColumnWithNothingCutOrOverlapping) {
  // Half a unit of overlap is forgiven, since scaling the column to the window can leave edges at
  // fractions of a pixel.
  auto apart = [](const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() <= b.xMin() + 0.5f || b.xMax() <= a.xMin() + 0.5f || a.yMax() <= b.yMin() + 0.5f ||
           b.yMax() <= a.yMin() + 0.5f;
  };
  auto inside = [](const engine::Rect& in, const engine::Rect& r) {
    return r.xMin() >= in.xMin() - 0.5f && r.xMax() <= in.xMax() + 0.5f && r.yMin() >= in.yMin() - 0.5f &&
           r.yMax() <= in.yMax() + 0.5f;
  };
  // Guns and buy button may rest at a scale of zero. They are shown at full size, so that their
  // real extent is tested.
  for (UIPowerUpShower* gun : hud.guns) gun->transform().SetLocalScale(Vector3(1.0f));
  hud.buyAmmo->transform().SetLocalScale(Vector3(1.0f));
  struct Size {
    int w, h;
  };
  // Two windows have the phone's 9:16 shape and two are wide. In a window of 1920 x 1080 the
  // column is 1080 high and 607.5 wide, centred on x 960, with free space on both sides.
  for (const Size& s : {Size{540, 960}, Size{720, 1280}, Size{1920, 1080}, Size{1280, 720}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    canvas->SetScreenSize(s.w, s.h);
    rt.Step();
    rt.Step();
    const engine::Rect window(0, 0, float(s.w), float(s.h));
    const engine::Rect column = screens().column->screenRect();
    EXPECT_TRUE(inside(window, column));
    EXPECT_NEAR(column.height, float(s.h), 0.5f) << "the full height";
    EXPECT_NEAR(column.width / column.height, 1080.0f / 1920.0f, 0.002f) << "never stretched";
    EXPECT_NEAR(column.center().x, s.w * 0.5f, 0.5f);
    std::vector<engine::Rect> controls = {OnScreen(screens().shopButton->transform()),
                                          OnScreen(screens().settingsButton->transform()),
                                          OnScreen(hud.progress->transform()),
                                          OnScreen(hud.money->transform()),
                                          OnScreen(*hud.handleAnchor),
                                          OnScreen(hud.buyAmmo->transform())};
    // One button per slot of the row: the bought, lent and level guns of a
    // kind take turns in the same place.
    for (ProjectileType kind : {ProjectileType::Normal, ProjectileType::Explosive, ProjectileType::ShotGun,
                                ProjectileType::MachineGun, ProjectileType::Granade})
      controls.push_back(OnScreen(Gun(kind).transform()));
    // Starting j after i compares each pair once: 11 controls give 55 pairs.
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(inside(column, controls[i])) << i;
      for (size_t j = i + 1; j < controls.size(); ++j) EXPECT_TRUE(apart(controls[i], controls[j])) << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace kestrabo
