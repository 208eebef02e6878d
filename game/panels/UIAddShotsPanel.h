#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace kestrabo {

class LevelState;
class MonoAnimate;

// The offer made when a limited-shots or time-trial level runs dry: more
// shots or seconds for watching a rewarded card, or "No thanks" and the
// level is lost. It runs on real time while the game is paused.
class UIAddShotsPanel : public engine::Component {
 public:
  LevelState* myLevelMgr = nullptr;
  engine::Text* ButtonText = nullptr;   // the ad button's caption
  engine::Image* PanelFader = nullptr;  // backdrop, inactive while closed
  engine::RectTransform* NoThanksButton = nullptr;
  engine::RectTransform* AddShotsButtonAd = nullptr;
  engine::CanvasGroup* PanelCanvasGroup = nullptr;
  bool NoThanksPressed = false;
  bool AddShotsButtonAdPressed = false;
  MonoAnimate* PanelInAnimation = nullptr;
  MonoAnimate* PanelOutAnimation = nullptr;

  engine::Routine ProcessPanel();
  // The decline button.
  void PressClaimButton();
  // The rewarded card started by the ad button was watched to its end.
  void AdClaimButtonSuccesfull();
  void ChangeButtonText(const std::string& Text);
  void ResetPanel();

  void Awake() override;
  void OnEnable() override;

 private:
  bool Choosing() const;
  void PlayClick();

  bool open_ = false;  // from the opening to the reset
};

}  // namespace kestrabo
