#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace kestrabo {

class MonoAnimate;

// The question "quit the game?" with yes and no. It runs on real time: the
// game is paused while it is open.
class UIQuitPanel : public engine::Component {
 public:
  engine::Image* PanelIdleFader = nullptr;  // backdrop, inactive while closed
  bool ButtonYesPressed = false;
  bool ButtonNoPressed = false;
  MonoAnimate* PanelInAnimation = nullptr;
  MonoAnimate* PanelOutAnimation = nullptr;
  engine::CanvasGroup* PanelCanvasGroup = nullptr;  // makes the buttons interactive

  // Shows the question, waits for an answer and either ends the game (yes)
  // or puts the panel away (no).
  engine::Routine ProcessPanel();
  void PressYesButton();
  void PressNoButton();
  void ResetPanel();

  void Awake() override;
  void OnEnable() override;

 private:
  static engine::Routine RunAnim(MonoAnimate* player);
  void PlayFx(bool click);
};

}  // namespace kestrabo
