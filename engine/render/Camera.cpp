/*
 * Converts between world, viewport and screen positions through one view-projection matrix, and
 * enters or leaves the renderer's list as the component is enabled or disabled. The screen methods
 * scale by pixelSize and hand over to the viewport ones.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera::~Camera() {
  // Covers a camera destroyed while still registered, which would leave the renderer a dangling
  // pointer.
  if (registeredWith_) registeredWith_->Remove(*this);
}

void Camera::OnEnable() {
  if (!registeredWith_ && runtime().hasRenderer()) runtime().renderer().Add(*this);
}

void Camera::OnDisable() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

Vector2 Camera::pixelSize() const {
  if (runtime().hasScreen()) return Vector2(runtime().screen().size());
  return {1080.0f, 1920.0f};
}

float Camera::effectiveAspect() const {
  if (aspect > 0.0f && std::isfinite(aspect)) return aspect;
  Vector2 s = pixelSize();
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  float n = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, so the depth range is never zero: near 0.1 with far 0 gives 0.1001.
  float f = std::max(farClipPlane, n * 1.001f);
  // The view looks down +z (forward), x to the right, y up.
  return glm::perspectiveLH_NO(glm::radians(fov), effectiveAspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not distort the view.
  Matrix4x4 world = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  Matrix4x4 inv = glm::inverse(viewProjectionMatrix());
  Vector2 ndc = viewport * 2.0f - 1.0f;
  Vector4 nearP = inv * Vector4(ndc, -1.0f, 1.0f);
  Vector4 farP = inv * Vector4(ndc, 1.0f, 1.0f);
  Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
  Vector2 s = pixelSize();
  return ViewportPointToRay({pixel.x / s.x, pixel.y / s.y});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 clip = viewProjectionMatrix() * Vector4(world, 1.0f);
  // The sign of w is kept for points behind the camera; only a value near zero is replaced, to
  // avoid dividing by it.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  Vector2 ndc = Vector2(clip) / w;
  float distance = glm::dot(world - transform().position(), transform().Forward());
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  Vector2 s = pixelSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Ray ray = ScreenPointToRay({screen.x, screen.y});
  Vector3 origin = transform().position();
  Vector3 dir = ray.GetPoint(1.0f) - origin;
  float along = glm::dot(dir, transform().Forward());
  if (std::abs(along) < 1e-9f) return origin;
  // Dividing by along makes z a depth along forward, not a length along the ray: along 0.5 and z
  // 10 scale dir by 20.
  return origin + dir * (screen.z / along);
}

}  // namespace engine
