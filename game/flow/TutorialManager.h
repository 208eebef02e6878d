#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace kestrabo {

class ObjectConstructor;
class UIDrag;
class UITutorialPanel;

// The aiming demonstration of the very first level. It starts the moment
// the level stands: it takes the player's touches away from the rest of the
// interface, shows a hand on the slingshot handle and pulls the handle
// itself toward the place that aims at the animal (a drag fed to the aiming
// control, so the aim, the predicted path and the marker on the model move
// as they would under a finger), and waits for the message panel's OK. Then
// the handle glides back to where it began, the hand goes and the touches
// come back. The pull is never let go as a release, so no shot is fired.
// The handle itself stays the player's: taking hold of it ends the
// demonstration as OK does, and that pull is the player's first shot.
class TutorialManager : public engine::Component {
 public:
  UIDrag* ImageDragger = nullptr;                 // the aiming control the drag is fed to
  engine::Transform* RotatingPosition = nullptr;  // where the pull heads; shown while it does
  UITutorialPanel* myTutorialPanel = nullptr;
  float speedIn = 0.1f;                   // toward the target, world units per second
  float speedOut = 0.5f;                  // back to the start, world units per second
  engine::RoutineHandle MoveCrossToPos;   // the running aim-moving routine
  engine::Vector3 InitialPosition{0.0f};  // the handle's place when the demonstration began
  engine::Transform* ShowHandImage = nullptr;
  engine::CanvasGroup* GlobalCanvasGroup = nullptr;  // the interface that gets no touches meanwhile
  // The frame whose units the speeds are in: the camera that draws the
  // interface. Without one they are interface pixels.
  engine::Transform* WorldSpace = nullptr;
  // The model the pull aims at: the target is placed where the handle aims
  // at its middle. Without one the target stays where the scene put it.
  ObjectConstructor* AimedModel = nullptr;
  // The group on the aiming panel that keeps the handle in the player's
  // reach while the rest of the interface takes no touches.
  engine::CanvasGroup* HandleCanvasGroup = nullptr;
  // While it holds, the loading card is over the level: the demonstration
  // waits to begin until the card starts to fade, so the player sees its
  // card and hand come in and can press OK from its first frame.
  std::function<bool()> UnderLoadingCard;

  engine::Routine StartTutorial();
  void MoveCrossToPosition(bool In);
  engine::Routine MoveCrossToPositionRoutine(bool In);

  // From the start of StartTutorial to its end: the player's touches are
  // off and the handle is the demonstration's.
  bool Demonstrating() const { return demonstrating_; }

  // The player took hold of the handle: the demonstration ends as OK ends
  // it, except that the handle is left to the player's finger.
  void PlayerTookTheHandle();
  // Places RotatingPosition where the handle aims at the middle of the
  // standing model; false when there is no model to aim at.
  bool PlaceTargetOnModel();

  void Awake() override;
  void Update() override;

 private:
  // One step of the handle toward `to`, at most `speed` world units.
  void StepToward(const engine::Vector3& to, float speed);
  float DistanceTo(const engine::Vector3& to) const;
  // The handle and everything above it stand at full size.
  bool HandleShown() const;
  void SetTouches(bool on);
  void QuietLetGo();

  bool BeginDRag = false;
  bool Dragging = false;
  bool demonstrating_ = false;
  bool pulled_ = false;    // InitialPosition holds the handle's place
  bool tookOver_ = false;  // the player's finger has the handle
};

}  // namespace kestrabo
