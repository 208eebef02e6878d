#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class AnimateFlouts;
class MonoAnimate;
class SaveLoadManager;
class UIMoneyDisplay;
enum class CoinSource : unsigned char;

// A sum of coins offered with a plain claim and an ad claim that pays the
// sum times a multiplier: the coins earned while away, and the reward of a
// won level. One routine opens it over a dimmed backdrop, waits for the
// choice, pays and puts it away; every wait and tween runs on real time, so
// the panel works while the game is paused.
class UIMoneyPanel : public engine::Component {
 public:
  bool panelFinished = false;  // set by a claim, or by the idle money when there is nothing to offer
  SaveLoadManager* SaveLoadMgr = nullptr;
  engine::Image* PanelIdleFader = nullptr;  // backdrop, inactive while closed
  UIMoneyDisplay* MoneyDisplayPanel = nullptr;
  engine::Text* IdleMoneyCountText = nullptr;
  engine::Text* IdleMoneyAdTextMultiplyer = nullptr;
  engine::Text* IdleMoneyCountAdText = nullptr;
  engine::CanvasGroup* CanvasGroupMoneyPart = nullptr;
  engine::Transform* ParticleTarget = nullptr;  // where the flying coins go
  engine::RectTransform* ClaimButton = nullptr;
  engine::RectTransform* ClaimButtonAd = nullptr;
  engine::CanvasGroup* PanelCanvasGroup = nullptr;
  int ClaimValue = 0;
  int MultiValue = 0;
  int ClaimMultiValue = 0;
  bool ClaimButtonPressed = false;
  bool AdClaimButtonPressed = false;
  MonoAnimate* PanelInAnimation = nullptr;
  MonoAnimate* PanelOutAnimation = nullptr;
  std::shared_ptr<AnimateFlouts> CanvasGroupAnimation;
  CoinSource source{};  // what the run's record books the coins under

  // x: the coins offered, y: the ad's multiplier.
  engine::Routine ProcessPanel(engine::Vector2Int AdditionAndMultiplyer);
  void PressClaimButton();
  // The rewarded card started by the ad button was watched to its end.
  void AdClaimButtonSuccesfull();
  void ResetPanel();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Collapse(engine::Transform& gone);
  void Pay(int coins);
  void FlyCoins(engine::RectTransform* from);
  void PlayFx(bool money);
  bool Choosing() const;

  bool open_ = false;  // from the opening to the reset
};

}  // namespace kestrabo
