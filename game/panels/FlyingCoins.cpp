/*
 * Launch makes an object under the layer and hands it the end points. Start then runs Fly, which
 * builds the coins as children, moves them by their anchors each frame and at last destroys the
 * object. Both end points are read once, before the first coin moves, so an element that shifts
 * during the flight is not followed.
 */
#include "game/panels/FlyingCoins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UiBuild.h"

namespace kestrabo {

namespace {

// A screen point as anchors of the layer, so a coin sits there whatever
// the canvas scale.
engine::Vector2 AnchorOf(const engine::RectTransform& layer, engine::Vector2 pixel) {
  const engine::Rect r = layer.screenRect();
  // A layer without a size would divide by zero, so its middle stands in.
  if (r.width <= 0.0f || r.height <= 0.0f) return {0.5f, 0.5f};
  return {(pixel.x - r.x) / r.width, (pixel.y - r.y) / r.height};
}

}  // namespace

void FlyingCoins::Launch(engine::RectTransform& layer, engine::RectTransform& from, engine::Transform& target) {
  engine::SceneObject& host = layer.gameObject().scene().CreateObject("FlyingCoins", &layer.transform());
  auto& burst = host.AddComponent<FlyingCoins>();
  burst.layer = &layer;
  burst.from = &from;
  burst.target = &target;
}

void FlyingCoins::Start() {
  StartRoutine(Fly());
}

engine::Routine FlyingCoins::Fly() {
  // The target may be any transform, but only one with a RectTransform has a place on the screen;
  // without it the object goes away before a coin is made.
  auto* targetRect = target ? target->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!layer || !from || !targetRect) {
    scene().Destroy(gameObject());
    co_return;
  }
  const engine::Vector2 start = AnchorOf(*layer, from->screenRect().center());
  const engine::Vector2 end = AnchorOf(*layer, targetRect->screenRect().center());
  std::vector<engine::RectTransform*> flying;
  std::vector<engine::Vector2> scatter;
  for (int i = 0; i < coins; ++i) {
    engine::RectTransform& c =
        detail::UiRect(scene(), "Coin", &transform(), start, start, {0.5f, 0.5f}, {0, 0}, {56, 56});
    detail::UiImage(c, engine::Color{1.0f, 0.82f, 0.2f, 1.0f}, 28.0f, "circle");
    flying.push_back(&c);
    // Each coin bursts out a little before it heads for the display: a fan
    // of its own, so the game's random draws stay the game's.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(coins);
    scatter.push_back({0.08f * std::cos(a), 0.05f * std::sin(a)});
  }
  // With the default values coin 9 leaves at 0.36 s and lands at 0.96 s, inside the total of 1.0
  // s.
  const float total = flightSeconds + staggerSeconds * static_cast<float>(coins);
  for (float t = 0.0f; t < total; t += runtime().time().unscaledDeltaTime) {
    for (int i = 0; i < coins; ++i) {
      const float k = std::clamp((t - staggerSeconds * static_cast<float>(i)) / flightSeconds, 0.0f, 1.0f);
      const float bulge = 4.0f * k * (1.0f - k);  // out and back along the way
      // The square makes the coin speed up: at k = 0.5 it has gone a quarter of the way and its
      // scatter is at its full size.
      const engine::Vector2 at = start + (end - start) * (k * k) + scatter[static_cast<size_t>(i)] * bulge;
      flying[static_cast<size_t>(i)]->anchorMin = at;
      flying[static_cast<size_t>(i)]->anchorMax = at;
      flying[static_cast<size_t>(i)]->gameObject().SetActive(k < 1.0f);
    }
    co_await engine::NextFrame{};
  }
  scene().Destroy(gameObject());
}

}  // namespace kestrabo
