/*
 * Drives the HUD's manager and reads the outcome off the built components: label text, scale, fade
 * colour, screen rectangles and the record's coins. Each test gets a HUD of its own from the
 * fixture. Much of the work is done by routines that advance only as frames are stepped, 60 to the
 * second, so a check after Seconds(0.45f) looks at the state 27 frames on. Gun buttons are hidden
 * by a scale of zero, which is why tests that tap one on the screen or measure its place first set
 * its scale to one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/tween/AnimationShortcuts.h"
#include "tests/game/hud/HudFixture.h"

namespace kestrabo {
namespace {

using PT = ProjectileType;
using engine::Vector3;

struct Hud : ::testing::Test, test::HudFixture {
  UIManager& ui() const { return *hud.ui; }
  // Reads x alone, which is enough because the tests set the same scale on every axis.
  float Scale(const engine::Component& c) const { return c.transform().localScale().x; }
};

TEST_F(Hud, TheProgressBarShowsWholeVoxelsOutOfTheModel) {
  struct Case {
    float value, max;
    const char* text;
    float bar;
  };
  // The label cuts the value down to whole voxels while the bar keeps the fraction: 37.8 of 120
  // reads "37/120" but fills 0.315. The maximum is printed as it is, so 2.5 stays "2.5". A maximum
  // of zero gives an empty label and an empty bar instead of a division by zero.
  for (const Case& c :
       {Case{37.8f, 120.0f, "37/120", 37.8f / 120.0f}, Case{0.0f, 27.0f, "0/27", 0.0f},
        Case{27.0f, 27.0f, "27/27", 1.0f}, Case{0.99f, 2.5f, "0/2.5", 0.99f / 2.5f}, Case{5.0f, 0.0f, "", 0.0f}}) {
    ui().UpdateSlider(c.value, c.max);
    EXPECT_EQ(hud.progressText->text, c.text);
    EXPECT_FLOAT_EQ(hud.progress->value, c.bar) << c.text;
  }
}

TEST_F(Hud, InitializeCoversTheScreenAndHidesTheControls) {
  // Everything is first put into the opposite state, with time stopped, guns and aim panel at full
  // size and the fade image off, so that each check below can pass only through Initialize.
  ui().ChangeToPanel(0);  // the shop holds the game still
  for (UIPowerUpShower* gun : hud.guns) gun->transform().SetLocalScale(Vector3(1.0f));
  hud.aimPanel->SetLocalScale(Vector3(1.0f));
  hud.fade->gameObject().SetActive(false);
  ui().Initialize();
  EXPECT_EQ(rt.time().timeScale, 1.0f) << "the gameplay screen runs the game";
  for (UIPowerUpShower* gun : hud.guns) EXPECT_EQ(Scale(*gun), 0.0f);
  EXPECT_EQ(Scale(*hud.buyAmmo), 0.0f);
  EXPECT_EQ(hud.aimPanel->localScale().x, 0.0f);
  EXPECT_TRUE(hud.fade->gameObject().activeSelf());
  EXPECT_EQ(hud.fade->color.a, 1.0f);
  EXPECT_EQ(hud.gamePlay->alpha, 0.0f);
}

TEST_F(Hud, TheFadeRunsOnRealTimeAndHidesItselfWhenClear) {
  ui().Initialize();
  rt.time().timeScale = 0.0f;  // a paused game still fades
  // The flag is shared with the routine, which holds its own reference to it for as long as it
  // runs.
  auto done = std::make_shared<bool>(false);
  auto run = [&](bool in, float t) {
    *done = false;
    // A static function taking parameters is used because a coroutine copies its parameters into
    // its own frame. The captures of a coroutine lambda would live in the lambda object and be
    // gone once that temporary was destroyed.
    struct Waiter {
      static engine::Routine Go(UIManager& ui, bool in, float t, std::shared_ptr<bool> flag) {
        co_await ui.FadeImage(in, t);
        *flag = true;
      }
    };
    ui().StartRoutine(Waiter::Go(ui(), in, t, done));
  };
  run(false, 1.0f);
  Seconds(0.5f);
  // Half a second into a one-second fade the image is half clear. The tolerance of 0.05 amounts to
  // three frames.
  EXPECT_NEAR(hud.fade->color.a, 0.5f, 0.05f);
  Seconds(0.6f);
  EXPECT_TRUE(*done);
  EXPECT_FALSE(hud.fade->gameObject().activeSelf());
  // The fade before this one switched the image off, so covering the screen again has to switch it
  // on first.
  run(true, 0.5f);
  EXPECT_TRUE(hud.fade->gameObject().activeSelf()) << "shown before it starts to cover";
  Seconds(0.6f);
  EXPECT_TRUE(*done);
  EXPECT_EQ(hud.fade->color.a, 1.0f);
}

TEST_F(Hud, CoinsCountToEachNewAmountInWholeNumbers) {
  engine::Text& text = *hud.money->moneyText;
  ui().UpdateMoneyUI(50, 50);
  EXPECT_EQ(text.text, "50") << "no change: shown at once";

  ui().UpdateMoneyUI(10, 35);
  EXPECT_EQ(text.text, "10");
  int last = 10;
  // 66 frames are 1.1 s, enough for the count to end. On every frame the text must be a whole
  // number and must not fall below the one before.
  for (int frame = 0; frame < 66; ++frame) {
    rt.Step();
    size_t used = 0;
    const int shown = std::stoi(text.text, &used);
    // stoi reports how many characters it read. For a text such as "12.5" it would stop after 2 of
    // 4, and the sizes would differ.
    EXPECT_EQ(used, text.text.size()) << "never a fraction: " << text.text;
    EXPECT_GE(shown, last);
    last = shown;
  }
  EXPECT_EQ(text.text, "35");

  // A new change while counting takes over from where the count is.
  ui().UpdateMoneyUI(35, 100);
  // The count towards 100 is cut off halfway. If it went on beside the new one, it could write
  // over the 20 expected at the end.
  Seconds(0.5f);
  ui().UpdateMoneyUI(100, 20);
  Seconds(1.1f);
  EXPECT_EQ(text.text, "20");
}

TEST_F(Hud, OnlyAvailableGunsGrowAndAllShrinkBuyButtonFirst) {
  UIPowerUpShower& normal = Gun(PT::Normal);
  UIPowerUpShower& explosive = Gun(PT::Explosive);  // not owned
  UIPowerUpShower& granade = Gun(PT::Granade);
  granade.projCounter->Activated = true;
  ui().StartRoutine(ui().ScaleUpAvailablePowerups({&normal, &explosive, &granade}));
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(Scale(normal), 1.0f);
  EXPECT_FLOAT_EQ(Scale(granade), 1.0f);
  EXPECT_EQ(Scale(explosive), 0.0f);

  hud.buyAmmo->transform().SetLocalScale(Vector3(1.0f));
  ui().StartRoutine(ui().ScaleDownAllPowerups());
  // After 0.32 s the shrinking has finished with the buy button and not yet reached the normal
  // gun, which shows the order. The further 0.7 s let the whole row finish.
  Seconds(0.32f);
  EXPECT_EQ(Scale(*hud.buyAmmo), 0.0f) << "the buy button goes first";
  EXPECT_FLOAT_EQ(Scale(normal), 1.0f) << "the first gun button goes last";
  Seconds(0.7f);
  for (UIPowerUpShower* gun : hud.guns) EXPECT_EQ(Scale(*gun), 0.0f);
}

TEST_F(Hud, TappingAnOwnedGunTakesItInHand) {
  UIPowerUpShower& normal = Gun(PT::Normal);
  UIPowerUpShower& granade = Gun(PT::Granade);
  granade.projCounter->Activated = true;
  granade.projCounter->Count = 3;
  // Another gun is put in hand first, so that a change to the granade can be seen.
  shooting->SwitchGun(&normal);
  granade.transform().SetLocalScale(Vector3(1.0f));
  const engine::Vector2 blocked = OnScreen(granade.transform()).center();
  // The button is tapped twice on the screen: with the fade image up the tap must not reach it,
  // and with the image switched off it must.
  events->Tap(0, blocked);
  rt.Step();
  EXPECT_EQ(shooting->CurProjectileType, &normal) << "the opaque fade image takes the taps";
  hud.fade->gameObject().SetActive(false);
  rt.Step();
  const engine::Vector2 at = OnScreen(granade.transform()).center();
  events->Tap(0, at);
  rt.Step();
  EXPECT_EQ(shooting->CurProjectileType, &granade);
  EXPECT_TRUE(granade.SelectedImage->gameObject().activeSelf());
  EXPECT_FALSE(normal.SelectedImage->gameObject().activeSelf());
}

TEST_F(Hud, TappingALockedGunBuysItOnlyWhenTheCoinsReach) {
  UIPowerUpShower& explosive = Gun(PT::Explosive);
  engine::Button& button = *explosive.GetComponent<engine::Button>();
  // The fixture prices each gun at 300, so 299 is one coin short and must leave both the gun and
  // the coins as they were.
  record().Money = 299;
  button.Press();
  EXPECT_FALSE(explosive.projCounter->Activated);
  EXPECT_EQ(record().Money, 299);

  record().Money = 300;
  button.Press();
  EXPECT_TRUE(explosive.projCounter->Activated);
  EXPECT_EQ(explosive.projCounter->Count, 1) << "bought with its first shot";
  EXPECT_EQ(record().Money, 0);
  EXPECT_EQ(shooting->CurProjectileType, &explosive);

  // Lent and level guns are not for sale.
  UIPowerUpShower& lent = Gun(PT::ShotGunTMP);
  // 1000 coins are well over the 300 the fixture asks, so the refusal comes from the kind of gun
  // and not from the price.
  record().Money = 1000;
  lent.GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(lent.projCounter->Activated);
  EXPECT_EQ(record().Money, 1000);
}

TEST_F(Hud, TheBuyButtonAddsAShotToTheGunInHandWhenAffordable) {
  UIPowerUpShower& shotgun = Gun(PT::ShotGun);
  shotgun.projCounter->Activated = true;
  shotgun.projCounter->Count = 0;
  shooting->SwitchGun(&shotgun);
  engine::Button& buy = *hud.buyAmmo->myButton;
  // A shot costs 40. With 39 coins the button refuses; 6 more make 45, and one shot leaves 5. The
  // step after each change lets the button take in the new amount before it is pressed.
  save->IncreaseMoneyAndSave(39, false);
  rt.Step();
  buy.Press();
  EXPECT_EQ(shotgun.projCounter->Count, 0) << "dimmed: the tap does nothing";
  EXPECT_EQ(record().Money, 39);
  save->IncreaseMoneyAndSave(6, false);
  rt.Step();
  buy.Press();
  EXPECT_EQ(shotgun.projCounter->Count, 1);
  EXPECT_EQ(record().Money, 5);
  EXPECT_EQ(shotgun.PowerUpCountText->text, "1");

  shooting->SwitchGun(&Gun(PT::Normal));
  buy.Press();
  EXPECT_EQ(record().Money, 5) << "the normal ball is never bought";
}

// The buy-a-shot button stands over the gun in hand, whatever its place in
// the row, and says what it sells: one shot, for its price.
TEST_F(Hud, TheBuyButtonStandsOverTheGunInHandAndSellsOneShot) {
  // The caption has no field of its own here, so it is found as the child text that is not the
  // price label.
  engine::Text* caption = nullptr;
  for (int i = 0; i < hud.buyAmmo->transform().childCount(); ++i)
    if (auto* t = hud.buyAmmo->transform().GetChild(i)->gameObject().GetComponent<engine::Text>();
        t && t != hud.buyAmmo->buttonTextPrice)
      caption = t;
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "1 shot");
  for (PT kind : {PT::Explosive, PT::ShotGun, PT::Granade, PT::MachineGun}) {
    UIPowerUpShower& gun = Gun(kind);
    gun.projCounter->Activated = true;
    gun.projCounter->Count = 2;
    gun.AmmoPrice = 200;
    gun.transform().SetLocalScale(engine::Vector3(1.0f));  // as the level's scale-up leaves it
    shooting->SwitchGun(&gun);
    // The button needs time to move over to the new gun. The layout is then brought up to date, so
    // that both rectangles are read from the same state.
    Seconds(0.6f);
    canvas->UpdateLayout();
    const engine::Rect button = OnScreen(hud.buyAmmo->transform()), over = OnScreen(gun.transform());
    EXPECT_NEAR(button.center().x, over.center().x, 0.5f) << ToString(kind);
    // Screen y grows upwards, so the button's lower edge must lie higher than the gun's upper
    // edge.
    EXPECT_GT(button.yMin(), over.yMax()) << "above the gun, not on it";
    EXPECT_EQ(hud.buyAmmo->buttonTextPrice->text, "200");
  }
}

TEST_F(Hud, AGrantedShotMakesTheGunAvailableAndShowsIt) {
  UIPowerUpShower& lent = Gun(PT::GranadeTMP);
  // Only the count and the remaining time are set here. The update has to mark the gun as
  // available, write the label, empty the time image, which starts full on purpose, and start the
  // growth checked after 0.6 s.
  lent.projCounter->Count = 5;
  lent.projCounter->RemainTimeNorm = 0.0f;
  lent.TimeRemShowingImage->fillAmount = 1.0f;
  ui().UpdateProjPowerUp(&lent);
  EXPECT_TRUE(lent.projCounter->Activated);
  EXPECT_EQ(lent.PowerUpCountText->text, "5");
  EXPECT_EQ(lent.TimeRemShowingImage->fillAmount, 0.0f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(Scale(lent), 1.0f);
}

TEST_F(Hud, PortraitLayoutKeepsEachControlInItsPlace) {
  rt.Step();
  const engine::Rect screen(0, 0, 1080, 1920);
  const engine::Rect coins = OnScreen(hud.money->transform());
  const engine::Rect bar = OnScreen(hud.progress->transform());
  const engine::Rect handle = OnScreen(*hud.handleAnchor);
  const engine::Rect buy = OnScreen(hud.buyAmmo->transform());
  // Two rectangles are apart if one ends before the other begins on either axis. Touching edges
  // still count as apart.
  auto apart = [](const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() || b.yMax() <= a.yMin();
  };
  // On the 1080 x 1920 canvas the coins must reach beyond x 972 and y 1824, the top right corner,
  // while the bar stays centred and wholly above y 1728.
  EXPECT_GT(coins.xMax(), screen.width * 0.9f);
  EXPECT_GT(coins.yMax(), screen.height * 0.95f);
  EXPECT_NEAR(bar.center().x, screen.width * 0.5f, 1.0f);
  EXPECT_GT(bar.yMin(), screen.height * 0.9f);
  EXPECT_TRUE(apart(coins, bar));
  EXPECT_NEAR(handle.center().x, screen.width * 0.5f, 1.0f);
  EXPECT_LT(handle.center().y, screen.height * 0.35f);
  EXPECT_TRUE(apart(buy, handle));
  // Each gun is brought to full size and given a frame before it is measured, since at rest its
  // scale may be zero.
  for (UIPowerUpShower* gun : hud.guns) {
    gun->transform().SetLocalScale(Vector3(1.0f));
    rt.Step();
    const engine::Rect r = OnScreen(gun->transform());
    EXPECT_GE(r.yMin(), 150.0f) << "above the bottom strip";
    EXPECT_LT(r.yMax(), handle.yMin()) << "below the handle";
    EXPECT_TRUE(apart(r, buy));
    EXPECT_GE(r.xMin(), 0.0f);
    EXPECT_LE(r.xMax(), screen.width);
  }
  EXPECT_NEAR(OnScreen(Gun(PT::Normal).transform()).center().y, OnScreen(Gun(PT::GranadeMain).transform()).center().y,
              0.5f)
      << "one row";
}

}  // namespace
}  // namespace kestrabo
