#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace kestrabo {

class VoxelCube;

// Aiming by timing: a cross sweeps across a frame horizontally until the
// player taps, then vertically until the next tap; a ray from the camera
// through the cross decides the hit. An alternative to the slingshot that
// no flow of the game starts by itself.
class CrossMover : public engine::Component {
 public:
  float RaycastRadius = 1.0f;
  bool Hitted = false;
  engine::Template HitCrossPrefab;  // shown at a hit
  engine::Template MissTextPrefab;  // shown at a miss
  engine::CanvasGroup* myCanvasGroup = nullptr;
  engine::RectTransform* AimTransform = nullptr;   // the cross, a child of the frame
  engine::RectTransform* myInsideRectT = nullptr;  // the frame it sweeps in
  float speed = 0.5f;                              // sweeps per second
  engine::Vector3 HittedPosition{0.0f};
  engine::Ref<VoxelCube> HittedVoxel;
  float HittedZRowDepth = 0.0f;
  bool Clicked = false;
  bool testRaycase = false;  // development aid: cast every frame
  // The interface is drawn in pixels; these two place the cross in the scene.
  engine::Transform* mainCamera = nullptr;
  engine::Transform* UICamera = nullptr;

  engine::Routine CrossMovingAndLogic(float VoxelSize);
  engine::Routine Move(float Min, float Max, bool Horisontal);
  engine::Routine Fade(float inTime, bool In);
  void ThrowRaycas(float VoxelSize);
  void InstantiateCrossOnRaycastPosition();
  void Initialize();
  void ImportSpeed(float _Speed) { speed = _Speed; }
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void Update() override;

  // The scene point seen where the cross is.
  engine::Vector3 CrossWorldPosition() const;
};

}  // namespace kestrabo
