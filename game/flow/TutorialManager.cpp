/*
 * Plays the aiming demonstration through three parts that run side by side. StartTutorial is the
 * script, MoveCrossToPositionRoutine moves the handle a step each frame, and Update reports the
 * handle's place to the aiming control as drag events. BeginDRag and Dragging tell Update what to
 * send, and MoveCrossToPos lets the script replace or await the movement.
 */
#include "game/flow/TutorialManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/UITutorialPanel.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/UIDrag.h"
#include "game/tween/AnimateVector.h"
#include "game/tween/AnimationShortcuts.h"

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
  if (!GlobalCanvasGroup) return;
  GlobalCanvasGroup->blocksRaycasts = on;
  GlobalCanvasGroup->interactable = on;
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

engine::Routine TutorialManager::StartTutorial() {
  demonstrating_ = true;
  SetTouches(false);
  co_await Seconds{1.0};
  if (myTutorialPanel) StartRoutine(myTutorialPanel->StartPanel());
  if (ShowHandImage) ShowHandImage->gameObject().SetActive(true);
  co_await Seconds{0.5};
  if (ShowHandImage) co_await tween::AnimateLocalScale(*ShowHandImage, 0.5f, Vector3(1.0f))->Run();
  BeginDRag = true;
  // The inward pull has no end of its own, so the script doesn't wait for it; the panel below
  // decides how long it lasts.
  MoveCrossToPosition(true);
  if (myTutorialPanel) co_await myTutorialPanel->ProcessPanel();
  if (myTutorialPanel) StartRoutine(myTutorialPanel->EndPanel());
  co_await Seconds{0.5};
  MoveCrossToPosition(false);
  // Cleared as the handle turns back, so the return glide isn't fed to the aiming control as more
  // dragging.
  Dragging = false;  // no more drag steps, and no end of the drag either
  if (ShowHandImage) co_await tween::AnimateLocalScale(*ShowHandImage, 0.5f, Vector3(0.0f))->Run();
  if (ShowHandImage) ShowHandImage->gameObject().SetActive(false);
  // The touches come back once the handle stands where it began.
  while (IsRoutineRunning(MoveCrossToPos)) co_await NextFrame{};
  // Comes before the touches return, so the player's first pull meets a control already at rest.
  QuietLetGo();
  SetTouches(true);
  co_await NextFrame{};
  // Cleared a frame after the touches return, so Demonstrating() still holds during that frame.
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
  // Ending at once without a handle also lets StartTutorial's wait on this routine finish.
  if (!ImageDragger) co_return;
  if (In) {
    if (RotatingPosition) RotatingPosition->gameObject().SetActive(true);
    if (auto* rect = ImageDragger->GetComponent<engine::RectTransform>()) rect->SyncTransform();
    // Must be read before the first step, since this is where the return glide ends.
    InitialPosition = ImageDragger->transform().position();
    // Runs until MoveCrossToPosition stops it. The target's place is read afresh each frame, so
    // the handle follows a target that moves.
    for (;;) {
      co_await NextFrame{};
      if (RotatingPosition) StepToward(RotatingPosition->position(), speedIn);
    }
  }
  // Relies on an earlier inward run having recorded InitialPosition. The exact placing after the
  // loop removes the remainder that kArrived allows.
  while (DistanceTo(InitialPosition) > kArrived) {
    StepToward(InitialPosition, speedOut);
    co_await NextFrame{};
  }
  ImageDragger->transform().SetPosition(InitialPosition);
  if (RotatingPosition) RotatingPosition->gameObject().SetActive(false);
  co_await NextFrame{};
}

}  // namespace kestrabo
