#include "game/flow/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/UITutorialPanel.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/UIDrag.h"
#include "game/tween/AnimateVector.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

using engine::NextFrame;
using engine::Seconds;
using engine::Vector3;

namespace {
constexpr float kArrived = 0.001f;  // world units: close enough to be placed exactly
}  // namespace

void TutorialManager::Awake() {
  if (RotatingPosition) RotatingPosition->gameObject().SetActive(false);
  if (ShowHandImage) {
    ShowHandImage->gameObject().SetActive(false);
    // Starts at nothing so that StartTutorial can grow the hand in after switching it on.
    ShowHandImage->SetLocalScale(Vector3(0.0f));
  }
}

void TutorialManager::Update() {
  if (!ImageDragger || (!BeginDRag && !Dragging)) return;
  engine::PointerEventData data;
  data.pointerId = -1;
  const Vector3 at = ImageDragger->transform().position();
  data.position = {at.x, at.y};
  data.pressPosition = data.position;
  data.dragging = true;
  engine::SceneObject& target = ImageDragger->gameObject();
  // The drag is never ended with an event: that would be a release, and a
  // release shoots.
  if (Dragging) engine::EventSystem::Execute(target, engine::EventSystem::Event::Drag, data);
  // Tested after the drag step, so the first frame sends BeginDrag alone and Drag events follow
  // from the next one.
  if (BeginDRag) {
    BeginDRag = false;
    Dragging = true;
    engine::EventSystem::Execute(target, engine::EventSystem::Event::BeginDrag, data);
  }
}

void TutorialManager::SetTouches(bool on) {
  if (GlobalCanvasGroup) {
    GlobalCanvasGroup->blocksRaycasts = on;
    GlobalCanvasGroup->interactable = on;
  }
  // Meanwhile the handle alone stays in reach: a pull of it is the player's.
  if (HandleCanvasGroup) HandleCanvasGroup->ignoreParentGroups = !on;
}

void TutorialManager::QuietLetGo() {
  // The aiming control was never told the drag ended (that would be a
  // release, and a release shoots): it is put at rest by hand, its preview
  // taken down, so the next touch starts a fresh pull.
  if (!ImageDragger) return;
  UIDrag& aim = *ImageDragger;
  aim.Dragging = false;
  aim.UpdateTrajectoryPosition = false;
  aim.WantShootProjective = false;
  aim.Aiming = false;
  // Both routines are stopped before the trajectory is reset, so neither can run on and undo it.
  if (aim.ShowTrajectory) aim.StopRoutine(aim.ShowTrajectory);
  if (aim.ShowTarget) aim.StopRoutine(aim.ShowTarget);
  aim.ShowTrajectory = {};
  aim.ShowTarget = {};
  if (BallTrajectory* trajectory = BallTrajectory::Instance(scene()).get()) {
    trajectory->ResetTrajectoryBalls();
    trajectory->ShowHideTarget = false;
    trajectory->elapsedTime = 0.0f;
    if (trajectory->Target) trajectory->Target->SetLocalScale(Vector3(0.0f));
  }
}

