#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
class RectTransform;
}

namespace kestrabo {

class UIPanelState;

// The strip of the three screens, shop (0), gameplay (1) and settings (2),
// side by side in one container that slides to show one of them.
class UIGlobalPanel : public engine::Component {
 public:
  engine::RectTransform* PanelUIGlobal = nullptr;  // the container that slides
  std::vector<UIPanelState*> AllGlobalPanles;
  engine::RoutineHandle MovingRoutine;  // kept by the UI manager, which stops it

  static constexpr float kSlideTime = 1.0f;
  static constexpr float kOpenAfter = 0.5f;

  // Slides to the screen: it is current at once, opens after half the
  // slide, and the other screens are put away then.
  engine::Routine MovePanel(UIPanelState* whichPanel);
  // Puts the screens one container width apart and the container straight
  // at the current screen; done whenever the container changes size.
  void LayoutPanels();

  void Awake() override;
  void OnDestroy() override;

 private:
  int resizeListener_ = -1;
};

}  // namespace kestrabo
