/*
 * Animates a short burst of coin images on unscaled time. Start creates the coins and gives each a
 * random offset; Update then computes every position from the elapsed time and those stored values
 * rather than from the last frame, so an uneven frame rate cannot make the paths drift.
 */
#include "game/hud/UICoinBurst.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UiBuild.h"

namespace kestrabo {

void UICoinBurst::Start() {
  engine::Random& random = runtime().random();
  const engine::Vector3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    engine::RectTransform& r =
        detail::UiRect(scene(), "Coin", &transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44});
    detail::UiImage(r, color, 22.0f, "circle");
    const engine::Vector3 spread{random.Range(-90.0f, 90.0f), random.Range(-90.0f, 90.0f), 0.0f};
    coins_.push_back({&r, origin, spread});
  }
}

void UICoinBurst::Update() {
  elapsed_ += time().unscaledDeltaTime;
  const float t = std::clamp(elapsed_ / flightTime, 0.0f, 1.0f);
  // Out to the spread in the first third, then on to the display.
  const float out = std::min(1.0f, t * 3.0f);
  const float fly = std::clamp((t - 0.33f) / 0.67f, 0.0f, 1.0f);
  // Smooth start and stop: at t = 0.665 fly is 0.5, so ease is 0.5, the coin is halfway to its end
  // and its scale is 0.75.
  const float ease = fly * fly * (3.0f - 2.0f * fly);
  for (Coin& c : coins_) {
    const engine::Vector3 sprung = c.from + c.spread * out;
    const engine::Vector3 end = target ? target->position() : sprung + c.spread;
    c.rect->transform().SetPosition(sprung + (end - sprung) * ease);
    c.rect->transform().SetLocalScale(engine::Vector3(1.0f - 0.5f * ease));
  }
  if (t >= 1.0f) scene().Destroy(gameObject());
}

}  // namespace kestrabo