bool TutorialManager::PlaceTargetOnModel() {
  if (!AimedModel || !AimedModel->ModelVoxelsParent || !ImageDragger || !RotatingPosition) return false;
  const UIDrag& aim = *ImageDragger;
  if (!aim.mainCamera || !aim.UICamera || !aim.ParentGo || !aim.ObjectExtendBounds || aim.multiplyer == 0.0f)
    return false;
  // The standing voxel nearest the middle of what stands: the aim ray
  // through it meets the animal, never the gap between its legs.
  const engine::Transform& model = *AimedModel->ModelVoxelsParent;
  Vector3 middle(0.0f);
  int standing = 0;
  auto each = [&](auto&& f) {
    for (int i = 0; i < model.childCount(); ++i) {
      const engine::SceneObject& o = model.GetChild(i)->gameObject();
      if (!o.activeInHierarchy()) continue;
      if (const auto* v = o.GetComponent<VoxelCube>(); v && v->isStatic) f(o.transform().position());
    }
  };
  each([&](const Vector3& p) {
    middle += p;
    ++standing;
  });
  if (standing == 0) return false;
  middle /= float(standing);
  Vector3 goal = middle;
  float nearest = std::numeric_limits<float>::max();
  each([&](const Vector3& p) {
    if (const float d = glm::distance(p, middle); d < nearest) nearest = d, goal = p;
  });

  // The aim moves in the plane through its base that faces the camera; it
  // is seen on the goal where the eye's ray through the goal crosses it.
  const Vector3 eye = aim.mainCamera->position();
  const Vector3 forward = aim.mainCamera->Forward();
  const engine::Transform& bounds = aim.ObjectExtendBounds->transform();
  const Vector3 base = bounds.position() - bounds.Forward() * aim.ZOffset;
  const float along = glm::dot(goal - eye, forward);
  if (std::abs(along) < 1e-4f) return false;
  const Vector3 onPlane = eye + (goal - eye) * (glm::dot(base - eye, forward) / along);
  // The aim is the base plus the handle's pull times the multiplier.
  const Vector3 launch = aim.ConvertPos(aim.ParentGo->position()) - (onPlane - base) / aim.multiplyer;
  const Vector3 place = aim.UICamera->TransformPoint(aim.mainCamera->InverseTransformPoint(launch));
  if (auto* rect = RotatingPosition->gameObject().GetComponent<engine::RectTransform>()) {
    // Moved through its rectangle, which the next layout pass would
    // otherwise put back where the scene placed it.
    rect->SyncTransform();
    const engine::Transform* parent = RotatingPosition->parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(place) : place;
    const Vector3 by = local - RotatingPosition->localPosition();
    rect->anchoredPosition += engine::Vector2(by.x, by.y);
    rect->SyncTransform();
  } else {
    RotatingPosition->SetPosition(place);
  }
  return true;
}

bool TutorialManager::HandleShown() const {
  if (!ImageDragger) return true;
  // The handle, its anchor and the aiming panel: the panel grows in before
  // each shot. (The canvas above scales to the screen; that is its size.)
  const engine::Transform* t = &ImageDragger->transform();
  for (int level = 0; level < 3 && t; ++level, t = t->parent())
    if (t->localScale().x < 0.999f || t->localScale().y < 0.999f) return false;
  return true;
}

void TutorialManager::PlayerTookTheHandle() {
  if (!demonstrating_ || tookOver_) return;
  tookOver_ = true;
  if (MoveCrossToPos) StopRoutine(MoveCrossToPos);
  MoveCrossToPos = {};
  BeginDRag = false;
  Dragging = false;
  // The handle starts the player's pull from its rest, so the pull is
  // measured from there and the handle comes back there after the shot.
  if (pulled_ && ImageDragger) ImageDragger->transform().SetPosition(InitialPosition);
  QuietLetGo();
  if (RotatingPosition) RotatingPosition->gameObject().SetActive(false);
  if (myTutorialPanel) {
    myTutorialPanel->ButtonOKPressed = true;
    if (myTutorialPanel->PanelCanvasGroup) myTutorialPanel->PanelCanvasGroup->interactable = false;
  }
  SetTouches(true);
  demonstrating_ = false;  // what follows is the player's own pull
}

