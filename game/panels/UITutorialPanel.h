#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
}  // namespace engine

namespace kestrabo {

class MonoAnimate;

// The message of the aiming demonstration with its OK button. It fades in
// over the paused touches of the interface below; OK closes it.
class UITutorialPanel : public engine::Component {
 public:
  engine::Image* PanelMaskFader = nullptr;  // held for the scene
  engine::SceneObject* PanelParent = nullptr;
  bool ButtonOKPressed = false;
  MonoAnimate* PanelInAnimation = nullptr;
  MonoAnimate* PanelOutAnimation = nullptr;
  engine::CanvasGroup* PanelCanvasGroup = nullptr;  // the panel's opacity and its touches
  // Told each time the panel comes up (the run's tally of panels).
  std::function<void()> onPanelShown;

  engine::Routine StartPanel();
  engine::Routine ProcessPanel();
  engine::Routine EndPanel();
  void PressOKutton();
  void ResetPanel();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Fade(float to);
};

}  // namespace kestrabo
