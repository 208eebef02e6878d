#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace kestrabo {

// The camera that draws the interface, as the aiming code sees it. The
// interface is laid out in screen pixels; this object's frame is kept such
// that a pixel point, taken into its local frame, is the camera-space point
// at `planeDistance` in front of a camera with the scene camera's view that
// appears at the same place on screen. Taking that point out of the scene
// camera's frame then gives the scene point under the finger.
class InterfaceCamera : public engine::Component {
 public:
  engine::Canvas* canvas = nullptr;       // the interface's pixel space
  engine::Camera* sceneCamera = nullptr;  // whose field of view is matched
  float planeDistance = 1.0f;             // world units in front of the camera

  void Awake() override { Place(); }
  // Cheap, and follows screen resizes and changes of the field of view.
  void LateUpdate() override { Place(); }
  void Place();
};

}  // namespace kestrabo