engine::Routine TutorialManager::StartTutorial() {
  while (UnderLoadingCard && UnderLoadingCard()) co_await NextFrame{};
  demonstrating_ = true;
  tookOver_ = false;
  pulled_ = false;
  SetTouches(false);
  // The level stands: the demonstration starts at once, so that a new
  // player can take the first shot within moments of the start.
  if (myTutorialPanel) StartRoutine(myTutorialPanel->StartPanel());
  if (ShowHandImage) ShowHandImage->gameObject().SetActive(true);
  if (ShowHandImage) co_await tween::AnimateLocalScale(*ShowHandImage, 0.4f, Vector3(1.0f))->Run();
  // The pull waits for the aiming part to have grown in: its places are
  // only measured right at full size.
  while (!tookOver_ && !HandleShown()) co_await NextFrame{};
  if (!tookOver_) {
    PlaceTargetOnModel();
    BeginDRag = true;
    MoveCrossToPosition(true);
  }
  if (myTutorialPanel) co_await myTutorialPanel->ProcessPanel();
  if (myTutorialPanel) StartRoutine(myTutorialPanel->EndPanel());
  if (!tookOver_) co_await Seconds{0.5};
  if (!tookOver_) {
    MoveCrossToPosition(false);
    Dragging = false;  // no more drag steps, and no end of the drag either
  }
  if (ShowHandImage) co_await tween::AnimateLocalScale(*ShowHandImage, 0.5f, Vector3(0.0f))->Run();
  if (ShowHandImage) ShowHandImage->gameObject().SetActive(false);
  // The touches come back once the handle stands where it began (unless
  // the player has had it for a while already).
  while (IsRoutineRunning(MoveCrossToPos)) co_await NextFrame{};
  if (!tookOver_) QuietLetGo();
  SetTouches(true);
  co_await NextFrame{};
  demonstrating_ = false;
}

void TutorialManager::MoveCrossToPosition(bool In) {
  // Only one routine may move the handle: the endless inward one would otherwise keep pulling
  // against the return.
  if (MoveCrossToPos) StopRoutine(MoveCrossToPos);
  MoveCrossToPos = StartRoutine(MoveCrossToPositionRoutine(In));
}

void TutorialManager::StepToward(const Vector3& to, float speed) {
  engine::Transform& handle = ImageDragger->transform();
  // The default speedOut of 0.5 over a 0.02 second frame gives a step of 0.01.
  const float step = speed * runtime().time().deltaTime;
  if (!WorldSpace) {
    const Vector3 d = to - handle.position();
    const float len = glm::length(d);
    // A last step shorter than a full one lands exactly on the goal, so the handle can't overshoot
    // and swing about it. The tiny-length test keeps a near-zero length out of the division.
    handle.SetPosition(len <= step || len < 1e-9f ? to : handle.position() + d * (step / len));
    return;
  }
  // Measured in the camera's units, moved in the interface's.
  const Vector3 from = WorldSpace->InverseTransformPoint(handle.position());
  const Vector3 goal = WorldSpace->InverseTransformPoint(to);
  const Vector3 d = goal - from;
  const float len = glm::length(d);
  handle.SetPosition(len <= step || len < 1e-9f ? to : WorldSpace->TransformPoint(from + d * (step / len)));
}

// Measures in the same frame as StepToward, so kArrived and the speeds share their units.
float TutorialManager::DistanceTo(const Vector3& to) const {
  const Vector3 at = ImageDragger->transform().position();
  if (!WorldSpace) return glm::distance(at, to);
  return glm::distance(WorldSpace->InverseTransformPoint(at), WorldSpace->InverseTransformPoint(to));
}

engine::Routine TutorialManager::MoveCrossToPositionRoutine(bool In) {
  if (!ImageDragger) co_return;
  if (In) {
    if (RotatingPosition) RotatingPosition->gameObject().SetActive(true);
    if (auto* rect = ImageDragger->GetComponent<engine::RectTransform>()) rect->SyncTransform();
    InitialPosition = ImageDragger->transform().position();
    pulled_ = true;
    for (;;) {
      co_await NextFrame{};
      if (RotatingPosition) StepToward(RotatingPosition->position(), speedIn);
    }
  }
  while (DistanceTo(InitialPosition) > kArrived) {
    StepToward(InitialPosition, speedOut);
    co_await NextFrame{};
  }
  ImageDragger->transform().SetPosition(InitialPosition);
  if (RotatingPosition) RotatingPosition->gameObject().SetActive(false);
  co_await NextFrame{};
}

}  // namespace kestrabo
