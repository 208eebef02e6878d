/*
 * Matches the interface object's position, rotation and scale to the canvas size and the scene
 * camera's field of view, writing each one only when it differs.
 */
#include "game/shooting/InterfaceCamera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace kestrabo {

void InterfaceCamera::Place() {
  if (!canvas || !sceneCamera || planeDistance <= 0.0f) return;
  const engine::Vector2 screen(canvas->screenSize());
  const float halfFov = engine::Mathf::Clamp(sceneCamera->fieldOfView, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad;
  // Distance in pixels at which the screen's height fills the field of view.
  const float depthPixels = screen.y * 0.5f / std::tan(halfFov);
  // A screen 1000 pixels high at 60 degrees gives a depth of about 866 pixels, so with
  // planeDistance 2 one unit spans about 433.
  const float pixelsPerUnit = depthPixels / planeDistance;
  const engine::Vector3 position(screen.x * 0.5f, screen.y * 0.5f, -depthPixels);
  engine::Transform& t = transform();
  if (t.position() != position) t.SetPosition(position);
  if (t.rotation() != engine::QuaternionIdentity()) t.SetRotation(engine::QuaternionIdentity());
  if (t.localScale() != engine::Vector3(pixelsPerUnit)) t.SetLocalScale(engine::Vector3(pixelsPerUnit));
}

}  // namespace kestrabo
