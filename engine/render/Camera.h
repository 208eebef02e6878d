#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Ray.h"

namespace engine {

class Renderer;

// A perspective camera looking down its transform's forward (+Z) axis.
// Cameras draw in increasing `depth`; the main camera is the live one with
// the lowest depth. Screen positions are pixels of the screen, origin
// bottom-left, y up.
class Camera : public Component {
 public:
  enum class ClearFlags { SkyGradient, SolidColor, DepthOnly, Nothing };

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 500.0f;
  float aspect = 0.0f;  // width / height; 0 follows the screen
  int depth = 0;
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn by this camera
  ClearFlags clearFlags = ClearFlags::SkyGradient;
  Color backgroundColor{0.53f, 0.78f, 0.96f, 1.0f};
  // Vertical sky gradient: top of the view to the horizon line.
  Color skyTopColor{0.36f, 0.64f, 0.95f, 1.0f};
  Color skyHorizonColor{0.82f, 0.93f, 1.0f, 1.0f};

  // The screen size this camera projects to, in pixels.
  Vector2 pixelSize() const;
  float effectiveAspect() const;

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Viewport coordinates are 0..1 across the view, origin bottom-left.
  Ray ViewportPointToRay(const Vector2& viewport) const;
  Ray ScreenPointToRay(const Vector2& pixel) const;
  // x, y in pixels, z = distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // The inverse: x, y in pixels, z = distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  friend class Renderer;
  Renderer* registeredWith_ = nullptr;
};

}  // namespace engine
