// Every text of the interface reads: its fill against what is drawn right
// behind it (its own backdrops, laid over the worst of sky and lawn where
// they let the scene through) reaches the 4.5:1 contrast of legible text,
// on each screen and state a player meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIManager.h"
#include "game/panels/ScreensBuilder.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/scene/ShopRig.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

using engine::Canvas;
using engine::Color;
using engine::Vector2;

float Luminance(const Color& c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Ratio(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(const Color& top, const Color& below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1.0f};
}

bool Inside(const Canvas::DrawItem& item, Vector2 p) {
  const Vector2 o(item.corners[0]), ex = Vector2(item.corners[3]) - o, ey = Vector2(item.corners[1]) - o;
  if (glm::dot(ex, ex) < 1.0f || glm::dot(ey, ey) < 1.0f) return false;  // drawn as nothing
  const float u = glm::dot(p - o, ex) / std::max(1e-6f, glm::dot(ex, ex));
  const float v = glm::dot(p - o, ey) / std::max(1e-6f, glm::dot(ey, ey));
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  const auto* image = static_cast<const engine::Image*>(item.graphic);
  if (image->sprite != "circle") return true;
  return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f;
}

const engine::RectTransform& Child(const engine::Transform& parent, const std::string& name) {
  for (int i = 0; i < parent.childCount(); ++i) {
    const engine::Transform& c = *parent.GetChild(i);
    if (c.gameObject().name == name) return *c.gameObject().GetComponent<engine::RectTransform>();
  }
  ADD_FAILURE() << "no " << name;
  return *parent.gameObject().GetComponent<engine::RectTransform>();
}

struct Reading {
  std::string text;
  float ratio;
};

// What the 3D view can show behind the interface: the sky and the lawn in
// sun and in shade.
const std::vector<Color> kScene = {{0.55f, 0.78f, 0.95f, 1}, {0.62f, 0.88f, 0.40f, 1}, {0.33f, 0.55f, 0.23f, 1}};

// Each fully shown text of the canvas, with the worst contrast of its fill
// against its backdrop at three points along its middle.
std::vector<Reading> Readings(Canvas& canvas) {
  canvas.UpdateLayout();
  const auto& items = canvas.drawList();
  std::vector<Reading> out;
  for (size_t i = 0; i < items.size(); ++i) {
    const Canvas::DrawItem& t = items[i];
    if (t.kind != Canvas::DrawItem::Kind::Text || t.color.a < 0.95f) continue;
    const auto* text = static_cast<const engine::Text*>(t.graphic);
    if (text->text.empty()) continue;
    // Where the glyphs are: the label's middle, or its side for a label
    // set to one side.
    const Vector2 lo(t.corners[0]), hi(t.corners[2]);
    if (hi.x - lo.x < 1.0f || hi.y - lo.y < 1.0f) continue;  // scaled away
    const float mid = (lo.y + hi.y) * 0.5f;
    const float width = std::min(hi.x - lo.x, text->preferredWidth() * t.pixelScale.x);
    float from = (lo.x + hi.x - width) * 0.5f;
    if (text->alignment == engine::TextAnchor::MiddleRight) from = hi.x - width;
    if (text->alignment == engine::TextAnchor::MiddleLeft) from = lo.x;
    float worst = 21.0f;
    for (float f : {0.2f, 0.5f, 0.8f}) {
      const Vector2 p(from + width * f, mid);
      for (const Color& ground : kScene) {
        Color behind = ground;
        for (size_t j = 0; j < i; ++j) {
          const Canvas::DrawItem& b = items[j];
          if (b.kind != Canvas::DrawItem::Kind::Image || b.color.a <= 0.001f) continue;
          if (static_cast<const engine::Image*>(b.graphic)->sprite.rfind("icon:", 0) == 0) continue;
          if (Inside(b, p)) behind = Over(b.color, behind);
        }
        worst = std::min(worst, Ratio(t.color, behind));
      }
    }
    out.push_back({text->text, worst});
  }
  return out;
}

struct Contrast : GameSceneFixture {
  Canvas& canvas() { return *scene.canvas; }
  void ExpectReadable(const char* where) {
    const std::vector<Reading> readings = Readings(canvas());
    EXPECT_FALSE(readings.empty()) << where;
    for (const Reading& r : readings) EXPECT_GE(r.ratio, 4.5f) << where << ": \"" << r.text << "\"";
  }
  void TapCentre(const engine::SceneObject& o) {
    events->Tap(3, o.GetComponent<engine::RectTransform>()->screenRect().center());
    Step(90);
  }
};

TEST_F(Contrast, EveryTextReadsOnEachScreen) {
  Open();
  ExpectReadable("the loading card");
  ASSERT_TRUE(StepUntil([&] { return scene.tutorial.panel->PanelCanvasGroup->alpha >= 1.0f; }, 60 * 15));
  ASSERT_TRUE(StepUntil([&] { return !rt.scene().Find("LoadingCover")->activeInHierarchy(); }, 60 * 5));
  ExpectReadable("the first level with its demonstration");
  ASSERT_TRUE(PassTutorial());
  Step(60);
  ExpectReadable("the game screen");

  // A time trial's last half minute: the red clock on its tab.
  UILevelText& banner = *scene.levelManager->SpecialLevelTextObject;
  banner.PanelCountDown->SetLocalScale(engine::Vector3(1.0f));
  banner.TimerText->color = UILevelText::kTimerRed;
  banner.DisplayTime(29.0f);
  ExpectReadable("a time trial's last half minute");
  banner.PanelCountDown->SetLocalScale(engine::Vector3(0.0f));

  // Half way through the model: the count over the bar's fill and its track.
  scene.ui->UpdateSlider(1385.0f, 2770.0f);
  ExpectReadable("half way through a model");

  TapCentre(scene.screens.screens.shopButton->gameObject());
  ExpectReadable("the shop");
  TapCentre(scene.screens.screens.shopBack->gameObject());
  TapCentre(scene.screens.screens.settingsButton->gameObject());
  ExpectReadable("the settings");
}

// From ten thousand coins on, the amount is set smaller to stay clear of
// the coin beside it.
TEST_F(Contrast, ALargeAmountOfCoinsStaysClearOfTheCoin) {
  Open();
  ASSERT_TRUE(StepUntil([&] { return scene.constructor->CurrentModelVoxelsCount > 0; }, 60 * 15));
  UIMoneyDisplay& coins = *scene.moneyDisplays.front();
  const engine::RectTransform& coin = Child(coins.RectTrans->transform(), "Coin");
  const engine::RectTransform& amount = *coins.moneyText->GetComponent<engine::RectTransform>();
  for (int money : {0, 9999, 10000, 56792, 999999, 12345678}) {
    coins.SetMoney(money);
    Step(2);
    const float textWidth = coins.moneyText->preferredWidth();
    EXPECT_LE(textWidth, amount.rect().width + 0.5f) << money;
    // The amount is set to the right: its glyphs begin this far from the left.
    const float glyphsLeft = amount.screenRect().xMax() - textWidth * canvas().scaleFactor();
    EXPECT_GE(glyphsLeft, coin.screenRect().xMax() - 0.5f) << money;
  }
  coins.SetMoney(12);
  Step(2);
  EXPECT_EQ(coins.moneyText->fontSize, coins.maxFontSize) << "a short amount keeps its size";
}

// The settings' switches keep their knob inside their track, on and off.
TEST_F(Contrast, TheSwitchKnobsStayInsideTheirTracks) {
  DataToSave record = DataToSave::SceneDefault();
  record.GameLevel = 1;  // past the demonstration, which holds the touches
  record.LastTimestamp = SaveLoadManager::ToTicks(rt.clock().UtcNow());
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
  Open();
  ASSERT_TRUE(StepUntil([&] { return scene.shooting->AwaitingShot; }, 60 * 15));
  TapCentre(scene.screens.screens.settingsButton->gameObject());
  for (engine::Button* button : {scene.shop.soundSwitch, scene.shop.musicSwitch, scene.shop.hdGraphicsSwitch}) {
    engine::Slider& slider = *button->GetComponent<engine::Slider>();
    const engine::RectTransform& track = *button->GetComponent<engine::RectTransform>();
    const engine::RectTransform& knob = Child(button->transform(), "Knob");
    for (float value : {0.0f, 1.0f}) {
      slider.value = value;
      Step(2);
      canvas().UpdateLayout();
      const engine::Rect t = track.screenRect(), k = knob.screenRect();
      EXPECT_GE(k.xMin(), t.xMin()) << value;
      EXPECT_LE(k.xMax(), t.xMax()) << value;
      EXPECT_EQ(k.center().x < t.center().x, value == 0.0f) << "off: left, on: right";
    }
  }
}

}  // namespace
}  // namespace kestrabo::test
