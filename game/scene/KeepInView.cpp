/*
 * Projects the object's position into the view of the bonus manager's camera, limits it there and
 * moves the object back into the world.
 */
#include "game/scene/KeepInView.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/birds/BonusManager.h"

namespace kestrabo {

void KeepInView::LateUpdate() {
  BonusManager* birds = BonusManager::instance(runtime()).get();
  const engine::Camera* camera = birds ? birds->myCamera : nullptr;
  if (!camera) return;
  const engine::Vector3 v = camera->WorldToViewportPoint(transform().position());
  if (v.z <= 0.0f) return;
  const engine::Vector2 kept(std::clamp(v.x, side, 1.0f - side), std::min(v.y, top));
  if (kept.x == v.x && kept.y == v.y) return;
  const engine::Vector2 size = camera->pixelSize();
  // Keeps the depth v.z, so the word slides across the view without coming nearer or going
  // farther.
  transform().SetPosition(camera->ScreenToWorldPoint({kept.x * size.x, kept.y * size.y, v.z}));
}

}  // namespace kestrabo
